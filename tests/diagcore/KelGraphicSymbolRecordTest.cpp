// Symbol, text and arrow records: round trips, and the drawings a damaged
// or foreign file makes, each ending cleanly.
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelTextStyle.h"

#include "GraphicFixtures.h"
#include "RecordDrawing.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

using Drawing = RecordDrawing<false>;
// A plain name for the static function, which builds a drawing with the given callable and returns
// its stored bytes.
const auto Stored = Drawing::Stored;

// Empty runs before the fields are filled, as it would wipe them afterwards. By the LOGFONT
// convention a negative height, such as the -20 used below, means character height and not cell
// height.
KeLogFont Face(LONG height)
{
    KeLogFont f;
    f.Empty();
    f.lfHeight = height;
    std::strcpy(f.lfFaceName, "DejaVu Sans");
    return f;
}

KelTextStyle* AddTextStyle(Drawing& d)
{
    auto* style = new KelTextStyle("Label", Face(-20), KelTextStyle::bitLeft | KelTextStyle::bitTop);
    d.styles.AddTail(style);
    return style;
}

KelLineStyle* AddLineStyle(Drawing& d)
{
    // Without release the temporary owner would delete the style at the end of this statement,
    // while the list and the shapes drawn with it still point to it.
    KelLineStyle* style = Hairline().release();
    d.styles.AddTail(style);
    return style;
}

// A box on the line style with two snap points.
KelSymDef* AddSymDef(Drawing& d)
{
    // The line style enters the list before the definition, so in a fresh drawing they have the
    // indexes 0 and 1, which the round trip relies on.
    KelLineStyle* line = AddLineStyle(d);
    auto* def = new KelSymDef;
    def->SetName("Tank");
    auto* box = new KelSLPRect(KeRect(0, 0, 41, 61));
    box->SetBaseStyle(line);
    def->AddPrimitive(box);
    def->AddSnapPoint(KePoint(20, 0));
    def->AddSnapPoint(KePoint(20, 60));
    d.styles.AddTail(def);
    return def;
}

// The style is either null or one that the caller has already put into d.styles, so that the
// drawing stores it along with the graphic.
template <class G> G* Add(Drawing& d, KelGraphicStyle* style)
{
    auto* g = new G;
    g->SetBaseStyle(style);
    g->SetPosition(KePoint(20, 10));
    d.graphics.AddTail(g);
    return g;
}

std::vector<KePoint> SnapPositions(const KelGraphicSymbol& s)
{
    std::vector<KePoint> out;
    for (WORD i = 0; i < s.GetSnapPointCount(); ++i) {
        KePoint p(0, 0);
        s.GetSnapPointPos(i, p);
        out.push_back(p);
    }
    return out;
}

// The offset of the first occurrence of the characters in bytes.
size_t Find(const ByteVec& bytes, const char* s)
{
    // Without a match this yields bytes.size(), which the caller has to rule out before using it
    // as an offset.
    const auto at = std::search(bytes.begin(), bytes.end(), s, s + std::strlen(s));
    return size_t(at - bytes.begin());
}

} // namespace

