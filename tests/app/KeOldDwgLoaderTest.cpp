// Drawings of the releases before the current format, read from fixtures
// that make-old-drawings.py writes from the old record tables: every
// version's layout, the renumbering into one identifier space, the
// associations, the active codes, the missing-library question, a limit
// broken or a cut in each section, and the way to the current format.

#include "app/KeDoc.h"
#include "app/KeGraphics.h"
#include "app/KeOldDwgLoader.h"
#include "app/KeView.h"

#include "diagcore/interaction/KelViewport.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSLPrimitive.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"

#include "tests/diagcore/ViewImages.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// TW_OLD_DRAWINGS has no definition here: the build must supply the fixture directory as something
// a std::string can be made from, such as a string literal, without a trailing slash.
std::string Fixture(const std::string& name)
{
    return std::string(TW_OLD_DRAWINGS) + "/" + name;
}

// GetNext returns the graphic at p and moves p on, so the loop ends when p becomes null. The
// dynamic_cast lets classes derived from T through as well. List order is kept, which lets tests
// pick objects by index; the pointers are borrowed and die with the document.
template <class T> std::vector<T*> OfClass(KelGraphicList& list)
{
    std::vector<T*> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* g = dynamic_cast<T*>(static_cast<KelGraphic*>(list.GetNext(p))))
            out.push_back(g);
    return out;
}

// Works on a vector already gathered, so that the round trip can compare graphics of mixed classes
// in one sequence.
std::vector<DWORD> Ids(const std::vector<KelGraphic*>& graphics)
{
    std::vector<DWORD> out;
    for (KelGraphic* g : graphics)
        out.push_back(g->GetID());
    return out;
}

// Since the order of the list is kept, comparing the result with a literal vector checks the order
// of the objects as well as their numbers.
template <class T> std::vector<DWORD> IdsOf(KelGraphicList& list)
{
    std::vector<DWORD> out;
    for (T* g : OfClass<T>(list))
        out.push_back(g->GetID());
    return out;
}

std::vector<std::string> Names(KelLayerList& layers)
{
    std::vector<std::string> out;
    for (POSITION p = layers.GetHeadPosition(); p;)
        out.push_back(static_cast<KelLayer*>(layers.GetNext(p))->GetName().GetString());
    return out;
}

// The vector is a snapshot, not a view of the manager. TearDown depends on that: it removes styles
// from the live list while walking the copy.
std::vector<KelTextStyle*> StylesOf(KelTextStyleMgr& mgr)
{
    std::vector<KelTextStyle*> out;
    for (POSITION p = mgr.GetTextStyleList().GetHeadPosition(); p;)
        out.push_back(static_cast<KelTextStyle*>(mgr.GetTextStyleList().GetNext(p)));
    return out;
}

// A copy for the same reason: libraries can be removed from the manager while the result is being
// walked.
std::vector<KelSymbolLibrary*> LibrariesOf(KelSymLibMgr& mgr)
{
    std::vector<KelSymbolLibrary*> out;
    for (int i = 0; i < mgr.GetCount(); ++i)
        out.push_back(mgr.GetLibraryList().GetAt(i));
    return out;
}

