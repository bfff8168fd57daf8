// Stream and line records: the flow byte and the versions that have it,
// symbol lines under their own class, and damaged or foreign files, each
// ending cleanly.
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSymLine.h"

#include "GraphicFixtures.h"
#include "RecordDrawing.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Drawing = RecordDrawing<true>;
const auto Stored = Drawing::Stored;

KelLineStyle* AddLineStyle(Drawing& d)
{
    // release() gives the style up to the drawing's list, so the pointer returned is only for
    // linking lines to it and must not be deleted by the caller.
    KelLineStyle* style = SolidStyle({{15, 0}}).release();
    d.styles.AddTail(style);
    return style;
}

// The vertices zigzag, (0, 0), (10, 20), (20, 0) for a count of three, so no middle vertex lies on
// a straight run. A count of 0 or 1 gives a line without segments, and a null style leaves the
// line without a base style.
template <class Line = KelGraphicLine> Line* AddLine(Drawing& d, int vertices, KelGraphicStyle* style)
{
    auto* g = new Line;
    for (int i = 0; i < vertices; ++i)
        g->AddVertx(KePoint(10 * i, 20 * (i % 2)), TRUE);
    g->SetBaseStyle(style);
    d.graphics.AddTail(g);
    return g;
}

// The flow byte of a drawing of one line: the byte before the sentinel.
size_t FlowByteAt(const ByteVec& bytes)
{
    // The sentinel takes the last four bytes: in a store of 100 bytes it sits at 96 to 99 and the
    // flow byte at 95. This holds only while the line is the last thing stored before the
    // sentinel, so tests that use the index add one line and nothing after it.
    return bytes.size() - 5;
}

} // namespace

