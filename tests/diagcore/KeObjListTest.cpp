#include "ListFixtures.h"

#include "diagcore/model/KeListIterator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <climits>
#include <memory>
#include <set>
#include <vector>

namespace {

using Iter = KeListIterator<KeTestElemList, KeTestElem>;

// Elements the test owns, and lists shaped from them: an index per node,
// -1 for a null pointer.
struct Elems {
    std::vector<std::unique_ptr<KeTestElem>> owned;
    explicit Elems(int n)
    {
        for (int i = 0; i < n; ++i)
            owned.emplace_back(new KeTestElem(10 + i));
    }
    KeTestElem* operator[](int i) const { return i < 0 ? nullptr : owned[size_t(i)].get(); }
    void Fill(KeTestElemList& list, const std::vector<int>& shape) const
    {
        for (int i : shape)
            list.AddTail((*this)[i]);
    }
    // The shape of a list of these elements; -2 for a stranger.
    std::vector<int> ShapeOf(const KeTestElemList& list) const
    {
        std::vector<int> shape;
        for (POSITION p = list.GetHeadPosition(); p;) {
            auto* e = static_cast<KeTestElem*>(list.GetNext(p));
            int found = e ? -2 : -1;
            for (size_t i = 0; e && i < owned.size(); ++i)
                if (owned[i].get() == e)
                    found = int(i);
            shape.push_back(found);
        }
        return shape;
    }
};

int MaxIndex(const std::vector<int>& shape)
{
    int n = -1;
    for (int i : shape)
        n = std::max(n, i);
    return n;
}

// Lists stored and read back

TEST(KeObjListArchive, RoundTripsKeepOrderNullsAndSharing)
{
    const struct {
        const char* name;
        std::vector<int> shape;
    } cases[] = {
        {"empty", {}},
        {"nulls kept in place", {-1, 0, -1, 1, -1}},
        {"only nulls", {-1, -1}},
        {"one element held twice", {0, 1, 0}},
        {"an element held three times", {2, 2, 0, 1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int distinct = MaxIndex(c.shape) + 1;
        Elems elems(distinct);
        KeTestElemList stored;
        elems.Fill(stored, c.shape);
        const ByteVec bytes = StoreBytes([&](KeArchive& ar) { stored.Store(ar); });

        const int aliveBefore = KeTestElem::s_alive;
        KeTestElemList loaded;
        LoadBytes(bytes, [&](KeArchive& ar) { loaded.Load(ar); });
        EXPECT_EQ(KeTestElem::s_alive - aliveBefore, distinct);   // each object made once
        ASSERT_EQ(loaded.GetCount(), INT_PTR(c.shape.size()));
        // Node i of the loaded list has the shape's element: null where the
        // shape has null, one pointer per distinct index.
        std::vector<KeTestElem*> byIndex(size_t(distinct), nullptr);
        for (size_t i = 0; i < c.shape.size(); ++i) {
            KeTestElem* e = loaded.GetAt(int(i));
            if (c.shape[i] < 0) {
                EXPECT_EQ(e, nullptr) << "node " << i;
                continue;
            }
            ASSERT_NE(e, nullptr) << "node " << i;
            EXPECT_EQ(e->m_value, 10 + c.shape[i]);
            KeTestElem*& first = byIndex[size_t(c.shape[i])];
            if (!first)
                first = e;
            EXPECT_EQ(e, first) << "node " << i;
        }
        EXPECT_EQ(std::set<KeTestElem*>(byIndex.begin(), byIndex.end()).size(), size_t(distinct));
        loaded.DeleteAll();
        EXPECT_EQ(KeTestElem::s_alive, aliveBefore);
    }
}

TEST(KeObjListArchive, ASharedElementIsOneRecordAndABackReference)
{
    Elems elems(2);
    elems[0]->m_value = 7;
    elems[1]->m_value = 8;
    elems[1]->m_children.AddTail(new KeTestElem(9));
    KeTestElemList list;
    elems.Fill(list, {0, 1, 0, -1});
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { list.Store(ar); });
    Bytes expected;
    expected.u32(4);
    expected.u8(0x80).className("KeTestElem").u32(7).u32(0);   // class 1, element 2
    expected.u8(0xC0).u16(1).u32(8).u32(1);                    // element 3 and its one child
    expected.u8(0xC0).u16(1).u32(9).u32(0);                    // the child, 4
    expected.u8(0x40).u16(2);                                  // element 2 again
    expected.u8(0x00);
    EXPECT_EQ(bytes, expected.v);
    elems[1]->m_children.DeleteAll();
}

// Owned elements stay out of the writer's pointer table: their bytes and
// the indices of everything written after them are those of Store.
TEST(KeObjListArchive, OwnedElementsAreWrittenAsStoreWritesThem)
{
    Elems elems(4);
    elems[1]->m_children.AddTail(new KeTestElem(20));
    KeTestElemList owned, shared;
    elems.Fill(owned, {0, -1, 1});
    elems.Fill(shared, {2, 3, 2});
    const ByteVec plain = StoreBytes([&](KeArchive& ar) {
        owned.Store(ar);
        shared.Store(ar);
    });
    const ByteVec fast = StoreBytes([&](KeArchive& ar) {
        owned.StoreOwned(ar);
        shared.Store(ar);
    });
    EXPECT_EQ(fast, plain);

    KeTestElemList ownedRead, sharedRead;
    LoadBytes(fast, [&](KeArchive& ar) {
        ownedRead.LoadOwned(ar);
        sharedRead.Load(ar);
    });
    EXPECT_EQ(ownedRead.GetCount(), 3);
    ASSERT_NE(ownedRead.GetAt(2), nullptr);
    EXPECT_EQ(ownedRead.GetAt(2)->m_children.GetCount(), 1);
    ASSERT_EQ(sharedRead.GetCount(), 3);
    EXPECT_EQ(sharedRead.GetAt(0), sharedRead.GetAt(2));
    EXPECT_EQ(sharedRead.GetAt(1)->m_value, 13);
    for (KeTestElemList* list : {&ownedRead, &sharedRead})
        for (POSITION p = list->GetHeadPosition(); p;)
            if (auto* e = static_cast<KeTestElem*>(list->GetNext(p)))
                e->m_children.DeleteAll();
    ownedRead.DeleteAll();
    sharedRead.DeleteAll();
    elems[1]->m_children.DeleteAll();
}

TEST(KeObjListArchive, OnlyAnOwningReadRefusesAnElementHeldTwice)
{
    Bytes b;
    NewElem(b.u32(2), 1).u8(0x40).u16(2);

    KeTestElemList shared;
    EXPECT_EQ(LoadCause(b.v, [&](KeArchive& ar) { shared.Load(ar); }), CArchiveException::none);
    ASSERT_EQ(shared.GetCount(), 2);
    EXPECT_EQ(shared.GetAt(0), shared.GetAt(1));
    shared.DeleteAll();

    KeTestElemList owned;
    EXPECT_EQ(LoadCause(b.v, [&](KeArchive& ar) { owned.LoadOwned(ar); }), CArchiveException::badIndex);
    EXPECT_EQ(owned.GetCount(), 1);   // the first claim stands; its owner deletes it
    owned.DeleteAll();
    EXPECT_EQ(KeTestElem::s_alive, 0);
}

TEST(KeObjListArchive, ExistingElementsAreKept)
{
    Bytes b;
    NewElem(b.u32(1), 5);
    Elems elems(1);
    KeTestElemList list;
    elems.Fill(list, {0});
    LoadBytes(b.v, [&](KeArchive& ar) { list.Load(ar); });
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0), elems[0]);
    EXPECT_EQ(list.GetAt(1)->m_value, 5);
    delete list.GetAt(1);
}

