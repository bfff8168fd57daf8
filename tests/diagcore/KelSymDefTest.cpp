// Symbol definitions: records, copies, snap points and their order,
// comparison, pointers and styles.
#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelSymDef.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<KePoint> SnapPositions(const KelSymDef& def)
{
    std::vector<KePoint> out;
    for (WORD i = 0; i < def.GetSnapPointCount(); ++i) {
        KePoint p(0, 0);
        EXPECT_TRUE(def.GetSnapPointPos(i, p));
        out.push_back(p);
    }
    return out;
}

std::vector<DWORD> Types(const KelSymDef& def)
{
    std::vector<DWORD> out;
    for (int i = 0; i < def.GetListOfPrimitives()->GetCount(); ++i)
        out.push_back(def.GetListOfPrimitives()->GetAt(i)->GetType());
    return out;
}

// A pump: a rectangle and an ellipse on one style, a text, two snap points.
void BuildPump(KelSymDef& def, KelGraphicStyle* line, int size = 100)
{
    def.SetName("Pump");
    def.SetSpecShtName("PumpSheet");
    auto* rect = new KelSLPRect(KeRect(0, 0, size, size / 2));
    rect->SetBaseStyle(line);
    def.AddPrimitive(rect);
    auto* ellipse = new KelSLPEllipse(KeRect(10, 10, size / 2, size / 3));
    ellipse->SetBaseStyle(line);
    def.AddPrimitive(ellipse);
    def.AddPrimitive(new KelSLPText("P", KePoint(5, 5)));
    def.AddSnapPoint(KePoint(0, 25));
    def.AddSnapPoint(KePoint(size, 25));
}

// A definition as a library holds it: the styles first, then the
// definitions, each list owning its elements.
struct Library {
    KeObjList<KelGraphicStyle> styles;
    KeObjList<KelSymDef> defs;
    ~Library()
    {
        defs.DeleteAll();
        styles.DeleteAll();
    }
    void Load(KeArchive& ar)
    {
        styles.LoadOwned(ar);
        defs.LoadOwned(ar);
    }
    void Store(KeArchive& ar) const
    {
        styles.Store(ar);
        defs.Store(ar);
    }
};

} // namespace

