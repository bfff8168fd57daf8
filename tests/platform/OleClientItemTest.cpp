// Embedded and linked items: made from files, drawn on image DCs, stored,
// owned by their document, and edited through the desktop's opener, which
// a script replaces: the copy's place, name and mode, its watch and
// read-back, the modified document, and the copy's removal.
#include "platform/COleClientItem.h"
#include "platform/COleDocument.h"
#include "platform/OleItemRecord.h"

#include "GdiTestSupport.h"
#include "OleTestSupport.h"
#include "PngFixture.h"
#include "tests/support/ItemRecordWriter.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace ole_test;

// Lets the change watch run until pred holds or five seconds pass.
bool WaitFor(const std::function<bool()>& pred)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// An item that counts what it was told.
class CountingItem : public COleClientItem {
public:
    explicit CountingItem(COleDocument* document = nullptr) : COleClientItem(document) { ++s_alive; }
    ~CountingItem() override { --s_alive; }
    void OnChange(OLE_NOTIFICATION code, DWORD param) override
    {
        if (code == OLE_CHANGED)
            ++changes;
        if (code == OLE_CHANGED_STATE)
            states.push_back(param);
        COleClientItem::OnChange(code, param);
    }
    int changes = 0;
    std::vector<DWORD> states;
    static int s_alive;
};
int CountingItem::s_alive = 0;

std::vector<BYTE> StoreItem(COleClientItem& item)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item.Serialize(ar);
        ar.Close();
    }
    return file.Data();
}

void LoadItem(COleClientItem& item, const std::vector<BYTE>& bytes, COleDocument* document = nullptr)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ar.m_pDocument = document;
    item.Serialize(ar);
}

std::vector<BYTE> RecordOf(const ItemFields& f) { return WriteItemRecord(f); }

ItemFields LinkRecord(const std::string& path, std::vector<BYTE> image = {})
{
    ItemFields r;
    r.itemType = OT_LINK;
    r.type = "dat";   // opening a link goes by its path's own extension
    r.name = "linked";
    r.data.assign(path.begin(), path.end());
    r.image = std::move(image);
    return r;
}

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

using OleClientItemTest = ScriptedDesktop;

TEST_F(OleClientItemTest, AnImageFileIsItsOwnPresentation)
{
    const std::string path = Scratch("plan.png");
    const std::vector<BYTE> png = png_fixture::Solid(48, 24, kRed);
    WriteFile(path, png);
    COleClientItem item;
    EXPECT_EQ(item.GetItemState(), UINT(COleClientItem::emptyState));
    ASSERT_TRUE(item.CreateFromFile(path.c_str()));
    EXPECT_EQ(item.GetType(), OT_EMBEDDED);
    EXPECT_EQ(item.GetItemState(), UINT(COleClientItem::loadedState));
    EXPECT_EQ(item.GetNativeType(), "png");
    EXPECT_EQ(item.GetDisplayName(), "plan.png");
    EXPECT_EQ(item.GetNativeData(), png);
    EXPECT_TRUE(item.HasPresentation());
    // 48 x 24 pixels at 96 dots an inch, in 0.01 mm.
    SIZE extent{0, 0};
    ASSERT_TRUE(item.GetExtent(&extent));
    EXPECT_EQ(extent.cx, 1270);
    EXPECT_EQ(extent.cy, 635);
    EXPECT_FALSE(item.GetExtent(&extent, DVASPECT_ICON));
    item.SetDrawAspect(DVASPECT_ICON);
    EXPECT_FALSE(item.GetExtent(&extent));
    EXPECT_FALSE(item.CreateFromFile(path.c_str()));   // only into an empty item
}

