// Symbol libraries: the record and its operations, the compiled file
// written and read back with its styles merged by name, its versions, and
// saving through the file dialog.
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"

#include "platform/CException.h"
#include "platform/CFileDialog.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"

#include "../uibase/ArchiveFixtures.h"
#include "tests/support/LiveBlocks.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds the font record that text styles are made from, with only height and face set. strncpy
// copies at most LF_FACESIZE - 1 characters and fills up with zeros after a shorter name, so
// "Arial" and "Courier New" both end properly. A face of full length would end in whatever Empty
// left in the last byte.
KeLogFont Font(const char* face, LONG height)
{
    KeLogFont f;
    f.Empty();
    f.lfHeight = height;
    std::strncpy(f.lfFaceName, face, LF_FACESIZE - 1);
    return f;
}

// The managers own the shared styles and a library's primitives only point at them. Each test
// therefore declares its Styles before the library or library manager using them, so that the
// styles are destroyed last.
struct Styles {
    KelTextStyleMgr text;
    KelLineStyleMgr line;
};

// The program's managers: the symbol pens, and Label and Tag in Arial.
void FillStyles(Styles& s, const char* labelFace = "Arial")
{
    // Must run before FillLibrary, which fetches its pens from this manager. The order in which
    // Label and Tag are added matters too, since StyleNames lists them in list order.
    s.line.CreateDefSymbolLineStyles();
    s.text.AddNewTextStyle(new KelTextStyle("Label", Font(labelFace, 40), KelTextStyle::bitLeft | KelTextStyle::bitTop));
    s.text.AddNewTextStyle(new KelTextStyle("Tag", Font("Arial", 25), KelTextStyle::bitHCentre | KelTextStyle::bitTop));
}

// A pump (rectangle and ellipse on the solid pen, the ellipse in a private
// red copy, a label, two snap points) and a valve (a dash line, a tag, one
// snap point).
void FillLibrary(KelSymbolLibrary& lib, Styles& s)
{
    // Both pens and the two text styles are looked up in the managers, not made here, so each base
    // style set below is a shared one. FillStyles has to have run on the same Styles.
    KelLineStyle* solid = s.line.GetWinPenLineStyle(KelLineStyleMgr::typeSolidSymbol);
    KelLineStyle* dash = s.line.GetWinPenLineStyle(KelLineStyleMgr::typeDashSymbol);
    lib.SetName("Plant");
    auto* pump = new KelSymDef;
    pump->SetName("Pump");
    pump->SetSpecShtName("PumpSheet");
    auto* rect = new KelSLPRect(KeRect(0, 0, 100, 50));
    rect->SetBaseStyle(solid);
    pump->AddPrimitive(rect);
    auto* ellipse = new KelSLPEllipse(KeRect(10, 10, 40, 30));
    ellipse->SetBaseStyle(solid);
    // The copy is a local that dies with this function, while tests read the ellipse's colour long
    // afterwards. SetUsedStyle must therefore keep a copy of its own. The base style stays the
    // shared solid pen.
    KelLineStyle red(*solid);
    red.SetColor(RGB(255, 0, 0));
    ellipse->SetUsedStyle(&red);
    pump->AddPrimitive(ellipse);
    auto* label = new KelSLPText("P", KePoint(5, 5));
    label->SetBaseStyle(s.text.FindStyleByName("Label"));
    pump->AddPrimitive(label);
    pump->AddSnapPoint(KePoint(0, 25));
    pump->AddSnapPoint(KePoint(100, 25));
    // The library takes the definition over: no test deletes one it has added, except after taking
    // it out again with RemoveSymDef.
    lib.AddSymDef(pump);

    auto* valve = new KelSymDef;
    valve->SetName("Valve");
    auto* line = new KelSLPLine(KePoint(0, 0), KePoint(20, 10));
    line->SetBaseStyle(dash);
    valve->AddPrimitive(line);
    auto* tag = new KelSLPText("V", KePoint(0, 12));
    tag->SetBaseStyle(s.text.FindStyleByName("Tag"));
    valve->AddPrimitive(tag);
    valve->AddSnapPoint(KePoint(0, 0));
    lib.AddSymDef(valve);
}

// Writes the library with the given managers into memory and returns the bytes. The managers are
// parameters of their own, so a test can write a library with managers that do not hold its
// styles.
ByteVec Compiled(KelSymbolLibrary& lib, KelTextStyleMgr* text, KelLineStyleMgr* line)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        KelaArchive ka(&ar);
        lib.BuildCompiledLibrary(ka, text, line);
        // The archive buffers what it writes, so it has to be closed before the file's bytes are
        // taken. The inner block also ends both archive objects before Data is read.
        ar.Close();
    }
    return file.Data();
}

// What a load left behind. A load can fail in two ways: by an exception, which sets cause, or by a
// null library with ok FALSE and no exception, as for a refused version. The library belongs to
// the manager it was loaded into and must not be used after that manager is gone.
struct Loaded {
    KelSymbolLibrary* lib = nullptr;
    BOOL ok = FALSE;
    BOOL oldLibrary = FALSE;
    int cause = CArchiveException::none;   ///< of an exception
};