TEST(KelGraphicSymbolRecord, EachClassReadsBackAsItself)
{
    Drawing d;
    KelSymDef* def = AddSymDef(d);
    KelTextStyle* textStyle = AddTextStyle(d);
    auto* symbol = Add<KelGraphicSymbol>(d, def);
    symbol->SetOrientation(90);
    symbol->SetFlipped(TRUE);
    symbol->SetScale(2.0f, 0.5f);
    symbol->SetID(3);
    auto* own = Add<KelGraphicSymbol>(d, def);
    // From here the symbol uses its own copy of the definition, so its record has to carry that
    // copy as well as the link to the base.
    own->CreatePrivateStyleFromBase();
    auto* text = Add<KelGraphicText>(d, textStyle);
    text->SetText("Two\rlines");
    text->SetStringType(7);
    text->SetOrientation(45);
    auto* coloured = Add<KelGraphicText>(d, textStyle);
    // Two texts share textStyle, so colouring one gives it a private style and leaves the other as
    // it was; the private style is looked for after loading.
    coloured->SetTextColor(RGB(1, 2, 3));
    auto* arrow = Add<KelGraphicArrow>(d, nullptr);
    arrow->SetOrientation(-30);
    arrow->SetScale(1.5f, 2.0f);
    // Worked out before storing, because the loaded arrow is asked for its enclosure without
    // calculating it again.
    arrow->CalcAndUpdateDisplayEnclosure(nullptr);
    const ByteVec bytes = StoreWith([&](KeArchive& ar) { d.Store(ar); });

    Drawing back;
    ASSERT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
    ASSERT_EQ(back.graphics.GetCount(), 5);
    const char* names[] = {"KelGraphicSymbol", "KelGraphicSymbol", "KelGraphicText", "KelGraphicText",
                           "KelGraphicArrow"};
    const DWORD types[] = {8, 8, 16, 16, 1};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(back.graphics.GetAt(i)->GetKeRuntimeClass()->m_lpszClassName, names[i]);
        EXPECT_EQ(back.graphics.GetAt(i)->GetGraphicType(), types[i]);
    }
    auto* s = dynamic_cast<KelGraphicSymbol*>(back.graphics.GetAt(0));
    ASSERT_NE(s, nullptr);
    // The base has to be the definition loaded with this drawing, not merely one that looks the
    // same, so the pointers are compared.
    EXPECT_EQ(s->GetBaseStyle(), back.styles.GetAt(1));
    EXPECT_EQ(SnapPositions(*s), SnapPositions(*symbol));
    EXPECT_EQ(s->GetID(), 3u);
    auto* o = dynamic_cast<KelGraphicSymbol*>(back.graphics.GetAt(1));
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsUsingPrivateStyle());
    EXPECT_STREQ(o->GetSymDefName(), "Tank");
    EXPECT_EQ(o->GetSnapPointCount(), 2);
    auto* t = dynamic_cast<KelGraphicText*>(back.graphics.GetAt(2));
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetText(), "Two\rlines");
    EXPECT_EQ(t->GetStringType(), 7u);
    EXPECT_EQ(t->GetOrientation(), 45);
    EXPECT_EQ(t->GetBaseStyle(), back.styles.GetAt(2));
    auto* c = dynamic_cast<KelGraphicText*>(back.graphics.GetAt(3));
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsUsingPrivateStyle());
    EXPECT_EQ(c->GetTextColor(), RGB(1, 2, 3));
    auto* a = dynamic_cast<KelGraphicArrow*>(back.graphics.GetAt(4));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetDisplayEnclosure(), arrow->GetDisplayEnclosure());
    // Storing the loaded drawing again must give the same bytes, which also covers what no getter
    // above looks at, such as the arrow's scale and orientation.
    EXPECT_EQ(StoreWith([&](KeArchive& ar) { back.Store(ar); }), bytes);
}