TEST_F(OleClientItemTest, OtherFilesGiveNoExtentAndOnlyRegularFilesAreTaken)
{
    const std::string text = Scratch("notes.txt");
    WriteFile(text, std::string("flow"));
    COleClientItem plain;
    ASSERT_TRUE(plain.CreateFromFile(text.c_str()));
    SIZE extent{0, 0};
    EXPECT_FALSE(plain.HasPresentation());
    EXPECT_FALSE(plain.GetExtent(&extent));

    const std::string fifo = Scratch("pipe.txt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = Scratch("folder.txt");
    std::filesystem::create_directory(folder);
    const struct {
        const char* name;
        std::string path;
    } refused[] = {
        {"missing", Scratch("missing.txt")},
        {"a folder", folder},
        {"a FIFO, which must not hang the open", fifo},
        {"empty path", ""},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        COleClientItem item;
        EXPECT_FALSE(item.CreateFromFile(row.path.c_str()));
        EXPECT_FALSE(item.CreateLinkFromFile(row.path.c_str()));
        EXPECT_EQ(item.GetItemState(), UINT(COleClientItem::emptyState));
    }
}

TEST_F(OleClientItemTest, DrawsItsPictureOverTheBoundsInsideTheClip)
{
    const std::string path = Scratch("red.png");
    WriteFile(path, png_fixture::Solid(5, 3, kRed));
    COleClientItem item;
    ASSERT_TRUE(item.CreateFromFile(path.c_str()));

    const struct {
        const char* name;
        bool zoom;
        RECT bounds;
        RECT clip;
        RECT ink;
    } rows[] = {
        {"device units", false, {8, 8, 40, 24}, {0, 0, 64, 48}, {8, 8, 40, 24}},
        {"logical units at twice the size", true, {4, 4, 20, 12}, {0, 0, 32, 24}, {8, 8, 40, 24}},
        {"clipped on the right", false, {8, 8, 40, 24}, {0, 0, 16, 48}, {8, 8, 16, 24}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ImageDC canvas(64, 48);
        if (row.zoom) {
            canvas.dc.SetMapMode(MM_ANISOTROPIC);
            canvas.dc.SetWindowExt(1, 1);
            canvas.dc.SetViewportExt(2, 2);
        }
        canvas.dc.IntersectClipRect(&row.clip);
        EXPECT_TRUE(item.Draw(&canvas.dc, &row.bounds));
        const RECT ink = canvas.InkBox(kWhite);
        EXPECT_EQ(ink.left, row.ink.left);
        EXPECT_EQ(ink.top, row.ink.top);
        EXPECT_EQ(ink.right, row.ink.right);
        EXPECT_EQ(ink.bottom, row.ink.bottom);
        EXPECT_EQ(canvas.Count(kRed), (row.ink.right - row.ink.left) * (row.ink.bottom - row.ink.top));
    }
}

TEST_F(OleClientItemTest, WithoutAPictureACardStaysInsideItsBounds)
{
    const std::string path = Scratch("data.csv");
    WriteFile(path, std::string("a,b\n1,2\n"));
    COleClientItem item;
    ASSERT_TRUE(item.CreateFromFile(path.c_str()));
    ImageDC canvas(80, 60);
    const RECT bounds{10, 5, 70, 45};
    EXPECT_TRUE(item.Draw(&canvas.dc, &bounds));
    const RECT ink = canvas.InkBox(kWhite);
    EXPECT_EQ(ink.left, 10);
    EXPECT_EQ(ink.top, 5);
    EXPECT_EQ(ink.right, 70);
    EXPECT_EQ(ink.bottom, 45);

    COleClientItem empty;
    ImageDC blank(20, 20);
    const RECT small{0, 0, 20, 20};
    EXPECT_FALSE(empty.Draw(&blank.dc, &small));
    EXPECT_EQ(blank.Count(kWhite), 400);
}

TEST_F(OleClientItemTest, RoundTripJoinsTheArchivesDocument)
{
    const std::string path = Scratch("plan.png");
    WriteFile(path, png_fixture::Solid(4, 4, kBlue));
    COleClientItem source;
    ASSERT_TRUE(source.CreateFromFile(path.c_str()));
    source.SetDrawAspect(DVASPECT_ICON);
    const std::vector<BYTE> bytes = StoreItem(source);

    COleDocument document;
    auto* item = new COleClientItem;
    LoadItem(*item, bytes, &document);
    EXPECT_EQ(item->GetDocument(), &document);
    EXPECT_EQ(document.GetItemCount(), 1);
    EXPECT_EQ(item->GetType(), OT_EMBEDDED);
    EXPECT_EQ(item->GetDrawAspect(), DVASPECT_ICON);
    EXPECT_EQ(item->GetNativeType(), "png");
    EXPECT_EQ(item->GetDisplayName(), "plan.png");
    EXPECT_EQ(item->GetNativeData(), source.GetNativeData());
    SIZE a{0, 0}, b{0, 0};
    EXPECT_TRUE(item->GetExtent(&a, DVASPECT_CONTENT));
    EXPECT_TRUE(source.GetExtent(&b, DVASPECT_CONTENT));
    EXPECT_EQ(a.cx, b.cx);
    EXPECT_EQ(a.cy, b.cy);
    EXPECT_EQ(StoreItem(*item), bytes);

    COleClientItem empty;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        empty.Serialize(ar);
        ADD_FAILURE() << "an empty item was stored";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::generic);
    }
}

