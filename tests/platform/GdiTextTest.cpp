// Fonts by LOGFONT, text output and measurement, the Windows-1252 table.
#include "tests/platform/GdiTestSupport.h"

#include "platform/intern/QtText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks which family a LOGFONT leads to, how text is measured and where its ink lands, and how
// bytes map to Unicode. The usual path is Face to a CFont, the CFont into an ImageDC, then metrics
// and extents compared with each other or with the pixels found by InkBox, Count and At. Expected
// positions are mostly computed from the measured extents, not written as fixed numbers, so they
// follow the font in use. A font must be selected out, or its DC deleted, before its CFont ends,
// since a selected object is not deleted.
LOGFONT Face(const char* face, LONG height, BYTE pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = pitchAndFamily;
    // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the name
    // stays terminated even if the face is longer and gets cut.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Answers the family the DC really draws with, which can differ from the face asked for in the
// LOGFONT.
std::string TextFace(CDC& dc)
{
    char name[LF_FACESIZE] = {};
    dc.GetTextFace(LF_FACESIZE, name);
    return name;
}

TEST(GdiFonts, EachFaceDrawsWithItsFamily)
{
    struct Case { const char* face; BYTE pitchAndFamily; const char* family; };
    // Letter case does not matter, as "arial" shows without any family flag to help it. Garamond
    // and Lucida Console carry a roman family and a fixed pitch that agree with the serif and mono
    // results, and an empty name with no hints still gives a usable sans face.
    const Case cases[] = {
        {"Arial", VARIABLE_PITCH | FF_SWISS, "Liberation Sans"},
        {"arial", DEFAULT_PITCH, "Liberation Sans"},
        {"Times New Roman", VARIABLE_PITCH | FF_ROMAN, "Liberation Serif"},
        {"Courier New", FIXED_PITCH | FF_MODERN, "Liberation Mono"},
        {"MS Sans Serif", DEFAULT_PITCH, "DejaVu Sans"},
        {"MS Shell Dlg", DEFAULT_PITCH, "DejaVu Sans"},
        {"Verdana", VARIABLE_PITCH | FF_SWISS, "Liberation Sans"},
        {"Garamond", VARIABLE_PITCH | FF_ROMAN, "Liberation Serif"},
        {"Lucida Console", FIXED_PITCH | FF_DONTCARE, "Liberation Mono"},
        {"", DEFAULT_PITCH | FF_DONTCARE, "Liberation Sans"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        ImageDC img(10, 10);
        CFont font;
        const LOGFONT lf = Face(c.face, -12, c.pitchAndFamily);
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        CFont* old = img.dc.SelectObject(&font);
        EXPECT_EQ(TextFace(img.dc), c.family);
        // The font is declared after the image and ends first, while the DC is still alive, so it
        // has to be selected out here or its handle would be left behind.
        img.dc.SelectObject(old);
    }
    ImageDC img(10, 10);
    img.dc.SelectStockObject(DEFAULT_GUI_FONT);
    EXPECT_EQ(TextFace(img.dc), "DejaVu Sans");
    CGdiObject::DeleteTempMap();
}

TEST(GdiFonts, PositiveHeightIsTheCellNegativeTheCharacter)
{
    struct Case { const char* face; LONG height; int zoom; };
    // The zoom must not show in the metrics, which are logical: height 10 at zoom 3 is a cell of
    // 30 device pixels and is still reported as 10.
    const Case cases[] = {
        {"Arial", 10, 1}, {"Times New Roman", 10, 1}, {"Courier New", 10, 1}, {"MS Sans Serif", 10, 1},
        {"Arial", 37, 1}, {"Arial", 10, 3}, {"Arial", -10, 1}, {"Times New Roman", -24, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.height << " zoom " << c.zoom);
        ImageDC img(10, 10);
        img.dc.SetMapMode(MM_ANISOTROPIC);
        img.dc.SetWindowExt(1, 1);
        img.dc.SetViewportExt(c.zoom, c.zoom);
        CFont font;
        const LOGFONT lf = Face(c.face, c.height);
        font.CreateFontIndirect(&lf);
        CFont* old = img.dc.SelectObject(&font);
        TEXTMETRIC tm{};
        ASSERT_TRUE(img.dc.GetTextMetrics(&tm));
        if (c.height > 0) {
            EXPECT_EQ(tm.tmHeight, c.height);
        } else {
            // The character height excludes the internal leading.
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
            EXPECT_GT(tm.tmInternalLeading, 0);
        }
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        EXPECT_GT(tm.tmAscent, tm.tmDescent);
        EXPECT_GT(tm.tmAveCharWidth, 0);
        // The extent's height is that of the cell, whatever letters are measured.
        EXPECT_EQ(img.dc.GetTextExtent("Hg", 2).cy, tm.tmHeight);
        img.dc.SelectObject(old);
    }
}

TEST(GdiFonts, ExtentsAreLogicalAndScaleWithTheMapping)
{
    ImageDC img(10, 10);
    CFont font;
    const LOGFONT lf = Face("Arial", -20);
    font.CreateFontIndirect(&lf);
    CFont* old = img.dc.SelectObject(&font);
    const CSize plain = img.dc.GetTextExtent("Flow sheet", 10);
    EXPECT_GT(plain.cx, 60);
    EXPECT_EQ(img.dc.GetTextExtent("", 0).cx, 0);
    // Half the device size per logical unit: the same text in logical
    // units measures the same, within rounding.
    img.dc.SetMapMode(MM_ANISOTROPIC);
    img.dc.SetWindowExt(2, 2);
    img.dc.SetViewportExt(1, 1);
    // The font is now about 10 device pixels high and each device pixel counts as 2 logical units.
    // One pixel of rounding therefore shifts the result by 2, which is the tolerance below.
    const CSize halved = img.dc.GetTextExtent("Flow sheet", 10);
    EXPECT_NEAR(halved.cx, plain.cx, 2);
    EXPECT_NEAR(halved.cy, plain.cy, 2);
    // Widths add up: there is no kerning between the two words.
    img.dc.SetMapMode(MM_TEXT);
    const LONG a = img.dc.GetTextExtent("AV", 2).cx;
    const LONG av = img.dc.GetTextExtent("A", 1).cx + img.dc.GetTextExtent("V", 1).cx;
    EXPECT_NEAR(a, av, 1);
    img.dc.SelectObject(old);
}

TEST(GdiFonts, TheWidthStretchesTheCharacters)
{
    ImageDC img(10, 10);
    CFont normal, wide;
    LOGFONT lf = Face("Arial", -20);
    normal.CreateFontIndirect(&lf);
    CFont* old = img.dc.SelectObject(&normal);
    TEXTMETRIC tm{};
    img.dc.GetTextMetrics(&tm);
    const LONG w = img.dc.GetTextExtent("Stream", 6).cx;
    // The width asked for is twice the measured average, and that average is already rounded. If
    // it were really 10.4 and reported as 10, the wide font would get 20, a ratio of 1.92, hence
    // the tolerance of 0.1 below.
    lf.lfWidth = tm.tmAveCharWidth * 2;
    wide.CreateFontIndirect(&lf);
    img.dc.SelectObject(&wide);
    TEXTMETRIC wideTm{};
    img.dc.GetTextMetrics(&wideTm);
    EXPECT_EQ(wideTm.tmAveCharWidth, lf.lfWidth);
    EXPECT_EQ(wideTm.tmHeight, tm.tmHeight);
    // Twice the rounded average width: about twice as wide.
    EXPECT_NEAR(double(img.dc.GetTextExtent("Stream", 6).cx) / w, 2.0, 0.1);
    img.dc.SelectObject(old);
}

TEST(GdiFonts, WeightAndItalicChangeTheInk)
{
    struct Case { const char* name; LONG weight; BYTE italic; };
    const Case cases[] = {{"regular", FW_NORMAL, 0}, {"bold", FW_BOLD, 0}, {"italic", FW_NORMAL, 1}};
    std::vector<QImage> inks;
    std::vector<int> black;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC img(120, 40);
        LOGFONT lf = Face("Arial", -24);
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = img.dc.SelectObject(&font);
        TEXTMETRIC tm{};
        img.dc.GetTextMetrics(&tm);
        EXPECT_EQ(tm.tmWeight, c.weight);
        EXPECT_EQ(tm.tmItalic, c.italic);
        img.dc.TextOut(4, 4, "Hill", 4);
        // The pictures are compared after the loop, while each image DC ends with its pass, so a
        // copy is kept.
        inks.push_back(img.image.copy());
        black.push_back(img.Count(kBlack));
        img.dc.SelectObject(old);
    }
    // The indexes follow the table: 0 regular, 1 bold, 2 italic. Bold has to give over a quarter
    // more black pixels, not just one more.
    EXPECT_GT(black[1], black[0] * 5 / 4);   // heavier strokes
    EXPECT_FALSE(inks[0] == inks[2]);        // slanted
}

TEST(GdiFonts, AHugeHeightFromAFileIsCapped)
{
    ImageDC img(50, 50);
    CFont font;
    // The sign still chooses the meaning after the cap: a negative height limits the character to
    // 8192, and the positive one further down limits the whole cell to 8192.
    const LOGFONT lf = Face("Arial", -2000000000);
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    CFont* old = img.dc.SelectObject(&font);
    TEXTMETRIC tm{};
    ASSERT_TRUE(img.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 8192);   // the character height, capped
    EXPECT_TRUE(img.dc.TextOut(0, 0, "W", 1));   // draws, bounded, without failing
    CFont cell;
    const LOGFONT tall = Face("Arial", 2000000000);
    ASSERT_TRUE(cell.CreateFontIndirect(&tall));
    img.dc.SelectObject(&cell);
    ASSERT_TRUE(img.dc.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmHeight, 8192);
    img.dc.SelectObject(old);
}

TEST(GdiText, EscapementOf900TurnsTheInkAQuarter)
{
    ImageDC flat(200, 200), turned(200, 200);
    for (ImageDC* img : {&flat, &turned}) {
        CFont font;
        LOGFONT lf = Face("Arial", -30);
        // Escapement counts tenths of a degree, anticlockwise, so 900 is a quarter turn.
        // Everything else is the same for both images, which lets their ink boxes be compared
        // directly.
        if (img == &turned)
            lf.lfEscapement = 900;
        font.CreateFontIndirect(&lf);
        CFont* old = img->dc.SelectObject(&font);
        img->dc.SetBkMode(TRANSPARENT);
        img->dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        // A row of L has no descenders, so the ink rests on the baseline and its box is long and
        // low.
        img->dc.TextOut(100, 100, "LLLLLL", 6);
        img->dc.SelectObject(old);
    }
    const RECT f = flat.InkBox(kWhite), t = turned.InkBox(kWhite);
    // The flat text runs right from x = 100 above the baseline; the turned
    // one runs up from y = 100 to the right of the reference point... on
    // its left, as the text's top now faces left.
    EXPECT_GT(f.right - f.left, 3 * (f.bottom - f.top));
    EXPECT_GT(t.bottom - t.top, 3 * (t.right - t.left));
    // A quarter turn swaps width and height. The flat text's left edge becomes the turned text's
    // bottom edge, so both are checked against 100, with 3 pixels allowed for the gap before the
    // first letter.
    EXPECT_NEAR(t.bottom - t.top, f.right - f.left, 2);
    EXPECT_NEAR(t.right - t.left, f.bottom - f.top, 2);
    EXPECT_NEAR(f.left, 100, 3);
    EXPECT_NEAR(t.bottom, 100, 3);
    EXPECT_LE(t.right, 101);
}

TEST(GdiText, TextOutAlignsAboutTheReferencePoint)
{
    struct Case { const char* name; UINT align; };
    const Case cases[] = {
        {"left top", TA_LEFT | TA_TOP}, {"right top", TA_RIGHT | TA_TOP}, {"centre bottom", TA_CENTER | TA_BOTTOM},
        {"left baseline", TA_LEFT | TA_BASELINE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageDC img(200, 100);
        CFont font;
        const LOGFONT lf = Face("Arial", 20);
        font.CreateFontIndirect(&lf);
        CFont* old = img.dc.SelectObject(&font);
        TEXTMETRIC tm{};
        img.dc.GetTextMetrics(&tm);
        const CSize ext = img.dc.GetTextExtent("HHHH", 4);
        img.dc.SetTextAlign(c.align);
        img.dc.SetBkColor(kRed);   // the opaque cell shows the text's box
        img.dc.TextOut(100, 50, "HHHH", 4);
        const RECT box = img.InkBox(kWhite);
        EXPECT_EQ(box.right - box.left, ext.cx);
        EXPECT_EQ(box.bottom - box.top, tm.tmHeight);
        // The order of the tests matters because the flags share bits: TA_CENTER contains the bit
        // of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. The wider value is compared whole and
        // first, or centred text would be taken for right-aligned. The halving drops the
        // remainder, so a width of 45 starts at 100 - 22 = 78.
        const LONG left = (c.align & TA_CENTER) == TA_CENTER ? 100 - ext.cx / 2 : (c.align & TA_RIGHT) ? 100 - ext.cx : 100;
        const LONG top = (c.align & TA_BASELINE) == TA_BASELINE ? 50 - tm.tmAscent
                         : (c.align & TA_BOTTOM)                ? 50 - tm.tmHeight
                                                                : 50;
        EXPECT_EQ(box.left, left);
        EXPECT_EQ(box.top, top);
        img.dc.SelectObject(old);
    }
}

TEST(GdiText, UnderlineAndStrikeOutRunTheTextsWidth)
{
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "underline" : "strike-out");
        ImageDC img(200, 60);
        LOGFONT lf = Face("Arial", -20);
        (kind == 0 ? lf.lfUnderline : lf.lfStrikeOut) = 1;
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = img.dc.SelectObject(&font);
        img.dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        const LONG w = img.dc.GetTextExtent("i i", 3).cx;
        img.dc.TextOut(50, 40, "i i", 3);
        // Some row holds one unbroken run as wide as the text: the line.
        int full = 0;
        // The letters and the space leave gaps in a row, so black pixels can number exactly w only
        // where a line crosses the full width. At least one such row is asked for because the line
        // may be thicker.
        for (int y = 0; y < 60; ++y) {
            int run = 0;
            for (int x = 50; x < 50 + w; ++x)
                run += img.At(x, y) == kBlack;
            full += run == w;
        }
        EXPECT_GE(full, 1);
        img.dc.SelectObject(old);
    }
}