TEST(KelGraphicSymbolRecord, DamagedAndForeignDrawingsEndCleanly)
{
    const struct {
        const char* name;
        std::function<void(Drawing&)> build;
        int cause;
        BOOL drawsNothing = FALSE;   ///< read sound, without a definition or style
    } rows[] = {
        {"a text on a line style", [](Drawing& d) { Add<KelGraphicText>(d, AddLineStyle(d)); },
         CArchiveException::badClass},
        {"a text whose private style is a line style",
         [](Drawing& d) {
             // The base style is of the right class here, so the refusal has to come from checking
             // the private style on its own.
             KelLineStyle line;
             Add<KelGraphicText>(d, AddTextStyle(d))->SetUsedStyle(&line);
         },
         CArchiveException::badClass},
        {"a symbol on a text style", [](Drawing& d) { Add<KelGraphicSymbol>(d, AddTextStyle(d)); },
         CArchiveException::badClass},
        {"a symbol on a style of the base class",
         [](Drawing& d) {
             // KeTestPen counts its living objects, which lets the loop below notice a style left
             // behind by a failed load.
             auto* pen = new KeTestPen("Pen");
             d.styles.AddTail(pen);
             Add<KelGraphicSymbol>(d, pen);
         },
         CArchiveException::badClass},
        {"a symbol whose private style is a line style",
         [](Drawing& d) {
             KelLineStyle line;
             Add<KelGraphicSymbol>(d, AddSymDef(d))->SetUsedStyle(&line);
         },
         CArchiveException::badClass},
        {"a second symbol on a text style, after a sound one",
         [](Drawing& d) {
             // The first symbol is read in full before the second is refused, so a partly filled
             // drawing has to be taken down.
             Add<KelGraphicSymbol>(d, AddSymDef(d));
             Add<KelGraphicSymbol>(d, AddTextStyle(d));
         },
         CArchiveException::badClass},
        {"sound: a symbol without a definition", [](Drawing& d) { Add<KelGraphicSymbol>(d, nullptr); },
         CArchiveException::none, TRUE},
        {"sound: a text without a style", [](Drawing& d) { Add<KelGraphicText>(d, nullptr)->SetText("x"); },
         CArchiveException::none, TRUE},
        {"sound: an arrow on a line style", [](Drawing& d) { Add<KelGraphicArrow>(d, AddLineStyle(d)); },
         CArchiveException::none},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ByteVec bytes = Stored(row.build);
        // Counted once the bytes exist, so the comparison at the end of the loop covers only the
        // load and the drawing's destruction.
        const int pens = KeTestPen::s_alive;
        {
            // The inner block destroys the drawing before the pens are counted again.
            Drawing d;
            EXPECT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { d.Load(ar); }), row.cause);
            if (row.drawsNothing) {
                // Nothing is drawn or snapped to, and the enclosure stays.
                ASSERT_EQ(d.graphics.GetCount(), 1);
                KelGraphic* g = d.graphics.GetAt(0);
                Canvas canvas(60, 60);
                canvas.options.SetShowSnapPoints(TRUE);
                // An arbitrary rectangle, away from the graphic's position at (20, 10), so that
                // any recalculation would show.
                g->SetDisplayEnclosure(KeRect(1, 2, 3, 4));
                g->CalcAndUpdateDisplayEnclosure(&canvas.draw);
                g->Draw(&canvas.draw, FALSE);
                EXPECT_EQ(canvas.Count(kWhite), 60 * 60);
                EXPECT_EQ(g->GetDisplayEnclosure(), KeRect(1, 2, 3, 4));
                if (auto* s = dynamic_cast<KelGraphicSymbol*>(g)) {
                    EXPECT_EQ(s->GetSnapPointCount(), 0);
                    EXPECT_STREQ(s->GetSymDefName(), "");
                }
            }
        }
        EXPECT_EQ(KeTestPen::s_alive, pens);
    }
}

TEST(KelGraphicSymbolRecord, TextsCutShortOrOverlongEndCleanly)
{
    const ByteVec bytes = Stored([](Drawing& d) {
        Add<KelGraphicText>(d, AddTextStyle(d))->SetText("Two\rlines");
        d.graphics.GetAt(0)->SetID(5);
    });
    // Without its string type, or in the middle of its text.
    for (size_t cut : {size_t(2), size_t(4 + 5)}) {
        SCOPED_TRACE(cut);
        // The record ends with the text's 9 characters and the 4 bytes of its string type. Cutting
        // 2 bytes leaves half of the string type; cutting 9 takes all of it and "lines", which
        // leaves "Two\r".
        ByteVec shorter(bytes.begin(), bytes.end() - long(cut));
        Drawing d;
        EXPECT_EQ(LoadCauseAt(shorter, 4, 44, [&](KeArchive& ar) { d.Load(ar); }), CArchiveException::endOfFile);
    }
    // A length far beyond the file.
    ByteVec longer = bytes;
    const size_t at = Find(longer, "Two\rlines");
    // The text's length sits in the 4 bytes before its characters. These two checks make sure that
    // the text was found and that the loop below stays inside the vector.
    ASSERT_GE(at, 4u);
    ASSERT_LT(at, longer.size());
    // Writes FF FF FF 7F, which is 0x7FFFFFFF in little-endian order, the largest positive 32-bit
    // length.
    for (size_t i = 0; i < 4; ++i)
        longer[at - 4 + i] = i == 3 ? 0x7F : 0xFF;
    Drawing d;
    // Which cause is reported is left open; what counts is that the load ends in an archive
    // exception.
    EXPECT_NE(LoadCauseAt(longer, 4, 44, [&](KeArchive& ar) { d.Load(ar); }), CArchiveException::none);
}