TEST_F(OleClientItemTest, TheDocumentOwnsItsItems)
{
    const int before = CountingItem::s_alive;
    {
        COleDocument a, b;
        auto* first = new CountingItem(&a);
        auto* second = new CountingItem(&a);
        EXPECT_EQ(a.GetItemCount(), 2);
        b.AddItem(second);   // moves it
        EXPECT_EQ(a.GetItemCount(), 1);
        EXPECT_EQ(b.GetItemCount(), 1);
        EXPECT_EQ(second->GetDocument(), &b);
        a.RemoveItem(first);
        EXPECT_EQ(first->GetDocument(), nullptr);
        EXPECT_EQ(a.GetItemCount(), 0);
        a.AddItem(first);
        auto* third = new CountingItem(&a);
        delete third;   // leaves the list
        EXPECT_EQ(a.GetItemCount(), 1);
        POSITION p = a.GetStartPosition();
        EXPECT_EQ(a.GetNextClientItem(p), first);
        EXPECT_EQ(p, nullptr);
        EXPECT_EQ(CountingItem::s_alive, before + 2);
    }
    EXPECT_EQ(CountingItem::s_alive, before);

    EXPECT_STREQ(RUNTIME_CLASS(COleClientItem)->m_lpszClassName, "COleClientItem");
    CObject* made = RUNTIME_CLASS(COleClientItem)->CreateObject();
    auto* item = dynamic_cast<COleClientItem*>(made);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetRuntimeClass(), RUNTIME_CLASS(COleClientItem));
    delete made;
}

