/*
 * Checks the five option lists of the snap manager: filling with defaults, storing and reading,
 * copying, and what old or damaged bytes turn into. Lists are built from short type codes with
 * Fill and turned back into codes with TypesOf, so those comparisons cover kind and order but not
 * settings, which are read separately through casts. The archive tests either store a real manager
 * or put the bytes together by hand, then load them and look at the lists or at the cause of the
 * exception.
 */
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/model/KelGrid.h"
#include "diagcore/model/KelaArchive.h"

#include "ListFixtures.h"
#include "../uibase/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Types = std::vector<DWORD>;
// One-letter codes keep the tables of expected lists short.
constexpr DWORD L = KelSnapOption::typeLine, S = KelSnapOption::typeSymbol, G = KelSnapOption::typeGrid;

Types TypesOf(const KeObjList<KelSnapOption>& list)
{
    Types out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(static_cast<KelSnapOption*>(list.GetNext(p))->GetType());
    return out;
}

std::vector<std::string> NamesOf(const KeObjList<KelSnapOption>& list)
{
    std::vector<std::string> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(static_cast<KelSnapOption*>(list.GetNext(p))->GetName().GetString());
    return out;
}

// Whatever is neither line nor symbol becomes a grid option. The caller owns the result.
KelSnapOption* Make(DWORD type)
{
    if (type == L)
        return new KelLineSnapOption;
    if (type == S)
        return new KelSymbolSnapOption;
    return new KelGridSnapOption;
}

// Appends in the order given and leaves the new options to the list; a list outside a manager must
// be emptied with DeleteAll by the test.
void Fill(KeObjList<KelSnapOption>& list, const Types& types)
{
    for (DWORD t : types)
        list.AddTail(Make(t));
}

TEST(KelSnapOption, KindsNamesAndClones)
{
    const struct { DWORD type; const char* name; const char* cls; } rows[] = {
        {L, "Lines", "KelLineSnapOption"},
        {S, "Symbols", "KelSymbolSnapOption"},
        {G, "Grid", "KelGridSnapOption"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cls);
        std::unique_ptr<KelSnapOption> option(Make(r.type));
        EXPECT_EQ(option->GetType(), r.type);
        EXPECT_STREQ(option->GetName(), r.name);
        EXPECT_STREQ(option->GetKeRuntimeClass()->m_lpszClassName, r.cls);
        EXPECT_EQ(option->GetRange(), 0);
        EXPECT_FALSE(option->IsFirstHitOnly());
        EXPECT_TRUE(option->IsNearestOnly());
        // The values differ from the defaults checked just above, so the copy can only have them
        // from Clone.
        option->SetRange(7);
        option->SetFirstHitOnly(TRUE);
        std::unique_ptr<KelSnapOption> copy(option->Clone());
        EXPECT_NE(copy.get(), option.get());
        EXPECT_EQ(copy->GetKeRuntimeClass(), option->GetKeRuntimeClass());
        EXPECT_EQ(copy->GetRange(), 7);
        EXPECT_TRUE(copy->IsFirstHitOnly());
    }
    KelLineSnapOption line;
    line.SetMinLength(20);
    line.SetOrientation(-90);
    line.SetProject(TRUE);
    // Cloned through the base type: the line option's own fields must survive as well, including
    // the sign of -90.
    std::unique_ptr<KelSnapOption> copy(line.Clone());
    auto* lineCopy = dynamic_cast<KelLineSnapOption*>(copy.get());
    ASSERT_NE(lineCopy, nullptr);
    EXPECT_EQ(lineCopy->GetMinLength(), 20);
    EXPECT_EQ(lineCopy->GetOrientation(), -90);
    EXPECT_TRUE(lineCopy->IsProject());
}

