#include "platform/CString.h"

#include <gtest/gtest.h>

namespace {

TEST(CString, BuildingAndExtracting)
{
    CString s("Hello");
    s += ", ";
    s += CString('w', 2);
    EXPECT_STREQ(s, "Hello, ww");
    EXPECT_EQ(s.GetLength(), 9);
    EXPECT_STREQ(s.Mid(7), "ww");
    EXPECT_STREQ(s.Mid(2, 2), "ll");
    EXPECT_STREQ(s.Mid(20), "");
    EXPECT_STREQ(s.Left(4), "Hell");
    EXPECT_STREQ(s.Right(3), " ww");
    EXPECT_STREQ(s.Right(30), "Hello, ww");
    EXPECT_STREQ(CString(nullptr), "");
    EXPECT_STREQ(CString("abcdef", 3), "abc");
}

TEST(CString, SearchingComparingChanging)
{
    CString s("  a.b.c  ");
    EXPECT_EQ(s.Find('.'), 3);
    EXPECT_EQ(s.Find('.', 4), 5);
    EXPECT_EQ(s.ReverseFind('.'), 5);
    EXPECT_EQ(s.Find("b."), 4);
    EXPECT_EQ(s.FindOneOf("cb"), 4);
    EXPECT_EQ(s.Find('z'), -1);
    s.Trim();
    EXPECT_STREQ(s, "a.b.c");
    EXPECT_EQ(s.Replace(".", "::"), 2);
    EXPECT_STREQ(s, "a::b::c");
    s.MakeUpper();
    EXPECT_STREQ(s, "A::B::C");
    EXPECT_EQ(s.CompareNoCase("a::b::c"), 0);
    EXPECT_NE(s.Compare("a::b::c"), 0);
    EXPECT_LT(CString("abc").CompareNoCase("ABD"), 0);

    CString f;
    f.Format("%s-%04x-%d", "x", 0x2bfc, -3);
    EXPECT_STREQ(f, "x-2bfc--3");
}

TEST(CString, BufferAccess)
{
    CString s;
    char* p = s.GetBuffer(10);
    p[0] = 'o';
    p[1] = 'k';
    p[2] = '\0';
    s.ReleaseBuffer();
    EXPECT_STREQ(s, "ok");
    EXPECT_EQ(s.GetLength(), 2);
}

} // namespace