TEST(KelSymDef, RecordRoundTrip)
{
    Library lib;
    KelLineStyle* style = SolidStyle({{10, 0}}).release();
    style->SetName("Solid");
    lib.styles.AddTail(style);
    auto* def = new KelSymDef;
    BuildPump(*def, style);
    def->SetMarked(TRUE);
    lib.defs.AddTail(def);
    const ByteVec bytes = StoreWith([&](KeArchive& ar) { lib.Store(ar); });

    Library back;
    ASSERT_EQ(LoadCauseAt(bytes, 5, 0, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
    ASSERT_EQ(back.defs.GetCount(), 1);
    const KelSymDef* got = back.defs.GetAt(0);
    EXPECT_EQ(got->GetName(), KeString("Pump"));
    EXPECT_EQ(got->GetSpecShtName(), KeString("PumpSheet"));
    EXPECT_FALSE(got->IsMarked());
    EXPECT_EQ(Types(*got), Types(*def));
    EXPECT_EQ(SnapPositions(*got), SnapPositions(*def));
    EXPECT_EQ(got->GetListOfPrimitives()->GetAt(0)->GetBaseStyle(), back.styles.GetAt(0));
    EXPECT_EQ(StoreWith([&](KeArchive& ar) { back.Store(ar); }), bytes);

}

TEST(KelSymDef, DamagedAndForeignDefinitionsEndCleanly)
{
    // Writers of a definition record with any primitives and snap points.
    const struct {
        const char* name;
        std::function<void(KelSymDef&)> build;
        int cause;
    } rows[] = {
        {"a text among the snap points",
         [](KelSymDef& d) { d.AddSnapPoint(new KelSLPText("x", KePoint(0, 0))); }, CArchiveException::badClass},
        {"a snap point among the primitives, then a line among the snap points",
         [](KelSymDef& d) {
             d.AddPrimitive(new KelSLPSnapPt(KePoint(1, 1)));
             d.AddSnapPoint(new KelSLPLine(KePoint(0, 0), KePoint(1, 1)));
         },
         CArchiveException::badClass},
        {"one snap point in both lists",
         [](KelSymDef& d) {
             auto* s = new KelSLPSnapPt(KePoint(3, 3));
             d.AddPrimitive(s);
             d.AddSnapPoint(s);
         },
         CArchiveException::badIndex},
        {"a null snap point",
         [](KelSymDef& d) { d.AddSnapPoint(static_cast<KelSLPrimitive*>(nullptr)); },
         CArchiveException::generic},
        {"an arc cut short after a sound line",
         [](KelSymDef& d) {
             d.AddPrimitive(new KelSLPLine(KePoint(0, 0), KePoint(1, 1)));
             auto* arc = new KelSLPArc;
             arc->AddVertx(KePoint(0, 0));
             d.AddPrimitive(arc);
         },
         CArchiveException::generic},
        {"sound: only snap points", [](KelSymDef& d) { d.AddSnapPoint(KePoint(1, 2)); }, CArchiveException::none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ByteVec bytes;
        {
            KelSymDef def;
            def.SetName("D");
            row.build(def);
            bytes = StoreWith([&](KeArchive& ar) { ar << static_cast<const KelSymDef*>(&def); });
            // The fixture's own oddities are taken apart before the
            // definition deletes its lists.
            std::vector<CObject*> foreign;
            for (KelSLPList* list : {def.GetListOfPrimitives(), def.GetListOfSnapPts()})
                for (POSITION p = list->GetHeadPosition(); p;)
                    foreign.push_back(static_cast<CObject*>(list->GetNext(p)));
            def.GetListOfPrimitives()->RemoveAll();
            def.GetListOfSnapPts()->RemoveAll();
            std::sort(foreign.begin(), foreign.end());
            foreign.erase(std::unique(foreign.begin(), foreign.end()), foreign.end());
            for (CObject* o : foreign)
                delete o;
        }
        const int pens = KeTestPen::s_alive;
        KelSymDef* back = nullptr;
        EXPECT_EQ(LoadCauseAt(bytes, 5, 0, [&](KeArchive& ar) { ar >> back; }), row.cause);
        if (row.cause == CArchiveException::none) {
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetSnapPointCount(), 1);
        }
        delete back;
        EXPECT_EQ(KeTestPen::s_alive, pens);
    }
}

TEST(KelSymDef, AStyleAmongThePrimitivesIsRefused)
{
    KeTestPen pen("Pen");
    KelSymDef def;
    const ByteVec bytes = StoreWith([&](KeArchive& ar) {
        ar.WriteObject(&def, def.GetKeRuntimeClass());
        KeString("D").Store(ar);
        KeString("").Store(ar);
        ar.WriteDWord(1);
        ar << static_cast<const KelGraphicStyle*>(&pen);
        ar.WriteDWord(0);
    });
    const int pens = KeTestPen::s_alive;
    KelSymDef* back = nullptr;
    EXPECT_EQ(LoadCauseAt(bytes, 5, 0, [&](KeArchive& ar) { ar >> back; }), CArchiveException::badClass);
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(KeTestPen::s_alive, pens);
}

TEST(KelSymDef, CopiesAreDeep)
{
    KeTestPen pen("Line");
    KelSymDef def;
    BuildPump(def, &pen);
    def.SetMarked(TRUE);
    std::unique_ptr<KelGraphicStyle> clone(def.Clone());
    auto* copy = dynamic_cast<KelSymDef*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), KeString("Pump"));
    EXPECT_EQ(copy->GetSpecShtName(), KeString("PumpSheet"));
    EXPECT_TRUE(copy->IsMarked());
    EXPECT_EQ(Types(*copy), Types(def));
    EXPECT_EQ(SnapPositions(*copy), SnapPositions(def));
    EXPECT_NE(copy->GetListOfPrimitives()->GetAt(0), def.GetListOfPrimitives()->GetAt(0));
    EXPECT_NE(copy->GetListOfSnapPts()->GetAt(0), def.GetListOfSnapPts()->GetAt(0));
    EXPECT_EQ(copy->GetListOfPrimitives()->GetAt(0)->GetBaseStyle(), &pen);

    def = def;
    EXPECT_EQ(def.GetListOfPrimitives()->GetCount(), 3);
    def.CopyPrimitives(&def);
    EXPECT_EQ(def.GetSnapPointCount(), 2);
    KelSymDef empty;
    def.CopyPrimitives(&empty);
    EXPECT_FALSE(def.IsAnyPrimitives());
    EXPECT_EQ(def.GetName(), KeString("Pump"));
}