TEST_F(OleClientItemTest, OpeningWritesAPrivateCopyThatIsWatchedAndReadBack)
{
    const std::string path = Scratch("notes.txt");
    WriteFile(path, std::string("first"));
    COleDocument document;
    auto* item = new CountingItem(&document);
    ASSERT_TRUE(item->CreateFromFile(path.c_str()));
    EXPECT_TRUE(opened.empty());

    ASSERT_TRUE(item->DoVerb(OLEIVERB_OPEN, nullptr));
    ASSERT_EQ(opened.size(), 1u);
    const std::string copy = opened[0];
    EXPECT_EQ(copy.substr(0, copy.rfind('/')), TempFolder());
    EXPECT_EQ(copy.substr(copy.size() - 4), ".txt");
    EXPECT_EQ(copy.find("notes"), std::string::npos);   // a name we made
    EXPECT_TRUE(S_ISREG(ModeOf(copy)));
    EXPECT_EQ(ModeOf(copy) & 07777, mode_t(0600));
    EXPECT_EQ(ReadFile(copy), BytesOf("first"));
    EXPECT_EQ(item->GetItemState(), UINT(COleClientItem::openState));
    EXPECT_EQ(item->states, std::vector<DWORD>{COleClientItem::openState});
    EXPECT_FALSE(document.IsModified());

    // Saved in place.
    WriteFile(copy, std::string("second!"));
    ASSERT_TRUE(WaitFor([&] { return item->GetNativeData() == BytesOf("second!"); }));
    EXPECT_EQ(item->changes, 1);
    EXPECT_TRUE(document.IsModified());

    // Saved by writing a new file and renaming it over the copy.
    document.SetModifiedFlag(FALSE);
    WriteFile(copy + ".new", std::string("third"));
    ASSERT_EQ(::rename((copy + ".new").c_str(), copy.c_str()), 0);
    ASSERT_TRUE(WaitFor([&] { return item->GetNativeData() == BytesOf("third"); }));
    EXPECT_TRUE(document.IsModified());

    // Asking again hands the same copy over.
    ASSERT_TRUE(item->DoVerb(OLEIVERB_PRIMARY, nullptr));
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], copy);

    // The last save, not yet seen by the watch, is taken by closing.
    WriteFile(copy, std::string("fourth!"));
    const int changes = item->changes;
    item->Close();
    EXPECT_EQ(item->GetNativeData(), BytesOf("fourth!"));
    EXPECT_EQ(item->changes, changes + 1);
    EXPECT_FALSE(Exists(copy));
    EXPECT_EQ(item->GetItemState(), UINT(COleClientItem::loadedState));
    EXPECT_EQ(item->states.back(), DWORD(COleClientItem::loadedState));
    EXPECT_TRUE(TempFolderNames().empty());

    // A close without changes tells nothing.
    ASSERT_TRUE(item->DoVerb(OLEIVERB_SHOW, nullptr));
    EXPECT_EQ(ReadFile(opened.back()), BytesOf("fourth!"));
    const int quiet = item->changes;
    item->Close();
    EXPECT_EQ(item->changes, quiet);
    EXPECT_TRUE(TempFolderNames().empty());
}

TEST_F(OleClientItemTest, ClosingOrStoringTheDocumentTakesTheLastChanges)
{
    const std::string path = Scratch("notes.txt");
    WriteFile(path, std::string("one"));
    {
        COleDocument document;
        auto* item = new COleClientItem(&document);
        ASSERT_TRUE(item->CreateFromFile(path.c_str()));
        ASSERT_TRUE(item->DoVerb(OLEIVERB_OPEN, nullptr));
        WriteFile(opened.back(), std::string("two!"));
        document.OnCloseDocument();
        EXPECT_EQ(item->GetNativeData(), BytesOf("two!"));
        EXPECT_TRUE(document.IsModified());
        EXPECT_FALSE(Exists(opened.back()));

        // Storing an open item stores what its program saved.
        ASSERT_TRUE(item->DoVerb(OLEIVERB_OPEN, nullptr));
        WriteFile(opened.back(), std::string("three"));
        const std::vector<BYTE> bytes = StoreItem(*item);
        COleClientItem loaded;
        LoadItem(loaded, bytes);
        EXPECT_EQ(loaded.GetNativeData(), BytesOf("three"));
        EXPECT_EQ(item->GetItemState(), UINT(COleClientItem::openState));

        // Loading over an open item drops its copy unread.
        const std::string copy = opened.back();
        WriteFile(copy, std::string("lost edit"));
        LoadItem(*item, bytes);
        EXPECT_EQ(item->GetItemState(), UINT(COleClientItem::loadedState));
        EXPECT_EQ(item->GetNativeData(), BytesOf("three"));
        EXPECT_FALSE(Exists(copy));

        ASSERT_TRUE(item->DoVerb(OLEIVERB_OPEN, nullptr));
    }
    // Destroying the document closed the item and removed its copy.
    EXPECT_FALSE(Exists(opened.back()));
    EXPECT_TRUE(TempFolderNames().empty());
}

