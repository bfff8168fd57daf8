/*
 * Looks up strings, dialogs, bitmaps, toolbars and cursors in the resource modules of the running
 * program. CString::LoadString and AfxFindResourceHandle go along the chain of modules, ordered by
 * role, and stop at the first that holds the resource, while LoadString asks just the module it is
 * given. The modules are shared by the whole process: one registered in code belongs to the chain
 * as long as its ResourceModuleRegistration lives, so the test that adds some confines them to
 * inner blocks.
 */
#include "platform/CString.h"
#include "platform/ResourceApi.h"
#include "platform/ResourceModule.h"
#include "platform/WinUser.h"
#include "platform/wingdi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The three fixture modules: testprogram (program) overrides 1301 of
// testframework (framework), which overrides 1302 of testbase (base).
TEST(Resources, ChainFindsTheFirstModuleHoldingAString)
{
    // 1311 is present but empty, which counts as found and differs from 9999 by the return value
    // alone. 0x12345 does not fit a 16-bit id and must not be cut down to 0x2345.
    struct Row {
        UINT id;
        BOOL found;
        const char* text;
    } rows[] = {
        {1301, TRUE, "Program text"},
        {1302, TRUE, "Framework only"},
        {1303, TRUE, "Base only"},
        {1310, TRUE, "Caf\xE9 \x80" "5"},
        {1311, TRUE, ""},
        {1400, TRUE, "Delete \"%s\"?\r\nIt cannot be undone."},
        {9999, FALSE, ""},
        {0x12345, FALSE, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        // Old text in the string shows that a failed load empties it instead of leaving it alone.
        CString s("stale");
        EXPECT_EQ(s.LoadString(r.id), r.found);
        EXPECT_STREQ(s, r.text);
    }
}

TEST(Resources, LoadStringAsksOneModuleOnly)
{
    // A null name means the program. The other lookups show that case and a .dll ending make no
    // difference.
    HINSTANCE program = GetModuleHandle(nullptr);
    HINSTANCE framework = GetModuleHandle("testframework");
    HINSTANCE base = GetModuleHandle("TestBase.dll");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(framework, nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(program, GetModuleHandle("testprogram"));
    EXPECT_EQ(AfxGetResourceHandle(), program);
    EXPECT_EQ(GetModuleHandle("nomodule"), nullptr);

    // The result counts the characters copied, without the terminator. With room for 6, "Framework
    // text" becomes "Frame" and 5; with room for 1 there is just the terminator, and the result is
    // 0. Base does not hold 1301 and must not fall back on the modules that do.
    struct Row {
        const char* name;
        HINSTANCE module;
        UINT id;
        int bufferMax;
        int result;
        const char* text;
    } rows[] = {
        {"program's own", program, 1301, 64, 12, "Program text"},
        {"framework's own", framework, 1301, 64, 14, "Framework text"},
        {"base keeps its 1302", base, 1302, 64, 9, "Base text"},
        {"not in that module", base, 1301, 64, 0, ""},
        {"null module is the program", nullptr, 1301, 64, 12, "Program text"},
        {"cut to the buffer", framework, 1301, 6, 5, "Frame"},
        {"one byte holds the terminator", framework, 1301, 1, 0, ""},
        {"stale handle", reinterpret_cast<HINSTANCE>(ULONG_PTR(0x7777)), 1301, 64, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        char buffer[64];
        // Filled so that a failed call has to write the terminator itself; an untouched buffer
        // would not compare equal to "".
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadString(r.module, r.id, buffer, r.bufferMax), r.result);
        EXPECT_STREQ(buffer, r.text);
    }
}

TEST(Resources, TemplatesAndNamesAlongTheChain)
{
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(151), RT_DIALOG), GetModuleHandle(nullptr));
    // The name is given in lower case, as the lookup takes no account of case.
    EXPECT_EQ(AfxFindResourceHandle("idd_test_named", RT_DIALOG), GetModuleHandle(nullptr));
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(152), RT_DIALOG), nullptr);
    // Base holds a 1302 as well, but the framework comes first.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(1302), RT_STRING), GetModuleHandle("testframework"));
}

// A module registered in code: it takes its place by role, and when it goes
// its handle finds nothing and is not handed out again.
TEST(Resources, ModulesComeAndGo)
{
    static const unsigned char kText[] = "Late program text";
    // The same id as in framework and base, so the text that comes back tells which module was
    // asked first. The entry's length leaves out the terminator.
    static const rcformat::Entry kEntries[] = {{rcformat::typeString, 1302, nullptr, kText, sizeof kText - 1}};
    HINSTANCE gone;
    {
        // Registered until the end of the block; the handle is kept in gone to be tried after
        // that.
        ResourceModuleRegistration lib("latelib", rcformat::roleLibrary, kEntries, 1);
        gone = lib.Handle();
        CString s;
        s.LoadString(1302);
        EXPECT_STREQ(s, "Framework only") << "a library stands behind the framework";
        s.LoadString(1303);
        EXPECT_STREQ(s, "Base only");
        EXPECT_EQ(GetModuleHandle("latelib"), gone);
    }
    EXPECT_EQ(GetModuleHandle("latelib"), nullptr);
    char buffer[32];
    // With the module gone its old handle matches nothing, and the chain is not searched in its
    // place.
    EXPECT_EQ(LoadString(gone, 1302, buffer, 32), 0);
    {
        ResourceModuleRegistration again("latelib", rcformat::roleProgram, kEntries, 1);
        // Same name and entries, yet a new handle: a caller still holding the old one cannot reach
        // the new module by accident.
        EXPECT_NE(again.Handle(), gone);
        EXPECT_EQ(GetModuleHandle(nullptr), GetModuleHandle("testprogram")) << "the first program stays";
        CString s;
        s.LoadString(1302);
        EXPECT_STREQ(s, "Late program text") << "a program stands before the framework";
        s.LoadString(1301);
        EXPECT_STREQ(s, "Program text") << "and after the program registered before it";
    }
}

} // namespace

namespace {

TEST(Resources, BitmapsAndToolbars)
{
    HBITMAP b = LoadBitmap(nullptr, MAKEINTRESOURCE(310));
    ASSERT_NE(b, nullptr);
    BITMAP info{};
    // For a bitmap GetObject returns the number of bytes it filled in.
    ASSERT_EQ(GetObject(b, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 32);
    EXPECT_EQ(info.bmHeight, 16);
    // Pixels are read through a DC, so the bitmap is selected into one. It has to be taken out
    // again before DeleteObject.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 20, 3), RGB(0, 0, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(311)), nullptr);

    ToolbarResource tb;
    ASSERT_TRUE(LoadToolbarResource(nullptr, MAKEINTRESOURCE(300), tb));
    EXPECT_EQ(tb.buttonWidth, 16);
    EXPECT_EQ(tb.buttonHeight, 16);
    // The separator stays in the list as command 0, so positions match those of the buttons in the
    // source.
    EXPECT_EQ(tb.commands, (std::vector<UINT>{1000, 0, 1002}));
    EXPECT_NE(tb.image, nullptr);
    // The image belongs to the caller once the toolbar is loaded.
    DeleteObject(tb.image);
    EXPECT_FALSE(LoadToolbarResource(nullptr, MAKEINTRESOURCE(301), tb));
    EXPECT_NE(LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(320)), nullptr);
}

} // namespace
