/*
 * Exercises KeMenu on real menu handles: deletion by position with and without separator tidying,
 * lookup of items in one level or through nested sub-menus, and the lifetime of the handle. The
 * deletion cases write a flat menu as a string, build it with Fill, delete once and read it back
 * with Sketch, so each row compares two strings. The lookup test builds its nested menus with
 * plain API calls and shares them through raw handles.
 */
#include "uibase/KeMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a menu from a sketch: "-" a separator, "A" an item of id 'A'.
void Fill(KeMenu& m, const std::string& sketch)
{
    m.CreatePopupMenu();
    for (char c : sketch) {
        if (c == '-')
            m.AppendMenu(MF_SEPARATOR);
        else
            m.AppendMenu(MF_STRING, UINT(c), std::string(1, c).c_str());
    }
}

std::string Sketch(const KeMenu& m)
{
    std::string s;
    for (UINT i = 0; i < m.GetMenuItemCount(); ++i) {
        UINT id = m.GetMenuItemID(int(i));
        // A separator appended without an id reports id 0, which is why 0 reads back as '-'. This
        // suits flat menus alone, since a pop-up entry has no id of its own.
        s += id == 0 ? '-' : char(id);
    }
    return s;
}

TEST(KeMenu, DeletingKeepsSeparatorsTidy)
{
    struct Row {
        const char* name;
        const char* before;
        UINT pos;
        BOOL tidy;
        const char* after;
    } rows[] = {
        {"two separators would meet: one goes", "A-B-C", 2, TRUE, "A-C"},
        {"a trailing separator goes", "A-B", 2, TRUE, "A"},
        {"the first item: the separator after it stays", "A-B", 0, TRUE, "-B"},
        {"no separator before: nothing more goes", "AB-C", 1, TRUE, "A-C"},
        {"a separator after a plain neighbour stays", "A-BC", 2, TRUE, "A-C"},
        {"without tidying only the item", "A-B", 2, FALSE, "A-"},
        {"removing a separator itself", "A--B", 2, TRUE, "A-B"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KeMenu m;
        Fill(m, r.before);
        // Tidying looks at the separator just before the deleted item and drops it if another
        // separator or the end follows. Deleting B at 2 from "A-B-C" would leave "A--C", so one
        // more goes and "A-C" remains.
        EXPECT_TRUE(m.DeleteItemFromPos(r.pos, r.tidy));
        EXPECT_EQ(Sketch(m), r.after);
    }
}

TEST(KeMenu, FindingItemsAndTheMenusThatHoldThem)
{
    KeMenu top;
    top.CreateMenu();
    HMENU one = CreatePopupMenu(), two = CreatePopupMenu(), three = CreatePopupMenu();
    AppendMenu(three, MF_STRING, 300, "&Deep");
    AppendMenu(two, MF_STRING, 200, "Two");
    AppendMenu(two, MF_POPUP, UINT_PTR(three), "Three");
    AppendMenu(one, MF_STRING, 100, "&One");
    AppendMenu(one, MF_POPUP, UINT_PTR(two), "More");
    top.AppendMenu(MF_STRING, 10, "&File");
    top.AppendMenu(MF_POPUP, UINT_PTR(one), "&Edit");

    // Starts at a value no lookup here returns, so a found position of 0 must have been written by
    // the call.
    UINT pos = 99;
    EXPECT_TRUE(top.GetItemPos(10, pos));
    EXPECT_EQ(pos, 0u);
    EXPECT_FALSE(top.GetItemPos(100, pos)) << "this menu only";
    EXPECT_TRUE(top.GetItemPos(CString("&Edit"), pos));
    EXPECT_EQ(pos, 1u);
    EXPECT_FALSE(top.GetItemPos(CString("Edit"), pos)) << "the '&' counts";
    EXPECT_FALSE(top.GetItemPos(CString("&edit"), pos)) << "and case";

    HMENU holder = nullptr;
    EXPECT_TRUE(top.GetItemMenu(300, holder));
    EXPECT_EQ(holder, three) << "three levels down";
    EXPECT_TRUE(top.GetItemMenu(CString("Two"), holder));
    EXPECT_EQ(holder, two);
    EXPECT_TRUE(top.GetItemMenu(10, holder));
    EXPECT_EQ(holder, top.m_hMenu);
    EXPECT_FALSE(top.GetItemMenu(999, holder));

    EXPECT_FALSE(top.DeleteItemByID(300, TRUE)) << "only in a sub-menu";
    EXPECT_EQ(GetMenuItemCount(three), 1);
    EXPECT_TRUE(top.DeleteItemByID(10, TRUE));
    EXPECT_EQ(top.GetMenuItemCount(), 1u);

    // A removed sub-menu's handle stays good.
    EXPECT_TRUE(top.DeleteItemFromPos(0, FALSE));
    EXPECT_TRUE(IsMenu(one));
    // Deleting the entry detached this menu from top, so top's destructor no longer reaches it.
    // Destroying it here takes the nested two and three along.
    DestroyMenu(one);
}

TEST(KeMenu, ItsMenuGoesWithIt)
{
    HMENU h;
    {
        KeMenu m;
        m.CreatePopupMenu();
        h = m.m_hMenu;
        EXPECT_TRUE(IsMenu(h));
    }
    EXPECT_FALSE(IsMenu(h));
    KeMenu empty;
    UINT pos;
    EXPECT_FALSE(empty.GetItemPos(1, pos)) << "a menu whose count can't be read has no items";
    // Success is reported even with no menu attached, so TRUE doesn't prove that an item was
    // removed.
    EXPECT_TRUE(empty.DeleteItemFromPos(0, TRUE));
}

} // namespace