TEST(KelSnapMgr, DefaultsGoOnlyIntoEmptyLists)
{
    const struct {
        const char* name;
        // The columns follow the list index: symbols, lines, arrows, shapes, reference point.
        Types before[KelSnapMgr::listCount];
        Types after[KelSnapMgr::listCount];
    } rows[] = {
        {"all empty", {{}, {}, {}, {}, {}}, {{L, G}, {S, L, G}, {L, G}, {G}, {S, L, G}}},
        {"a Grid-only line list stays", {{}, {G}, {}, {}, {}}, {{L, G}, {G}, {L, G}, {G}, {S, L, G}}},
        {"filled lists stay", {{S}, {L}, {G, S}, {L}, {G}}, {{S}, {L}, {G, S}, {L}, {G}}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KelSnapMgr mgr;
        for (int i = 0; i < KelSnapMgr::listCount; ++i)
            Fill(mgr.GetList(i), r.before[i]);
        // Emptiness alone decides. In the second row the line list holds just a Grid and is not
        // topped up to {S, L, G}, while the other four get their defaults.
        mgr.CreateDefaultSnapOptions();
        for (int i = 0; i < KelSnapMgr::listCount; ++i)
            EXPECT_EQ(TypesOf(mgr.GetList(i)), r.after[i]) << "list " << i;
    }
    KelSnapMgr mgr;
    mgr.CreateDefaultSnapOptions();
    EXPECT_EQ(NamesOf(mgr.GetSnapLineOptionList()), (std::vector<std::string>{"Symbols", "Lines", "Grid"}));
    // Compares addresses, so the named getters and the index must reach the same list objects.
    // This also ties the order of the table columns to the names.
    EXPECT_EQ(&mgr.GetSnapSymbolOptionList(), &mgr.GetList(0));
    EXPECT_EQ(&mgr.GetSnapLineOptionList(), &mgr.GetList(1));
    EXPECT_EQ(&mgr.GetSnapArrowOptionList(), &mgr.GetList(2));
    EXPECT_EQ(&mgr.GetSnapShapeOptionList(), &mgr.GetList(3));
    EXPECT_EQ(&mgr.GetSnapRefPointOptionList(), &mgr.GetList(4));
}

TEST(KelSnapMgr, IsInList)
{
    KeObjList<KelSnapOption> list;
    Fill(list, {S, G});
    const struct { DWORD type; BOOL in; } rows[] = {{S, TRUE}, {G, TRUE}, {L, FALSE}, {0, FALSE}};
    for (const auto& r : rows)
        EXPECT_EQ(KelSnapMgr::IsInList(list, r.type), r.in) << r.type;
    // No manager owns this list, so its options are deleted by hand.
    list.DeleteAll();
}

TEST(KelSnapMgr, RoundTripKeepsOrderButNotSettings)
{
    KelSnapMgr mgr;
    // {G, L} is not the default order {S, L, G}, so defaults slipped in while reading would be
    // noticed.
    Fill(mgr.GetSnapLineOptionList(), {G, L});
    // Index 1 is the line option, because Fill added the grid first; the static cast depends on
    // that.
    auto* line = static_cast<KelLineSnapOption*>(mgr.GetSnapLineOptionList().GetAt(1));
    line->SetRange(12);
    line->SetMinLength(40);
    line->SetMinLengthCheck(TRUE);
    Fill(mgr.GetSnapRefPointOptionList(), {S});
    // Storing through a pointer writes the class along with the object, which lets the reading
    // side create the manager itself.
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { ar << &mgr; });
    LoadBytes(bytes, [](KeArchive& ar) {
        KelSnapMgr* back = nullptr;
        ar >> back;
        // Takes ownership before the first assertion, which may leave the lambda early.
        std::unique_ptr<KelSnapMgr> owned(back);
        ASSERT_NE(back, nullptr);
        const Types expected[] = {{}, {G, L}, {}, {}, {S}};
        for (int i = 0; i < KelSnapMgr::listCount; ++i)
            EXPECT_EQ(TypesOf(back->GetList(i)), expected[i]) << "list " << i;
        auto* read = dynamic_cast<KelLineSnapOption*>(back->GetSnapLineOptionList().GetAt(1));
        ASSERT_NE(read, nullptr);
        // Only the kind of an option is stored, so the one read back has a new option's values:
        // range 0 instead of 12, minimum length 160 instead of 40, and the check off.
        EXPECT_EQ(read->GetRange(), 0);
        EXPECT_EQ(read->GetMinLength(), 160);
        EXPECT_FALSE(read->IsMinLengthCheck());
        // An empty stored list is filled when the drawing is opened.
        back->CreateDefaultSnapOptions();
        EXPECT_EQ(TypesOf(back->GetSnapSymbolOptionList()), (Types{L, G}));
        EXPECT_EQ(TypesOf(back->GetSnapLineOptionList()), (Types{G, L}));
    });
}

// A manager under its old class name, one old-named line option in the
// line list, and the class record of the option reused in the last list.
TEST(KelSnapMgr, OldClassNamesMakeTodaysClasses)
{
    // Class records and objects share one count starting at 1: the manager's class is 1, the
    // manager 2, the line option's class 3, its object 4. That is why the last entry names its
    // class by 3. The 32-bit numbers are the option counts of the five lists in order: 0, 1, 0, 0,
    // 2.
    Bytes b;
    b.u8(0x80).className("KeSnapMgr");
    b.u32(0);
    b.u32(1).u8(0x80).className("KeLineSnapOption");
    b.u32(0).u32(0);
    b.u32(2).u8(0x80).className("KeGridSnapOption").u8(0xC0).u16(3);
    // The memory file reads straight from the vector, so the bytes must outlive the archives built
    // on it.
    CMemFile file(b.v.data(), UINT(b.v.size()));
    CArchive car(&file, CArchive::load);
    KelaArchive ar(&car);
    KelSnapMgr* mgr = nullptr;
    ar >> mgr;
    std::unique_ptr<KelSnapMgr> owned(mgr);
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(TypesOf(mgr->GetSnapLineOptionList()), (Types{L}));
    EXPECT_EQ(TypesOf(mgr->GetSnapRefPointOptionList()), (Types{G, L}));
}

