#include "platform/CPtrList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int g_values[8];
void* V(int i) { return &g_values[i]; }

// The list's elements as indices into g_values, head to tail, checked
// against a walk from the tail so both links agree.
std::vector<int> Walk(const CPtrList& list)
{
    std::vector<int> forward, backward;
    for (POSITION p = list.GetHeadPosition(); p;)
        forward.push_back(int(static_cast<int*>(list.GetNext(p)) - g_values));
    for (POSITION p = list.GetTailPosition(); p;)
        backward.insert(backward.begin(), int(static_cast<int*>(list.GetPrev(p)) - g_values));
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(list.GetCount(), INT_PTR(forward.size()));
    return forward;
}

TEST(CPtrList, AddingAndInserting)
{
    using Op = void (*)(CPtrList&);
    const struct {
        const char* name;
        Op op;
        std::vector<int> after;
    } cases[] = {
        {"AddTail", [](CPtrList& l) { l.AddTail(V(5)); }, {1, 2, 3, 5}},
        {"AddHead", [](CPtrList& l) { l.AddHead(V(5)); }, {5, 1, 2, 3}},
        {"InsertBefore the head", [](CPtrList& l) { l.InsertBefore(l.GetHeadPosition(), V(5)); }, {5, 1, 2, 3}},
        {"InsertBefore the middle", [](CPtrList& l) { l.InsertBefore(l.FindIndex(1), V(5)); }, {1, 5, 2, 3}},
        {"InsertBefore null: at the head", [](CPtrList& l) { l.InsertBefore(nullptr, V(5)); }, {5, 1, 2, 3}},
        {"InsertAfter the tail", [](CPtrList& l) { l.InsertAfter(l.GetTailPosition(), V(5)); }, {1, 2, 3, 5}},
        {"InsertAfter the middle", [](CPtrList& l) { l.InsertAfter(l.FindIndex(1), V(5)); }, {1, 2, 5, 3}},
        {"InsertAfter null: at the tail", [](CPtrList& l) { l.InsertAfter(nullptr, V(5)); }, {1, 2, 3, 5}},
        {"AddTail of itself", [](CPtrList& l) { l.AddTail(&l); }, {1, 2, 3, 1, 2, 3}},
        {"AddHead of itself", [](CPtrList& l) { l.AddHead(&l); }, {1, 2, 3, 1, 2, 3}},
        {"SetAt", [](CPtrList& l) { l.SetAt(l.FindIndex(2), V(6)); }, {1, 2, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPtrList list(2);   // small blocks, so operations cross them
        for (int i : {1, 2, 3})
            list.AddTail(V(i));
        c.op(list);
        EXPECT_EQ(Walk(list), c.after);
    }
}

TEST(CPtrList, Removing)
{
    using Op = void* (*)(CPtrList&);
    const struct {
        const char* name;
        Op op;
        void* result;
        std::vector<int> after;
    } cases[] = {
        {"RemoveHead", [](CPtrList& l) { return l.RemoveHead(); }, V(1), {2, 3}},
        {"RemoveTail", [](CPtrList& l) { return l.RemoveTail(); }, V(3), {1, 2}},
        {"RemoveAt the middle", [](CPtrList& l) { l.RemoveAt(l.FindIndex(1)); return (void*)nullptr; }, nullptr, {1, 3}},
        {"RemoveAt null", [](CPtrList& l) { l.RemoveAt(nullptr); return (void*)nullptr; }, nullptr, {1, 2, 3}},
        {"RemoveAll", [](CPtrList& l) { l.RemoveAll(); return (void*)nullptr; }, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPtrList list(2);
        for (int i : {1, 2, 3})
            list.AddTail(V(i));
        EXPECT_EQ(c.op(list), c.result);
        EXPECT_EQ(Walk(list), c.after);
    }
}

TEST(CPtrList, AnEmptyListGivesNull)
{
    CPtrList list;
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.RemoveHead(), nullptr);
    EXPECT_EQ(list.RemoveTail(), nullptr);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.FindIndex(0), nullptr);
    POSITION p = nullptr;
    EXPECT_EQ(list.GetNext(p), nullptr);
    EXPECT_EQ(list.GetAt(nullptr), nullptr);
}

TEST(CPtrList, FindAndFindIndex)
{
    CPtrList list;
    for (int i : {1, 2, 1, 3})
        list.AddTail(V(i));
    const POSITION first = list.Find(V(1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, list.GetHeadPosition());
    const POSITION second = list.Find(V(1), first);
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find(V(1), second), nullptr);
    EXPECT_EQ(list.Find(V(7)), nullptr);
    EXPECT_EQ(list.Find(nullptr), nullptr);
    list.AddTail(static_cast<void*>(nullptr));
    EXPECT_EQ(list.Find(nullptr), list.GetTailPosition());
    const struct {
        INT_PTR index;
        void* element;
    } cases[] = {{0, V(1)}, {3, V(3)}, {4, nullptr}, {5, nullptr}, {-1, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const POSITION p = list.FindIndex(c.index);
        EXPECT_EQ(p == nullptr, c.index < 0 || c.index > 4);
        EXPECT_EQ(list.GetAt(p), c.element);
    }
}

TEST(CPtrList, NodesAreReusedAcrossBlocks)
{
    // Many additions and removals in both orders through small blocks;
    // AddressSanitizer sees any node used after its block went.
    CPtrList list(3);
    std::vector<int> model;
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 7; ++i) {
            if ((round + i) % 3 == 0) {
                list.AddHead(V(i));
                model.insert(model.begin(), i);
            } else {
                list.AddTail(V(i));
                model.push_back(i);
            }
        }
        for (int i = 0; i < 5; ++i) {
            if (i % 2) {
                list.RemoveHead();
                model.erase(model.begin());
            } else {
                list.RemoveAt(list.FindIndex(INT_PTR(model.size() / 2)));
                model.erase(model.begin() + std::ptrdiff_t(model.size() / 2));
            }
        }
        if (round % 10 == 9) {
            while (!list.IsEmpty())
                list.RemoveTail();
            model.clear();
        }
        ASSERT_EQ(Walk(list), model) << "round " << round;
    }
}

} // namespace
