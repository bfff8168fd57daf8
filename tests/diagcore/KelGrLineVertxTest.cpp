/*
 * Checks line vertices and their lists: the exact bytes they are stored as, what a load does with
 * damaged bytes, how copies behave, and the move, size, rotate and flip operations. Expected
 * archives are built by hand with Bytes and compared with what StoreBytes returns, then read back
 * through LoadBytes. The lists hold plain pointers, so a test that fills one calls DeleteAll to
 * free the vertices, and copied lists must not be emptied a second time. PointsOf turns a list
 * into a vector of points so that whole lists can be compared at once.
 */
#include "diagcore/model/KelGrLineVertxList.h"

#include "tests/uibase/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

// Found by argument lookup, so beside POINT.
static bool operator==(const POINT& a, const POINT& b)
{
    return a.x == b.x && a.y == b.y;
}

static void PrintTo(const POINT& p, std::ostream* os)
{
    *os << '(' << p.x << ", " << p.y << ')';
}

namespace {

using Points = std::vector<POINT>;

// Collects the points from head to tail and leaves out null entries, so the result can be shorter
// than GetCount.
Points PointsOf(const KelGrLineVertxList& list)
{
    Points points;
    // GetNext returns the entry at p and moves p on; p becomes null after the last entry, which
    // ends the loop.
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(list.GetNext(p)))
            points.push_back(v->GetPoint());
    return points;
}

TEST(KelGrLineVertx, StoredAndReadBackUnselected)
{
    KelGrLineVertx vertex(KePoint(-5, 7));
    vertex.SetSelected(TRUE);
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { ar << &vertex; });
    Bytes expected;
    // A new class is announced with its name, then x and y follow as 32-bit words, so -5 is
    // written as 0xFFFFFFFB. Nothing is written for the selection, which is why the vertex comes
    // back unselected.
    expected.u8(0x80).className("KelGrLineVertx").u32(DWORD(-5)).u32(7);
    EXPECT_EQ(bytes, expected.v);

    LoadBytes(bytes, [](KeArchive& ar) {
        KelGrLineVertx* p = nullptr;
        ar >> p;
        // Takes ownership before the first check, because a failing ASSERT leaves the lambda at
        // once and would otherwise leak the vertex.
        std::unique_ptr<KelGrLineVertx> own(p);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetPoint(), (POINT{-5, 7}));
        EXPECT_FALSE(p->IsSelected());
    });
}

TEST(KelGrLineVertx, CopiesTakeThePositionAndTheSelection)
{
    for (BOOL selected : {FALSE, TRUE}) {
        SCOPED_TRACE(selected);
        KelGrLineVertx source(KePoint(3, 4));
        source.SetSelected(selected);
        KelGrLineVertx copied(source), fromPointer(&source), assigned;
        // Starts with the opposite flag, so the assignment has to overwrite it in both directions.
        assigned.SetSelected(!selected);
        assigned = source;
        for (const KelGrLineVertx* v : {&copied, &fromPointer, &assigned}) {
            EXPECT_EQ(v->GetPoint(), (POINT{3, 4}));
            EXPECT_EQ(v->IsSelected(), selected);
        }
    }
    EXPECT_FALSE(KelGrLineVertx(KePoint(1, 1)).IsSelected());
    EXPECT_FALSE(KelGrLineVertx().IsSelected());
}

TEST(KelGrLineVertxList, StoredAsACountAndNewVertices)
{
    KelGrLineVertxList list;
    for (POINT p : {POINT{1, 2}, POINT{-3, 4}, POINT{5, -6}})
        list.AddTail(new KelGrLineVertx(KePoint(p)));
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { list.Store(ar); });
    Bytes expected;
    expected.u32(3);
    expected.u8(0x80).className("KelGrLineVertx").u32(1).u32(2);   // class 1
    // From the second vertex on, the class is given by its number, 1, instead of its name.
    expected.u8(0xC0).u16(1).u32(DWORD(-3)).u32(4);
    expected.u8(0xC0).u16(1).u32(5).u32(DWORD(-6));
    EXPECT_EQ(bytes, expected.v);

    KelGrLineVertxList loaded;
    LoadBytes(bytes, [&](KeArchive& ar) { loaded.Load(ar); });
    EXPECT_EQ(PointsOf(loaded), PointsOf(list));
    // Loading made new vertices, so the two lists own different objects and both have to be
    // emptied.
    loaded.DeleteAll();
    list.DeleteAll();
}