// Reads bytes as the file at path into mgr, merging into s.
Loaded LoadCompiled(const ByteVec& bytes, KelSymLibMgr& mgr, Styles& s, const char* path = "/libs/plant.cmp")
{
    Loaded out;
    CMemFile file(bytes.data(), UINT(bytes.size()));
    // The library takes its name from this path and not from the name stored in the file, so tests
    // can expect the path back from GetName.
    file.SetFilePath(path);
    CArchive ar(&file, CArchive::load);
    KelaArchive ka(&ar);
    // Only archive exceptions are caught; another kind reaches the test framework and fails the
    // test. When one is caught, out.lib keeps its null. The archive lives outside the try block,
    // so its state can still be read afterwards.
    try {
        out.lib = mgr.LoadLibraryA(ka, &s.text, &s.line);
    } catch (const CArchiveException& e) {
        out.cause = e.m_cause;
    }
    out.ok = ka.IsOK();
    out.oldLibrary = ka.IsOldLibrary();
    return out;
}

// Every primitive's type, base style name and position, in order, then
// the snap points: what a library must keep across its file.
std::string Describe(const KelSymbolLibrary& lib)
{
    // Builds one string so that two libraries compare in a single check and a failure shows both
    // in full. The pump starts with "Pump/PumpSheet:" and ends with " snap(0,25) snap(100,25);".
    std::string out;
    for (POSITION p = lib.GetSymDefList()->GetHeadPosition(); p;) {
        const auto* def = static_cast<KelSymDef*>(lib.GetSymDefList()->GetNext(p));
        out += std::string(def->GetName()) + "/" + std::string(def->GetSpecShtName()) + ":";
        for (int i = 0; i < def->GetListOfPrimitives()->GetCount(); ++i) {
            const KelSLPrimitive* prim = def->GetListOfPrimitives()->GetAt(i);
            // The colour is added only for a private style, because a shared one is known by its
            // name. For the red ellipse, RGB(255, 0, 0) has red in the lowest byte, so the text
            // reads " private 255".
            out += " " + std::to_string(prim->GetType()) + "[" + std::string(prim->GetBaseStyle()->GetName()) +
                   (prim->IsUsingPrivateStyle() ? " private " + std::to_string(prim->GetUsedStyle()->GetColor()) : "") +
                   "]";
            for (int v = 0; v < prim->GetListOfVertx()->GetCount(); ++v)
                out += "(" + std::to_string(prim->GetVertxPoint(v).x) + "," + std::to_string(prim->GetVertxPoint(v).y) + ")";
        }
        for (WORD i = 0; i < def->GetSnapPointCount(); ++i) {
            KePoint pt(0, 0);
            def->GetSnapPointPos(i, pt);
            out += " snap(" + std::to_string(pt.x) + "," + std::to_string(pt.y) + ")";
        }
        out += ";";
    }
    return out;
}

BOOL InManager(const KelGraphicStyle* style, const Styles& s)
{
    // Both lists are searched because a base style may be a text or a line style, and the caller
    // need not know which. The const_cast only satisfies Find's parameter; the style is not
    // changed.
    return s.text.GetTextStyleList().Find(const_cast<KelGraphicStyle*>(style)) ||
           s.line.GetLineStyleList().Find(const_cast<KelGraphicStyle*>(style));
}

// Every primitive's base style lies in the managers.
void ExpectStylesFrom(const KelSymbolLibrary& lib, const Styles& s)
{
    for (POSITION p = lib.GetSymDefList()->GetHeadPosition(); p;) {
        const auto* def = static_cast<KelSymDef*>(lib.GetSymDefList()->GetNext(p));
        for (int i = 0; i < def->GetListOfPrimitives()->GetCount(); ++i) {
            const KelSLPrimitive* prim = def->GetListOfPrimitives()->GetAt(i);
            EXPECT_TRUE(InManager(prim->GetBaseStyle(), s)) << def->GetName().GetString() << " " << i;
            // Without a private style, the used style has to be the very same object as the base
            // style. A second object of equal content would fail here.
            if (!prim->IsUsingPrivateStyle()) {
                EXPECT_EQ(prim->GetUsedStyle(), prim->GetBaseStyle());
            }
        }
    }
}

std::vector<std::string> StyleNames(const KelTextStyleMgr& m)
{
    // Names come in list order, so comparing two results also checks that merging kept the order
    // of the styles.
    std::vector<std::string> out;
    for (POSITION p = m.GetTextStyleList().GetHeadPosition(); p;)
        out.push_back(static_cast<KelTextStyle*>(m.GetTextStyleList().GetNext(p))->GetName().GetString());
    return out;
}

std::vector<std::string> StyleNames(const KelLineStyleMgr& m)
{
    std::vector<std::string> out;
    for (POSITION p = m.GetLineStyleList().GetHeadPosition(); p;)
        out.push_back(static_cast<KelLineStyle*>(m.GetLineStyleList().GetNext(p))->GetName().GetString());
    return out;
}

// The header's time stamp is the writing's own.
ByteVec WithoutHeaderStamp(ByteVec v)
{
    // The sum is 46, the offset at which TheLayoutOfATinyFile reads the stamp. Bytes 46 to 49 are
    // zeroed in a copy, since v is passed by value. The size check lets a vector shorter than the
    // header through without writing past its end.
    constexpr size_t kStampAt = 3 + 33 + 5 + 5;
    for (size_t i = kStampAt; i < kStampAt + 4 && i < v.size(); ++i)
        v[i] = 0;
    return v;
}

} // namespace