TEST(KelSymDef, EdgeCases)
{
    KeTestPen pen("Line");
    Canvas canvas(10, 10);
    const std::vector<KePoint> abcd = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    auto withSnaps = [](const std::vector<KePoint>& points) {
        auto def = std::make_unique<KelSymDef>();
        for (const KePoint& p : points)
            def->AddSnapPoint(p);
        return def;
    };
    const struct {
        const char* name;
        std::function<void()> check;
    } rows[] = {
        {"a position past the last snap point leaves out alone",
         [&] {
             auto def = withSnaps({{5, 6}});
             KePoint out(-1, -1);
             EXPECT_FALSE(def->GetSnapPointPos(1, out));
             EXPECT_EQ(out, KePoint(-1, -1));
             EXPECT_TRUE(def->GetSnapPointPos(0, out));
             EXPECT_EQ(out, KePoint(5, 6));
         }},
        {"the first acceptable snap point wins, not the nearest",
         [&] {
             auto def = withSnaps({{0, 0}, {3, 3}, {4, 4}});
             KePoint out(0, 0);
             int distance = -1;
             WORD index = 99;
             EXPECT_TRUE(def->SnapPtCheck(&canvas.draw, KePoint(10, 10), 1, 1, 0, FALSE, KePoint(14, 14), out, 5,
                                          0, distance, index));
             EXPECT_EQ(index, 0);
             EXPECT_EQ(out, KePoint(10, 10));
             EXPECT_EQ(distance, 2);
             EXPECT_TRUE(def->SnapPtCheck(&canvas.draw, KePoint(10, 10), 1, 1, 0, FALSE, KePoint(18, 18), out, 5,
                                          0, distance, index));
             EXPECT_EQ(index, 1);
             EXPECT_EQ(out, KePoint(13, 13));
             EXPECT_FALSE(def->SnapPtCheck(&canvas.draw, KePoint(10, 10), 1, 1, 0, FALSE, KePoint(40, 40), out,
                                           5, 0, distance, index));
             auto none = withSnaps({});
             EXPECT_FALSE(none->SnapPtCheck(&canvas.draw, KePoint(0, 0), 1, 1, 0, FALSE, KePoint(0, 0), out, 5, 0,
                                            distance, index));
         }},
        {"moving a snap point to an earlier index",
         [&] {
             auto def = withSnaps(abcd);
             def->SetSnapIndex(3, 1);
             EXPECT_EQ(SnapPositions(*def), (std::vector<KePoint>{{1, 1}, {4, 4}, {2, 2}, {3, 3}}));
             def->SetSnapIndex(0, 0);
             def->SetSnapIndex(1, 3);
             def->SetSnapIndex(7, 0);
             def->SetSnapIndex(4, 0);
             EXPECT_EQ(SnapPositions(*def), (std::vector<KePoint>{{1, 1}, {4, 4}, {2, 2}, {3, 3}}));
             def->SetSnapIndex(2, 0);
             EXPECT_EQ(SnapPositions(*def), (std::vector<KePoint>{{2, 2}, {1, 1}, {4, 4}, {3, 3}}));
         }},
        {"same name and kinds, other sizes: the same definition",
         [&] {
             KelSymDef a, b, c, d;
             BuildPump(a, &pen, 100);
             BuildPump(b, nullptr, 300);
             b.SetSpecShtName("Other");
             b.AddSnapPoint(KePoint(9, 9));
             EXPECT_TRUE(a.IsSameSymDef(&b));
             BuildPump(c, &pen);
             c.SetName("pump");
             EXPECT_FALSE(a.IsSameSymDef(&c));
             BuildPump(d, &pen);
             d.AddPrimitive(new KelSLPLine(KePoint(0, 0), KePoint(1, 1)));
             EXPECT_FALSE(a.IsSameSymDef(&d));
             delete static_cast<KelSLPrimitive*>(d.GetListOfPrimitives()->RemoveTail());
             delete static_cast<KelSLPrimitive*>(d.GetListOfPrimitives()->RemoveHead());
             d.GetListOfPrimitives()->AddTail(new KelSLPTriangle(KePoint(0, 0), KePoint(1, 1), KePoint(2, 0)));
             EXPECT_FALSE(a.IsSameSymDef(&d));
             KelSymDefList list;
             list.AddTail(&c);
             list.AddTail(&b);
             EXPECT_EQ(list.FindSymDef(&a), &b);
             KelSymDefList copy(list);
             EXPECT_EQ(copy.GetAt(1), &b);
             list.RemoveAll();
             EXPECT_EQ(list.FindSymDef(&a), nullptr);
         }},
        {"only snap points: something, but an empty enclosure",
         [&] {
             auto def = withSnaps({{3, 4}});
             EXPECT_TRUE(def->IsAnyPrimitives());
             KeRect r(1, 1, 2, 2);
             def->CalculateDisplayEnclosure(&canvas.draw, r, KePoint(0, 0), 1, 1, 0, FALSE, TRUE);
             EXPECT_TRUE(r.IsRectEmpty());
             EXPECT_FALSE(KelSymDef().IsAnyPrimitives());
         }},
        {"adopting another's snap order; the unmatched follow",
         [&] {
             auto mine = withSnaps({{1, 1}, {2, 2}, {9, 9}, {3, 3}, {2, 2}});
             auto theirs = withSnaps({{3, 3}, {2, 2}, {7, 7}, {1, 1}});
             std::vector<KelSLPrimitive*> before;
             for (int i = 0; i < 5; ++i)
                 before.push_back(mine->GetListOfSnapPts()->GetAt(i));
             mine->AdoptSnapIDs(theirs.get());
             EXPECT_EQ(SnapPositions(*mine), (std::vector<KePoint>{{3, 3}, {2, 2}, {1, 1}, {9, 9}, {2, 2}}));
             // The same objects, none lost or made: the first (2, 2) matched.
             EXPECT_EQ(mine->GetListOfSnapPts()->GetAt(1), before[1]);
             EXPECT_EQ(mine->GetListOfSnapPts()->GetAt(4), before[4]);
             EXPECT_EQ(mine->GetListOfSnapPts()->GetAt(3), before[2]);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.check();
    }
}

TEST(KelSymDef, PointersAndStyles)
{
    KeTestPen a("A"), b("B"), c("C");
    KelSymDef def;
    auto* line = new KelSLPLine(KePoint(0, 0), KePoint(5, 5));
    line->SetBaseStyle(&a);
    auto* rect = new KelSLPRect(KeRect(0, 0, 5, 5));
    rect->SetBaseStyle(&b);
    def.AddPrimitive(line);
    def.AddPrimitive(rect);
    def.AddSnapPoint(KePoint(1, 1));

    EXPECT_TRUE(def.IsPtrInUse(&a));
    EXPECT_TRUE(def.IsPtrInUse(rect));
    EXPECT_FALSE(def.IsPtrInUse(&c));
    EXPECT_FALSE(def.IsPtrInUse(def.GetListOfSnapPts()->GetAt(0)));

    def.SetMarked_UsedStyles();
    EXPECT_TRUE(a.IsMarked());
    EXPECT_TRUE(b.IsMarked());
    EXPECT_FALSE(c.IsMarked());

    KelPtrMap<CObject> map;
    KelPtrUpdate update(&map);
    update.Add(&a, &c);
    def.ReplacePtrs(update);
    EXPECT_EQ(line->GetBaseStyle(), &c);
    EXPECT_EQ(line->GetUsedStyle(), &c);
    EXPECT_EQ(rect->GetBaseStyle(), &b);

    const int alive = KeTestPen::s_alive;
    def.CreatePrivateStyleFromBase();
    EXPECT_TRUE(line->IsUsingPrivateStyle());
    EXPECT_TRUE(rect->IsUsingPrivateStyle());
    EXPECT_EQ(KeTestPen::s_alive, alive + 2);
    def.DeletePrimitives();
    EXPECT_EQ(KeTestPen::s_alive, alive);
    EXPECT_FALSE(def.IsAnyPrimitives());
}