TEST(KelGraphicLineRecord, FlowByteFrom440)
{
    for (BOOL forward : {TRUE, FALSE}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        const ByteVec bytes = Stored([&](Drawing& d) {
            KelGraphicLine* line = AddLine(d, 3, AddLineStyle(d));
            if (!forward)
                line->ToggleForwardFlow();
        });
        EXPECT_EQ(bytes[FlowByteAt(bytes)], forward ? 0x01 : 0x00);

        Drawing back;
        ASSERT_EQ(LoadCauseAt(bytes, 4, 40, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
        auto* line = dynamic_cast<KelGraphicLine*>(back.graphics.GetAt(0));
        ASSERT_TRUE(line);
        EXPECT_EQ(line->IsForwardFlow(), forward);
        // The flow never reorders the vertices; it only decides which end counts as the start.
        EXPECT_EQ(line->GetStartVertx(), forward ? line->GetFirstVertx() : line->GetLastVertx());
        EXPECT_EQ(line->GetLineVertxCount(), 3);
        EXPECT_EQ(line->GetBaseStyle(), back.styles.GetAt(0));
        EXPECT_EQ(StoreWith([&](KeArchive& ar) { back.Store(ar); }), bytes);

        // A file of 4.39 has no flow byte: the same record without it
        // reads a line that runs forward.
        ByteVec old = bytes;
        // Only the one byte goes and the sentinel moves up into its place. A loader that still
        // looked for a flow byte at 4.39 would take the sentinel's first byte for it.
        old.erase(old.begin() + long(FlowByteAt(bytes)));
        Drawing older;
        ASSERT_EQ(LoadCauseAt(old, 4, 39, [&](KeArchive& ar) { older.Load(ar); }), CArchiveException::none);
        EXPECT_TRUE(static_cast<KelGraphicLine*>(older.graphics.GetAt(0))->IsForwardFlow());
    }
}

TEST(KelGraphicLineRecord, UnusedFlowBitsAreDropped)
{
    ByteVec bytes = Stored([](Drawing& d) { AddLine(d, 2, AddLineStyle(d)); });
    bytes[FlowByteAt(bytes)] = 0xFE;   // every bit but the flow; bit 7 reserved
    Drawing back;
    BOOL reserved = FALSE;
    // The two lists are loaded by hand, styles first, so that the archive can be asked for the
    // reserved flag directly after the line has been read.
    ASSERT_EQ(LoadCauseAt(bytes, 4, 44,
                          [&](KeArchive& ar) {
                              back.styles.LoadOwned(ar);
                              back.graphics.LoadOwned(ar);
                              reserved = ar.GetReservedFlag();
                          }),
              CArchiveException::none);
    EXPECT_TRUE(reserved);
    EXPECT_FALSE(static_cast<KelGraphicLine*>(back.graphics.GetAt(0))->IsForwardFlow());
    const ByteVec again = StoreWith([&](KeArchive& ar) { back.Store(ar); });
    // 0xFE has bit 0 clear, so the line was read as backward and stores 0; bits 1 to 7 of the old
    // byte do not come back.
    EXPECT_EQ(again[FlowByteAt(again)], 0x00);
}

TEST(KelGraphicLineRecord, SymbolLineReadsBackAsItself)
{
    const ByteVec bytes = Stored([](Drawing& d) { AddLine<KelGraphicSymLine>(d, 2, AddLineStyle(d)); });
    Drawing back;
    ASSERT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
    const KelGraphic* g = back.graphics.GetAt(0);
    // Asked through the base class, the object itself must answer with its own class name and
    // type, which shows that the loader created a symbol line and not a plain one.
    EXPECT_STREQ(g->GetKeRuntimeClass()->m_lpszClassName, "KelGraphicSymLine");
    EXPECT_EQ(g->GetGraphicType(), 4096u);
}

TEST(KelGraphicLineRecord, DamagedAndForeignDrawingsEndCleanly)
{
    const struct {
        const char* name;
        std::function<void(Drawing&)> build;
        int cause;
    } rows[] = {
        {"a line on a style that is not a line style",
         [](Drawing& d) {
             auto* pen = new KeTestPen("Pen");
             d.styles.AddTail(pen);
             AddLine(d, 3, pen);
         },
         CArchiveException::badClass},
        {"a line whose private style is not a line style",
         [](Drawing& d) {
             KeTestPen pen("Pen");
             AddLine(d, 3, AddLineStyle(d))->SetUsedStyle(&pen);
         },
         CArchiveException::badClass},
        {"a symbol line on a foreign style, after a sound line",
         [](Drawing& d) {
             AddLine(d, 2, AddLineStyle(d));
             auto* pen = new KeTestPen("Pen");
             d.styles.AddTail(pen);
             AddLine<KelGraphicSymLine>(d, 2, pen);
         },
         CArchiveException::badClass},
        {"sound: a line without vertices", [](Drawing& d) { AddLine(d, 0, AddLineStyle(d)); },
         CArchiveException::none},
        {"sound: a line of one vertex", [](Drawing& d) { AddLine(d, 1, AddLineStyle(d)); },
         CArchiveException::none},
        {"sound: a line without a style", [](Drawing& d) { AddLine(d, 3, nullptr); }, CArchiveException::none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ByteVec bytes = Stored(row.build);
        // Counted after the store, so whatever the builder left behind is already in the number
        // and only pens made by the load can change it. The block below ends the drawing's life
        // before the count is compared, also when the load broke off with an exception.
        const int pens = KeTestPen::s_alive;
        {
            Drawing d;
            EXPECT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { d.Load(ar); }), row.cause);
            // What was read draws, measures, hits and tidies without
            // reaching past its vertices.
            Canvas canvas(50, 50);
            for (POSITION p = d.graphics.GetHeadPosition(); p;) {
                auto* line = static_cast<KelGraphicLine*>(d.graphics.GetNext(p));
                line->CalcAndUpdateDisplayEnclosure(&canvas.draw);
                line->Draw(&canvas.draw, FALSE);
                line->HitTestGraphic(&canvas.draw, &canvas.options, KePoint(10, 10));
                // Defrag comes last because it may take vertices out, and the calls above should
                // see the line as it was read.
                line->Defrag();
            }
            if (row.cause == CArchiveException::none) {
                ASSERT_EQ(d.graphics.GetCount(), 1);
                auto* line = static_cast<KelGraphicLine*>(d.graphics.GetAt(0));
                // Whatever the file held, the line has a line style to draw with.
                ASSERT_TRUE(line->GetLineUsedStyle());
                // With fewer than two vertices there is no segment: the enclosure stays empty and
                // all 2500 pixels stay white.
                if (line->GetLineVertxCount() < 2) {
                    EXPECT_TRUE(line->GetDisplayEnclosure().IsRectEmpty());
                    EXPECT_EQ(canvas.Count(kWhite), 50 * 50);
                }
            }
        }
        EXPECT_EQ(KeTestPen::s_alive, pens);
    }
}

TEST(KelGraphicLineRecord, ReadWithoutAStyleGetsAPrivateSolidOne)
{
    const ByteVec bytes = Stored([](Drawing& d) { AddLine(d, 2, nullptr); });
    Drawing back;
    ASSERT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
    auto* line = static_cast<KelGraphicLine*>(back.graphics.GetAt(0));
    ASSERT_TRUE(line->GetLineUsedStyle());
    // No base style is invented: the base stays null and only the used style is filled in, unnamed
    // and with a pen of width zero.
    EXPECT_TRUE(line->IsUsingPrivateStyle());
    EXPECT_EQ(line->GetBaseStyle(), nullptr);
    EXPECT_TRUE(line->GetLineUsedStyle()->GetName().IsEmpty());
    EXPECT_TRUE(line->GetLineUsedStyle()->IsWidthWinPenZero());

    // It draws, and the private style goes with the line when stored.
    Canvas canvas(40, 40);
    line->Draw(&canvas.draw, FALSE);
    EXPECT_LT(canvas.Count(kWhite), 40 * 40);
    const ByteVec again = StoreWith([&](KeArchive& ar) { back.Store(ar); });
    Drawing third;
    ASSERT_EQ(LoadCauseAt(again, 4, 44, [&](KeArchive& ar) { third.Load(ar); }), CArchiveException::none);
    EXPECT_TRUE(static_cast<KelGraphicLine*>(third.graphics.GetAt(0))->IsUsingPrivateStyle());
}

TEST(KelGraphicLineRecord, CutInTheFlowByte)
{
    ByteVec bytes = Stored([](Drawing& d) { AddLine(d, 2, AddLineStyle(d)); });
    // Cuts the flow byte and the four sentinel bytes, 100 bytes down to 95, so the first read past
    // the end is the one for the flow byte.
    bytes.resize(FlowByteAt(bytes));
    Drawing back;
    EXPECT_EQ(LoadCauseAt(bytes, 4, 44,
                          [&](KeArchive& ar) {
                              back.styles.LoadOwned(ar);
                              back.graphics.LoadOwned(ar);
                          }),
              CArchiveException::endOfFile);
}
