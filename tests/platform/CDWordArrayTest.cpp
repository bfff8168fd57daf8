#include "platform/CDWordArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<DWORD> Items(const CDWordArray& a)
{
    return std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize());
}

TEST(CDWordArray, Changes)
{
    using Op = void (*)(CDWordArray&);
    const struct {
        const char* name;
        Op op;
        std::vector<DWORD> after;
    } cases[] = {
        {"Add", [](CDWordArray& a) { EXPECT_EQ(a.Add(9), 3); }, {1, 2, 3, 9}},
        {"InsertAt the front", [](CDWordArray& a) { a.InsertAt(0, 7); }, {7, 1, 2, 3}},
        {"InsertAt twice in the middle", [](CDWordArray& a) { a.InsertAt(1, 7, 2); }, {1, 7, 7, 2, 3}},
        {"InsertAt past the end grows with zeros", [](CDWordArray& a) { a.InsertAt(5, 7); }, {1, 2, 3, 0, 0, 7}},
        {"InsertAt a negative index", [](CDWordArray& a) { a.InsertAt(-1, 7); }, {1, 2, 3}},
        {"RemoveAt one", [](CDWordArray& a) { a.RemoveAt(1); }, {1, 3}},
        {"RemoveAt beyond the end", [](CDWordArray& a) { a.RemoveAt(3); }, {1, 2, 3}},
        {"RemoveAt more than there are", [](CDWordArray& a) { a.RemoveAt(1, 10); }, {1}},
        {"SetAt inside", [](CDWordArray& a) { a.SetAt(2, 8); }, {1, 2, 8}},
        {"SetAt outside", [](CDWordArray& a) { a.SetAt(3, 8); a.SetAt(-1, 8); }, {1, 2, 3}},
        {"SetSize larger", [](CDWordArray& a) { a.SetSize(5); }, {1, 2, 3, 0, 0}},
        {"SetSize smaller", [](CDWordArray& a) { a.SetSize(1); }, {1}},
        {"Append itself", [](CDWordArray& a) { EXPECT_EQ(a.Append(a), 3); }, {1, 2, 3, 1, 2, 3}},
        {"RemoveAll", [](CDWordArray& a) { a.RemoveAll(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDWordArray a;
        for (DWORD v : {1, 2, 3})
            a.Add(v);
        c.op(a);
        EXPECT_EQ(Items(a), c.after);
        EXPECT_EQ(a.GetUpperBound(), INT_PTR(c.after.size()) - 1);
    }
}

TEST(CDWordArray, ReadsOutsideAreZero)
{
    CDWordArray a;
    a.Add(5);
    EXPECT_EQ(a.GetAt(0), 5u);
    EXPECT_EQ(a[0], 5u);
    EXPECT_EQ(a.GetAt(1), 0u);
    EXPECT_EQ(a.GetAt(-1), 0u);
    CDWordArray copy;
    copy.Copy(a);
    EXPECT_EQ(Items(copy), std::vector<DWORD>{5});
}

} // namespace
