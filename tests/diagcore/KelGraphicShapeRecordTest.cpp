// Shape and snap-marker records: round trips, and the drawings a damaged
// or foreign file makes, each ending cleanly.
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSnap.h"

#include "GraphicFixtures.h"
#include "RecordDrawing.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Drawing = RecordDrawing<false>;
// Takes a callback that fills a Drawing and gives back the bytes of that drawing as archived.
const auto Stored = Drawing::Stored;

// release() gives up ownership before the list gets the raw pointer. The returned pointer is for
// linking shapes to the style, not for deleting.
KelLineStyle* AddLineStyle(Drawing& d)
{
    KelLineStyle* style = SolidStyle({{15, 0}}).release();
    d.styles.AddTail(style);
    return style;
}

// Any vertex count is accepted, so a row can build a shape its class could not use, such as an
// ellipse of one corner. The style may be null. The shape is returned for further changes, as the
// arc row needs for its private style.
template <class Shape> Shape* AddShape(Drawing& d, int vertices, KelGraphicStyle* style)
{
    auto* g = new Shape;
    for (int i = 0; i < vertices; ++i)
        g->AddVertx(KePoint(10 * i, 5 * i), TRUE);
    g->SetBaseStyle(style);
    d.graphics.AddTail(g);
    return g;
}

} // namespace

