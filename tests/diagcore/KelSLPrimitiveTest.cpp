// Symbol primitives: construction, records (sound, damaged and foreign),
// copying, styles and baking a placement.
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelTextStyle.h"

#include "GraphicFixtures.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A library as it is read: the shared styles, then the primitives, each
// list owning its elements.
struct Library {
    KeObjList<KelGraphicStyle> styles;
    KelSLPList primitives;
    // Written in place of the primitives when set: a file's foreign element.
    KelGraphicStyle* foreign = nullptr;

    ~Library()
    {
        primitives.DeleteAll();
        styles.DeleteAll();
    }
    void Load(KeArchive& ar)
    {
        styles.LoadOwned(ar);
        primitives.LoadOwned(ar);
    }
    void Store(KeArchive& ar) const
    {
        styles.Store(ar);
        if (foreign) {
            ar.WriteDWord(1);
            ar << static_cast<const KelGraphicStyle*>(foreign);
        } else {
            primitives.Store(ar);
        }
    }
};

ByteVec Stored(const std::function<void(Library&)>& build)
{
    Library lib;
    build(lib);
    return StoreWith([&](KeArchive& ar) { lib.Store(ar); });
}

KeLogFont Font(LONG height)
{
    KeLogFont f;
    f.Empty();
    f.lfHeight = height;
    std::strcpy(f.lfFaceName, "Sans");
    return f;
}

KelLineStyle* AddLineStyle(Library& lib)
{
    KelLineStyle* style = SolidStyle({{15, 0}}).release();
    style->SetName("Solid");
    lib.styles.AddTail(style);
    return style;
}

KelTextStyle* AddTextStyle(Library& lib)
{
    auto* style = new KelTextStyle("Title", Font(40), 0);
    lib.styles.AddTail(style);
    return style;
}

std::vector<KePoint> Points(const KelSLPrimitive& p)
{
    std::vector<KePoint> out;
    for (int i = 0; i < p.GetListOfVertx()->GetCount(); ++i)
        out.push_back(p.GetVertx(i)->GetPoint());
    return out;
}

} // namespace

