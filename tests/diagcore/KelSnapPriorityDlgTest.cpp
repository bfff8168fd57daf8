/*
 * Runs the snap priority dialog from scripted steps and checks the option list it edits. A test
 * prepares a manager, names one of its lists by kind, queues the steps with AnswerDialog and only
 * then calls DoModal, during which they act on the list boxes. The boxes exist only while the
 * dialog runs, so Look steps copy their contents into a Seen for comparison afterwards. The
 * manager's own lists are read after the dialog has closed.
 */
#include "diagcore/shell/KelSnapPriorityDlg.h"

#include "platform/UiScript.h"
#include "tests/support/LiveBlocks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using D = KelSnapPriorityDlg;

Names BoxNames(HWND dialog, int id)
{
    Names out;
    const int count = int(SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is not told the buffer size, so an option's name must fit in 63 characters
        // and the terminator.
        char buf[64] = {};
        SendDlgItemMessage(dialog, id, LB_GETTEXT, WPARAM(i), LPARAM(buf));
        out.push_back(buf);
    }
    return out;
}

// Gives -1 (LB_ERR) when nothing is selected, the value the tables expect after Unselect.
int BoxSel(HWND dialog, int id)
{
    return int(SendDlgItemMessage(dialog, id, LB_GETCURSEL, 0, 0));
}

Names ListNames(KeObjList<KelSnapOption>& list)
{
    Names out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(static_cast<KelSnapOption*>(list.GetNext(p))->GetName().GetString());
    return out;
}

struct Seen {
    Names targets, others;
    // -2 is neither an index nor the "nothing selected" value, so a Look that never ran cannot
    // pass for an empty selection.
    int targetSel = -2, otherSel = -2;
};

// The step keeps a reference, so the Seen must live until DoModal returns. Placed between other
// steps, it records the state at that moment.
UiStep Look(Seen& seen)
{
    return UiStep::Call([&seen](HWND d) {
        seen.targets = BoxNames(d, D::IDC_TARGETS);
        seen.others = BoxNames(d, D::IDC_OTHERS);
        seen.targetSel = BoxSel(d, D::IDC_TARGETS);
        seen.otherSel = BoxSel(d, D::IDC_OTHERS);
    });
}

UiStep Unselect(int id)
{
    return UiStep::Call([id](HWND d) { SendDlgItemMessage(d, id, LB_SETCURSEL, WPARAM(-1), 0); });
}