TEST(KelSnapMgr, DamagedListsEndInTheArchiveExceptionAndLeaveItEmpty)
{
    // Here the manager itself has no record, so the option's class is 1 and the option 2, the
    // number the second list refers to. Accepting it would give one option two owners that both
    // delete it.
    Bytes shared;   // one option in two lists
    shared.u32(1).u8(0x80).className("KelGridSnapOption").u32(1).u8(0x40).u16(2);
    Bytes grid;     // a grid where an option must stand
    grid.u32(1).u8(0x80).className("KelGrid").zeros(9);
    Bytes manager;  // a manager inside a list
    manager.u32(1).u8(0x80).className("KelSnapMgr").zeros(20);
    Bytes counted;  // more options than the file holds
    // The first list is complete and the second announces 0x7FFFFFFF options with no bytes behind
    // it, so reading must stop at the end of the file.
    counted.u32(1).u8(0x80).className("KelGridSnapOption").u32(0x7FFFFFFF);
    Bytes looped;   // a reference back to the first option in the same list
    looped.u32(2).u8(0x80).className("KelLineSnapOption").u8(0x40).u16(2);

    const struct { const char* name; ByteVec bytes; int cause; } rows[] = {
        {"an option with two owners", shared.v, CArchiveException::badIndex},
        {"a grid in an option list", grid.v, CArchiveException::badClass},
        {"a manager in an option list", manager.v, CArchiveException::badClass},
        {"a count beyond the file", counted.v, CArchiveException::endOfFile},
        {"one option twice in a list", looped.v, CArchiveException::badIndex},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KelSnapMgr mgr;
        // Filled beforehand, so empty lists afterwards prove that a failed Load drops the old
        // options as well as those already read.
        mgr.CreateDefaultSnapOptions();
        EXPECT_EQ(LoadCause(r.bytes, [&](KeArchive& ar) { mgr.Load(ar); }), r.cause);
        for (int i = 0; i < KelSnapMgr::listCount; ++i)
            EXPECT_TRUE(mgr.GetList(i).IsEmpty()) << "list " << i;
    }
}

TEST(KelSnapMgr, NullEntriesAreDropped)
{
    Bytes b;
    // A zero byte stands for a null pointer. The first list counts three entries, null, symbol,
    // null, and keeps one; the third list counts a single null and ends up empty.
    b.u32(3).u8(0).u8(0x80).className("KelSymbolSnapOption").u8(0);
    b.u32(0).u32(1).u8(0).u32(0).u32(0);
    LoadBytes(b.v, [](KeArchive& ar) {
        KelSnapMgr mgr;
        mgr.Load(ar);
        EXPECT_EQ(TypesOf(mgr.GetSnapSymbolOptionList()), (Types{S}));
        EXPECT_TRUE(mgr.GetSnapArrowOptionList().IsEmpty());
    });
}

TEST(KelSnapMgr, DeepCopiesShareNothing)
{
    auto source = std::make_unique<KelSnapMgr>();
    source->CreateDefaultSnapOptions();
    static_cast<KelLineSnapOption*>(source->GetSnapArrowOptionList().GetAt(0))->SetMinLengthCheck(TRUE);
    // The three ways of copying, by pointer, by reference and by assignment, must give the same
    // result.
    KelSnapMgr byPointer(source.get());
    KelSnapMgr byRef(*source);
    KelSnapMgr assigned;
    // Gives the assignment something to replace: the source's shape list is {G}, so {S, S} must be
    // gone and not merely extended.
    Fill(assigned.GetSnapShapeOptionList(), {S, S});
    assigned = *source;
    for (KelSnapMgr* copy : {&byPointer, &byRef, &assigned}) {
        for (int i = 0; i < KelSnapMgr::listCount; ++i) {
            EXPECT_EQ(TypesOf(copy->GetList(i)), TypesOf(source->GetList(i)));
            for (int k = 0; k < copy->GetList(i).GetCount(); ++k)
                EXPECT_NE(copy->GetList(i).GetAt(k), source->GetList(i).GetAt(k));
        }
    }
    // The source goes first, so the checks below can only succeed on options that the copy owns.
    source.reset();
    auto* arrowLine = dynamic_cast<KelLineSnapOption*>(assigned.GetSnapArrowOptionList().GetAt(0));
    ASSERT_NE(arrowLine, nullptr);
    EXPECT_TRUE(arrowLine->IsMinLengthCheck()) << "settings are cloned";

    // Remembers the address, not just the kind: self-assignment must leave the very same objects
    // in place, not clones of them.
    KelSnapOption* first = assigned.GetSnapLineOptionList().GetAt(0);
    KelSnapMgr& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.GetSnapLineOptionList().GetAt(0), first) << "self-assignment keeps the options";
    EXPECT_EQ(TypesOf(assigned.GetSnapLineOptionList()), (Types{S, L, G}));
}

} // namespace