// Association leader and the identifiers of its members, leader first.
std::vector<std::vector<DWORD>> Associations(KeDoc& doc)
{
    // The outer vector is sorted so that the order in which associations were made does not
    // matter. Members inside one association stay unsorted, so a wrong leader shows: {6, 8} means
    // graphic 8 sits on graphic 6, and {8, 6} would fail the comparison.
    std::vector<std::vector<DWORD>> out;
    for (auto* a : OfClass<KelGraphicAssociation>(doc.GetAssociationMgr())) {
        std::vector<DWORD> ids;
        for (POSITION p = a->GetMembers().GetHeadPosition(); p;)
            ids.push_back(static_cast<KelGraphic*>(a->GetMembers().GetNext(p))->GetID());
        out.push_back(ids);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The program-wide libraries, text and line styles as the process had
// them; each test gives back what it added.
class OldDrawings : public testing::Test {
protected:
    // The order matters. Default text styles are made before the snapshot, so they count as
    // existing state and survive TearDown. Plant is added after the library snapshot, so TearDown
    // recognises it as the test's own and removes it.
    void SetUp() override
    {
        KelGlobalOptions* global = GetLibGlobalOptions();
        m_texts = global->GetTextStyleMgr();
        m_libs = global->GetSymLibMgr();
        if (m_texts->GetCount() == 0)
            m_texts->CreateDefTextStyles();
        m_stylesBefore = StylesOf(*m_texts);
        m_libsBefore = LibrariesOf(*m_libs);
        m_plant = MakeLibrary("Plant", {"Pump", "Tank", "Valve"});
        m_libs->AddLibrary(m_plant);
    }

    // The document goes first because its texts and symbols point at the styles and definitions
    // deleted below. Whatever is not in the snapshots is then removed, including a library that
    // was loaded while a drawing was being read.
    void TearDown() override
    {
        m_doc.reset();
        for (KelSymbolLibrary* lib : LibrariesOf(*m_libs))
            if (std::find(m_libsBefore.begin(), m_libsBefore.end(), lib) == m_libsBefore.end()) {
                // Taken out of the manager before it is deleted, so the program-wide list at no
                // time holds a dangling pointer.
                m_libs->RemoveLibrary(lib);
                delete lib;
            }
        for (KelTextStyle* style : StylesOf(*m_texts))
            if (std::find(m_stylesBefore.begin(), m_stylesBefore.end(), style) == m_stylesBefore.end()) {
                m_texts->GetTextStyleList().Remove(style);
                delete style;
            }
    }

    // Builds a library with one definition per name, each drawn as a single line so that it has
    // some geometry. The caller receives the library and has to put it into a manager or delete
    // it.
    static KelSymbolLibrary* MakeLibrary(const char* name, std::vector<const char*> defs)
    {
        auto* lib = new KelSymbolLibrary;
        lib->SetName(KeString(name));
        for (const char* d : defs) {
            auto* def = new KelSymDef;
            def->SetName(KeString(d));
            def->AddPrimitive(new KelSLPLine(KePoint(0, 0), KePoint(50, 50)));
            lib->AddSymDef(def);
        }
        return lib;
    }

    // A compiled library of one definition, "Boiler", at path.
    static bool WriteBoilers(const std::string& path)
    {
        // A local manager holds this library, so writing the file does not add Boiler to the
        // program-wide libraries. Otherwise the drawing's symbol would be found at once and the
        // question about the missing library would not come up.
        KelSymLibMgr scratch;
        KelSymbolLibrary* lib = MakeLibrary("Boilers", {"Boiler"});
        scratch.AddLibrary(lib);
        KelTextStyleMgr text;
        KelLineStyleMgr line;
        return lib->SaveCompiledLibraryTo(path.c_str(), &text, &line);
    }

    // Reads the fixture into a new document: the header by detection, the
    // rest by the old reader. cause stays none unless an archive exception
    // ended the read.
    BOOL Open(const std::string& name)
    {
        // Each call starts from an empty document. The new one is created before reset destroys
        // its predecessor, so graphics a test still holds from an earlier Open are invalid
        // afterwards.
        m_doc.reset(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
        return OpenInto(name);
    }

    // The same into the test's document as it stands.
    BOOL OpenInto(const std::string& name)
    {
        // Both results are cleared first, because several tests read one fixture after another and
        // would otherwise see the outcome of the previous read.
        m_cause = CArchiveException::none;
        m_aborted = FALSE;
        const std::string path = Fixture(name);
        CFile file(path.c_str(), CFile::modeRead);
        CArchive car(&file, CArchive::load);
        // The exception takes its file name from the archive, and the handler below compares that
        // name with the path, so it has to be set before reading starts.
        car.m_strFileName = path.c_str();
        KelaArchive ar(&car);
        // Detection consumes the header and must come before the loader, which carries on from
        // there with the same archive. EXPECT is used because ASSERT needs a function returning
        // void.
        EXPECT_TRUE(ar.DetectFile(kKelKindDrawing, TRUE)) << name;
        // Stays FALSE when the loader throws, as the assignment inside the try block is then not
        // reached.
        BOOL ok = FALSE;
        try {
            ok = KeLoadOldDrawing(*m_doc, ar);
        } catch (const CArchiveException& e) {
            m_cause = e.m_cause;
            EXPECT_EQ(std::string(e.m_strFileName.GetString()), path);
        }
        // Asked after the read whether or not it threw. A refused library shows up here and in the
        // FALSE result while m_cause stays none; that is how tests tell a refusal from damaged
        // data.
        m_aborted = !ar.IsOK();
        return ok;
    }

    // What a failed read may leave: nothing of the file's.
    void ExpectNothingKept()
    {
        // Styles are compared pointer by pointer with the snapshot, so an added, lost or reordered
        // style fails. Libraries are left out on purpose: one that the user loaded during a failed
        // read is meant to stay.
        EXPECT_TRUE(m_doc->GetGraphicList().IsEmpty());
        EXPECT_TRUE(m_doc->GetAssociationMgr().IsEmpty());
        EXPECT_EQ(m_doc->GetLayerMgr()->GetLayerCount(), 0);
        EXPECT_EQ(m_doc->GetLayerMgr()->GetLayerViewCount(), 0);
        EXPECT_EQ(StylesOf(*m_texts), m_stylesBefore);
    }

    // The two managers are borrowed from the global options and outlive every test, which is why
    // their contents have to be restored by hand.
    KelTextStyleMgr* m_texts = nullptr;
    KelSymLibMgr* m_libs = nullptr;
    KelSymbolLibrary* m_plant = nullptr;
    // The state to go back to, taken in SetUp. TearDown deletes whatever is in the managers but
    // not in these two vectors.
    std::vector<KelTextStyle*> m_stylesBefore;
    std::vector<KelSymbolLibrary*> m_libsBefore;
    std::unique_ptr<KeDoc> m_doc;
    int m_cause = CArchiveException::none;
    BOOL m_aborted = FALSE;
};

// The font expected for one text. Rows are matched with texts by index, so row 0 belongs to the
// first text in the graphic list.
struct FontRow {
    const char* face;
    BYTE charSet, pitchAndFamily, outPrecision, clipPrecision, quality;
};

} // namespace

// The drawing every fixture version stores: streams 1 and 2, arrows 1 and
// 2, symbols 1, 2 and 0, texts 1 to 3 on two layers and two views.
TEST_F(OldDrawings, EveryVersionReadsTheSameDrawingIntoOneIdentifierSpace)
{
    // Every pass gets a new document, so the identifiers start afresh and the same numbers hold
    // for each version. Text styles added by one pass remain for the next, which does no harm here
    // as no style is checked.
    for (const char* version : {"2.1", "3.0", "3.1", "3.6", "4.0", "4.1", "4.2"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Open(std::string("old-") + version + ".twd"));
        ASSERT_EQ(m_cause, CArchiveException::none);
        KelGraphicList& list = m_doc->GetGraphicList();
        // Symbols keep 1 and 2, the one without gets 3; streams from base
        // 4, arrows from 7, texts from 10.
        EXPECT_EQ(IdsOf<KeGraphicLine>(list), (std::vector<DWORD>{5, 6}));
        // Each kind starts one above the highest number of the kind before, and the old identifier
        // is added to that base. Streams end at 6, so the arrow base is 7, and arrows 1 and 2
        // become 8 and 9. The bases 4, 7 and 10 themselves go unused because the old numbers here
        // start at 1.
        EXPECT_EQ(IdsOf<KeGraphicArrow>(list), (std::vector<DWORD>{8, 9}));
        EXPECT_EQ(IdsOf<KeGraphicSymbol>(list), (std::vector<DWORD>{1, 2, 3}));
        EXPECT_EQ(IdsOf<KeGraphicText>(list), (std::vector<DWORD>{11, 12, 13}));
        // Two streams, two arrows, three symbols and three texts. The associations are kept in
        // their own manager and do not count.
        EXPECT_EQ(list.GetCount(), 10);
        EXPECT_EQ(m_doc->GetOldStreamIDOffset(), 4u);
        // The highest identifier in use is 13, for the third text, so the next one handed out must
        // be 14; anything lower would collide with a graphic just read.
        EXPECT_EQ(m_doc->AllocUniqueGraphicID(), 14u);

        // Arrow 1 sits on stream 2, text 1 on symbol 2, text 2 on stream 1.
        EXPECT_EQ(Associations(*m_doc), (std::vector<std::vector<DWORD>>{{2, 11}, {5, 12}, {6, 8}}));

        KelLayerMgr* layers = m_doc->GetLayerMgr();
        EXPECT_EQ(Names(layers->GetLayerList()), (std::vector<std::string>{"Process", "Notes"}));
        // ASSERT, since the two GetAt calls below would otherwise index views that are not there.
        ASSERT_EQ(layers->GetLayerViewCount(), 2);
        KelLayerView* all = layers->GetListOfViews().GetAt(0);
        KelLayerView* notes = layers->GetListOfViews().GetAt(1);
        EXPECT_EQ(all->GetName(), KeString("All"));
        EXPECT_EQ(Names(all->GetLayerList()), (std::vector<std::string>{"Process", "Notes"}));
        EXPECT_EQ(all->GetDrawLayer()->GetName(), KeString("Process"));
        EXPECT_EQ(Names(notes->GetLayerList()), (std::vector<std::string>{"Notes"}));
        EXPECT_EQ(notes->GetDrawLayer()->GetName(), KeString("Notes"));
        // Before 3.6 there is no active code: the first layer draws.
        const bool coded = std::string(version) >= "3.6";
        // Having views does not make one active: in this drawing the layer is active and the view
        // stays null, in all seven versions.
        EXPECT_EQ(layers->GetActiveView(), nullptr);
        ASSERT_NE(layers->GetActiveLayer(), nullptr);
        EXPECT_EQ(layers->GetActiveLayer()->GetName(), KeString(coded ? "Notes" : "Process"));
        // Of the layer's two names only the one a library holds.
        KelLayer* process = layers->GetLayerList().GetAt(0);
        ASSERT_EQ(process->GetSymDefList()->GetCount(), 1);
        EXPECT_EQ(process->GetActiveSymDef()->GetName(), KeString("Pump"));
        EXPECT_EQ(layers->GetLayerList().GetAt(1)->GetSymDefList()->GetCount(), 0);

        // The two branches differ in units and in paper direction: 42.0 by 59.4 is higher than
        // wide, 11.0 by 8.5 wider than high. Both are in the drawing's own user units.
        if (std::string(version) == "2.1") {
            // Metric, code 7: the second paper upright.
            EXPECT_TRUE(m_doc->IsMetric());
            EXPECT_DOUBLE_EQ(m_doc->GetPaperWdUser(), 42.0);
            EXPECT_DOUBLE_EQ(m_doc->GetPaperHtUser(), 59.4);
        } else {
            // 0x0204: inches, code 4 across.
            EXPECT_FALSE(m_doc->IsMetric());
            EXPECT_DOUBLE_EQ(m_doc->GetPaperWdUser(), 11.0);
            EXPECT_DOUBLE_EQ(m_doc->GetPaperHtUser(), 8.5);
        }
    }
}

TEST_F(OldDrawings, StreamsTakeTheirVerticesLayersAndPenStyles)
{
    for (const char* version : {"2.1", "3.1", "4.2"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Open(std::string("old-") + version + ".twd"));
        const auto streams = OfClass<KeGraphicLine>(m_doc->GetGraphicList());
        ASSERT_EQ(streams.size(), 2u);
        // Line styles come from the document's manager, unlike text styles, which are looked up in
        // the program-wide one.
        KelLineStyleMgr* lines = m_doc->GetLineStyleMgr();

        // Pen word 0x0100: the thick style, ticks of type 2 on a private copy.
        KeGraphicLine* thick = streams[0];
        ASSERT_EQ(thick->GetLineVertxCount(), 3);
        EXPECT_EQ(thick->GetVertx(0)->GetPoint(), KePoint(0, 0));
        EXPECT_EQ(thick->GetVertx(1)->GetPoint(), KePoint(500, 0));
        EXPECT_EQ(thick->GetVertx(2)->GetPoint(), KePoint(500, 300));   // y as stored
        EXPECT_EQ(thick->GetLayer()->GetName(), KeString("Process"));
        // Compares pointers: the base must be the shared pen style itself and not an equal copy.
        // Ticks are put on the private copy, so that other lines using the shared style do not
        // gain them.
        EXPECT_EQ(thick->GetBaseStyle(), lines->GetWinPenLineStyle(6));
        // Stops here if there is no private style, because the tick type below is only meaningful
        // on that copy.
        ASSERT_TRUE(thick->IsUsingPrivateStyle());
        EXPECT_EQ(static_cast<KelLineStyle*>(thick->GetUsedStyle())->GetTickType(), 2);

        // Pen word 0x0005: no pen of that code, so solid.
        KeGraphicLine* plain = streams[1];
        ASSERT_EQ(plain->GetLineVertxCount(), 2);
        EXPECT_EQ(plain->GetVertx(0)->GetPoint(), KePoint(1000, 200));
        EXPECT_EQ(plain->GetVertx(1)->GetPoint(), KePoint(1500, 200));
        EXPECT_EQ(plain->GetLayer()->GetName(), KeString("Notes"));
        EXPECT_EQ(plain->GetBaseStyle(), lines->GetWinPenLineStyle(1));
        // No ticks were asked for, so the line draws straight from the shared style.
        EXPECT_FALSE(plain->IsUsingPrivateStyle());
        // Measured without a view.
        EXPECT_FALSE(thick->GetDisplayEnclosure().IsRectEmpty());
    }
}

TEST_F(OldDrawings, ArrowsAndSymbolsArePlacedTurnedAndScaled)
{
    for (const char* version : {"2.1", "3.0", "4.2"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Open(std::string("old-") + version + ".twd"));
        const auto arrows = OfClass<KeGraphicArrow>(m_doc->GetGraphicList());
        // The stored direction counts half degrees and the result is turned a further 90: 180
        // halves are 90 degrees, giving 180, and 90 halves are 45 degrees, giving 135. Only the
        // first lands on a right angle and is shifted, from x 1000 to 940.
        ASSERT_EQ(arrows.size(), 2u);
        // Direction 180 half degrees, size 1.5, at x 1000: turned to 180
        // and moved 60 back.
        EXPECT_EQ(arrows[0]->GetOrientation(), 180);
        EXPECT_EQ(arrows[0]->GetPosition(), KePoint(940, 200));
        EXPECT_FLOAT_EQ(arrows[0]->GetHorizontalScale(), 1.5f);
        EXPECT_FLOAT_EQ(arrows[0]->GetVerticalScale(), 1.5f);
        // Direction 90: 135 degrees, not a right angle, so not moved.
        EXPECT_EQ(arrows[1]->GetOrientation(), 135);
        EXPECT_EQ(arrows[1]->GetPosition(), KePoint(500, 150));

        const auto symbols = OfClass<KeGraphicSymbol>(m_doc->GetGraphicList());
        ASSERT_EQ(symbols.size(), 3u);
        // The four arrays run in parallel, in the order the symbols appear in the list. The size
        // check above keeps the loop from indexing past the graphics.
        const char* defs[] = {"Pump", "Tank", "Valve"};
        const short turns[] = {90, 90, 0};   // 450 is 90
        const float scales[] = {1.0f, 2.0f, 1.0f};
        const KePoint at[] = {KePoint(-300, 0), KePoint(2000, 0), KePoint(2400, 100)};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(defs[i]);
            EXPECT_EQ(symbols[i]->GetBaseSymDef()->GetName(), KeString(defs[i]));
            EXPECT_EQ(symbols[i]->GetOrientation(), turns[i]);
            EXPECT_FLOAT_EQ(symbols[i]->GetHorizontalScale(), scales[i]);
            EXPECT_EQ(symbols[i]->GetPosition(), at[i]);
        }
        EXPECT_EQ(symbols[2]->GetLayer()->GetName(), KeString("Notes"));
    }
}

TEST_F(OldDrawings, OrientationsFarOutsideOneTurnComeIntoRange)
{
    ASSERT_TRUE(Open("old-4.2-turns.twd"));
    const auto symbols = OfClass<KeGraphicSymbol>(m_doc->GetGraphicList());
    ASSERT_EQ(symbols.size(), 2u);
    // Whole turns are taken off: 65535 less 182 times 360 leaves 15, and 900 less 2 times 360
    // leaves 180.
    EXPECT_EQ(symbols[0]->GetOrientation(), 15);    // 65535 degrees
    EXPECT_EQ(symbols[1]->GetOrientation(), 180);   // 900 degrees
    const auto arrows = OfClass<KeGraphicArrow>(m_doc->GetGraphicList());
    ASSERT_EQ(arrows.size(), 1u);
    // The extra 90 degrees are added before the range is applied: 32857 less 91 times 360 leaves
    // 97.
    EXPECT_EQ(arrows[0]->GetOrientation(), 97);     // 32767 + 90 degrees
}

TEST_F(OldDrawings, AnArrowLongerThanTheDrawingAreaMovesAsFarAsAnOrdinateGoes)
{
    // Regression: a size of -1e38 shifted by the least LONG, whose
    // negation as a LONG overflowed; moved back by that much it stops at
    // the greatest ordinate.
    ASSERT_TRUE(Open("old-4.2-huge-arrow.twd"));
    const auto arrows = OfClass<KeGraphicArrow>(m_doc->GetGraphicList());
    ASSERT_EQ(arrows.size(), 1u);
    // The right angle matters, because an arrow at another angle is not moved and the limit would
    // not be reached.
    EXPECT_EQ(arrows[0]->GetOrientation(), 180);
    // 2147483647 is the greatest 32-bit signed value. Only x is moved along the arrow; y keeps its
    // 200.
    EXPECT_EQ(arrows[0]->GetPosition(), KePoint(2147483647, 200));
}

TEST_F(OldDrawings, TextsTakeTheirStringsFontsAndSharedStyles)
{
    // Before 3.6 a code names the font; from 3.6 the face table and the
    // stored bytes.
    const FontRow older[] = {
        {"Roman", 255, 0x10, 0, 0, 0}, {"Times New Roman", 0, 0x10, 0, 0, 0}, {"Courier New", 0, 0x30, 0, 0, 0}};
    const FontRow newer[] = {
        {"Arial", 0, 0x22, 3, 2, 1}, {"Courier New", 0, 0x22, 3, 2, 1}, {"Arial", 0, 0x22, 3, 2, 1}};
    for (const char* version : {"3.1", "3.6", "2.1", "4.2"}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(Open(std::string("old-") + version + ".twd"));
        // Comparing as text is enough while each version is one digit, a point and one digit. A
        // version such as 10.0 would sort before 3.6 and choose the wrong row.
        const bool from36 = std::string(version) >= "3.6";
        const FontRow* fonts = from36 ? newer : older;
        const auto texts = OfClass<KeGraphicText>(m_doc->GetGraphicList());
        ASSERT_EQ(texts.size(), 3u);
        const char* strings[] = {"Feed", "Line A", "Note"};
        const LONG heights[] = {40, 30, 20};
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(strings[i]);
            KeGraphicText* t = texts[i];
            EXPECT_EQ(t->GetText(), KeString(strings[i]));
            const KeLogFont& f = t->GetLogFont();
            EXPECT_STREQ(f.lfFaceName, fonts[i].face);
            EXPECT_EQ(f.lfCharSet, fonts[i].charSet);
            EXPECT_EQ(f.lfPitchAndFamily, fonts[i].pitchAndFamily);
            EXPECT_EQ(f.lfOutPrecision, fonts[i].outPrecision);
            EXPECT_EQ(f.lfClipPrecision, fonts[i].clipPrecision);
            EXPECT_EQ(f.lfQuality, fonts[i].quality);
            EXPECT_EQ(f.lfHeight, heights[i]);
            EXPECT_EQ(t->GetTextColor(), COLORREF(0x02000000));
            EXPECT_EQ(t->GetAlignment(), WORD(KelTextStyle::bitTop | KelTextStyle::bitLeft));
            // The shared style of those attributes is the program-wide one.
            auto* base = static_cast<KelTextStyle*>(t->GetBaseStyle());
            ASSERT_NE(base, nullptr);
            // Find looks for the pointer, so this proves that the base style is an entry of the
            // program-wide list, while the next check proves that its attributes agree with what
            // the text really uses.
            EXPECT_TRUE(m_texts->GetTextStyleList().Find(base));
            EXPECT_TRUE(base->IsEqualAttrib(t->GetUsedStyle(), 0));
        }
        // Style bits: 1 bold; 0x0E italic, underline, strike-out.
        EXPECT_EQ(texts[0]->GetLogFont().lfWeight, 700);
        // 0x0E is 2 + 4 + 8, three bits without the bold one, so the second text keeps the normal
        // weight of 400 while all three flags are set.
        EXPECT_EQ(texts[1]->GetLogFont().lfWeight, 400);
        EXPECT_EQ(texts[1]->GetLogFont().lfItalic, 1);
        EXPECT_EQ(texts[1]->GetLogFont().lfUnderline, 1);
        EXPECT_EQ(texts[1]->GetLogFont().lfStrikeOut, 1);
        EXPECT_EQ(texts[0]->GetStringType(), from36 ? 7u : 0u);
        // A face the program-wide manager lacked brought a style of its own.
        EXPECT_EQ(static_cast<KelTextStyle*>(texts[0]->GetBaseStyle())->GetName().Left(6), KeString("Style "));
        EXPECT_EQ(m_doc->GetOptions()->GetDefaultTextBaseStyle(), m_texts->GetTextStyleList().GetAt(0));
        // Each read's styles go again, so the next one finds the same state.
        TearDown();
        // TearDown has deleted the document and the Plant library, so the pointers gathered above
        // are dead and the next read would miss its symbols. SetUp takes new snapshots and adds
        // Plant again; the framework's own TearDown then matches the last SetUp.
        SetUp();
    }
}