TEST(KelCompiledLibrary, ReadBackAsWritten)
{
    Styles program;
    FillStyles(program);
    KelSymbolLibrary lib;
    FillLibrary(lib, program);
    // Set so that the check after loading means something: a library just read must count as
    // unmodified even though it was modified when written.
    lib.SetModified(TRUE);
    const ByteVec bytes = Compiled(lib, &program.text, &program.line);

    Styles kept;   // a fresh program: every style of the file is new to it
    KelSymLibMgr mgr;
    const Loaded got = LoadCompiled(bytes, mgr, kept);
    ASSERT_NE(got.lib, nullptr);
    EXPECT_TRUE(got.ok);
    EXPECT_FALSE(got.oldLibrary);
    EXPECT_EQ(Describe(*got.lib), Describe(lib));
    EXPECT_EQ(got.lib->GetName(), KeString("/libs/plant.cmp"));
    EXPECT_EQ(got.lib->GetFingerPrint(), lib.GetFingerPrint());
    EXPECT_TRUE(got.lib->IsLoadedDiskLib());
    EXPECT_FALSE(got.lib->IsModified());
    EXPECT_EQ(mgr.GetCount(), 1);
    EXPECT_EQ(mgr.GetLibraryList().GetAt(0), got.lib);
    EXPECT_EQ(StyleNames(kept.text), StyleNames(program.text));
    EXPECT_EQ(StyleNames(kept.line), StyleNames(program.line));
    ExpectStylesFrom(*got.lib, kept);

    // Written again with the managers it now lives in, the file is the same.
    got.lib->SetName("Plant");
    // The name is part of the file and loading replaced it with the path, so it was set back
    // first. Two writings happen at different times, hence the zeroed stamps. Equality then shows
    // that the merged styles are written in the same order and with the same content.
    EXPECT_EQ(WithoutHeaderStamp(Compiled(*got.lib, &kept.text, &kept.line)), WithoutHeaderStamp(bytes));
}

TEST(KelCompiledLibrary, StylesOfAKeptNameAreTheKeptOnes)
{
    Styles program;
    FillStyles(program);
    KelSymbolLibrary lib;
    FillLibrary(lib, program);
    const ByteVec bytes = Compiled(lib, &program.text, &program.line);

    // This program's Label is in another face and it has no Tag.
    Styles kept;
    kept.line.CreateDefSymbolLineStyles();
    // Same name, size and alignment as the file's Label but another face, so the face tells which
    // of the two survived the merge.
    auto* keptLabel = new KelTextStyle("Label", Font("Courier New", 40), KelTextStyle::bitLeft | KelTextStyle::bitTop);
    kept.text.AddNewTextStyle(keptLabel);
    const auto keptLines = StyleNames(kept.line);
    KelSymLibMgr mgr;
    const Loaded got = LoadCompiled(bytes, mgr, kept);
    ASSERT_NE(got.lib, nullptr);

    // The file's Label gives way to the one already there, while Tag is new to this manager and is
    // added behind it.
    EXPECT_EQ(StyleNames(kept.text), (std::vector<std::string>{"Label", "Tag"}));
    EXPECT_EQ(StyleNames(kept.line), keptLines);   // all of one name: no second copy
    EXPECT_EQ(kept.text.FindStyleByName("Label"), keptLabel);
    EXPECT_STREQ(keptLabel->GetLogFont().lfFaceName, "Courier New");
    KelSymDef* pump = nullptr;
    ASSERT_TRUE(got.lib->FindSymDefName("Pump", pump));
    // Index 2 is the label, as FillLibrary adds rectangle, ellipse and text in that order. The
    // primitive has to be pointed at the kept style, since the file's own Label is not in the
    // manager.
    EXPECT_EQ(pump->GetListOfPrimitives()->GetAt(2)->GetBaseStyle(), keptLabel);
    ExpectStylesFrom(*got.lib, kept);
    // The private copy stays the primitive's own, with its colour.
    const KelSLPrimitive* ellipse = pump->GetListOfPrimitives()->GetAt(1);
    ASSERT_TRUE(ellipse->IsUsingPrivateStyle());
    EXPECT_EQ(ellipse->GetUsedStyle()->GetColor(), COLORREF(RGB(255, 0, 0)));
    // A private style belongs to its primitive alone. If merging also put it in a manager, two
    // owners would hold the same object.
    EXPECT_FALSE(InManager(ellipse->GetUsedStyle(), kept));
}

