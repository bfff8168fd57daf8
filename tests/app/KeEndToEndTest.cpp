// The program end to end, in process: the drawing the build writes for
// the end-to-end tests, then a person's session on it driven by the
// layer's messages on the program's own classes.
#include "app/KeDoc.h"
#include "app/KeGraphics.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "tests/app/FixtureDrawing.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<KelGraphicSymbol*> SymbolsOf(KelGraphicList& list)
{
    std::vector<KelGraphicSymbol*> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* s = dynamic_cast<KelGraphicSymbol*>(static_cast<KelGraphic*>(list.GetNext(p))))
            out.push_back(s);
    return out;
}

// The numbers of a JSON array the note gives under key.
std::vector<LONG> NoteArray(const std::string& note, const std::string& key, size_t nth = 0)
{
    const std::regex item("\"" + key + "\": \\[([-0-9, ]*)\\]");
    auto it = std::sregex_iterator(note.begin(), note.end(), item);
    for (size_t i = 0; i < nth && it != std::sregex_iterator(); ++i)
        ++it;
    std::vector<LONG> out;
    if (it == std::sregex_iterator())
        return out;
    const std::string numbers = (*it)[1];
    const std::regex number("-?[0-9]+");
    for (auto n = std::sregex_iterator(numbers.begin(), numbers.end(), number); n != std::sregex_iterator(); ++n)
        out.push_back(LONG(std::stol(n->str())));
    return out;
}

std::vector<LONG> Pair(const KePoint& p)
{
    return {p.x, p.y};
}

} // namespace

TEST(KeEndToEndFixture, TheBuildsDrawingHoldsTwoSymbolsOfOnePrivateDefinitionWithTwoSnapPointsAndTheNoteAgrees)
{
    std::unique_ptr<KeDoc> doc(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    ASSERT_TRUE(doc->OnOpenDocument(TW_FIXTURE_DRAWING));
    KelGraphicList& graphics = doc->GetGraphicList();
    const std::vector<KelGraphicSymbol*> symbols = SymbolsOf(graphics);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_EQ(graphics.GetCount(), 2);   // nothing else

    KelSymLibMgr* privateLibs = doc->GetOptions()->GetDocSymLibMgr();
    ASSERT_NE(privateLibs, nullptr);
    ASSERT_EQ(privateLibs->GetCount(), 1);
    auto* def = dynamic_cast<KelSymDef*>(symbols[0]->GetBaseStyle());
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(symbols[1]->GetBaseStyle(), def);
    EXPECT_TRUE(privateLibs->IsSymDefInLib(def));
    EXPECT_STREQ(def->GetName(), kFixtureDefName);
    ASSERT_EQ(def->GetSnapPointCount(), 2);
    for (KelGraphicSymbol* s : symbols)
        EXPECT_NE(dynamic_cast<KeGraphicSymbol*>(s), nullptr);

    EXPECT_EQ(symbols[0]->GetPosition(), kFixtureFirstAt);
    EXPECT_EQ(symbols[1]->GetPosition(), kFixtureSecondAt);
    KePoint left0, right0, left1, right1;
    ASSERT_TRUE(symbols[0]->GetSnapPointPos(kFixtureSnapLeft, left0));
    ASSERT_TRUE(symbols[0]->GetSnapPointPos(kFixtureSnapRight, right0));
    ASSERT_TRUE(symbols[1]->GetSnapPointPos(kFixtureSnapLeft, left1));
    ASSERT_TRUE(symbols[1]->GetSnapPointPos(kFixtureSnapRight, right1));
    EXPECT_EQ(left0, KePoint(kFixtureFirstAt.x - kFixtureHalf, kFixtureFirstAt.y));
    EXPECT_EQ(right0, KePoint(kFixtureFirstAt.x + kFixtureHalf, kFixtureFirstAt.y));
    EXPECT_EQ(left1, KePoint(kFixtureSecondAt.x - kFixtureHalf, kFixtureSecondAt.y));
    // Clear space between the facing sides, and a bend for the stream.
    const KeRect first = symbols[0]->GetDisplayEnclosure(), second = symbols[1]->GetDisplayEnclosure();
    EXPECT_GT(second.left - first.right, 2 * kFixtureHalf);
    EXPECT_NE(right0.y, left1.y);

    // The note for the test on a real display names the same places.
    const std::string note = ReadFixtureText(TW_FIXTURE_POINTS);
    EXPECT_EQ(NoteArray(note, "stream_from"), Pair(right0));
    EXPECT_EQ(NoteArray(note, "stream_to"), Pair(left1));
    EXPECT_EQ(NoteArray(note, "snap_left", 0), Pair(left0));
    EXPECT_EQ(NoteArray(note, "snap_right", 1), Pair(right1));
    EXPECT_EQ(NoteArray(note, "enclosure", 0), std::vector<LONG>({first.left, first.top, first.right, first.bottom}));
    EXPECT_EQ(NoteArray(note, "enclosure", 1),
              std::vector<LONG>({second.left, second.top, second.right, second.bottom}));
}