TEST(GdiText, UpdateCpMovesTheCurrentPosition)
{
    ImageDC img(200, 50);
    img.dc.SetTextAlign(TA_UPDATECP);
    img.dc.MoveTo(10, 5);
    const CSize ext = img.dc.GetTextExtent("ab", 2);
    // With TA_UPDATECP the coordinates passed here are ignored: the text starts at the current
    // position (10, 5), and only x moves on, by the text's width.
    img.dc.TextOut(0, 0, "ab", 2);
    EXPECT_EQ(img.dc.GetCurrentPosition(), CPoint(10 + ext.cx, 5));
}

TEST(GdiText, DrawTextPlacesAndMeasures)
{
    ImageDC img(200, 100);
    CFont font;
    const LOGFONT lf = Face("Arial", 16);
    font.CreateFontIndirect(&lf);
    CFont* old = img.dc.SelectObject(&font);
    const CSize ext = img.dc.GetTextExtent("Tag", 3);

    CRect calc(10, 10, 10, 10);
    // The rectangle starts empty; DT_CALCRECT keeps its top left corner and moves the other two
    // edges out to the text, so the bottom is 10 + 16 = 26.
    EXPECT_EQ(img.dc.DrawText("Tag", 3, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX), 16);
    EXPECT_TRUE(calc == CRect(10, 10, 10 + ext.cx, 26));
    EXPECT_EQ(img.Count(kWhite), 200 * 100);   // measuring draws nothing

    CRect two(0, 0, 0, 0);
    // The carriage return and line feed together make one break: two lines of 16 give 32.
    EXPECT_EQ(img.dc.DrawText("a\r\nb", -1, &two, DT_CALCRECT), 32);

    img.dc.SetBkColor(kRed);
    // The rectangle is 100 by 40, so a line of 16 starts 12 below its top, at y = 32, and the
    // answer is 12 + 16 = 28.
    CRect r(20, 20, 120, 60);
    // The answer is then the distance from the top to the text's bottom.
    EXPECT_EQ(img.dc.DrawText("Tag", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE), (40 - 16) / 2 + 16);
    const RECT box = img.InkBox(kWhite);
    EXPECT_EQ(box.left, 20 + (100 - ext.cx) / 2);
    EXPECT_EQ(box.top, 20 + (40 - 16) / 2);
    EXPECT_EQ(box.bottom - box.top, 16);

    // Clipped to the rectangle unless DT_NOCLIP.
    ImageDC small(200, 100);
    small.dc.SelectObject(&font);
    small.dc.SetBkColor(kRed);
    CRect tight(0, 0, 5, 5);
    small.dc.DrawText("Tag", -1, &tight, DT_SINGLELINE);
    // The opaque red cell is larger than the rectangle, so the clipped ink fills exactly 5 by 5;
    // without clipping it reaches the full line height.
    EXPECT_TRUE(CRect(small.InkBox(kWhite)) == CRect(0, 0, 5, 5));
    small.dc.DrawText("Tag", -1, &tight, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(small.InkBox(kWhite).bottom, 16);
    small.dc.SelectStockObject(SYSTEM_FONT);
    // This DC outlives the font, so the old font has to go back before the function ends.
    img.dc.SelectObject(old);
}

TEST(GdiText, APrefixUnderlinesUnlessNoPrefix)
{
    ImageDC amp(100, 40), none(100, 40);
    CRect r(0, 0, 100, 40);
    // The ampersand itself is not drawn; it underlines the F. The letters match those of the plain
    // text, so the extra black pixels come from the line.
    amp.dc.DrawText("&File", -1, &r, DT_SINGLELINE);
    none.dc.DrawText("File", -1, &r, DT_SINGLELINE);
    EXPECT_GT(amp.Count(kBlack), none.Count(kBlack));   // the underline
    ImageDC literal(100, 40);
    literal.dc.DrawText("&File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(literal.InkBox(kWhite).right, none.InkBox(kWhite).right);   // the '&' drawn
}

TEST(GdiText, A300DpiAttributeBehindA96DpiOutput)
{
    // As in print preview: the printer answers, the screen shows.
    ImageDC screen(400, 200);
    QImage paper(10, 10, QImage::Format_RGB32);
    paper.fill(0xFF000000u);
    // The capabilities come from this structure and not from the 10 by 10 image. The width in
    // millimetres follows from it: 2480 * 25.4 / 300 = 209.97, so 210.
    gdi::DeviceCaps printer;
    printer.dpiX = printer.dpiY = 300;
    printer.horzRes = 2480;
    printer.vertRes = 3508;
    printer.technology = DT_RASPRINTER;
    HDC attribute = CreateImageDC(&paper, &printer);
    CDC dc;
    dc.SetOutputDC(screen.dc.m_hDC);
    dc.SetAttribDC(attribute);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);

    // State goes to both; conversions follow the attribute's mapping.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(254, 254);
    // This call reaches both DCs. The plain call after it then changes the output alone, so the
    // two now differ, and LPtoDP giving 300 rather than 96 shows which one it follows.
    dc.SetViewportExt(300, 300);          // the printer's pixels per inch
    ::SetViewportExtEx(dc.m_hDC, 96, 96, nullptr);   // the preview scales the output
    EXPECT_EQ(GetMapMode(dc.m_hDC), MM_ANISOTROPIC);
    POINT p{254, 254};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 300);

    // Measures come from the attribute, in logical units either way.
    CFont font;
    const LOGFONT lf = Face("Arial", -50);   // 5 mm
    // A logical unit is a tenth of a millimetre, since 254 of them make an inch. The same font is
    // about 59 pixels high on the printer and 19 on the screen, yet measures nearly alike in
    // logical units.
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    TEXTMETRIC tm{}, out{};
    dc.GetTextMetrics(&tm);
    dc.GetOutputTextMetrics(&out);
    EXPECT_NEAR(tm.tmHeight, out.tmHeight, 1);
    EXPECT_NEAR(dc.GetTextExtent("Pump", 4).cx, dc.GetOutputTextExtent("Pump", 4).cx, 2);

    // Drawing lands on the output only.
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 10, "Pump", 4);
    dc.MoveTo(0, 300);
    dc.LineTo(1000, 300);
    EXPECT_GT(screen.Count(kBlack), 50);
    // 300 * 96 / 254 = 113.4, so the line lies on row 113. It ends near x = 378, well past the
    // column tested.
    EXPECT_EQ(screen.At(100, 113), kBlack);   // 300 logical units at 96 dpi
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            ASSERT_EQ(paper.pixel(x, y), 0xFF000000u) << "the attribute's surface stays untouched";

    dc.SelectStockObject(SYSTEM_FONT);
    // The CDC has to let go of both handles before it ends: the output belongs to the screen
    // image's own CDC, and the attribute was created here and is deleted here.
    dc.ReleaseOutputDC();
    dc.ReleaseAttribDC();
    DeleteDC(attribute);
    CGdiObject::DeleteTempMap();
}