// One solid style in the line manager, no text styles, one definition of
// one line: the layout, byte by byte.
TEST(KelCompiledLibrary, TheLayoutOfATinyFile)
{
    KelTextStyleMgr text;
    KelLineStyleMgr line;
    auto* thin = new KelLineStyle;
    thin->SetName("Thin");
    // The bytes of both colours differ from one another, so a swapped byte order or an exchange of
    // the two would show in the comparison below.
    thin->SetColor(0x00112233);
    thin->SetFillColor(0x00445566);
    line.AddNewLineStyle(thin);
    KelSymbolLibrary lib;
    lib.SetName("Tiny");
    auto* def = new KelSymDef;
    def->SetName("Pipe");
    auto* stroke = new KelSLPLine(KePoint(1, 2), KePoint(-3, 4));
    stroke->SetBaseStyle(thin);
    def->AddPrimitive(stroke);
    lib.AddSymDef(def);
    KelTextStyleMgr* textOut = &text;
    KelLineStyleMgr* lineOut = &line;
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        KelaArchive ka(&ar);
        lib.BuildCompiledLibrary(ka, textOut, lineOut);
        ar.Close();
    }
    const ByteVec& written = file.Data();

    CString notice;
    ASSERT_TRUE(notice.LoadString(61204));
    ASSERT_GT(written.size(), 50u);
    // The stamp depends on when the file was written, so it is taken from the output and put into
    // the expected bytes; it is the one header value this test cannot check. The size check above
    // makes sure that bytes 46 to 49 exist.
    DWORD stamp = 0;
    std::memcpy(&stamp, written.data() + 46, 4);
    // Classes and objects share one running count that starts at 1. 0x80 introduces a class by
    // name, 0xC0 makes another object of a class already counted, and 0x40 refers back to an
    // object. So 0x40 with 6 is the thin style again, and 0xC0 with 13 starts the second vertex.
    Bytes want;
    want.header(200, stamp, notice, "Symbol Library").u8(0x00);   // no header object, nothing after
    want.u8(0x80).className("KelTextStyleMgr").u32(0);           // class 1, manager 2: no styles
    want.u8(0x80).className("KelLineStyleMgr").u32(1);           // class 3, manager 4
    want.u8(0x80).className("KelLineStyle").text("Thin").u32(0)  // class 5, style 6: no strokes
        .u8(0x0D).u32(0x00112233)                               // flags: hollow, winding, not in symbols
        .u8(0).u16(254).u16(25)                                 // ticks: none, spacing, size
        .u32(0x00445566).u8(2);                                 // fill colour and pattern
    // The fingerprint is read from the library because this test does not choose it. The 1 after
    // it counts the definitions, just as the 1 after "Pipe" and its empty sheet name counts
    // primitives.
    want.u8(0x80).className("KelSymbolLibrary").text("Tiny").u32(lib.GetFingerPrint()).u32(1);   // 7, 8
    want.u8(0x80).className("KelSymDef").text("Pipe").text("").u32(1);                           // 9, 10
    want.u8(0x80).className("KelSLPLine").u8(0x02)              // class 11, line 12; vertices follow
        .u8(0x40).u16(6).u8(0x40).u16(6)                        // used and base: the manager's style
        .u32(2).u8(0x80).className("KelGrLineVertx").u32(1).u32(2)   // class 13, vertex 14
        .u8(0xC0).u16(13).u32(DWORD(-3)).u32(4);                // vertex 15
    want.u32(0);                                                // no snap points
    // Finds the first differing byte for the failure message only. With equal vectors it runs to
    // the end, and both bounds are tested so that the shorter one is not overrun.
    size_t at = 0;
    while (at < written.size() && at < want.v.size() && written[at] == want.v[at])
        ++at;
    EXPECT_EQ(written, want.v) << "first difference at byte " << at << " of " << want.v.size();
}

TEST(KelCompiledLibrary, VersionsTheReaderTakes)
{
    Styles program;
    FillStyles(program);
    KelSymbolLibrary lib;
    FillLibrary(lib, program);
    const ByteVec bytes = Compiled(lib, &program.text, &program.line);
    // The sum is 38: the major version is the byte at 38 and the minor the one at 39. Only these
    // two are changed in an otherwise good file, so the version alone decides each row.
    constexpr size_t kMajorAt = 3 + 33 + 2;
    const struct {
        BYTE major, minor;
        bool read;
    } rows[] = {{4, 15, false}, {4, 17, false}, {4, 9, false}, {4, 10, false}, {3, 6, false},
                {4, 18, true},  {4, 44, true},  {5, 0, true}};
    // The limit lies between 4.17, refused, and 4.18, read. 5.0 shows that a higher major version
    // is taken even with a minor below 18, and 3.6 that a lower one is refused.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.major) + "." + std::to_string(row.minor));
        ByteVec v = bytes;
        v[kMajorAt] = row.major;
        v[kMajorAt + 1] = row.minor;
        Styles kept;
        KelSymLibMgr mgr;
        const Loaded got = LoadCompiled(v, mgr, kept);
        // A refused version is no exception: the reader returns null and marks the archive as not
        // OK, which the next two checks test.
        EXPECT_EQ(got.cause, CArchiveException::none);
        EXPECT_EQ(got.lib != nullptr, row.read);
        EXPECT_EQ(got.ok, row.read);
        EXPECT_EQ(mgr.GetCount(), row.read ? 1 : 0);
        EXPECT_EQ(kept.text.GetCount(), row.read ? 2 : 0);   // a refused file merges nothing
    }
}

TEST(KelCompiledLibrary, ADrawingIsNoLibrary)
{
    // Holds a valid header, but that of a drawing. The reader has to turn it down by its kind,
    // with nothing behind the header to stumble over.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        KelaArchive ka(&ar);
        ka.CreateAndWriteDrawingHeader();
        ar.Close();
    }
    Styles kept;
    KelSymLibMgr mgr;
    const Loaded got = LoadCompiled(file.Data(), mgr, kept);
    EXPECT_EQ(got.lib, nullptr);
    EXPECT_FALSE(got.ok);
}

// Cut anywhere after the header, a file ends in the archive's exception
// with nothing kept.
TEST(KelCompiledLibrary, TruncatedAnywhere)
{
    Styles program;
    FillStyles(program);
    KelSymbolLibrary lib;
    FillLibrary(lib, program);
    const ByteVec bytes = Compiled(lib, &program.text, &program.line);
    // Starts at 0, an empty file, so cuts inside the header are tried as well. It stops one byte
    // short of the full size, because the whole file loads.
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        const ByteVec cut(bytes.begin(), bytes.begin() + long(n));
        // The managers are created inside the lambda, so they are gone before the blocks are
        // counted. What then remains would be objects the reader had made and lost when the
        // archive broke off, and there must be none.
        const int64_t blocks = BlocksKeptBy([&] {
            Styles kept;
            KelSymLibMgr mgr;
            const Loaded got = LoadCompiled(cut, mgr, kept);
            EXPECT_EQ(got.lib, nullptr);
            // Either kind of failure will do here, since where the cut falls decides whether the
            // reader refuses the file or runs out of bytes.
            EXPECT_TRUE(got.cause != CArchiveException::none || !got.ok);
            EXPECT_EQ(mgr.GetCount(), 0);
            EXPECT_EQ(kept.text.GetCount(), 0);
        });
        EXPECT_EQ(blocks, 0);
    }
}