// Damaged files: each ends in its archive exception, and every element
// made on the way is deleted once (LeakSanitizer and AddressSanitizer watch
// the rest under make test-asan).
TEST(KeObjListArchive, DamagedListsEndInTheArchiveException)
{
    Bytes otherClass, twice, selfOwned, twoParents, countBeyond, hugeCount, refused, refusedChild,
        cutChild, classAsElement;
    otherClass.u32(1).u8(0x80).className("KeTestItem").u32(5).u8(0x00);
    NewElem(twice.u32(2), 1).u8(0x40).u16(2);
    // Element 2 lists itself among its children.
    selfOwned.u32(1).u8(0x80).className("KeTestElem").u32(1).u32(1).u8(0x40).u16(2);
    // Elements 2 and 4 both list child 3.
    twoParents.u32(2).u8(0x80).className("KeTestElem").u32(1).u32(1).u8(0xC0).u16(1).u32(3).u32(0);
    twoParents.u8(0xC0).u16(1).u32(2).u32(1).u8(0x40).u16(3);
    NewElem(countBeyond.u32(5), 1);
    hugeCount.u32(0xFFFFFFFF).u8(0x00).u8(0x00).u8(0x00);
    NewElem(refused.u32(2), 1).u8(0xC0).u16(1).u32(DWORD(KeTestElem::kRefusedValue)).u32(0);
    // The second child of element 2 refuses its record: element 2 and its
    // first child go with it.
    refusedChild.u32(1).u8(0x80).className("KeTestElem").u32(1).u32(2).u8(0xC0).u16(1).u32(2).u32(0);
    refusedChild.u8(0xC0).u16(1).u32(DWORD(KeTestElem::kRefusedValue));
    cutChild.u32(1).u8(0x80).className("KeTestElem").u32(1).u16(0);
    NewElem(classAsElement.u32(2), 1).u8(0x40).u16(1);

    const struct {
        const char* name;
        const ByteVec& bytes;
        int cause;
    } cases[] = {
        {"an element of another registered class", otherClass.v, CArchiveException::badClass},
        {"one element twice", twice.v, CArchiveException::badIndex},
        {"an element that owns itself", selfOwned.v, CArchiveException::badIndex},
        {"a child with two parents", twoParents.v, CArchiveException::badIndex},
        {"a count beyond the file", countBeyond.v, CArchiveException::endOfFile},
        {"a count of 2^32 - 1 over three bytes", hugeCount.v, CArchiveException::endOfFile},
        {"a record its class refuses", refused.v, CArchiveException::badSchema},
        {"a refused record in a child", refusedChild.v, CArchiveException::badSchema},
        {"a child count cut short", cutChild.v, CArchiveException::endOfFile},
        {"a reference naming a class record", classAsElement.v, CArchiveException::badIndex},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeTestElemList list;
        EXPECT_EQ(LoadCause(c.bytes, [&](KeArchive& ar) { list.LoadOwned(ar); }), c.cause);
        list.DeleteAll();
        EXPECT_EQ(KeTestElem::s_alive, 0);
    }
}