TEST_F(OldDrawings, TheActiveCodeChoosesALayerAViewOrTheFirstLayer)
{
    // Layers count from 0 and views from 10. With two layers, code 1 is the second layer and 11
    // the second view, while 5 lies beyond the layers but below the views and falls back to the
    // first layer.
    const struct {
        const char* fixture;
        const char* layer;   // null: no active layer
        const char* view;    // null: no active view
    } rows[] = {
        {"old-4.2.twd", "Notes", nullptr},               // 1: the second layer
        {"old-4.2-active-view.twd", nullptr, "Text"},    // 11: the second view
        {"old-4.2-active-none.twd", "Process", nullptr}, // 5: neither, so the first layer
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        ASSERT_TRUE(Open(row.fixture));
        KelLayerMgr* layers = m_doc->GetLayerMgr();
        // A layer and a view are not active together in these rows, so the null side is checked as
        // strictly as the named one.
        if (row.layer) {
            ASSERT_NE(layers->GetActiveLayer(), nullptr);
            EXPECT_EQ(layers->GetActiveLayer()->GetName(), KeString(row.layer));
        } else {
            EXPECT_EQ(layers->GetActiveLayer(), nullptr);
        }
        if (row.view) {
            ASSERT_NE(layers->GetActiveView(), nullptr);
            EXPECT_EQ(layers->GetActiveView()->GetName(), KeString(row.view));
        } else {
            EXPECT_EQ(layers->GetActiveView(), nullptr);
        }
    }
}