TEST(KelSLPrimitive, ConstructorsBuildTheirVertices)
{
    const KePoint a(1, 2), b(30, 4), c(5, 60);
    const struct {
        const char* name;
        std::function<KelSLPrimitive*()> make;
        const char* className;
        DWORD type;
        std::vector<KePoint> want;
    } rows[] = {
        {"line", [&] { return new KelSLPLine(a, b); }, "KelSLPLine", 8, {a, b}},
        {"rectangle", [] { return new KelSLPRect(KeRect(0, 0, 10, 20)); }, "KelSLPRect", 16,
         {{0, 0}, {0, 19}, {9, 19}, {9, 0}, {0, 0}}},
        {"triangle", [&] { return new KelSLPTriangle(a, b, c); }, "KelSLPTriangle", 32, {a, b, c, a}},
        {"ellipse", [] { return new KelSLPEllipse(KeRect(-5, 3, 15, 13)); }, "KelSLPEllipse", 4,
         {{-5, 3}, {14, 12}}},
        {"arc", [&] { return new KelSLPArc(KeRect(0, 0, 21, 11), a, b); }, "KelSLPArc", 2,
         {{0, 0}, {20, 10}, a, b}},
        {"text", [&] { return new KelSLPText("T", a); }, "KelSLPText", 128, {}},
        {"snap point", [&] { return new KelSLPSnapPt(a); }, "KelSLPSnapPt", 256, {}},
        {"fill centre", [] { return new KelSLPFillCentre; }, "KelSLPFillCentre", 512, {}},
        {"base", [] { return new KelSLPrimitive; }, "KelSLPrimitive", 1, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<KelSLPrimitive> p(row.make());
        EXPECT_STREQ(p->GetKeRuntimeClass()->m_lpszClassName, row.className);
        EXPECT_EQ(p->GetType(), row.type);
        EXPECT_TRUE(p->IsType(row.type | 0x10000));
        EXPECT_FALSE(p->IsType(~row.type));
        EXPECT_EQ(Points(*p), row.want);
        EXPECT_EQ(p->GetBaseStyle(), nullptr);
        EXPECT_EQ(p->GetOrientation(), 0);
        EXPECT_FALSE(p->IsFlipped());
        EXPECT_FALSE(p->IsHidden());
        // Each kind is made by its name.
        CObject* made = nullptr;
        p->GetKeRuntimeClass()->m_pfnConstruct(made);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(static_cast<KelSLPrimitive*>(made)->GetType(), row.type);
        delete made;
    }
}

TEST(KelSLPrimitive, VertexAccess)
{
    KelSLPLine line(KePoint(1, 1), KePoint(2, 2));
    line.AddVertx(KePoint(3, 3));
    line.AddVertx(KePoint(0, 0), FALSE);
    EXPECT_EQ(Points(line), (std::vector<KePoint>{{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(line.ChangeVertx(2, KePoint(7, 8)));
    EXPECT_FALSE(line.ChangeVertx(4, KePoint(9, 9)));
    EXPECT_FALSE(line.ChangeVertx(-1, KePoint(9, 9)));
    EXPECT_EQ(line.GetVertx(2)->GetPoint(), KePoint(7, 8));
    EXPECT_EQ(line.GetVertx(4), nullptr);
    KelSLPArc arc(KeRect(0, 0, 11, 21), KePoint(10, 0), KePoint(0, 10));
    EXPECT_EQ(arc.GetBottomRight(), KePoint(10, 20));
    EXPECT_EQ(arc.GetEnd(), KePoint(0, 10));
    EXPECT_EQ(arc.GetpStart(), arc.GetVertx(2));
}

TEST(KelSLPrimitive, RecordsReadBackAsWritten)
{
    const struct {
        const char* name;
        std::function<KelSLPrimitive*(Library&)> make;
        BOOL hidden;
    } rows[] = {
        {"rectangle on its base style",
         [](Library& lib) {
             auto* p = new KelSLPRect(KeRect(0, 0, 10, 20));
             p->SetBaseStyle(AddLineStyle(lib));
             return p;
         },
         FALSE},
        {"hidden line with a private style",
         [](Library& lib) {
             auto* p = new KelSLPLine(KePoint(-3, 4), KePoint(50, 60));
             KelLineStyle* base = AddLineStyle(lib);
             p->SetBaseStyle(base);
             auto other = SolidStyle({{40, 0}});
             p->SetUsedStyle(other.get());
             return p;
         },
         TRUE},
        {"text with a private style",
         [](Library& lib) {
             auto* p = new KelSLPText("Pump", KePoint(12, -30));
             p->SetBaseStyle(AddTextStyle(lib));
             KelTextStyle other("Other", Font(80), 0);
             p->SetUsedStyle(&other);
             return p;
         },
         FALSE},
        {"arc without a style",
         [](Library&) { return new KelSLPArc(KeRect(0, 0, 9, 9), KePoint(8, 4), KePoint(0, 4)); }, FALSE},
        {"snap point", [](Library&) { return new KelSLPSnapPt(KePoint(100, -200)); }, TRUE},
        {"fill centre", [](Library&) { return new KelSLPFillCentre; }, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<KePoint> points;
        DWORD type = 0;
        const ByteVec bytes = Stored([&](Library& lib) {
            KelSLPrimitive* p = row.make(lib);
            p->SetHidden(row.hidden);
            p->SetOrientation(45);
            p->SetFlipped(TRUE);
            points = Points(*p);
            type = p->GetType();
            lib.primitives.AddTail(p);
        });
        Library back;
        ASSERT_EQ(LoadCauseAt(bytes, 5, 0, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
        ASSERT_EQ(back.primitives.GetCount(), 1);
        const KelSLPrimitive* p = back.primitives.GetAt(0);
        EXPECT_EQ(p->GetType(), type);
        EXPECT_EQ(Points(*p), points);
        EXPECT_EQ(p->IsHidden(), row.hidden);
        EXPECT_EQ(p->GetOrientation(), 0);
        EXPECT_FALSE(p->IsFlipped());
        EXPECT_EQ(p->GetBaseStyle(), back.styles.IsEmpty() ? nullptr : back.styles.GetAt(0));
        EXPECT_EQ(StoreWith([&](KeArchive& ar) { back.Store(ar); }), bytes);
    }
}

TEST(KelSLPrimitive, RecordLayout)
{
    // A rectangle whose used style is its base: the flags, the style once
    // and a back-reference to it, then the five vertices.
    Library lib;
    KelLineStyle* style = AddLineStyle(lib);
    auto* rect = new KelSLPRect(KeRect(0, 0, 10, 20));
    rect->SetBaseStyle(style);
    lib.primitives.AddTail(rect);
    const ByteVec styleOnly = StoreWith([&](KeArchive& ar) { ar << static_cast<const KelGraphicStyle*>(style); });
    const ByteVec bytes = StoreWith([&](KeArchive& ar) { ar << static_cast<const KelSLPrimitive*>(rect); });
    const ByteVec head = StoreWith([&](KeArchive& ar) {
        ar.WriteObject(rect, rect->GetKeRuntimeClass());
    });
    ASSERT_GT(bytes.size(), head.size() + 1 + styleOnly.size());
    EXPECT_EQ(bytes[head.size()], 0x02);   // vertices follow, not hidden
    EXPECT_TRUE(std::equal(styleOnly.begin(), styleOnly.end(), bytes.begin() + ptrdiff_t(head.size() + 1)));

    // A primitive without vertices writes bit 1 clear and no list.
    KelSLPSnapPt snap(KePoint(3, 4));
    snap.SetHidden(TRUE);
    const ByteVec snapBytes = StoreWith([&](KeArchive& ar) { ar << static_cast<const KelSLPrimitive*>(&snap); });
    const ByteVec want = StoreWith([&](KeArchive& ar) {
        ar.WriteObject(&snap, snap.GetKeRuntimeClass());
        ar.WriteByte(0x01);
        ar << static_cast<const KelGraphicStyle*>(nullptr);
        ar << static_cast<const KelGraphicStyle*>(nullptr);
        KePoint(3, 4).Store(ar);
    });
    EXPECT_EQ(snapBytes, want);
}

TEST(KelSLPrimitive, ReservedFlagGoesToTheArchive)
{
    KelSLPSnapPt snap(KePoint(1, 2));
    const ByteVec head = StoreWith([&](KeArchive& ar) { ar.WriteObject(&snap, snap.GetKeRuntimeClass()); });
    const ByteVec tail = StoreWith([](KeArchive& ar) {
        ar << static_cast<const KelGraphicStyle*>(nullptr);
        ar << static_cast<const KelGraphicStyle*>(nullptr);
        KePoint(1, 2).Store(ar);
    });
    const struct {
        BYTE flags;
        BOOL reserved, hidden;
    } rows[] = {{0x00, FALSE, FALSE}, {0x81, TRUE, TRUE}, {0x80, TRUE, FALSE}, {0x7D, FALSE, TRUE}};
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.flags));
        ByteVec bytes = head;
        bytes.push_back(row.flags);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        KelSLPrimitive* back = nullptr;
        BOOL reserved = !row.reserved;
        ASSERT_EQ(LoadCauseAt(bytes, 5, 0,
                              [&](KeArchive& ar) {
                                  ar >> back;
                                  reserved = ar.GetReservedFlag();
                              }),
                  CArchiveException::none);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(reserved, row.reserved);
        EXPECT_EQ(back->IsHidden(), row.hidden);
        EXPECT_EQ(back->GetListOfVertx()->GetCount(), 0);
        EXPECT_EQ(static_cast<KelSLPSnapPt*>(back)->GetPosition(), KePoint(1, 2));
        delete back;
    }
}

TEST(KelSLPrimitive, DamagedAndForeignRecordsEndCleanly)
{
    const struct {
        const char* name;
        std::function<void(Library&)> build;
        int cause;
    } rows[] = {
        {"a line on a text style",
         [](Library& lib) {
             auto* p = new KelSLPLine(KePoint(0, 0), KePoint(5, 5));
             p->SetBaseStyle(AddTextStyle(lib));
             lib.primitives.AddTail(p);
         },
         CArchiveException::badClass},
        {"a rectangle whose private style is a text style",
         [](Library& lib) {
             auto* p = new KelSLPRect(KeRect(0, 0, 5, 5));
             p->SetBaseStyle(AddLineStyle(lib));
             KelTextStyle other("T", Font(10), 0);
             p->SetUsedStyle(&other);
             lib.primitives.AddTail(p);
         },
         CArchiveException::badClass},
        {"a text on a line style",
         [](Library& lib) {
             auto* p = new KelSLPText("x", KePoint(0, 0));
             p->SetBaseStyle(AddLineStyle(lib));
             lib.primitives.AddTail(p);
         },
         CArchiveException::badClass},
        {"a text on a foreign style",
         [](Library& lib) {
             auto* pen = new KeTestPen("Pen");
             lib.styles.AddTail(pen);
             auto* p = new KelSLPText("x", KePoint(0, 0));
             p->SetBaseStyle(pen);
             lib.primitives.AddTail(p);
         },
         CArchiveException::badClass},
        {"an ellipse of one corner",
         [](Library& lib) {
             auto* p = new KelSLPEllipse;
             p->AddVertx(KePoint(1, 1));
             p->SetBaseStyle(AddLineStyle(lib));
             lib.primitives.AddTail(p);
         },
         CArchiveException::generic},
        {"an arc without its end point",
         [](Library& lib) {
             auto* p = new KelSLPArc;
             for (int i = 0; i < 3; ++i)
                 p->AddVertx(KePoint(i, i));
             p->SetBaseStyle(AddLineStyle(lib));
             lib.primitives.AddTail(p);
         },
         CArchiveException::generic},
        {"an ellipse without vertices", [](Library& lib) { lib.primitives.AddTail(new KelSLPEllipse); },
         CArchiveException::generic},
        {"two lines sharing one vertex",
         [](Library& lib) {
             auto* a = new KelSLPLine(KePoint(0, 0), KePoint(5, 5));
             auto* b = new KelSLPLine;
             b->AddVertx(a->GetVertx(0));
             lib.primitives.AddTail(a);
             lib.primitives.AddTail(b);
         },
         CArchiveException::badIndex},
        {"a primitive list holding a style",
         [](Library& lib) {
             auto* pen = new KeTestPen("Pen");
             lib.styles.AddTail(pen);
             lib.foreign = pen;
         },
         CArchiveException::badClass},
        {"sound: a line without a style", [](Library& lib) {
             lib.primitives.AddTail(new KelSLPLine(KePoint(0, 0), KePoint(5, 5)));
         },
         CArchiveException::none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ByteVec bytes;
        {
            Library lib;
            row.build(lib);
            bytes = StoreWith([&](KeArchive& ar) { lib.Store(ar); });
            // The shared vertex is the first line's.
            if (std::string(row.name) == "two lines sharing one vertex")
                lib.primitives.GetAt(1)->GetListOfVertx()->RemoveAll();
        }
        const int pens = KeTestPen::s_alive;
        {
            Library back;
            EXPECT_EQ(LoadCauseAt(bytes, 5, 0, [&](KeArchive& ar) { back.Load(ar); }), row.cause);
            // What was read draws and measures without reaching past its
            // vertices or through a missing style.
            Canvas canvas(40, 40);
            KeRect r;
            back.primitives.CalculateDisplayEnclosure(&canvas.draw, r, KePoint(0, 0), 1, 1, 0, FALSE, TRUE);
            back.primitives.DrawObject(&canvas.draw, KePoint(0, 0), 1, 1, 0, FALSE);
            if (row.cause == CArchiveException::none) {
                EXPECT_EQ(canvas.Count(kWhite), 40 * 40);
            }
        }
        EXPECT_EQ(KeTestPen::s_alive, pens);
    }
}

TEST(KelSLPrimitive, CopiesAreDeep)
{
    KeTestPen base("Base", RGB(1, 2, 3)), other("Other", RGB(4, 5, 6));
    const int alive = KeTestPen::s_alive;
    KelSLPLine line(KePoint(0, 0), KePoint(10, 10));
    line.SetBaseStyle(&base);
    line.SetUsedStyle(&other);
    line.SetOrientation(30);
    line.SetFlipped(TRUE);
    line.SetHidden(TRUE);
    {
        std::unique_ptr<KelSLPrimitive> copy(line.Clone());
        EXPECT_EQ(copy->GetType(), line.GetType());
        EXPECT_EQ(copy->GetBaseStyle(), &base);
        ASSERT_NE(copy->GetUsedStyle(), nullptr);
        EXPECT_NE(copy->GetUsedStyle(), line.GetUsedStyle());
        EXPECT_EQ(copy->GetUsedStyle()->GetColor(), RGB(4, 5, 6));
        EXPECT_NE(copy->GetVertx(0), line.GetVertx(0));
        EXPECT_EQ(Points(*copy), Points(line));
        EXPECT_EQ(copy->GetOrientation(), 0);
        EXPECT_FALSE(copy->IsFlipped());
        EXPECT_FALSE(copy->IsHidden());
        EXPECT_EQ(KeTestPen::s_alive, alive + 2);
    }
    EXPECT_EQ(KeTestPen::s_alive, alive + 1);
    KelGraphicStyle* privateStyle = line.GetUsedStyle();
    line = line;
    EXPECT_EQ(line.GetUsedStyle(), privateStyle);
    EXPECT_EQ(line.GetListOfVertx()->GetCount(), 2);

    KelSLPText text("Tag", KePoint(3, 4));
    KelSLPText textCopy(&text);
    EXPECT_EQ(textCopy.GetText(), KeString("Tag"));
    EXPECT_EQ(textCopy.GetPosition(), KePoint(3, 4));
}

TEST(KelSLPrimitive, StyleHandling)
{
    KeTestPen base("Base", RGB(1, 1, 1)), other("Other", RGB(2, 2, 2)), next("Next", RGB(3, 3, 3));
    const int alive = KeTestPen::s_alive;
    KelSLPRect rect(KeRect(0, 0, 4, 4));
    rect.SetBaseStyle(&base);
    EXPECT_EQ(rect.GetUsedStyle(), &base);

    rect.SetUsedStyle(&other);
    ASSERT_TRUE(rect.IsUsingPrivateStyle());
    EXPECT_EQ(rect.GetUsedStyle()->GetName(), KeString(""));
    EXPECT_EQ(KeTestPen::s_alive, alive + 1);
    // Its own copy again: nothing happens.
    rect.SetUsedStyle(rect.GetUsedStyle());
    EXPECT_EQ(KeTestPen::s_alive, alive + 1);
    // A private style survives a new base; the base follows.
    rect.ReplaceBaseStyle(&next);
    EXPECT_EQ(rect.GetBaseStyle(), &next);
    EXPECT_TRUE(rect.IsUsingPrivateStyle());
    rect.SetUsedStyle(&next);
    EXPECT_EQ(rect.GetUsedStyle(), &next);
    EXPECT_EQ(KeTestPen::s_alive, alive);
    rect.ReplaceBaseStyle(&base);
    EXPECT_EQ(rect.GetUsedStyle(), &base);

    rect.CreatePrivateStyleFromBase();
    ASSERT_TRUE(rect.IsUsingPrivateStyle());
    EXPECT_EQ(rect.GetUsedStyle()->GetName(), KeString("Base"));
    rect.SetUsedStyle(nullptr);
    EXPECT_EQ(rect.GetUsedStyle(), &base);
    EXPECT_EQ(KeTestPen::s_alive, alive);

    EXPECT_TRUE(rect.IsPtrInUse(&base));
    EXPECT_FALSE(rect.IsPtrInUse(&other));
    EXPECT_FALSE(rect.IsPtrInUse(nullptr));
    KelPtrMap<CObject> map;
    KelPtrUpdate update(&map);
    update.Add(&other, &next);
    rect.ReplacePtrs(update);
    EXPECT_EQ(rect.GetBaseStyle(), &base);
    update.Add(&base, &next);
    rect.ReplacePtrs(update);
    EXPECT_EQ(rect.GetBaseStyle(), &next);
    EXPECT_EQ(rect.GetUsedStyle(), &next);
}

TEST(KelSLPrimitive, TextAnswersFromItsStyle)
{
    KelTextStyle style("T", Font(33), 0);
    style.SetAlignment(3, 6);
    style.SetOrientation(20);
    KelSLPText text("abc", KePoint(0, 0));
    EXPECT_EQ(text.GetOrientation(), 0);
    text.SetBaseStyle(&style);
    EXPECT_EQ(text.GetLogFont().lfHeight, 33);
    EXPECT_EQ(text.GetOrientation(), 20);
    EXPECT_EQ(text.GetHorizontalAlign(), 3);
    EXPECT_EQ(text.GetVerticalAlign(), 6);
    text.SetOrientation(-45);
    EXPECT_EQ(style.GetLogFont().lfEscapement, -450);
}

TEST(KelSLPrimitive, BakingAPlacement)
{
    const struct {
        const char* name;
        float sx, sy;
        SHORT degrees;
        BOOL flip;
    } rows[] = {
        {"plain", 1, 1, 0, FALSE}, {"scaled", 2, 0.5f, 0, FALSE}, {"turned", 1, 1, 90, FALSE},
        {"flipped", 1, 1, 0, TRUE}, {"all", 2, 0.5f, 45, TRUE},
    };
    const KePoint origin(100, -50);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        KelSLPTriangle tri(KePoint(10, 0), KePoint(0, 20), KePoint(-7, 3));
        KelSLPText text("t", KePoint(5, 9));
        KelSLPSnapPt snap(KePoint(-4, 6));
        const std::vector<KePoint> before = Points(tri);
        tri.DerefScaleRotFlip(origin, row.sx, row.sy, row.degrees, row.flip);
        text.DerefScaleRotFlip(origin, row.sx, row.sy, row.degrees, row.flip);
        snap.DerefScaleRotFlip(origin, row.sx, row.sy, row.degrees, row.flip);
        auto placed = [&](const KePoint& p) {
            KePoint r(0, 0);
            ScaleRotateFlipPoint(&r, &p, row.sx, row.sy, row.degrees, row.flip);
            return KePoint(r.x + origin.x, r.y + origin.y);
        };
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(tri.GetVertx(int(i))->GetPoint(), placed(before[i]));
        EXPECT_EQ(text.GetPosition(), placed(KePoint(5, 9)));
        EXPECT_EQ(snap.GetPosition(), placed(KePoint(-4, 6)));
    }
}