// A shared style that no manager of the file holds would be owned by no
// one once read: the file is refused.
TEST(KelCompiledLibrary, AStyleOutsideTheManagersIsRefused)
{
    Styles program;
    FillStyles(program);
    KelSymbolLibrary lib;
    FillLibrary(lib, program);
    // The primitives point at styles in program, but the file is written with these two empty
    // managers. Writing still succeeds; it is the reader that notices and throws badIndex.
    KelTextStyleMgr noText;
    KelLineStyleMgr noLine;
    const ByteVec bytes = Compiled(lib, &noText, &noLine);
    Styles kept;
    KelSymLibMgr mgr;
    const Loaded got = LoadCompiled(bytes, mgr, kept);
    EXPECT_EQ(got.lib, nullptr);
    EXPECT_EQ(got.cause, CArchiveException::badIndex);
    EXPECT_EQ(mgr.GetCount(), 0);
}

// ---- The library's own operations

TEST(KelSymbolLibrary, MakeUniqueSymDefName)
{
    KelSymbolLibrary lib;
    for (const char* name : {"Pump12", "123", "Valve", "Valve01", "Valve02", "Tank01", "A9"}) {
        auto* def = new KelSymDef;
        def->SetName(name);
        lib.AddSymDef(def);
    }
    // Fills Drum01 to Drum09, so that the next free number needs two digits without a leading
    // zero.
    for (int i = 1; i <= 9; ++i) {
        auto* def = new KelSymDef;
        def->SetName(("Drum0" + std::to_string(i)).c_str());
        lib.AddSymDef(def);
    }
    // A free name stays as it is, and the comparison minds case, so "pump12" is free beside
    // "Pump12". A taken name loses its trailing digits and gets the lowest free number from 01:
    // "Valve" passes 01 and 02 and becomes "Valve03", while "Pump12" goes down to "Pump01". "123"
    // has nothing left without its digits and becomes "Symbol01".
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"Pump12", "Pump01"}, {"123", "Symbol01"}, {"Valve", "Valve03"}, {"Valve02", "Valve03"},
        {"Tank01", "Tank02"}, {"Drum01", "Drum10"}, {"Free", "Free"}, {"A9", "A01"}, {"pump12", "pump12"},
    };
    for (const auto& row : rows) {
        KeString name = row.in;
        lib.MakeUniqueSymDefName(name);
        EXPECT_STREQ(name, row.out) << row.in;
    }
}

TEST(KelSymbolLibrary, FileNamesFromTheName)
{
    // Both slash and backslash end the folder part. The bare name stops at the first dot after it,
    // so "plant.v2.cmp" gives "plant", while the dot in "/a.b/noext" lies in the folder and does
    // not count. A path ending in a slash gives empty names.
    const struct {
        const char* name;
        const char* file;
        const char* just;
    } rows[] = {
        {"/home/a/libs/plant.v2.cmp", "plant.v2.cmp", "plant"},
        {"plant.cmp", "plant.cmp", "plant"},
        {"C:\\libs\\pumps.cmp", "pumps.cmp", "pumps"},
        {"/a.b/noext", "noext", "noext"},
        {"/libs/", "", ""},
        {"", "", ""},
    };
    for (const auto& row : rows) {
        KelSymbolLibrary lib;
        lib.SetName(row.name);
        EXPECT_STREQ(lib.GetFileName(), row.file) << row.name;
        EXPECT_STREQ(lib.GetFileJustName(), row.just) << row.name;
        EXPECT_STREQ(lib.GetDisplayName(), row.file) << row.name;
    }
}

TEST(KelSymbolLibrary, CreateNameFromPathSumsSignedBytes)
{
    const std::string paths[] = {
        "/l/a.cmp",              // 47+108+47+97+46+99+109+112 = 665 -> 153
        "/l/\x80.cmp",           // 0x80 counts -128: 440 -> 184
        "\xff\xfe",              // -1 - 2 = -3: the remainder keeps the sign
        std::string(3, '\x80'),  // -384 -> -128
    };
    // Each result is the file name without its folder, followed by the remainder of the whole
    // path's byte sum by 256. For the first, 665 - 2 * 256 = 153. The folder's bytes count in the
    // sum although they are missing from the name.
    const char* expected[] = {"a.cmp153", "\x80.cmp184", "\xff\xfe-3", "\x80\x80\x80-128"};
    for (size_t i = 0; i < std::size(paths); ++i) {
        CMemFile file;
        file.SetFilePath(paths[i].c_str());
        // The archive serves only to carry the path; the file behind it is empty and nothing is
        // read from it.
        CArchive ar(&file, CArchive::load);
        KeArchive ka(&ar);
        EXPECT_STREQ(KelSymbolLibrary::CreateNameFromPath(ka), expected[i]) << i;
    }
}

