// Files with the traits of other programs' output and crafted ones, written
// by make_mend_fixtures.py: empty layer names, UTF-8 and code-page text,
// decimal commas, one far insertion, and a flood of entities the library
// does not take.
#include "CadTestSupport.h"

#include "cadimport/Cadimport.h"
#include "cadimport/DxfImport.h"
#include "cadimport/CadMessages.h"
#include "platform/UiScript.h"
#include "tests/support/ExpectedBoxes.h"
#include "tests/support/TestFiles.h"

#include <sstream>

namespace {

std::string Fixture(const char* name) { return std::string(CAD_FIXTURE_DIR) + "/" + name; }

// Tests expect this header in front of the first message and no header at all when an import has
// nothing to say: ordinary.dxf below leaves the log empty.
const char kLogHeader[] = "CADIMPORT LOG FILE:- Filename /data/drawing.dxf\r\n"
                          "---------------------------------------------\r\n";

// Walks the layer list through the transfer object and keeps unused slots as empty strings, so an
// index into the result is a slot number. Three imported layers still give ten entries.
std::vector<std::string> Slots()
{
    std::vector<std::string> names;
    CADIMPORT_TFER* t = GetCadimportTfer();
    for (Cadimport_GetLayers(t); Cadimport_IsItemAvailable(t); Cadimport_Next(t))
        names.emplace_back(Cadimport_GetLayerName(t));
    return names;
}

// One text as handed over; layer is a slot number, to be looked up in what Slots() returns.
struct ImportedText {
    std::string chars;
    WORD layer;
};

std::vector<ImportedText> Texts()
{
    FTEXTHDR* headers = nullptr;
    char* chars = nullptr;
    // The characters of the texts lie in one shared pool. A header's textOffset finds the start of
    // its text there, and the string copy runs up to the terminating zero.
    const int n = Cadimport_GetText(GetCadimportTfer(), &headers, &chars);
    std::vector<ImportedText> out;
    for (int i = 0; i < n; ++i)
        out.push_back({chars + headers[i].textOffset, headers[i].layer});
    return out;
}

// Two lower-case digits per byte, so "\xE9" becomes "e9". Failures stay readable for bytes above
// 127, and the ezdxf fixture stores its names in this same form. The loop takes unsigned char
// because a negative char would shift to a negative index.
std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

class MendsImport : public CadTest {
protected:
    // Imports a fixture, the warning count taking its neutral answer.
    BOOL Run(const char* name)
    {
        ExpectOnlyBoxesSaying({"warnings logged"});
        return ImportDxf(ReadFixtureText(Fixture(name)));
    }
};

// The layer without a name may stand first, between or last in the file. It must become "0" at its
// own position, and the lines on the other layers must still find theirs.
TEST_F(MendsImport, AnEmptyLayerNameIsLayerZeroAndShiftsNoOther)
{
    struct Case {
        const char* file;
        std::vector<std::string> streamLayers;   ///< the layer each LINE lands on
    };
    const Case cases[] = {
        {"layers-first.dxf", {"0", "A", "B"}},
        {"layers-between.dxf", {"A", "0", "B"}},
        {"layers-after.dxf", {"A", "B", "0"}},
        {"layers-nul.dxf", {"A", "0", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The imports share one global state, so the layers and streams of the case before have to
        // go first.
        MyCleanMem();
        ASSERT_TRUE(Run(c.file));
        const std::vector<std::string> slots = Slots();
        ASSERT_EQ(slots.size(), 10u);
        FSTREAM* streams = nullptr;
        void* vertices = nullptr;
        ASSERT_EQ(Cadimport_GetStreams(GetCadimportTfer(), &streams, &vertices), 3);
        for (int i = 0; i < 3; ++i) {
            // Within ten layers a stream's layer index is its layer's slot.
            ASSERT_LT(streams[i].layer, 10);
            EXPECT_EQ(slots[streams[i].layer], c.streamLayers[size_t(i)]) << "line " << i;
        }
        // The fourth slot must be empty: the layer without a name may not take a slot of its own
        // besides "0".
        EXPECT_EQ(std::vector<std::string>(slots.begin(), slots.begin() + 4),
                  (std::vector<std::string>{c.streamLayers[0], c.streamLayers[1], c.streamLayers[2], ""}));
    }
}

TEST_F(MendsImport, TextArrivesInWindows1252)
{
    struct Case {
        const char* file;
        std::vector<std::string> texts;
        std::vector<std::string> layers;   ///< each text's layer
    };
    // The long texts come out at 255 bytes (253 + 1 + 1, 254 + 1, 255) and the long layer name at
    // 32 (31 + 1). These lengths hold after conversion, where a character that UTF-8 writes in two
    // or three bytes takes one. A character that Windows-1252 lacks becomes "?", in layer names as
    // well as in texts.
    const Case cases[] = {
        {"utf8-r2007.dxf",
         {"\xE9\xB0\xD8\xB2\x9F\x8A", "? ? \x80", "28\xB0" "C ?",
          std::string(253, 'a') + "\x80x", std::string(254, 'b') + "\xE9", std::string(255, 'c')},
         {"Ebene-\xDC", std::string(31, 'L') + "\xE9", "Ebene-\xDC", std::string(31, 'L') + "\xE9",
          "Ebene-\xDC", std::string(31, 'L') + "\xE9"}},
        // Each byte of an invalid sequence is one "?"; a cut escape stays.
        {"utf8-bad.dxf", {"x?", "??y", "?????", "??z", "ok\\U+12"}, {"0", "0", "0", "0", "0"}},
        // Before AC1021 an escape is left as the file has it.
        {"ansi-r2000.dxf", {"\xE9\xB0\xD8\xB2 \\U+00B0"}, {"0"}},
        {"cyrillic-r2000.dxf", {"??\xB0"}, {"?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        MyCleanMem();
        ASSERT_TRUE(Run(c.file));
        const std::vector<ImportedText> texts = Texts();
        const std::vector<std::string> slots = Slots();
        // Checked before the loop, which indexes both the texts and the expected layers by it.
        ASSERT_EQ(texts.size(), c.texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(Hex(texts[i].chars), Hex(c.texts[i])) << "text " << i;
            ASSERT_LT(texts[i].layer, 10);
            EXPECT_EQ(Hex(slots[texts[i].layer]), Hex(c.layers[i])) << "layer of text " << i;
        }
    }
}

// ezdxf reads the same file; its texts and layers, in Windows-1252.
TEST_F(MendsImport, Utf8TextAgreesWithEzdxf)
{
    // The expected file holds one item per line, "T " before a text and "L " before its layer,
    // with the bytes as hexadecimal digits. That is why only our side passes through Hex() below.
    std::vector<std::string> texts, layers;
    std::istringstream expected(ReadFixtureText(Fixture("utf8-r2007.expected")));
    for (std::string line; std::getline(expected, line);) {
        if (line.rfind("T ", 0) == 0)
            texts.push_back(line.substr(2));
        else if (line.rfind("L ", 0) == 0)
            layers.push_back(line.substr(2));
    }
    // Without this count a missing or empty expected file would leave nothing to compare.
    ASSERT_EQ(texts.size(), 6u) << "ezdxf's reading of the fixture is missing";
    ASSERT_TRUE(Run("utf8-r2007.dxf"));
    const std::vector<ImportedText> got = Texts();
    const std::vector<std::string> slots = Slots();
    ASSERT_EQ(got.size(), texts.size());
    ASSERT_EQ(layers.size(), texts.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(Hex(got[i].chars), texts[i]) << "text " << i;
        EXPECT_EQ(Hex(slots[got[i].layer]), layers[i]) << "layer of text " << i;
    }
}

// With a decimal comma the number ends at the comma, so 1,5 is read as 1. However many numbers are
// cut, the log gets a single line that names the first place.
TEST_F(MendsImport, CutNumbersReadTheirLeadingPartAndWarnOnce)
{
    ASSERT_TRUE(Run("comma.dxf"));
    EXPECT_EQ(Log(), std::string(kLogHeader) +
                         "WARNING! - Numbers cut, first at line 14      : Drawing may be distorted\r\n");
    FSTREAM* streams = nullptr;
    void* data = nullptr;
    ASSERT_EQ(Cadimport_GetStreams(GetCadimportTfer(), &streams, &data), 2);
    // The vertices of both streams lie one after the other in a single array, two for each line.
    const auto* v = static_cast<const FPOINT*>(data);
    // Mirrored and taken to tenths of a millimetre.
    const double want[4][2] = {{10, -20}, {-60, -40}, {0, 0}, {30, -10}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, want[i][0]) << "vertex " << i;
        EXPECT_EQ(v[i].y, want[i][1]) << "vertex " << i;
    }
}

// Imports the ordinary drawing for reference, then one with far entities added. Scale and extents
// must be identical, so the far ones had no say in the fit.
TEST_F(MendsImport, FarEntitiesLeaveTheFitToTheOthers)
{
    ASSERT_TRUE(Run("ordinary.dxf"));
    const CadDrawingSetup alone = LastDrawingSetup();
    // With a scale of 1 nothing would have been fitted, and the comparison below would prove
    // little.
    ASSERT_LT(alone.scale, 1.0) << "the ordinary drawing should need the fit";
    EXPECT_EQ(Log(), "");
    // Drops the first drawing and its log, so that what follows comes from the second import
    // alone.
    MyCleanMem();
    ::unlink(LogFilePath());

    ASSERT_TRUE(Run("extreme.dxf"));
    const CadDrawingSetup withFar = LastDrawingSetup();
    EXPECT_EQ(withFar.scale, alone.scale);
    EXPECT_EQ(withFar.extents.minX, alone.extents.minX);
    EXPECT_EQ(withFar.extents.minY, alone.extents.minY);
    EXPECT_EQ(withFar.extents.maxX, alone.extents.maxX);
    EXPECT_EQ(withFar.extents.maxY, alone.extents.maxY);
    EXPECT_EQ(Log(), std::string(kLogHeader) +
                         "WARNING! - Entities beyond the drawing range = 2 : Left out of the paper fit\r\n");
    // The far insertion and line themselves stay as they were read.
    FSYMBOL* symbols = nullptr;
    ASSERT_EQ(Cadimport_GetSymbols(GetCadimportTfer(), &symbols), 4);
    EXPECT_EQ(symbols[2].scale, 1e300);
    // The far insertion is far by its scale factor; its position is ordinary. Drawing unit 10
    // becomes 100 tenths of a millimetre and is then multiplied by the fit's scale, the same one
    // as without the far entities.
    EXPECT_EQ(symbols[2].x, 10 * 10 * alone.scale);
    FSTREAM* streams = nullptr;
    void* vertices = nullptr;
    ASSERT_EQ(Cadimport_GetStreams(GetCadimportTfer(), &streams, &vertices), 1);
    EXPECT_EQ(static_cast<const FPOINT*>(vertices)[1].x, 5e12 * 10 * alone.scale);
}

// Every warning of a flood reaches the log, in order, as each once did on
// its own.
TEST_F(MendsImport, AFloodOfUntakenEntitiesLogsEveryOne)
{
    // Sixty seconds bound the import alone. A cost per message that grew with the length of the
    // log would show up here.
    Watchdog watchdog(60);
    watchdog.Start("the import of 100,000 POINTs");
    ASSERT_TRUE(Run("points.dxf"));
    watchdog.Stop();
    std::string want = kLogHeader;
    for (int i = 0; i < 100000; ++i)
        want += "WARNING! - Primitive 'POINT' not handled by Tarnwick : Ignored\r\n";
    const std::string log = Log();
    EXPECT_EQ(log.size(), want.size());
    // Compared as a plain truth value, because a failing EXPECT_EQ would print both strings, and
    // at 64 bytes a message each is about 6.4 MB.
    EXPECT_TRUE(log == want) << "the log differs";
    FSTREAM* streams = nullptr;
    void* vertices = nullptr;
    // The flood must not displace the one entity of the file that is taken.
    EXPECT_EQ(Cadimport_GetStreams(GetCadimportTfer(), &streams, &vertices), 1);
    std::string boxes;
    // The total is shown in a box and not in the log, so the texts of the recorded requests are
    // joined and searched.
    for (const UiRequest& r : UiScript::Requests())
        boxes += std::string(r.text);
    EXPECT_NE(boxes.find("Total number of warnings logged = 100000"), std::string::npos) << boxes;
}

} // namespace