TEST(KelGrLineVertxList, DamagedListsEndInTheArchiveException)
{
    Bytes sameTwice, twoLists, style, countBeyond;
    // Classes and objects share one numbering: the class takes 1 and the first vertex 2, so the
    // reference to 2 names that vertex again.
    sameTwice.u32(2).u8(0x80).className("KelGrLineVertx").u32(1).u32(2).u8(0x40).u16(2);
    twoLists.u32(1).u8(0x80).className("KelGrLineVertx").u32(1).u32(2);
    twoLists.u32(1).u8(0x40).u16(2);   // the second list names the first one's vertex
    style.u32(1).u8(0x80).className("KelGraphicStyle").text("Pipe");
    // Promises three vertices but holds one, so the second read runs off the end.
    countBeyond.u32(3).u8(0x80).className("KelGrLineVertx").u32(1).u32(2);
    const struct {
        const char* name;
        const ByteVec& bytes;
        int lists;
        int cause;
        INT_PTR kept;   // vertices read before the fault, all in the first list
    } cases[] = {
        {"one vertex twice in a list", sameTwice.v, 1, CArchiveException::badIndex, 1},
        {"one vertex in two lists", twoLists.v, 2, CArchiveException::badIndex, 1},
        {"a style for a vertex", style.v, 1, CArchiveException::badClass, 0},
        {"a count beyond the file", countBeyond.v, 1, CArchiveException::endOfFile, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KelGrLineVertxList first, second;
        int cause = CArchiveException::none;
        LoadBytes(c.bytes, [&](KeArchive& ar) {
            // Caught inside the lambda, so that the cause and the partly filled lists can be
            // examined after the load.
            try {
                first.Load(ar);
                if (c.lists == 2)
                    second.Load(ar);
            } catch (const CArchiveException& e) {
                cause = e.m_cause;
            }
        });
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(first.GetCount(), c.kept);
        EXPECT_TRUE(second.IsEmpty());
        // The vertices read before the fault stay in the list after the exception, and the caller
        // has to free them.
        first.DeleteAll();
    }
}

TEST(KelGrLineVertxList, TransformsEveryVertexInOrder)
{
    using Op = void (*)(KelGrLineVertxList&);
    // Every row starts from (0, 0), (10, 0), (10, 5). Moving 10 by INT_MAX wraps to INT_MIN + 9.
    // Sizing about (10, 0) takes x = 0 to 10 + (0 - 10) * 2 = -10, and y = 5 to 2.5, which is
    // rounded to 3. The quarter turn takes (x, y) to (y, -x), so (10, 5) becomes (5, -10).
    const struct {
        const char* name;
        Op op;
        Points after;
    } cases[] = {
        {"move", [](KelGrLineVertxList& l) { l.Move(KePoint(3, -4)); }, {{3, -4}, {13, -4}, {13, 1}}},
        {"move past the 32-bit range wraps",
         [](KelGrLineVertxList& l) { l.Move(KePoint(INT_MAX, INT_MIN)); },
         {{INT_MAX, INT_MIN}, {INT_MIN + 9, INT_MIN}, {INT_MIN + 9, INT_MIN + 5}}},
        {"size about (10, 0) by 2 and 0.5",
         [](KelGrLineVertxList& l) { l.Size(nullptr, KePoint(10, 0), 2.0f, 0.5f); },
         {{-10, 0}, {10, 0}, {10, 3}}},
        {"rotate a quarter turn about the origin",
         [](KelGrLineVertxList& l) { l.Rotate(nullptr, KePoint(0, 0), 90); },
         {{0, 0}, {0, -10}, {5, -10}}},
        {"rotate a full turn in quarters",
         [](KelGrLineVertxList& l) {
             // Four quarter turns must end exactly at the start; a rounding error in any of them
             // would show here.
             for (int i = 0; i < 4; ++i)
                 l.Rotate(nullptr, KePoint(7, 3), 90);
         },
         {{0, 0}, {10, 0}, {10, 5}}},
        {"flip about a vertical a-b: y mirrored",
         [](KelGrLineVertxList& l) {
             // The mirror line runs through a: y becomes 2 * 1 - y, so 0 goes to 2 and 5 to -3.
             // The y of b has no part in it.
             KePoint a(5, 1), b(5, 10);
             l.Flip(nullptr, a, b);
         },
         {{0, 2}, {10, 2}, {10, -3}}},
        {"flip about a horizontal a-b: x mirrored",
         [](KelGrLineVertxList& l) {
             // Here x becomes 2 * 5 - x, so 10 goes to 0. Mirroring about the middle of a and b
             // would give 14 - x instead.
             KePoint a(5, 0), b(9, 0);
             l.Flip(nullptr, a, b);
         },
         {{10, 0}, {0, 0}, {0, 5}}},
        {"flip about a slanted a-b: nothing",
         [](KelGrLineVertxList& l) {
             KePoint a(0, 0), b(1, 1);
             l.Flip(nullptr, a, b);
         },
         {{0, 0}, {10, 0}, {10, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KelGrLineVertxList list;
        list.AddTail(new KelGrLineVertx(KePoint(0, 0)));
        list.AddTail(static_cast<KelGrLineVertx*>(nullptr));   // a list read from a file may hold nulls
        list.AddTail(new KelGrLineVertx(KePoint(10, 0)));
        list.AddTail(new KelGrLineVertx(KePoint(10, 5)));
        // Only the tail is selected, to show that the operations change positions and leave the
        // flag alone.
        static_cast<KelGrLineVertx*>(list.GetTail())->SetSelected(TRUE);
        c.op(list);
        EXPECT_EQ(PointsOf(list), c.after);
        // The null entry still counts, although PointsOf returns three points.
        EXPECT_EQ(list.GetCount(), 4);
        EXPECT_TRUE(static_cast<KelGrLineVertx*>(list.GetTail())->IsSelected());
        list.DeleteAll();
    }
}

TEST(KelGrLineVertxList, CopiesShareTheVertices)
{
    KelGrLineVertxList list;
    list.AddTail(new KelGrLineVertx(KePoint(1, 1)));
    // Copying a list copies its pointers, not the vertices. The single DeleteAll below frees the
    // vertex for all three lists; the other two then hold a stale address and must be neither read
    // nor emptied.
    KelGrLineVertxList copy(list), assigned;
    assigned = list;
    EXPECT_EQ(copy.GetAt(0), list.GetAt(0));
    EXPECT_EQ(assigned.GetAt(0), list.GetAt(0));
    list.DeleteAll();
}

} // namespace
