#include "diagcore/model/KelPtrUpdate.h"

#include "ListFixtures.h"
#include "tests/support/LiveBlocks.h"

#include <gtest/gtest.h>

namespace {

// A long map answers through an index: the same answers as the linear
// search of a short one, also after it changed.
TEST(KelPtrMap, GetOtherLooksInTheOldObjectsFirst)
{
    KeTestElem a, b, c, d, e, stranger, partner;
    KeTestElem fillers[24];
    for (const int extra : {0, 12}) {
        SCOPED_TRACE(extra ? "a long map" : "a short map");
        KelPtrMap<CObject> map;
        map.Add(&a, &b);
        map.Add(&c, &a);         // a is also the new object of a later pair
        map.Add(&e, nullptr);    // an object with no counterpart
        map.Add(&d, &b);         // b is the new object of two pairs
        for (int i = 0; i < extra; ++i)
            map.Add(&fillers[2 * i], &fillers[2 * i + 1]);
        const struct {
            const char* name;
            const CObject* p;
            BOOL found;
            CObject* other;
            int index;
        } cases[] = {
            {"old in one pair, new in another", &a, TRUE, &b, 0},
            {"new only: its first pair", &b, TRUE, &a, 0},
            {"old only", &c, TRUE, &a, 1},
            {"old with a null partner", &e, TRUE, nullptr, 2},
            {"absent", &stranger, FALSE, nullptr, -1},
            {"null, though a pair holds null", nullptr, FALSE, nullptr, -1},
        };
        for (const auto& t : cases) {
            SCOPED_TRACE(t.name);
            CObject* other = &d;
            EXPECT_EQ(map.GetOther(t.p, other), t.found);
            EXPECT_EQ(other, t.found ? t.other : &d);   // untouched when not found
            int index = -1;
            EXPECT_EQ(map.GetIndex(t.p, index), t.found);
            EXPECT_EQ(index, t.index);
        }
        EXPECT_EQ(map.GetCount(), 4 + extra);
        map.Add(&stranger, &partner);   // after the questions above
        CObject* other = nullptr;
        ASSERT_TRUE(map.GetOther(&partner, other));
        EXPECT_EQ(other, &stranger);
        map.SetEmpty();
        EXPECT_FALSE(map.GetOther(&a, other));
        EXPECT_EQ(map.GetCount(), 0);
    }
}

TEST(KelPtrUpdate, OverACallersMapLeavesItAlive)
{
    KeTestElem a, b;
    KelPtrMap<CObject> map;
    {
        KelPtrUpdate update(&map, 0);
        EXPECT_TRUE(update.IsEmpty());
        update.Add(&a, &b);
        EXPECT_EQ(&update.GetPtrMap(), &map);
        EXPECT_FALSE(update.IsEmpty());
    }
    CObject* other = nullptr;
    ASSERT_TRUE(map.GetOther(&a, other));   // the map outlives the update
    EXPECT_EQ(other, &b);
    map.Add(&b, &a);
    EXPECT_EQ(map.GetCount(), 2);
}

TEST(KelPtrUpdate, ItsOwnMapReplacesPointersBothWays)
{
    KeTestElem live1, live2, copy1, copy2, untouched;
    const int64_t kept = BlocksKeptBy([&] {
        KelPtrUpdate update;   // owns its map
        update.Add(&live1, &copy1);
        update.Add(&live2, &copy2);
        CObject* held[] = {&live1, &copy2, &untouched, nullptr};
        CObject* const expected[] = {&copy1, &live2, &untouched, nullptr};
        for (CObject*& p : held) {
            CObject* q = nullptr;
            if (update.GetOther(p, q))
                p = q;
        }
        for (size_t i = 0; i < std::size(held); ++i)
            EXPECT_EQ(held[i], expected[i]) << "pointer " << i;
        EXPECT_TRUE(update.IsInMap(&copy2));
        EXPECT_FALSE(update.IsInMap(&untouched));
        EXPECT_FALSE(update.IsInMap(nullptr));
        update.SetPtrMapEmpty();
        EXPECT_TRUE(update.IsEmpty());
        EXPECT_FALSE(update.IsInMap(&live1));
    });
    EXPECT_EQ(kept, 0) << "the update's own map outlived it";
}

} // namespace