TEST(KeObjListArchive, AnObjectOfAnotherClassReadBeforeIsBadClass)
{
    Bytes b;
    b.u8(0x80).className("KeTestItem").u32(5).u8(0x00);   // object 2, a KeTestItem
    b.u32(1).u8(0x40).u16(2);                             // a list naming it
    for (BOOL owning : {FALSE, TRUE}) {
        SCOPED_TRACE(owning ? "owning" : "referring");
        KeTestElemList list;
        std::unique_ptr<CObject> item;
        const int cause = LoadCause(b.v, [&](KeArchive& ar) {
            CObject* o = nullptr;
            ASSERT_TRUE(ar.ReadObject(o));
            item.reset(o);
            static_cast<KeTestItem*>(o)->Load(ar);
            owning ? list.LoadOwned(ar) : list.Load(ar);
        });
        EXPECT_EQ(cause, CArchiveException::badClass);
        EXPECT_TRUE(list.IsEmpty());
    }
}

TEST(KeObjListArchive, AnObjectWhoseLoadFailedIsForgotten)
{
    Bytes b;
    b.u8(0x80).className("KeTestElem").u32(DWORD(KeTestElem::kRefusedValue));   // object 2
    b.u8(0x40).u16(2);                                                          // object 2 again
    LoadBytes(b.v, [](KeArchive& ar) {
        KeTestElem* p = nullptr;
        try {
            ar >> p;
            FAIL() << "a refused record was accepted";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badSchema);
        }
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(KeTestElem::s_alive, 0);
        try {
            ar >> p;
            FAIL() << "the deleted object was handed out again";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    });
}