TEST_F(OldDrawings, ALaterDuplicateIdentifierGetsTheNextFreeOneAndTheFirstKeepsItsAssociates)
{
    ASSERT_TRUE(Open("old-4.2-duplicate-id.twd"));
    // Two streams of old identifier 1: both would be 5. Arrows from 6,
    // texts from 8 up to 11; the second stream takes 12.
    KelGraphicList& list = m_doc->GetGraphicList();
    // The second stream keeps its place in the list and changes only its number. 12 is free
    // because the numbers for arrows and texts, up to 11, have been set aside first; taking 6 at
    // once would have shifted the other kinds.
    EXPECT_EQ(IdsOf<KeGraphicLine>(list), (std::vector<DWORD>{5, 12}));
    // The highest stream number by base and old identifier is 5, so the arrow base is 6 and arrow
    // 1 becomes 7. The texts then start from 8 and become 9 to 11.
    EXPECT_EQ(IdsOf<KeGraphicArrow>(list), (std::vector<DWORD>{7}));
    EXPECT_EQ(IdsOf<KeGraphicText>(list), (std::vector<DWORD>{9, 10, 11}));
    EXPECT_EQ(m_doc->AllocUniqueGraphicID(), 13u);
    // The arrow and text 2 name stream 1: the first of the two.
    EXPECT_EQ(Associations(*m_doc), (std::vector<std::vector<DWORD>>{{2, 9}, {5, 7, 10}}));
}