TEST(KelSymbolLibrary, IsSameLibrary)
{
    // Builds a library from pairs of a definition name and a number of lines, so that each row can
    // differ in a name, a count or the order alone.
    auto make = [](const char* name, std::vector<std::pair<const char*, int>> defs) {
        auto lib = std::make_unique<KelSymbolLibrary>();
        lib->SetName(name);
        for (auto [defName, lines] : defs) {
            auto* def = new KelSymDef;
            def->SetName(defName);
            for (int i = 0; i < lines; ++i)
                def->AddPrimitive(new KelSLPLine(KePoint(i, 0), KePoint(i, 9)));
            lib->AddSymDef(def);
        }
        return lib;
    };
    auto a = make("Plant", {{"Pump", 1}, {"Valve", 2}});
    auto sameStamp = make("Plant", {{"Other", 5}});
    sameStamp->UpdateTimeStamp(a.get());
    EXPECT_TRUE(a->IsSameLibrary(*sameStamp));   // the stamp tells two copies apart, whatever they hold

    // Differs from a in the case of one letter only and has the same stamp and definitions. The
    // name must therefore match exactly, and an equal stamp does not make up for it.
    auto renamed = make("plant", {{"Pump", 1}, {"Valve", 2}});
    renamed->UpdateTimeStamp(a.get());
    EXPECT_FALSE(a->IsSameLibrary(*renamed));

    // Other stamps: the definitions decide.
    const struct {
        std::vector<std::pair<const char*, int>> defs;
        bool same;
    } rows[] = {
        {{{"Pump", 1}, {"Valve", 2}}, true},
        {{{"Pump", 1}}, false},
        {{{"Pump", 1}, {"Valve", 3}}, false},
        {{{"Valve", 2}, {"Pump", 1}}, false},
    };
    // A stamp other than today's, from a stored record.
    KelSymbolLibrary stamped;
    // The record holds a name, the stamp and a definition count of 0. Loading it is how the test
    // gets a stamp of known value, which UpdateTimeStamp then hands to each b below.
    LoadBytes(Bytes().text("x").u32(12345).u32(0).v, [&](KeArchive& ar) { stamped.Load(ar); });
    ASSERT_EQ(stamped.GetFingerPrint(), 12345u);
    for (const auto& row : rows) {
        auto b = make("Plant", row.defs);
        b->UpdateTimeStamp(&stamped);
        EXPECT_EQ(a->IsSameLibrary(*b), row.same);
    }
}

TEST(KelSymbolLibrary, CopiesAreDeepAndKeepTheirMarks)
{
    Styles s;
    FillStyles(s);
    KelSymbolLibrary lib;
    FillLibrary(lib, s);
    lib.SetModified(TRUE);
    lib.SetPrivateLib(TRUE);
    // A numbered mark, unlike the flags set above, must not travel with the copy, as the checks on
    // GetFlags and IsMarked below show.
    lib.SetMarked(7u, TRUE);
    KelSymbolLibrary copy(&lib);
    EXPECT_EQ(Describe(copy), Describe(lib));
    EXPECT_EQ(copy.GetFingerPrint(), lib.GetFingerPrint());
    EXPECT_EQ(copy.GetFlags(), lib.GetFlags());
    EXPECT_FALSE(copy.IsMarked(7u));
    EXPECT_NE(copy.GetSymDefList()->GetAt(0), lib.GetSymDefList()->GetAt(0));
    EXPECT_TRUE(copy.IsSameLibrary(lib));
    // The copy's definitions map to the original's by index.
    EXPECT_EQ(lib.MapSymDef(copy.GetSymDefList()->GetAt(1), &copy), lib.GetSymDefList()->GetAt(1));
    // The definition must belong to the library given as the second argument. This one belongs to
    // lib, so there is no index to map and the result is null.
    EXPECT_EQ(lib.MapSymDef(lib.GetSymDefList()->GetAt(1), &copy), nullptr);
    KelSymbolLibrary shorter;
    // The index, 0, is valid in the copy but lies past the end of this empty library, which has to
    // give null as well.
    EXPECT_EQ(shorter.MapSymDef(copy.GetSymDefList()->GetAt(0), &copy), nullptr);

    KelSymDef* removed = copy.GetSymDefList()->GetAt(0);
    // Removing hands the definition back to the caller, so the test deletes it, and only after the
    // last check that uses the pointer.
    copy.RemoveSymDef(removed);
    EXPECT_FALSE(copy.IsSymDefInLib(removed));
    EXPECT_EQ(copy.GetSymbolCount(), 1);
    delete removed;
}

TEST(KelSymbolLibrary, MarkingFollowsTheDefinitions)
{
    KelSymbolLibrary lib;
    for (const char* name : {"A", "B"}) {
        auto* def = new KelSymDef;
        def->SetName(name);
        lib.AddSymDef(def);
    }
    KelSymDef* b = lib.GetSymDefList()->GetAt(1);

    lib.SetMarked_LibsWithMarkedSymDefs();
    EXPECT_FALSE(lib.IsMarked());
    b->SetMarked(TRUE);
    lib.SetMarked_LibsWithMarkedSymDefs();
    EXPECT_TRUE(lib.IsMarked());
    EXPECT_TRUE(lib.GetSymDefList()->GetAt(0)->IsMarked());   // marking the library marks all
    lib.SetMarked(FALSE);
    EXPECT_FALSE(b->IsMarked());

    // Marks the library only. A numbered mark does not pass down to the definitions as the plain
    // mark does; otherwise the next call would find one and keep the library marked.
    lib.SetMarked(5u, TRUE);
    lib.SetMarked_LibsWithMarkedSymDefs(5u);
    EXPECT_FALSE(lib.IsMarked(5u));   // no definition carries it
    b->SetMarked(5u, TRUE);
    lib.SetMarked_LibsWithMarkedSymDefs(5u);
    EXPECT_TRUE(lib.IsMarked(5u));
    lib.SetMarked_SymDefs(5u, FALSE);
    EXPECT_FALSE(b->IsMarked(5u));
    lib.SetMarked_SymDefs(6u, TRUE);
    EXPECT_TRUE(lib.GetSymDefList()->GetAt(0)->IsMarked(6u));
}

