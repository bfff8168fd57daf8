#include "platform/CStringList.h"

#include <gtest/gtest.h>

namespace {

TEST(CStringList, AddFindRemove)
{
    CStringList list;
    list.AddTail("b");
    list.AddHead("a");
    const POSITION second = list.AddTail("a");
    ASSERT_EQ(list.GetCount(), 3);
    const POSITION first = list.Find("a");
    EXPECT_EQ(list.GetAt(first), "a");
    EXPECT_EQ(list.Find("a", first), second);
    EXPECT_EQ(list.Find("a", second), nullptr);
    EXPECT_EQ(list.Find("z"), nullptr);
    list.RemoveAt(first);
    POSITION p = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(p), "b");
    EXPECT_EQ(list.GetNext(p), "a");
    EXPECT_EQ(p, nullptr);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
}

} // namespace
