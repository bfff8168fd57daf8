// Extents against the font files: the width of each sample text as the
// files' advances give it (fixtures/advances.tsv, written by
// make_advance_fixture.py with fontTools).
#include "tests/support/TestFiles.h"
#include "tests/txe/TxeTestSupport.h"

#include <sstream>
#include <vector>

namespace {

struct Row {
    std::string face;
    int pixels = 0;
    std::string text;
    double width = 0;
};

std::vector<Row> ReadRows()
{
    std::vector<Row> rows;
    std::istringstream in(ReadFixtureText(TXE_FIXTURE_DIR "/advances.tsv"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Row r;
        std::string hex;
        std::getline(fields, r.face, '\t');
        fields >> r.pixels >> hex >> r.width;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            r.text += char(std::stoi(hex.substr(i, 2), nullptr, 16));
        rows.push_back(r);
    }
    return rows;
}

TEST(TxeExtent, WidthsFollowTheFontFiles)
{
    const std::vector<Row> rows = ReadRows();
    ASSERT_FALSE(rows.empty());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.face + " " + std::to_string(r.pixels) + " \"" + r.text + "\"");
        // A negative height asks for the em.
        TextCanvas c(10, 10, TextFont(r.face.c_str(), -r.pixels));
        TEXTMETRIC tm{};
        ASSERT_TRUE(c.dc.GetTextMetrics(&tm));
        TxeText one(r.text);
        const RECT e = TXE_GetTextStringEnc(c.Hdc(), one.buf, POINT{0, 0}, 0);
        // Rounded once for the whole line, with each advance held in
        // 64ths of a pixel: far inside a pixel a character.
        EXPECT_NEAR(e.right - e.left, r.width, 1.0 + r.text.size() / 64.0);
        EXPECT_EQ(e.bottom - e.top, tm.tmHeight);
        // Below a shorter line the widest still sets the width; each line
        // adds a line height.
        TxeText three("ab\r" + r.text + "\r");
        const RECT e3 = TXE_GetTextStringEnc(c.Hdc(), three.buf, POINT{0, 0}, 0);
        EXPECT_EQ(e3.right, e.right);
        EXPECT_EQ(e3.bottom, 3 * tm.tmHeight);
    }
}

} // namespace