TEST_F(OldDrawings, RefusingToLoadAMissingLibraryAbortsAndLeavesNothing)
{
    // Answers are queued before the read, since the question is asked from inside the loader and
    // nobody is there to click.
    UiScript::AnswerMessageBox(IDCANCEL);
    EXPECT_FALSE(Open("old-4.2-unknown-symbol.twd"));
    // Refusing is the user's decision and not damage to the file, so no exception is expected; the
    // archive's state carries the abort.
    EXPECT_EQ(m_cause, CArchiveException::none);
    EXPECT_TRUE(m_aborted);
    const UiRequest& asked = UiScript::Requests().back();
    EXPECT_EQ(asked.kind, UiRequest::messageBox);
    EXPECT_STREQ(asked.text, "A symdef(Boiler) needed by the drawing is not loaded.\r\nDo you want to load the library");
    EXPECT_EQ(asked.flags, UINT(MB_OKCANCEL | MB_ICONQUESTION));
    ExpectNothingKept();
    EXPECT_EQ(LibrariesOf(*m_libs).size(), m_libsBefore.size() + 1);   // the test's own only
}

TEST_F(OldDrawings, AMissingLibraryTheUserLoadsResolvesTheSymbolAndStays)
{
    ScratchDir dir("oldlib");
    const std::string path = dir / "boilers.cmp";
    ASSERT_TRUE(WriteBoilers(path));
    // The first dialog is closed unanswered: the question comes again.
    UiScript::AnswerMessageBox(IDOK, "A symdef(Boiler)");
    // Cancelling the file dialog differs from cancelling the question: the first leads back to the
    // question, the second ends the read. The four answers are therefore queued in the order they
    // are used.
    UiScript::AnswerFileDialog(IDCANCEL);
    UiScript::AnswerMessageBox(IDOK, "A symdef(Boiler)");
    UiScript::AnswerFileDialog(IDOK, path.c_str());
    ASSERT_TRUE(Open("old-4.2-unknown-symbol.twd"));
    const auto symbols = OfClass<KeGraphicSymbol>(m_doc->GetGraphicList());
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(symbols[0]->GetBaseSymDef()->GetName(), KeString("Pump"));
    EXPECT_EQ(symbols[1]->GetBaseSymDef()->GetName(), KeString("Boiler"));
    KelSymDef* boiler = nullptr;
    EXPECT_TRUE(m_libs->GetSymDefByName(KeString("Boiler"), boiler));
    // The same pointer, so the symbol refers to the definition in the newly loaded library and not
    // to a copy. That library stays in the program-wide manager until TearDown removes it.
    EXPECT_EQ(boiler, symbols[1]->GetBaseSymDef());
}