TEST(KelSnapPriorityDlg, EditsTheListOfItsKind)
{
    // The second box offers the kinds missing from the edited list: the default arrow list is
    // {Lines, Grid}, which leaves Symbols, while the line list has all three and leaves none.
    const struct { UINT kind; Names targets; Names others; } rows[] = {
        {D::kindArrows, {"Lines", "Grid"}, {"Symbols"}},
        {D::kindLines, {"Symbols", "Lines", "Grid"}, {}},
        {D::kindSymbols, {"Lines", "Grid"}, {"Symbols"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.kind);
        KelSnapMgr mgr;
        mgr.CreateDefaultSnapOptions();
        Seen seen;
        D dlg(&mgr, nullptr, r.kind);
        // Queued before DoModal, which does not return until a step closes the dialog.
        UiScript::AnswerDialog(D::IDD, {Look(seen), UiStep::Press(IDOK)});
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(seen.targets, r.targets);
        EXPECT_EQ(seen.others, r.others);
        EXPECT_EQ(seen.targetSel, 0) << "the first target is selected";
        ASSERT_FALSE(UiScript::Requests().empty());
        EXPECT_STREQ(UiScript::Requests().back().caption, "Snapping Priorities");
    }
}

TEST(KelSnapPriorityDlg, UpAndDownMoveWithinTheEnds)
{
    // The selection must travel with the moved option. Down twice from the first gives Lines,
    // Symbols, Grid and then Lines, Grid, Symbols with selection 2; if it stayed at 0, the second
    // press would move Lines back down.
    const struct { const char* name; std::vector<UiStep> steps; Names after; int sel; } rows[] = {
        {"Up on the first", {UiStep::Select(D::IDC_TARGETS, 0), UiStep::Press(D::IDC_UP)}, {"Symbols", "Lines", "Grid"}, 0},
        {"Down on the last", {UiStep::Select(D::IDC_TARGETS, 2), UiStep::Press(D::IDC_DOWN)}, {"Symbols", "Lines", "Grid"}, 2},
        {"Up on the last", {UiStep::Select(D::IDC_TARGETS, 2), UiStep::Press(D::IDC_UP)}, {"Symbols", "Grid", "Lines"}, 1},
        {"Down twice from the first",
         {UiStep::Select(D::IDC_TARGETS, 0), UiStep::Press(D::IDC_DOWN), UiStep::Press(D::IDC_DOWN)},
         {"Lines", "Grid", "Symbols"}, 2},
        {"Up with nothing selected", {Unselect(D::IDC_TARGETS), UiStep::Press(D::IDC_UP)}, {"Symbols", "Lines", "Grid"}, -1},
        {"Down with nothing selected", {Unselect(D::IDC_TARGETS), UiStep::Press(D::IDC_DOWN)}, {"Symbols", "Lines", "Grid"}, -1},
        {"Remove with nothing selected", {Unselect(D::IDC_TARGETS), UiStep::Press(D::IDC_REMOVE)}, {"Symbols", "Lines", "Grid"}, -1},
        {"Add with no other target", {UiStep::Press(D::IDC_ADD)}, {"Symbols", "Lines", "Grid"}, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KelSnapMgr mgr;
        mgr.CreateDefaultSnapOptions();
        Seen seen;
        std::vector<UiStep> steps = r.steps;
        steps.push_back(Look(seen));
        // Leaving by Cancel shows that the buttons change the manager's list at once, and not only
        // when OK is pressed.
        steps.push_back(UiStep::Press(IDCANCEL));
        D dlg(&mgr, nullptr, D::kindLines);
        UiScript::AnswerDialog(D::IDD, steps);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(seen.targets, r.after);
        EXPECT_EQ(seen.targetSel, r.sel);
        EXPECT_EQ(ListNames(mgr.GetSnapLineOptionList()), r.after) << "Cancel keeps the changes";
    }
}

TEST(KelSnapPriorityDlg, RemoveAndAddMoveOptionsBetweenTheLists)
{
    KelSnapMgr mgr;
    mgr.CreateDefaultSnapOptions();
    Seen allRemoved, oneAdded, noneSelected;
    D dlg(&mgr, nullptr, D::kindLines);
    // No step selects a target between the removals, so the dialog itself must keep one selected.
    // Three presses empty the list and the fourth must do nothing. Index 2 of the other box is
    // then Grid; adding it leaves two items there, so selection 2 falls to 1.
    UiScript::AnswerDialog(D::IDD, {
        UiStep::Press(D::IDC_REMOVE), UiStep::Press(D::IDC_REMOVE), UiStep::Press(D::IDC_REMOVE),
        UiStep::Press(D::IDC_REMOVE),
        Look(allRemoved),
        UiStep::Select(D::IDC_OTHERS, 2), UiStep::Press(D::IDC_ADD),
        Look(oneAdded),
        Unselect(D::IDC_OTHERS), UiStep::Press(D::IDC_ADD),
        Look(noneSelected),
        UiStep::Press(IDOK),
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(allRemoved.targets.empty());
    EXPECT_EQ(allRemoved.others, (Names{"Symbols", "Lines", "Grid"}));
    EXPECT_EQ(oneAdded.targets, Names{"Grid"});
    EXPECT_EQ(oneAdded.others, (Names{"Symbols", "Lines"}));
    EXPECT_EQ(oneAdded.otherSel, 1) << "the selection falls to the last item";
    EXPECT_EQ(noneSelected.others, (Names{"Symbols", "Lines"}));
    EXPECT_EQ(ListNames(mgr.GetSnapLineOptionList()), Names{"Grid"});
    // The cast only satisfies the helper's parameter type; the helper does not change the list.
    EXPECT_EQ(ListNames(const_cast<KeObjList<KelSnapOption>&>(dlg.GetOtherOptions())), (Names{"Symbols", "Lines"}));
    // The other lists are left alone.
    EXPECT_EQ(ListNames(mgr.GetSnapRefPointOptionList()), (Names{"Symbols", "Lines", "Grid"}));
}

TEST(KelSnapPriorityDlg, AddedOptionsBelongToTheManager)
{
    // Created with new because its deletion is measured below. It gets no defaults, so the arrow
    // list starts empty.
    auto* mgr = new KelSnapMgr;
    Seen seen;
    {
        // The inner scope destroys the dialog before the manager is weighed. Adding index 1 takes
        // Lines and leaves Symbols and Grid, so index 0 is then Symbols, and one option stays with
        // the dialog.
        D dlg(mgr, nullptr, D::kindArrows);
        UiScript::AnswerDialog(D::IDD, {
            Look(seen),
            UiStep::Select(D::IDC_OTHERS, 1), UiStep::Press(D::IDC_ADD),
            UiStep::Select(D::IDC_OTHERS, 0), UiStep::Press(D::IDC_ADD),
            UiStep::Press(IDOK),
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetOtherOptions().GetCount(), 1);
    }
    EXPECT_EQ(seen.others, (Names{"Symbols", "Lines", "Grid"})) << "an empty list offers every target";
    EXPECT_EQ(ListNames(mgr->GetSnapArrowOptionList()), (Names{"Lines", "Symbols"}));
    // The window system keeps state of its own after a dialog: the manager
    // is weighed alone, against an untouched one, and frees the two options.
    auto* untouched = new KelSnapMgr;
    // A deletion counts as negative blocks kept, so the minus sign turns it into the number of
    // blocks freed.
    const int64_t plain = -BlocksKeptBy([&] { delete untouched; });
    const int64_t freed = -BlocksKeptBy([&] { delete mgr; });   // a double free the sanitizer run sees
    // At least two blocks more than an empty manager frees, one for each added option; an option
    // may hold further blocks, so the limit is a lower one.
    EXPECT_GE(freed, plain + 2) << "added options the manager does not free";
}

} // namespace