TEST(KelGraphicShapeRecord, EachClassReadsBackAsItself)
{
    // The counts are those of a whole shape: a rectangle and a triangle repeat their first vertex,
    // an ellipse has two box corners, and an arc adds a start and an end to them. A marker has no
    // vertices at all.
    const struct {
        const char* name;
        const char* className;
        DWORD type;
        int vertices;
        std::function<KelGraphic*()> make;
    } rows[] = {
        {"rectangle", "KelGraphicRect", 2048, 5, [] { return new KelGraphicRect; }},
        {"triangle", "KelGraphicTriangle", 512, 4, [] { return new KelGraphicTriangle; }},
        {"ellipse", "KelGraphicEllipse", 256, 2, [] { return new KelGraphicEllipse; }},
        {"arc", "KelGraphicArc", 1024, 4, [] { return new KelGraphicArc; }},
        {"snap marker", "KelGraphicSnap", 64, 0, [] { return new KelGraphicSnap; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ByteVec bytes = Stored([&](Drawing& d) {
            KelLineStyle* style = AddLineStyle(d);
            KelGraphic* g = row.make();
            for (int i = 0; i < row.vertices; ++i)
                g->AddVertx(KePoint(10 * i, -7 * i), TRUE);
            // The marker gets no style, which is why the check after loading expects a null base
            // style for it.
            if (row.vertices)
                g->SetBaseStyle(style);
            // The position has no check of its own after loading; only the comparison of the bytes
            // at the end covers it.
            g->SetPosition(KePoint(33, 44));
            g->SetDisplayEnclosure(KeRect(1, 2, 300, 400));
            g->SetOrientation(30);
            g->SetID(9);
            d.graphics.AddTail(g);
        });
        Drawing back;
        // The load must succeed before the checks go on, since they take the first graphic and
        // style from the lists.
        ASSERT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
        ASSERT_EQ(back.graphics.GetCount(), 1);
        const KelGraphic* g = back.graphics.GetAt(0);
        EXPECT_STREQ(g->GetKeRuntimeClass()->m_lpszClassName, row.className);
        EXPECT_EQ(g->GetGraphicType(), row.type);
        ASSERT_EQ(g->GetLineVertxCount(), row.vertices);
        for (int i = 0; i < row.vertices; ++i)
            EXPECT_EQ(g->GetVertx(i)->GetPoint(), KePoint(10 * i, -7 * i));
        // Compares pointers: the loaded shape must be linked to the style in the loaded drawing's
        // own list, not to an equal copy.
        EXPECT_EQ(g->GetBaseStyle(), row.vertices ? back.styles.GetAt(0) : nullptr);
        EXPECT_EQ(g->GetDisplayEnclosure(), KeRect(1, 2, 300, 400));
        EXPECT_EQ(g->GetOrientation(), 30);
        EXPECT_EQ(g->GetID(), 9u);
        // Nothing follows the base record.
        EXPECT_EQ(StoreWith([&](KeArchive& ar) { back.Store(ar); }), bytes);
    }
}

TEST(KelGraphicShapeRecord, DamagedAndForeignDrawingsEndCleanly)
{
    const struct {
        const char* name;
        std::function<void(Drawing&)> build;
        int cause;
    } rows[] = {
        {"an ellipse without vertices", [](Drawing& d) { AddShape<KelGraphicEllipse>(d, 0, AddLineStyle(d)); },
         CArchiveException::generic},
        {"an ellipse of one corner", [](Drawing& d) { AddShape<KelGraphicEllipse>(d, 1, AddLineStyle(d)); },
         CArchiveException::generic},
        {"an arc without its end point", [](Drawing& d) { AddShape<KelGraphicArc>(d, 3, AddLineStyle(d)); },
         CArchiveException::generic},
        {"a second ellipse cut short, after a sound one",
         [](Drawing& d) {
             // Both ellipses use one style, so only the missing corner of the second can make the
             // load fail, with the first already read.
             KelLineStyle* style = AddLineStyle(d);
             AddShape<KelGraphicEllipse>(d, 2, style);
             AddShape<KelGraphicEllipse>(d, 1, style);
         },
         CArchiveException::generic},
        {"a rectangle on a style that is not a line style",
         [](Drawing& d) {
             auto* pen = new KeTestPen("Pen");
             d.styles.AddTail(pen);
             AddShape<KelGraphicRect>(d, 5, pen);
         },
         CArchiveException::badClass},
        {"an arc whose private style is not a line style",
         [](Drawing& d) {
             // The pen ends with this lambda, so the arc must not depend on it afterwards.
             KeTestPen pen("Pen");
             AddShape<KelGraphicArc>(d, 4, AddLineStyle(d))->SetUsedStyle(&pen);
         },
         CArchiveException::badClass},
        {"sound: a rectangle of one vertex", [](Drawing& d) { AddShape<KelGraphicRect>(d, 1, AddLineStyle(d)); },
         CArchiveException::none},
        {"sound: a triangle without vertices", [](Drawing& d) { AddShape<KelGraphicTriangle>(d, 0, nullptr); },
         CArchiveException::none},
        {"sound: an ellipse without a style", [](Drawing& d) { AddShape<KelGraphicEllipse>(d, 2, nullptr); },
         CArchiveException::none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ByteVec bytes = Stored(row.build);
        // Taken before the load, so pens left over from building the bytes cannot upset the
        // comparison at the end.
        const int pens = KeTestPen::s_alive;
        {
            // The inner scope destroys the drawing before the pens are counted again. A pen that a
            // failed load had made and lost would show as a higher count.
            Drawing d;
            // A wrong cause does not stop the row: whatever was loaded is still measured and
            // drawn.
            EXPECT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { d.Load(ar); }), row.cause);
            // What was read draws and measures without reaching past its
            // vertices.
            Canvas canvas(50, 50);
            // GetNext moves p on before the body runs. After a failed load the list may be shorter
            // than the stored one, and the loop takes it as it is.
            for (POSITION p = d.graphics.GetHeadPosition(); p;) {
                auto* g = static_cast<KelGraphic*>(d.graphics.GetNext(p));
                g->CalcAndUpdateDisplayEnclosure(&canvas.draw);
                g->Draw(&canvas.draw, FALSE);
            }
            if (row.cause == CArchiveException::none) {
                ASSERT_EQ(d.graphics.GetCount(), 1);
                const KelGraphic* g = d.graphics.GetAt(0);
                // Holds for the rectangle of one vertex and the triangle of none. The ellipse
                // without a style has both corners and so is left out.
                if (g->GetLineVertxCount() < 2) {
                    EXPECT_TRUE(g->GetDisplayEnclosure().IsRectEmpty());
                }
                // None of the sound rows leaves ink: two lack the vertices for a line, and the
                // ellipse has no style to draw with.
                EXPECT_EQ(canvas.Count(kWhite), 50 * 50);
            }
        }
        EXPECT_EQ(KeTestPen::s_alive, pens);
    }
}