TEST_F(OldDrawings, AFailureAfterTheTextsTakesTheirNewStylesAwayAgainButKeepsALibraryTheUserLoaded)
{
    ScratchDir dir("oldlib");
    const std::string path = dir / "boilers.cmp";
    ASSERT_TRUE(WriteBoilers(path));
    // The library is loaded for the symbols, the faces add styles, then a
    // view names a layer the file lacks.
    UiScript::AnswerMessageBox(IDOK, "A symdef(Boiler)");
    UiScript::AnswerFileDialog(IDOK, path.c_str());
    // The bad view comes after symbols and texts, so by the time the read fails both a library and
    // new styles have been added. One must stay and the others must go.
    ASSERT_FALSE(Open("old-4.2-unknown-symbol-bad-view.twd"));
    EXPECT_EQ(m_cause, CArchiveException::badIndex);
    ExpectNothingKept();
    KelSymDef* boiler = nullptr;
    EXPECT_TRUE(m_libs->GetSymDefByName(KeString("Boiler"), boiler));
    // A clean read of the same faces adds styles: the failure did take some away.
    ASSERT_TRUE(Open("old-4.2.twd"));
    // Guards the check above against passing for nothing: if these faces added no styles even on
    // success, finding the list unchanged after the failure would prove nothing.
    EXPECT_GT(StylesOf(*m_texts).size(), m_stylesBefore.size());
}