// Removal, deletion, indexing, assignment

TEST(KeObjList, DeleteAllDeletesEachDistinctElementOnce)
{
    // Short and long lists take different ways to their duplicates.
    std::vector<int> longShape, longDistinct, longOneRepeat;
    for (int i = 0; i < 40; ++i) {
        longShape.push_back(i % 3 == 2 ? -1 : i % 17);
        longDistinct.push_back(39 - i);
        longOneRepeat.push_back(i);
    }
    longOneRepeat.push_back(1);
    const std::vector<int> shapes[] = {{0, -1, 1, 0, -1, 1}, {-1, -1}, {0, 0, 0}, {}, longShape, longDistinct,
                                       longOneRepeat};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(::testing::PrintToString(shape));
        Elems elems(MaxIndex(shape) + 1);
        KeTestElemList list;
        elems.Fill(list, shape);
        for (auto& e : elems.owned)
            e.release();   // now the list's
        list.DeleteAll();
        EXPECT_TRUE(list.IsEmpty());
        EXPECT_EQ(KeTestElem::s_alive, 0);
    }
}

// The repeat test of long lists sorts on the bits in which addresses
// differ: repeats must be found wherever those bits lie.
TEST(KeObjList, RepeatsAreFoundAmongAnyAddresses)
{
    const struct {
        const char* name;
        std::vector<uintptr_t> keys;
        BOOL repeats;
    } rows[] = {
        {"none", {}, FALSE},
        {"one", {0x1000}, FALSE},
        {"two alike", {0x1000, 0x1000}, TRUE},
        {"distinct, descending", {0x5030, 0x5020, 0x5010, 0x5000}, FALSE},
        {"apart only in the top bit", {0x8000000000001000, 0x1000}, FALSE},
        {"a repeat far apart", {0x7F0000001230, 0x10, 0x55000000, 0x7F0000001230, 0x20}, TRUE},
        {"a repeat beside keys apart in the top bit", {0x8000000000000010, 0x10, 0x8000000000000010}, TRUE},
        {"nulls", {0, 0x40, 0}, TRUE},
        {"apart in every digit", {0x123456789ABCDEF0, 0x0FEDCBA987654321, 0x1111111111111111}, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<uintptr_t> keys = row.keys;
        EXPECT_EQ(KeHasRepeats(keys), row.repeats);
        std::vector<uintptr_t> sorted = row.keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(keys, sorted);
    }
}

TEST(KeObjList, RemoveTakesOutTheFirstNodeOnly)
{
    const struct {
        const char* name;
        std::vector<int> shape;
        int removed;   // element index, -1 null, 9 a stranger
        BOOL result;
        std::vector<int> after;
    } cases[] = {
        {"held twice: the first goes", {0, 1, 0}, 0, TRUE, {1, 0}},
        {"the last node", {0, 1}, 1, TRUE, {0}},
        {"one null purged", {-1, 0, -1}, -1, TRUE, {0, -1}},
        {"absent", {0, 1}, 9, FALSE, {0, 1}},
        {"from an empty list", {}, 0, FALSE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Elems elems(2);
        KeTestElem stranger;
        KeTestElemList list;
        elems.Fill(list, c.shape);
        KeTestElem* removed = c.removed == 9 ? &stranger : elems[c.removed];
        EXPECT_EQ(list.Remove(removed), c.result);
        EXPECT_EQ(elems.ShapeOf(list), c.after);
    }
    EXPECT_EQ(KeTestElem::s_alive, 0);   // Remove deletes nothing the test did not
}

TEST(KeObjList, GetAtOutsideTheListIsNull)
{
    Elems elems(3);
    KeTestElemList list;
    elems.Fill(list, {0, 1, 2});
    const struct {
        int index;
        int element;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, -1}, {-1, -1}, {INT_MAX, -1}, {INT_MIN, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(list.GetAt(c.index), elems[c.element]);
    }
    KeTestElemList empty;
    EXPECT_EQ(empty.GetAt(0), nullptr);
}

TEST(KeObjList, AssignmentAndCopiesShareTheElements)
{
    Elems elems(3);
    KeTestElemList source, target;
    elems.Fill(source, {0, -1, 1});
    elems.Fill(target, {2});
    target = source;
    EXPECT_EQ(elems.ShapeOf(target), (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(elems.ShapeOf(source), (std::vector<int>{0, -1, 1}));

    KeTestElemList& alias = target;
    target = alias;
    EXPECT_EQ(elems.ShapeOf(target), (std::vector<int>{0, -1, 1}));

    KeTestElemList copy(source);
    EXPECT_EQ(elems.ShapeOf(copy), (std::vector<int>{0, -1, 1}));
    EXPECT_NE(copy.GetTimeStamp(), source.GetTimeStamp());
}

// Change stamps

TEST(KeObjListStamp, RenewedByEveryRemovalAndNotByAdditions)
{
    using Op = void (*)(KeTestElemList&, const Elems&);
    const struct {
        const char* name;
        Op op;
        bool renews;
        bool deletes;
    } cases[] = {
        {"AddTail", [](KeTestElemList& l, const Elems& e) { l.AddTail(e[0]); }, false, false},
        {"AddHead", [](KeTestElemList& l, const Elems& e) { l.AddHead(e[0]); }, false, false},
        {"InsertAfter", [](KeTestElemList& l, const Elems& e) { l.InsertAfter(l.GetHeadPosition(), e[0]); }, false, false},
        {"InsertBefore", [](KeTestElemList& l, const Elems& e) { l.InsertBefore(l.GetTailPosition(), e[0]); }, false, false},
        {"GetAt and Find", [](KeTestElemList& l, const Elems& e) { l.GetAt(1); l.Find(e[1]); }, false, false},
        {"Remove", [](KeTestElemList& l, const Elems& e) { l.Remove(e[1]); }, true, false},
        {"Remove of an absent element", [](KeTestElemList& l, const Elems&) { l.Remove(nullptr); }, true, false},
        {"RemoveAt", [](KeTestElemList& l, const Elems&) { l.RemoveAt(l.FindIndex(1)); }, true, false},
        {"RemoveHead", [](KeTestElemList& l, const Elems&) { l.RemoveHead(); }, true, false},
        {"RemoveTail", [](KeTestElemList& l, const Elems&) { l.RemoveTail(); }, true, false},
        {"RemoveAll", [](KeTestElemList& l, const Elems&) { l.RemoveAll(); }, true, false},
        {"operator=", [](KeTestElemList& l, const Elems&) { l = KeTestElemList(); }, true, false},
        {"DeleteAll", [](KeTestElemList& l, const Elems&) { l.DeleteAll(); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Elems elems(3);
        KeTestElemList list;
        elems.Fill(list, {0, 1, 2});
        const DWORD before = list.GetTimeStamp();
        c.op(list, elems);
        EXPECT_NE(list.GetTimeStamp(), 0u);
        EXPECT_EQ(list.GetTimeStamp() != before, c.renews);
        if (c.deletes)
            for (auto& e : elems.owned)
                e.release();
    }
    EXPECT_EQ(KeTestElem::s_alive, 0);
}

TEST(KeObjListStamp, StampsNeverRepeatAcrossLists)
{
    std::set<DWORD> seen;
    KeTestElemList a, b;
    seen.insert(a.GetTimeStamp());
    EXPECT_TRUE(seen.insert(b.GetTimeStamp()).second);
    KeTestElem e;
    for (int i = 0; i < 1000; ++i) {
        KeTestElemList& l = i % 2 ? a : b;
        l.AddTail(&e);
        l.RemoveTail();
        EXPECT_NE(l.GetTimeStamp(), 0u);
        EXPECT_TRUE(seen.insert(l.GetTimeStamp()).second) << "renewal " << i;
    }
}

// Iterators

TEST(KeListIterator, WalksAndJumps)
{
    const struct {
        const char* name;
        int steps;     // ++ from the head
        int plus;      // then operator+(plus) into a new iterator
        int index;     // of the result
        int element;   // of the result; -1 at the end
    } cases[] = {
        {"made at the head", 0, 0, 0, 0},
        {"++ to the last", 2, 0, 2, 2},
        {"++ past the last", 3, 0, 3, -1},
        {"++ at the end stays", 5, 0, 3, -1},
        {"+1 from the head", 0, 1, 1, 1},
        {"+3 from index 1 stops at the end", 1, 3, 3, -1},
        {"+10 from the head", 0, 10, 3, -1},
        {"+0", 1, 0, 1, 1},
        {"+ a negative count", 1, -2, 1, 1},
        {"+1 at the end", 3, 1, 3, -1},
    };
    Elems elems(3);
    KeTestElemList list;
    elems.Fill(list, {0, 1, 2});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Iter it(list);
        for (int i = 0; i < c.steps; ++i) {
            const int before = it.GetIndex();
            const Iter old = it++;
            EXPECT_EQ(old.GetIndex(), before);   // postfix gives the old place
        }
        const int indexBefore = it.GetIndex();
        const Iter moved = it + c.plus;
        EXPECT_EQ(it.GetIndex(), indexBefore);   // operator+ leaves it alone
        EXPECT_EQ(moved.GetIndex(), c.index);
        EXPECT_EQ(*moved, elems[c.element]);
        EXPECT_EQ(bool(moved.IsAtEnd()), c.element < 0);
    }
}

TEST(KeListIterator, AnEmptyListStartsAtTheEnd)
{
    KeTestElemList list;
    Iter it(list);
    it++;
    EXPECT_TRUE(it.IsAtEnd());
    EXPECT_EQ(*it, nullptr);
    EXPECT_EQ(it.GetIndex(), 0);
}

TEST(KeListIterator, ResyncStartsOverOnlyAfterTheListLostNodes)
{
    const struct {
        const char* name;
        void (*change)(KeTestElemList&, KeTestElem*);
        int index;     // after Resync
        int element;
    } cases[] = {
        {"nothing changed", [](KeTestElemList&, KeTestElem*) {}, 2, 2},
        {"an element added", [](KeTestElemList& l, KeTestElem* e) { l.AddTail(e); }, 2, 2},
        {"the current node removed", [](KeTestElemList& l, KeTestElem*) { l.RemoveTail(); }, 0, 0},
        {"another node removed", [](KeTestElemList& l, KeTestElem*) { l.RemoveHead(); }, 0, 1},
        {"removed and added back", [](KeTestElemList& l, KeTestElem* e) { l.RemoveTail(); l.AddTail(e); }, 0, 0},
        {"emptied", [](KeTestElemList& l, KeTestElem*) { l.RemoveAll(); }, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Elems elems(3);
        KeTestElemList list;
        elems.Fill(list, {0, 1, 2});
        Iter it = Iter(list) + 2;
        c.change(list, elems[2]);
        it.Resync();   // at once: within the same second
        EXPECT_EQ(it.GetIndex(), c.index);
        EXPECT_EQ(*it, elems[c.element]);
        EXPECT_EQ(it.GetTimeStamp(), list.GetTimeStamp());
    }
}

} // namespace