TEST_F(OleClientItemTest, OnlyTheUsersVerbOpens)
{
    const std::string path = Scratch("notes.txt");
    WriteFile(path, std::string("text"));
    COleClientItem embedded;
    ASSERT_TRUE(embedded.CreateFromFile(path.c_str()));
    ImageDC canvas(20, 20);
    const RECT bounds{0, 0, 20, 20};
    embedded.Draw(&canvas.dc, &bounds);
    COleClientItem loaded;
    LoadItem(loaded, StoreItem(embedded));
    loaded.Draw(&canvas.dc, &bounds);
    EXPECT_TRUE(opened.empty());

    ItemFields still;
    still.itemType = OT_STATIC;
    still.type = "txt";
    still.data.clear();
    COleClientItem picture;
    LoadItem(picture, RecordOf(still));

    const struct {
        const char* name;
        COleClientItem* item;
        LONG verb;
    } refused[] = {
        {"hide", &embedded, OLEIVERB_HIDE},
        {"a verb of the object's own", &embedded, 1},
        {"an unknown verb", &embedded, -7},
        {"a static item", &picture, OLEIVERB_OPEN},
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(row.item->DoVerb(row.verb, nullptr));
        EXPECT_EQ(row.item->GetItemState(), UINT(COleClientItem::loadedState));
    }
    COleClientItem empty;
    EXPECT_FALSE(empty.DoVerb(OLEIVERB_OPEN, nullptr));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(TempFolderNames().empty());
}

TEST_F(OleClientItemTest, AnOpenerThatFailsLeavesNoCopy)
{
    const std::string path = Scratch("notes.txt");
    WriteFile(path, std::string("text"));
    COleClientItem item;
    ASSERT_TRUE(item.CreateFromFile(path.c_str()));
    openerAnswer = FALSE;
    EXPECT_FALSE(item.DoVerb(OLEIVERB_OPEN, nullptr));
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(item.GetItemState(), UINT(COleClientItem::loadedState));
    EXPECT_TRUE(TempFolderNames().empty());
}

TEST_F(OleClientItemTest, TheCopyGetsAnExtensionTheDesktopWillNotRun)
{
    const struct {
        const char* type;
        const char* extension;
    } rows[] = {
        {"txt", ".txt"}, {"desktop", ".bin"}, {"sh", ".bin"}, {"", ".bin"}, {"tar.gz", ".bin"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.type);
        ItemFields r;
        r.type = row.type;
        r.data = BytesOf("[Desktop Entry]\nExec=true\n");
        COleClientItem item;
        LoadItem(item, RecordOf(r));
        ASSERT_TRUE(item.DoVerb(OLEIVERB_OPEN, nullptr));
        const std::string copy = opened.back();
        EXPECT_EQ(copy.substr(copy.rfind('.')), row.extension);
        EXPECT_EQ(ModeOf(copy) & 0111, mode_t(0));
        item.Close();
    }
}

TEST_F(OleClientItemTest, AReadBackThatCannotTakeTheCopyKeepsIt)
{
    const std::string path = Scratch("notes.txt");
    WriteFile(path, std::string("kept"));
    COleClientItem item;
    ASSERT_TRUE(item.CreateFromFile(path.c_str()));

    // Grown past what we read back: sparse, so nothing is written to disk.
    ASSERT_TRUE(item.DoVerb(OLEIVERB_OPEN, nullptr));
    const std::string big = opened.back();
    ASSERT_EQ(::truncate(big.c_str(), off_t(kMaxOleDataBytes) + 1), 0);
    item.Close();
    EXPECT_EQ(item.GetNativeData(), BytesOf("kept"));
    EXPECT_TRUE(Exists(big));   // the user's edit is not thrown away
    EXPECT_EQ(item.GetItemState(), UINT(COleClientItem::loadedState));
    ::unlink(big.c_str());

    // Replaced by a link: never followed, the link goes, its target stays.
    ASSERT_TRUE(item.DoVerb(OLEIVERB_OPEN, nullptr));
    const std::string copy = opened.back();
    const std::string target = Scratch("elsewhere.txt");
    WriteFile(target, std::string("not ours to take"));
    ASSERT_EQ(::unlink(copy.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), copy.c_str()), 0);
    item.Close();
    EXPECT_EQ(item.GetNativeData(), BytesOf("kept"));
    EXPECT_FALSE(Exists(copy));
    EXPECT_EQ(ReadFile(target), BytesOf("not ours to take"));

    // Closed without saving: the edit is dropped with the copy.
    ASSERT_TRUE(item.DoVerb(OLEIVERB_OPEN, nullptr));
    WriteFile(opened.back(), std::string("dropped"));
    item.Close(OLECLOSE_NOSAVE);
    EXPECT_EQ(item.GetNativeData(), BytesOf("kept"));
    EXPECT_TRUE(TempFolderNames().empty());
}