TEST_F(OldDrawings, ADamagedDrawingEndsInTheArchiveExceptionAndLeavesNothing)
{
    // The causes fall into three groups: an index or offset outside its table gives badIndex, a
    // count larger than the data behind it runs into endOfFile, and a size or scale that cannot be
    // used gives generic.
    const struct {
        const char* fixture;
        int cause;
    } rows[] = {
        {"old-4.2-vertices-past-array.twd", CArchiveException::badIndex},
        {"old-4.2-stream-layer-past-layers.twd", CArchiveException::badIndex},
        {"old-4.2-arrow-layer-past-layers.twd", CArchiveException::badIndex},
        {"old-4.2-symbol-layer-past-layers.twd", CArchiveException::badIndex},
        {"old-4.2-text-layer-past-layers.twd", CArchiveException::badIndex},
        {"old-4.2-view-layer-past-layers.twd", CArchiveException::badIndex},
        {"old-4.2-draw-layer-past-layers.twd", CArchiveException::badIndex},
        {"old-4.2-eleven-layers-in-view.twd", CArchiveException::badIndex},
        {"old-4.2-face-past-table.twd", CArchiveException::badIndex},
        {"old-4.2-offset-past-pool.twd", CArchiveException::badIndex},
        {"old-4.2-string-without-end.twd", CArchiveException::badIndex},
        {"old-4.2-huge-stream-count.twd", CArchiveException::endOfFile},
        {"old-4.2-nan-arrow-size.twd", CArchiveException::generic},
        {"old-4.2-huge-symbol-scale.twd", CArchiveException::generic},
    };
    // The style snapshot is shared by all rows, so a style left behind by one damaged file would
    // fail the rows after it too; the trace names the first one.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        EXPECT_FALSE(Open(row.fixture));
        EXPECT_EQ(m_cause, row.cause);
        ExpectNothingKept();
    }
}