TEST(KelSymbolLibrary, ChkPromptSave)
{
    KelSymbolLibrary lib;
    lib.SetName("/libs/plant.cmp");
    EXPECT_EQ(lib.ChkPromptSave(), IDNO);   // not modified: nothing asked
    EXPECT_TRUE(UiScript::Requests().empty());
    lib.SetModified(TRUE);
    // The same library is asked three times, so ChkPromptSave has to leave it modified after every
    // answer, IDYES included. It returns the button as it is and does not act on it.
    for (int answer : {IDYES, IDNO, IDCANCEL}) {
        UiScript::AnswerMessageBox(answer, "Save changes to /libs/plant.cmp?");
        EXPECT_EQ(lib.ChkPromptSave(), answer);
        EXPECT_EQ(UiScript::Requests().back().flags, UINT(MB_YESNOCANCEL | MB_ICONQUESTION));
    }
}

// ---- Saving

namespace {

class SaveTest : public testing::Test {
protected:
    void SetUp() override
    {
        FillStyles(m_styles);
        FillLibrary(m_lib, m_styles);
        // The library's name is a full path in the scratch folder, which the dialog is expected to
        // propose. The modified mark set next lets tests tell a save that succeeded, which clears
        // it, from one that did not.
        m_lib.SetName((m_dir + "/plant.cmp").c_str());
        m_lib.SetModified(TRUE);
    }

    // The system lists a folder in no fixed order, so the names are sorted before they are
    // compared. A folder that cannot be opened gives an empty list.
    std::vector<std::string> Files(const std::string& dir) const
    {
        std::vector<std::string> out;
        if (DIR* d = opendir(dir.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, ".."))
                    out.push_back(e->d_name);
            closedir(d);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // Read in binary so that the bytes come back unchanged. A missing file gives an empty vector
    // rather than an error.
    static ByteVec Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return ByteVec(std::istreambuf_iterator<char>(in), {});
    }
    BOOL Save() { return m_lib.OnSaveCompiledLibrary(&m_styles.text, &m_styles.line); }

    // The order of these members matters: m_dir is initialised from m_scratch, and m_lib comes
    // after m_styles so that it is destroyed before the styles its primitives point at.
    ScratchDir m_scratch{"cmp-save"};
    const std::string m_dir = m_scratch.Path();
    Styles m_styles;
    KelSymbolLibrary m_lib;
};

} // namespace

TEST_F(SaveTest, TheDialogAsksAndTheFileReadsBack)
{
    const std::string target = m_dir + "/copy";   // the dialog adds the extension
    // The answer is laid down before Save runs, because the dialog takes it at the moment it is
    // shown.
    UiScript::AnswerFileDialog(IDOK, target.c_str());
    ASSERT_TRUE(Save());
    const UiRequest& asked = UiScript::Requests().back();
    EXPECT_EQ(asked.kind, UiRequest::fileDialog);
    EXPECT_FALSE(asked.openDialog);
    EXPECT_STREQ(asked.defaultExt, "cmp");
    EXPECT_STREQ(asked.text, (m_dir + "/plant.cmp").c_str());
    EXPECT_STREQ(asked.filter, "Compiled libraries(*.cmp)|*.cmp||");
    EXPECT_EQ(asked.filterIndex, 1u);
    EXPECT_EQ(asked.flags, DWORD(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN));

    // A successful save renames the library to the file actually written, extension included, and
    // not to the path first proposed.
    EXPECT_STREQ(m_lib.GetName(), (target + ".cmp").c_str());
    EXPECT_FALSE(m_lib.IsModified());
    EXPECT_EQ(Files(m_dir), (std::vector<std::string>{"copy.cmp"}));   // nothing left beside it

    CFile file((target + ".cmp").c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    KelaArchive ka(&ar);
    Styles kept;
    KelSymLibMgr mgr;
    KelSymbolLibrary* back = mgr.LoadLibraryA(ka, &kept.text, &kept.line);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Describe(*back), Describe(m_lib));
}

TEST_F(SaveTest, ReplacesAnOldFileAndCancelKeepsIt)
{
    const std::string target = m_dir + "/plant.cmp";
    { std::ofstream(target) << "old"; }
    // After a cancel the old bytes must still be there, so the target may not be opened for
    // writing until the dialog has been confirmed.
    UiScript::AnswerFileDialog(IDCANCEL);
    EXPECT_FALSE(Save());
    EXPECT_EQ(Contents(target), ByteVec({'o', 'l', 'd'}));
    EXPECT_TRUE(m_lib.IsModified());

    UiScript::AnswerFileDialog(IDOK, target.c_str());
    ASSERT_TRUE(Save());
    // The target is the name the library already had, so the stored name is equal in both and only
    // the time stamp has to be masked.
    EXPECT_EQ(WithoutHeaderStamp(Contents(target)),
              WithoutHeaderStamp(Compiled(m_lib, &m_styles.text, &m_styles.line)));
    EXPECT_EQ(Files(m_dir), (std::vector<std::string>{"plant.cmp"}));
}