TEST_F(OleClientItemTest, ALinkOpensItsOwnFileAndIsNotReadWhenLoaded)
{
    std::filesystem::create_directory(Scratch("sheets"));
    const std::string file = Scratch("sheets/plan.png");
    WriteFile(file, png_fixture::Solid(4, 4, kRed));
    COleDocument document;
    auto* item = new CountingItem(&document);
    const std::string roundabout = Scratch("sheets/../sheets/./plan.png");
    ASSERT_TRUE(item->CreateLinkFromFile(roundabout.c_str()));
    const std::string canonical = std::filesystem::canonical(file).string();
    EXPECT_EQ(item->GetType(), OT_LINK);
    EXPECT_EQ(item->GetLinkPath(), canonical.c_str());
    EXPECT_TRUE(item->GetNativeData().empty());
    EXPECT_TRUE(item->HasPresentation());

    ASSERT_TRUE(item->DoVerb(OLEIVERB_OPEN, nullptr));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], canonical);
    EXPECT_TRUE(TempFolderNames().empty());

    // Its program saves a new picture: the presentation follows.
    WriteFile(file, png_fixture::Solid(4, 4, kBlue));
    ASSERT_TRUE(WaitFor([&] { return item->changes > 0; }));
    EXPECT_TRUE(document.IsModified());
    ImageDC canvas(8, 8);
    const RECT bounds{0, 0, 8, 8};
    item->Draw(&canvas.dc, &bounds);
    EXPECT_EQ(canvas.Count(kBlue), 64);
    item->Close();
    EXPECT_EQ(ReadFile(file), png_fixture::Solid(4, 4, kBlue));   // a link's file is never removed

    // Loaded, a link shows the picture it was stored with, not its file's.
    COleClientItem loaded;
    LoadItem(loaded, RecordOf(LinkRecord(canonical, png_fixture::Solid(2, 2, kRed))));
    ImageDC shown(8, 8);
    loaded.Draw(&shown.dc, &bounds);
    EXPECT_EQ(shown.Count(kRed), 64);
}

TEST_F(OleClientItemTest, ALinkToAFileTheDesktopWouldRunIsNotOpened)
{
    const std::string launcher = Scratch("tool.desktop");
    const std::string script = Scratch("setup.sh");
    const std::string bare = Scratch("README");
    for (const std::string& p : {launcher, script, bare})
        WriteFile(p, std::string("#!/bin/sh\n"));
    std::filesystem::create_directory(Scratch("shelf.txt"));
    const struct {
        const char* name;
        std::string path;
    } rows[] = {
        {"a desktop entry", launcher},
        {"a script", script},
        {"no extension", bare},
        {"a relative path", "sheets/plan.txt"},
        {"a missing file", Scratch("gone.txt")},
        {"a folder", Scratch("shelf.txt")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        COleClientItem item;
        LoadItem(item, RecordOf(LinkRecord(row.path)));
        EXPECT_FALSE(item.DoVerb(OLEIVERB_OPEN, nullptr));
        EXPECT_EQ(item.GetItemState(), UINT(COleClientItem::loadedState));
    }
    EXPECT_TRUE(opened.empty());
}

} // namespace