TEST(GdiText, BytesGoThroughTheWindows1252Table)
{
    struct Case { BYTE byte; char32_t code; };
    // From 0x80 to 0x9F the table departs from Latin-1, as with the euro sign. A byte with no
    // character there, such as 0x81, maps to the code of the same number, so it still has a way
    // back.
    const Case cases[] = {{'A', U'A'}, {0x80, U'\u20AC'}, {0x92, U'\u2019'}, {0x9F, U'\u0178'},
                          {0x81, U'\u0081'}, {0xA0, U'\u00A0'}, {0xE9, U'\u00E9'}, {0xFF, U'\u00FF'}};
    for (const Case& c : cases) {
        const char b = char(c.byte);
        // For an empty conversion value(0) answers 0 instead of failing, and the comparison then
        // reports the byte.
        EXPECT_EQ(QtTextFromBytes(&b, 1).toUcs4().value(0), uint(c.code)) << int(c.byte);
        EXPECT_EQ(QtTextByteOf(c.code), int(c.byte)) << int(c.byte);
    }
    std::string all;
    // Zero is left out; the other 255 byte values must come back unchanged, which holds only if no
    // two of them share a code.
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(QtTextToBytes(QtTextFromBytes(all.data(), int(all.size()))).Std(), all);

    // Drawn and measured through the table: the euro sign is a glyph,
    // not a Latin-1 control.
    ImageDC img(10, 10);
    EXPECT_GT(img.dc.GetTextExtent("\x80", 1).cx, 2);
    ImageDC face(10, 10);
    char name[LF_FACESIZE] = {};
    const int copied = face.dc.GetTextFace(LF_FACESIZE, name);
    EXPECT_STREQ(name, "DejaVu Sans");   // the stock system font's
    EXPECT_EQ(copied, int(std::strlen(name)) + 1);
    // With no buffer the call answers the size needed, terminator included, so a caller can ask
    // first and then allocate.
    EXPECT_EQ(face.dc.GetTextFace(0, nullptr), copied);
}

} // namespace