TEST_F(SaveTest, AFailedSaveTellsAndChangesNothing)
{
    // A folder bearing the name of the target. The file inside keeps it from being removed as an
    // empty folder, and shows afterwards that its content was left alone.
    const std::string folder = m_dir + "/taken.cmp";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    { std::ofstream(folder + "/inside") << "kept"; }
    const KeString name = m_lib.GetName();
    const std::string missing = m_dir + "/no/such/folder/lib.cmp";
    // Two different failures: for the first the parent folder does not exist, for the second the
    // target itself cannot be replaced by a file. Both have to end in one message, with name and
    // modified mark as before.
    for (const std::string& target : {missing, folder}) {
        SCOPED_TRACE(target);
        // The dialog takes any folder path here; the write is what fails.
        UiScript::AnswerFileDialog(IDOK, target.c_str());
        UiScript::AnswerMessageBox(IDOK, target.c_str());
        EXPECT_FALSE(Save());
        EXPECT_STREQ(m_lib.GetName(), name);
        EXPECT_TRUE(m_lib.IsModified());
    }
    EXPECT_EQ(Files(m_dir), (std::vector<std::string>{"taken.cmp"}));   // no half-written file left
    EXPECT_EQ(Files(folder), (std::vector<std::string>{"inside"}));
    EXPECT_EQ(Contents(folder + "/inside"), ByteVec({'k', 'e', 'p', 't'}));
}

TEST_F(SaveTest, ReadOnlyIsProbedOnceWithoutTouchingTheFile)
{
    const std::string existing = m_dir + "/plant.cmp";
    { std::ofstream(existing) << "bytes"; }
    KelSymbolLibrary onDisk;
    onDisk.SetName(existing.c_str());
    // This mark is what makes IsReadOnly look at the disk. The library inMemory below lacks it and
    // counts as writable although its file does not exist.
    onDisk.SetLoadedDiskLib(TRUE);
    EXPECT_FALSE(onDisk.IsReadOnly());
    EXPECT_EQ(Contents(existing).size(), 5u);   // opened, not truncated

    KelSymbolLibrary gone;
    gone.SetName((m_dir + "/gone.cmp").c_str());
    gone.SetLoadedDiskLib(TRUE);
    // A file that cannot be opened counts as read-only, and the probe must not create it, which
    // the folder listing confirms.
    EXPECT_TRUE(gone.IsReadOnly());
    EXPECT_EQ(Files(m_dir), (std::vector<std::string>{"plant.cmp"}));   // nothing created
    { std::ofstream(m_dir + "/gone.cmp") << "x"; }
    // The file now exists, yet the first answer is kept. Code that changes the file's access has
    // to call SetReadOnly itself.
    EXPECT_TRUE(gone.IsReadOnly());   // tested once

    KelSymbolLibrary inMemory;
    inMemory.SetName((m_dir + "/gone2.cmp").c_str());
    EXPECT_FALSE(inMemory.IsReadOnly());
    inMemory.SetReadOnly(TRUE);
    EXPECT_TRUE(inMemory.IsReadOnly());
}

namespace {

// The mask drops the file type and keeps the permission bits. A failed stat gives a value with all
// bits set, which no masked mode can equal, so a missing file fails the comparison.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// A library whose writing breaks off after its name, as a full disk would.
class BrokenOffLibrary : public KelSymbolLibrary {
public:
    void Store(KeArchive& ar) const override
    {
        // Something goes into the archive before the exception, so the save fails with its output
        // already begun. The throw does not return, and no definition is written.
        ar.WriteLong(0x12345678);
        AfxThrowFileException(CFileException::diskFull);
    }
};

} // namespace

TEST_F(SaveTest, AReplacedLibraryKeepsItsMode)
{
    const std::string target = m_dir + "/plant.cmp";
    { std::ofstream(target) << "old"; }
    // None of these is 0644, which a new file gets under the common umask 022. A save that
    // replaced the file without carrying the mode over would therefore be noticed.
    for (mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0600)}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        UiScript::AnswerFileDialog(IDOK, target.c_str());
        ASSERT_TRUE(Save());
        EXPECT_EQ(ModeOf(target), mode);
        // The save has just cleared the mark; setting it again makes each round start from the
        // same state.
        m_lib.SetModified(TRUE);
    }
}

TEST_F(SaveTest, ASaveFailingHalfwayKeepsTheOldFileAndItsMode)
{
    const std::string target = m_dir + "/plant.cmp";
    { std::ofstream(target) << "old"; }
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // The fixture's Save works on m_lib, so this library is filled and saved directly. Its name is
    // set after FillLibrary, which would otherwise leave it as "Plant".
    BrokenOffLibrary broken;
    FillLibrary(broken, m_styles);
    broken.SetName(target.c_str());
    broken.SetModified(TRUE);
    UiScript::AnswerFileDialog(IDOK, target.c_str());
    UiScript::AnswerMessageBox(IDOK, target.c_str());
    EXPECT_FALSE(broken.OnSaveCompiledLibrary(&m_styles.text, &m_styles.line));
    EXPECT_TRUE(broken.IsModified());
    // Old bytes, old mode and an otherwise empty folder together show that the new content goes to
    // another file first and takes the target's place only once it is complete.
    EXPECT_EQ(Contents(target), ByteVec({'o', 'l', 'd'}));
    EXPECT_EQ(ModeOf(target), mode_t(0640));
    EXPECT_EQ(Files(m_dir), (std::vector<std::string>{"plant.cmp"}));   // the new file went
}
