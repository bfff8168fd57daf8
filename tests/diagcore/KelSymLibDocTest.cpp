// File Open of libraries through the library document's template: the
// library joins the program's manager and no document stays open.
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/model/KelaArchive.h"
#include "diagcore/shell/KelSymLibDoc.h"
#include "diagcore/shell/KelSymLibView.h"

#include "platform/CDocTemplate.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include "../uibase/ArchiveFixtures.h"
#include "tests/diagcore/LibraryFixtures.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class LibDoc : public testing::Test {
protected:
    void SetUp() override
    {
        g_pKelAppSymLibMgr = &m_libs;
        g_pKelAppTextStyleMgr = &m_text;
        g_pKelAppLineStyleMgr = &m_line;
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "main", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr));
        m_app.m_pMainWnd = &m_main;
    }
    void TearDown() override
    {
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        g_pKelAppSymLibMgr = nullptr;
        g_pKelAppTextStyleMgr = nullptr;
        g_pKelAppLineStyleMgr = nullptr;
    }

    std::string Compiled(const char* name, BYTE major = 4, BYTE minor = 44)
    {
        const std::string path = m_dir + name;
        EXPECT_TRUE(WriteCompiledLibrary(path));
        if (major != 4 || minor != 44) {
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(3 + 33 + 2);
            f.put(char(major)).put(char(minor));
        }
        return path;
    }
    std::string Written(const char* name, const ByteVec& bytes)
    {
        const std::string path = m_dir + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    static ByteVec OldFixture(const char* name)
    {
        std::ifstream in(std::string(TW_DETECT_FIXTURES) + "/oldlib/" + name, std::ios::binary);
        return ByteVec(std::istreambuf_iterator<char>(in), {});
    }
    // The posted prompt, taken off the queue; null when none waits.
    KelSymbolLibrary* TakePrompt()
    {
        MSG msg{};
        if (!PeekMessage(&msg, m_main.m_hWnd, KelPromptUpdateLibMessage(), KelPromptUpdateLibMessage(), PM_REMOVE))
            return nullptr;
        EXPECT_EQ(msg.lParam, 0);
        return reinterpret_cast<KelSymbolLibrary*>(msg.wParam);
    }

    CWinApp m_app{"Library test"};
    CWnd m_main;
    ScratchDir m_scratch{"libdoc"};
    const std::string m_dir = m_scratch.Path() + "/";
    KelSymLibMgr m_libs;
    KelTextStyleMgr m_text;
    KelLineStyleMgr m_line;
    CMultiDocTemplate m_template{0, RUNTIME_CLASS(KelSymLibDoc), nullptr, RUNTIME_CLASS(KelSymLibView)};
};

} // namespace

TEST_F(LibDoc, ACurrentLibraryLoadsSilentlyAndAnOpenOneIsNotReadAgain)
{
    const std::string path = Compiled("plant.cmp");
    EXPECT_EQ(m_template.OpenDocumentFile(path.c_str()), nullptr);   // no document stays open
    ASSERT_EQ(m_libs.GetCount(), 1);
    EXPECT_STREQ(m_libs.GetSymLibList().GetAt(0)->GetName(), path.c_str());
    EXPECT_EQ(TakePrompt(), nullptr);
    EXPECT_TRUE(UiScript::Requests().empty());

    EXPECT_EQ(m_template.OpenDocumentFile(path.c_str()), nullptr);
    EXPECT_EQ(m_libs.GetCount(), 1);
    EXPECT_TRUE(UiScript::Requests().empty());
}

TEST_F(LibDoc, WhatIsNoLibraryCannotBeOpened)
{
    const std::string rejected = Compiled("rejected.cmp", 4, 15);
    const std::string damaged = Written("damaged.cmp", ByteVec{'K', 'E', 'L', 1, 2, 3});
    CMemFile drawingFile;
    {
        CArchive ar(&drawingFile, CArchive::store);
        KelaArchive ka(&ar);
        ka.CreateAndWriteDrawingHeader();
        ar.Close();
    }
    const std::string drawing = Written("drawing.cmp", drawingFile.Data());
    for (const std::string& path : {rejected, damaged, drawing, m_dir + "missing.cmp"}) {
        SCOPED_TRACE(path);
        UiScript::AnswerMessageBox(IDOK, path.c_str());
        EXPECT_EQ(m_template.OpenDocumentFile(path.c_str()), nullptr);
        EXPECT_NE(UiScript::Requests().back().text.Find("Failed to open document."), -1);
    }
    EXPECT_EQ(m_libs.GetCount(), 0);
}

TEST_F(LibDoc, AnOldLibraryIsPromptedOnceTheMessageIsHandled)
{
    const std::string path = Written("old.lib", OldFixture("table-3.6.bin"));
    EXPECT_EQ(m_template.OpenDocumentFile(path.c_str()), nullptr);
    ASSERT_EQ(m_libs.GetCount(), 1);
    EXPECT_TRUE(UiScript::Requests().empty());   // nothing asked while opening
    KelSymbolLibrary* posted = TakePrompt();
    ASSERT_EQ(posted, m_libs.GetSymLibList().GetAt(0));

    // The main frame handles it; No leaves the library as read.
    UiScript::AnswerMessageBox(IDNO, "This library was created with a previous version");
    m_libs.OnPromptUpdateLib(posted, &m_text, &m_line);
    EXPECT_STREQ(posted->GetName(), path.c_str());

    // Unloaded before the message arrives: no question, nothing touched.
    EXPECT_EQ(m_template.OpenDocumentFile(Written("old2.lib", OldFixture("packing1-3.1.bin")).c_str()), nullptr);
    KelSymbolLibrary* second = TakePrompt();
    ASSERT_NE(second, nullptr);
    m_libs.RemoveLibrary(second);
    delete second;
    const size_t asked = UiScript::Requests().size();
    m_libs.OnPromptUpdateLib(second, &m_text, &m_line);
    EXPECT_EQ(UiScript::Requests().size(), asked);
}