TEST_F(OldDrawings, ADrawingCutShortInAnySectionEndsAtItsEnd)
{
    for (const char* version : {"2.1", "4.2"})
        for (const char* section :
             {"paper", "counts", "streams", "arrows", "symbols", "texts", "layers", "layer-symbols"}) {
            if (std::string(section) == "counts" && std::string(version) != "2.1")
                continue;   // only 2.1 gives its counts up front
            // Gives names such as old-2.1-cut-in-counts.twd. With counts skipped for 4.2 there are
            // fifteen files, eight for 2.1 and seven for 4.2.
            const std::string name = std::string("old-") + version + "-cut-in-" + section + ".twd";
            SCOPED_TRACE(name);
            EXPECT_FALSE(Open(name));
            EXPECT_EQ(m_cause, CArchiveException::endOfFile);
            ExpectNothingKept();
        }
}

TEST_F(OldDrawings, AnOldDrawingSavedInTheCurrentFormatReadsBackAsTheSameModel)
{
    ASSERT_TRUE(Open("old-4.2.twd"));
    // Moved out of the fixture so that the original stays alive beside the document read back and
    // the two can be compared object by object.
    std::unique_ptr<KeDoc> old = std::move(m_doc);
    ScratchDir dir("oldsave");
    const std::string path = dir / "converted.twd";
    ASSERT_TRUE(old->OnSaveDocument(path.c_str()));
    std::unique_ptr<KeDoc> read(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    ASSERT_TRUE(read->OnOpenDocument(path.c_str()));

    // Collects graphics of every class in list order, so that index i means the same object in
    // both documents.
    auto all = [](KeDoc& doc) {
        std::vector<KelGraphic*> out;
        for (POSITION p = doc.GetGraphicList().GetHeadPosition(); p;)
            out.push_back(static_cast<KelGraphic*>(doc.GetGraphicList().GetNext(p)));
        return out;
    };
    const auto before = all(*old), after = all(*read);
    // Has to hold before the loop, which indexes after with the positions of before.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Ids(after), Ids(before));
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(before[i]->GetID());
        EXPECT_EQ(after[i]->GetKeRuntimeClass(), before[i]->GetKeRuntimeClass());
        EXPECT_EQ(after[i]->GetPosition(), before[i]->GetPosition());
        EXPECT_EQ(after[i]->GetOrientation(), before[i]->GetOrientation());
        EXPECT_EQ(after[i]->GetLineVertxCount(), before[i]->GetLineVertxCount());
        EXPECT_EQ(after[i]->GetLayer()->GetName(), before[i]->GetLayer()->GetName());
        EXPECT_EQ(after[i]->GetDisplayEnclosure(), before[i]->GetDisplayEnclosure());
    }
    EXPECT_EQ(Associations(*read), Associations(*old));
    // The stream offset of the old file must survive saving, although the converted drawing is
    // read by the ordinary open path.
    EXPECT_EQ(read->GetOldStreamIDOffset(), 4u);
    EXPECT_EQ(read->AllocUniqueGraphicID(), 14u);
    EXPECT_EQ(read->GetUnitsType(), old->GetUnitsType());
    EXPECT_DOUBLE_EQ(read->GetPaperWdUser(), 11.0);
    EXPECT_EQ(Names(read->GetLayerMgr()->GetLayerList()), (std::vector<std::string>{"Process", "Notes"}));
    EXPECT_EQ(read->GetLayerMgr()->GetLayerViewCount(), 2);
    // Neither document may outlive the styles and definitions its graphics use. This one is
    // destroyed here, and the original goes back to m_doc, which TearDown resets before it deletes
    // anything shared.
    read.reset();
    m_doc = std::move(old);
}

TEST_F(OldDrawings, OnTheDocumentsFirstViewTheDrawingIsShownAtActualSizeOnTheGridOfItsUnits)
{
    for (const auto& [fixture, spacing] : {std::pair{"old-4.2.twd", 127.0}, std::pair{"old-2.1.twd", 50.0}}) {
        SCOPED_TRACE(fixture);
        // Open would replace the document, so it is created by hand and given its view first;
        // OpenInto then reads into that same document. The view is local to the pass and is gone
        // before the next reset destroys its document.
        m_doc.reset(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
        FramedView framed(m_doc.get(), 600, 400, RUNTIME_CLASS(KeView));
        ASSERT_NE(framed.view, nullptr);
        framed.view->EffectZoomActualSize();
        const double actual = framed.view->GetViewport()->GetZoom();
        framed.view->EffectZoomIn();
        // Makes sure zooming in really changed the factor. Without that, the check after the read
        // would pass even if the loader left the zoom alone.
        ASSERT_NE(framed.view->GetViewport()->GetZoom(), actual);
        // A value that matches neither expected spacing, so finding 127 for the drawing in inches
        // or 50 for the metric one shows that the read has set it.
        framed.view->GetOptions()->SetGridSpacing(1.0);

        ASSERT_TRUE(OpenInto(fixture));
        EXPECT_EQ(framed.view->GetViewport()->GetZoom(), actual);
        EXPECT_EQ(framed.view->GetOptions()->GetGridSpacing(), spacing);
        // Measured on the view: a text has an extent there.
        for (KeGraphicText* t : OfClass<KeGraphicText>(m_doc->GetGraphicList()))
            EXPECT_FALSE(t->GetDisplayEnclosure().IsRectEmpty()) << t->GetText().GetString();
    }
}
