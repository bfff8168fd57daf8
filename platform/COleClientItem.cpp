#include "platform/COleClientItem.h"

#include "platform/CDC.h"
#include "platform/COleDocument.h"
#include "platform/FileApi.h"
#include "platform/intern/GdiInternal.h"
#include "platform/OleItemRecord.h"
#include "platform/intern/QtHost.h"
#include "platform/ShellOpen.h"

#include <QBuffer>
#include <QByteArray>
#include <QFileSystemWatcher>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

const CRuntimeClass COleClientItem::s_runtimeClass = {
    "COleClientItem", int(sizeof(COleClientItem)), 1, &COleClientItem::CreateObject, nullptr};

CObject* COleClientItem::CreateObject() { return new COleClientItem; }

const CRuntimeClass* COleClientItem::GetRuntimeClass() const { return &s_runtimeClass; }

namespace {

// One pixel of a presentation is one pixel of a 96-dot-an-inch screen.
constexpr LONGLONG kHimetricPerInch = 2540;
constexpr LONGLONG kPresentationDpi = 96;

// Names of copies are random; a clash with an earlier copy is retried.
constexpr int kCopyNameAttempts = 16;

// What tells that a file changed: a save may rewrite it in place (size,
// times) or replace it by another file (device, inode).
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};

    bool operator==(const FileStamp& o) const
    {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileStamp StampOf(const struct stat& st)
{
    FileStamp s;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    s.ctime = st.st_ctim;
    return s;
}

// A regular file's stamp; a copy of ours is never taken through a link.
bool StampOfPath(const std::string& path, bool followLinks, FileStamp& out)
{
    struct stat st {};
    const int r = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (r != 0 || !S_ISREG(st.st_mode))
        return false;
    out = StampOf(st);
    return true;
}

// The bytes of a regular file of at most limit bytes, also when it grows
// while it is read; false for anything else.
bool ReadFileBounded(const std::string& path, size_t limit, bool followLinks, std::vector<BYTE>& out,
                     FileStamp* stamp)
{
    // Non-blocking, so a FIFO put in a file's place cannot hang the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLinks ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ULONGLONG(st.st_size) <= limit;
    std::vector<BYTE> bytes;
    if (ok) {
        bytes.reserve(size_t(st.st_size));
        BYTE chunk[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            if (bytes.size() + size_t(n) > limit) {
                ok = false;
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
    }
    ::close(fd);
    if (!ok)
        return false;
    out = std::move(bytes);
    if (stamp)
        *stamp = StampOf(st);   // as it was before the read: a change during it shows next time
    return true;
}

bool WriteAll(int fd, const std::vector<BYTE>& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// A new file in the private temporary folder, made by us alone: created
// exclusively (no file or link of that name may exist), never through a
// link, mode 0600 whatever the umask.
bool WriteNewCopy(const std::vector<BYTE>& bytes, const CString& extension, std::string& path, FileStamp& stamp)
{
    const DWORD need = GetTempPathA(0, nullptr);
    if (need == 0)
        return false;
    std::string folder(need, '\0');
    const DWORD length = GetTempPathA(need, folder.data());
    if (length == 0 || length >= need)
        return false;
    folder.resize(length);

    std::random_device random;
    for (int attempt = 0; attempt < kCopyNameAttempts; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "obj-%08x%08x", unsigned(random()), unsigned(random()));
        const std::string candidate = folder + name + extension.GetString();
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        struct stat st {};
        bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && ::fstat(fd, &st) == 0;
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(candidate.c_str());
            return false;
        }
        path = candidate;
        stamp = StampOf(st);
        return true;
    }
    return false;
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// After the last dot of the name; a leading dot marks a hidden file, not
// an extension.
std::string ExtensionOf(const std::string& path)
{
    const std::string name = BaseName(path);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

// The picture of an image file, as PNG, and its extent; false when the
// bytes are no image we read or its stated size is over the limit, which
// is checked before anything decodes it.
bool PresentationOf(const std::vector<BYTE>& bytes, std::vector<BYTE>& png, SIZE& extent)
{
    if (bytes.empty())
        return false;
    QtHostEnsureApplication();
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    QBuffer input(&data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    if (!reader.canRead())
        return false;
    const QSize stated = reader.size();
    if (!stated.isValid() || stated.width() <= 0 || stated.height() <= 0 || stated.width() > kMaxOleImageSide ||
        stated.height() > kMaxOleImageSide)
        return false;
    const QImage image = reader.read();
    if (image.isNull() || image.width() > kMaxOleImageSide || image.height() > kMaxOleImageSide)
        return false;
    QByteArray encoded;
    QBuffer output(&encoded);
    output.open(QIODevice::WriteOnly);
    if (!image.save(&output, "PNG") || encoded.size() > qsizetype(kMaxOleImageBytes))
        return false;
    png.assign(encoded.begin(), encoded.end());
    extent.cx = LONG((image.width() * kHimetricPerInch + kPresentationDpi / 2) / kPresentationDpi);
    extent.cy = LONG((image.height() * kHimetricPerInch + kPresentationDpi / 2) / kPresentationDpi);
    return true;
}

// A stored presentation: its header is checked against the limit first.
QImage DecodePresentation(const std::vector<BYTE>& png)
{
    LONG w = 0, h = 0;
    if (!GetPngStatedSize(png.data(), png.size(), w, h) || w <= 0 || h <= 0 || w > kMaxOleImageSide ||
        h > kMaxOleImageSide)
        return QImage();
    QImage image;
    if (!image.loadFromData(QByteArrayView(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())), "PNG"))
        return QImage();
    if (image.width() != w || image.height() != h)
        return QImage();
    return image;
}

// What an item without a picture shows: a light card with a frame and
// its type.
void DrawCard(QPainter& p, const QRect& r, const QString& label)
{
    p.fillRect(r, QColor(240, 240, 240));
    p.setPen(QColor(128, 128, 128));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (label.isEmpty() || r.width() < 8 || r.height() < 8)
        return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::clamp(r.height() / 4, 6, 14));
    p.setFont(font);
    p.setPen(QColor(64, 64, 64));
    p.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWrapAnywhere, label);
}

} // namespace

struct COleClientItem::Impl {
    OLE_OBJTYPE type = OT_UNKNOWN;
    DVASPECT aspect = DVASPECT_CONTENT;
    CString nativeType;
    CString displayName;
    SIZE extent{0, 0};          ///< 0.01 mm; 0 x 0: none
    std::vector<BYTE> data;     ///< native bytes, or the path of a link
    std::vector<BYTE> png;      ///< the presentation, or empty
    QImage picture;             ///< png decoded, on first use
    bool pictureMade = false;

    std::string openPath;       ///< the copy or linked file handed to its program; empty when closed
    bool ownsCopy = false;      ///< openPath is our copy, removed on closing
    FileStamp stamp;            ///< openPath as last written or read
    bool readBackFailed = false;  ///< the last read-back could not take the copy
    std::unique_ptr<QFileSystemWatcher> watcher;
    std::unique_ptr<QFileSystemWatcher> retired;  ///< stopped from inside its own signal
    bool inWatch = false;

    void SetPresentation(std::vector<BYTE> newPng, SIZE newExtent)
    {
        png = std::move(newPng);
        extent = newExtent;
        picture = QImage();
        pictureMade = false;
    }
    std::string LinkPath() const { return std::string(data.begin(), data.end()); }
};

COleClientItem::COleClientItem(COleDocument* document) : m_impl(std::make_unique<Impl>())
{
    if (document)
        document->AddItem(this);
}

COleClientItem::~COleClientItem()
{
    ForgetCopy(TRUE);
    if (m_pDocument)
        m_pDocument->RemoveItem(this);
}

// ---- Creation

BOOL COleClientItem::CreateFromFile(LPCSTR path)
{
    Impl& m = *m_impl;
    if (m.type != OT_UNKNOWN || !path || !path[0])
        return FALSE;
    std::vector<BYTE> bytes;
    if (!ReadFileBounded(path, kMaxOleDataBytes, true, bytes, nullptr))
        return FALSE;
    const std::string type = ExtensionOf(path), name = BaseName(path);
    m.type = OT_EMBEDDED;
    // A file system's names are far shorter than the record's limits; the
    // test keeps every record we write one we read.
    m.nativeType = type.size() <= kMaxOleTypeLength ? CString(type) : CString();
    m.displayName = CString(name.substr(0, kMaxOleDisplayNameLength));
    m.data = std::move(bytes);
    std::vector<BYTE> png;
    SIZE extent{0, 0};
    if (PresentationOf(m.data, png, extent))
        m.SetPresentation(std::move(png), extent);
    return TRUE;
}

BOOL COleClientItem::CreateLinkFromFile(LPCSTR path)
{
    Impl& m = *m_impl;
    if (m.type != OT_UNKNOWN || !path || !path[0])
        return FALSE;
    char* real = ::realpath(path, nullptr);
    if (!real)
        return FALSE;
    const std::string canonical(real);
    std::free(real);
    FileStamp stamp;
    if (canonical.size() > kMaxOleLinkPathLength || !StampOfPath(canonical, true, stamp))
        return FALSE;
    const std::string type = ExtensionOf(canonical);
    m.type = OT_LINK;
    m.nativeType = type.size() <= kMaxOleTypeLength ? CString(type) : CString();
    m.displayName = CString(BaseName(canonical).substr(0, kMaxOleDisplayNameLength));
    m.data.assign(canonical.begin(), canonical.end());
    std::vector<BYTE> bytes, png;
    SIZE extent{0, 0};
    if (ReadFileBounded(canonical, kMaxOleImageBytes, true, bytes, nullptr) && PresentationOf(bytes, png, extent))
        m.SetPresentation(std::move(png), extent);
    return TRUE;
}

// ---- What it is

OLE_OBJTYPE COleClientItem::GetType() const { return m_impl->type; }

UINT COleClientItem::GetItemState() const
{
    if (m_impl->type == OT_UNKNOWN)
        return emptyState;
    return m_impl->openPath.empty() ? loadedState : openState;
}

DVASPECT COleClientItem::GetDrawAspect() const { return m_impl->aspect; }

void COleClientItem::SetDrawAspect(DVASPECT aspect)
{
    if (aspect == DVASPECT_CONTENT || aspect == DVASPECT_THUMBNAIL || aspect == DVASPECT_ICON ||
        aspect == DVASPECT_DOCPRINT)
        m_impl->aspect = aspect;
}

const CString& COleClientItem::GetNativeType() const { return m_impl->nativeType; }

const CString& COleClientItem::GetDisplayName() const { return m_impl->displayName; }

const std::vector<BYTE>& COleClientItem::GetNativeData() const
{
    static const std::vector<BYTE> none;
    return m_impl->type == OT_LINK ? none : m_impl->data;
}

CString COleClientItem::GetLinkPath() const
{
    return m_impl->type == OT_LINK ? CString(m_impl->LinkPath()) : CString();
}

BOOL COleClientItem::HasPresentation() const { return !m_impl->png.empty(); }

BOOL COleClientItem::GetExtent(LPSIZE size, DVASPECT aspect) const
{
    const Impl& m = *m_impl;
    if (aspect == DVASPECT(-1))
        aspect = m.aspect;
    if (!size || m.type == OT_UNKNOWN || aspect != DVASPECT_CONTENT || m.extent.cx <= 0 || m.extent.cy <= 0)
        return FALSE;
    *size = m.extent;
    return TRUE;
}

BOOL COleClientItem::Draw(CDC* dc, LPCRECT bounds, DVASPECT aspect)
{
    Impl& m = *m_impl;
    if (m.type == OT_UNKNOWN || !dc || !bounds)
        return FALSE;
    if (aspect == DVASPECT(-1))
        aspect = m.aspect;
    gdi::Dc* d = gdi::FindDc(dc->GetSafeHdc());
    if (!d)
        return FALSE;
    POINT corners[2] = {{bounds->left, bounds->top}, {bounds->right, bounds->bottom}};
    ::LPtoDP(dc->GetSafeHdc(), corners, 2);
    const QRect target = gdi::HalfOpenRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    const QRegion clip = gdi::EffectiveClip(*d).intersected(target);
    if (target.isEmpty() || clip.isEmpty())
        return TRUE;

    gdi::NoteDrawn(*d, clip.boundingRect());
    QPainter p(d->Surface());
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setClipRegion(clip);
    if (aspect == DVASPECT_CONTENT && !m.png.empty()) {
        if (!m.pictureMade) {
            m.picture = DecodePresentation(m.png);
            m.pictureMade = true;
        }
        if (!m.picture.isNull()) {
            p.drawImage(target, m.picture);
            return TRUE;
        }
    }
    QString label = QString::fromLatin1(m.nativeType.GetString()).toUpper();
    if (label.isEmpty())
        label = QString::fromLatin1(m.displayName.GetString());
    DrawCard(p, target, label);
    return TRUE;
}

// ---- Editing

BOOL COleClientItem::DoVerb(LONG verb, CView*)
{
    if (verb != OLEIVERB_PRIMARY && verb != OLEIVERB_SHOW && verb != OLEIVERB_OPEN)
        return FALSE;
    Impl& m = *m_impl;
    if (m.type != OT_EMBEDDED && m.type != OT_LINK)
        return FALSE;
    if (!m.openPath.empty())
        return ShellOpenFile(m.openPath.c_str());

    if (m.type == OT_EMBEDDED) {
        if (!WriteNewCopy(m.data, GetSafeOpenExtension(m.nativeType), m.openPath, m.stamp))
            return FALSE;
        m.ownsCopy = true;
    } else {
        // A link names a file of someone else's choosing: it must be a
        // plain file whose own name passes the rule a copy's would.
        const std::string path = m.LinkPath();
        const std::string type = ExtensionOf(path);
        FileStamp stamp;
        if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos || type.empty() ||
            GetSafeOpenExtension(type.c_str()) != CString("." + type) || !StampOfPath(path, true, stamp))
            return FALSE;
        m.openPath = path;
        m.ownsCopy = false;
        m.stamp = stamp;
    }
    m.readBackFailed = false;
    StartWatch();
    if (!ShellOpenFile(m.openPath.c_str())) {
        ForgetCopy(TRUE);
        return FALSE;
    }
    OnChange(OLE_CHANGED_STATE, openState);
    return TRUE;
}

void COleClientItem::Close(OLECLOSE option)
{
    Impl& m = *m_impl;
    if (m.openPath.empty())
        return;
    if (option != OLECLOSE_NOSAVE)
        ReadBack();
    if (m.openPath.empty())   // OnChange closed it already
        return;
    ForgetCopy(option == OLECLOSE_NOSAVE || !m.readBackFailed);
    OnChange(OLE_CHANGED_STATE, loadedState);
}

void COleClientItem::ReadBack()
{
    Impl& m = *m_impl;
    if (m.openPath.empty())
        return;
    const bool followLinks = !m.ownsCopy;
    FileStamp now;
    // Gone for a moment (a save that replaces the file) or unchanged.
    if (!StampOfPath(m.openPath, followLinks, now) || now == m.stamp)
        return;
    std::vector<BYTE> bytes;
    FileStamp read;
    if (m.type == OT_EMBEDDED) {
        if (!ReadFileBounded(m.openPath, kMaxOleDataBytes, false, bytes, &read)) {
            m.readBackFailed = true;
            return;
        }
        m.stamp = read;
        m.readBackFailed = false;
        if (bytes == m.data)
            return;
        m.data = std::move(bytes);
        std::vector<BYTE> png;
        SIZE extent{0, 0};
        if (PresentationOf(m.data, png, extent))
            m.SetPresentation(std::move(png), extent);
        else
            m.SetPresentation({}, SIZE{0, 0});
    } else {
        // A link's bytes stay in its file; only its picture is ours.
        m.stamp = now;
        std::vector<BYTE> png;
        SIZE extent{0, 0};
        if (!ReadFileBounded(m.openPath, kMaxOleImageBytes, true, bytes, nullptr) ||
            !PresentationOf(bytes, png, extent)) {
            png.clear();
            extent = SIZE{0, 0};
        }
        if (png == m.png)
            return;
        m.SetPresentation(std::move(png), extent);
    }
    OnChange(OLE_CHANGED, DVASPECT_CONTENT);
}

void COleClientItem::StartWatch()
{
    StopWatch();
    QtHostEnsureApplication();
    Impl& m = *m_impl;
    m.watcher = std::make_unique<QFileSystemWatcher>();
    const std::string folder = m.openPath.substr(0, m.openPath.rfind('/') + 1);
    m.watcher->addPath(QString::fromLocal8Bit(m.openPath.c_str()));
    // The folder too: a save that writes a new file and renames it over
    // the old one ends the watch on the file itself.
    m.watcher->addPath(QString::fromLocal8Bit(folder.c_str()));
    QObject::connect(m.watcher.get(), &QFileSystemWatcher::fileChanged, [this] { OnWatchedChange(); });
    QObject::connect(m.watcher.get(), &QFileSystemWatcher::directoryChanged, [this] { OnWatchedChange(); });
}

void COleClientItem::StopWatch()
{
    Impl& m = *m_impl;
    if (!m.watcher)
        return;
    QObject::disconnect(m.watcher.get(), nullptr, nullptr, nullptr);
    if (m.inWatch)
        m.retired = std::move(m.watcher);   // deleted once its signal has returned
    else
        m.watcher.reset();
}

void COleClientItem::OnWatchedChange()
{
    Impl& m = *m_impl;
    m.inWatch = true;
    ReadBack();
    if (m.watcher && !m.openPath.empty()) {
        const QString file = QString::fromLocal8Bit(m.openPath.c_str());
        FileStamp stamp;
        if (!m.watcher->files().contains(file) && StampOfPath(m.openPath, !m.ownsCopy, stamp))
            m.watcher->addPath(file);
    }
    m.inWatch = false;
    m.retired.reset();
}

void COleClientItem::ForgetCopy(BOOL remove)
{
    Impl& m = *m_impl;
    StopWatch();
    if (remove && m.ownsCopy && !m.openPath.empty())
        ::unlink(m.openPath.c_str());
    m.openPath.clear();
    m.ownsCopy = false;
    m.readBackFailed = false;
}

// ---- Storing

void COleClientItem::Serialize(CArchive& ar)
{
    Impl& m = *m_impl;
    if (ar.IsStoring()) {
        // An empty item has nothing a reader would take.
        if (m.type == OT_UNKNOWN)
            AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        ReadBack();
        OleItemRecord r;
        r.itemType = m.type;
        r.drawAspect = m.aspect;
        r.type = m.nativeType;
        r.displayName = m.displayName;
        r.extent = m.extent;
        r.data = m.data;
        r.image = m.png;
        StoreOleItemRecord(ar, r);
        return;
    }
    OleItemRecord r;
    LoadOleItemRecord(ar, r);
    ForgetCopy(TRUE);
    m.type = r.itemType;
    m.aspect = r.drawAspect;
    m.nativeType = r.type;
    m.displayName = r.displayName;
    m.data = std::move(r.data);
    m.SetPresentation(std::move(r.image), r.extent);
    if (!m_pDocument)
        if (auto* document = dynamic_cast<COleDocument*>(ar.m_pDocument))
            document->AddItem(this);
}

// ---- Overridables

void COleClientItem::OnChange(OLE_NOTIFICATION code, DWORD)
{
    if ((code == OLE_CHANGED || code == OLE_SAVED) && m_pDocument)
        m_pDocument->SetModifiedFlag(TRUE);
}

void COleClientItem::OnGetItemPosition(CRect&) {}

BOOL COleClientItem::OnChangeItemPosition(const CRect&) { return FALSE; }

void COleClientItem::OnActivate() {}

void COleClientItem::OnActivateUI() {}

void COleClientItem::OnDeactivateUI(BOOL) {}

BOOL COleClientItem::CanActivate() { return FALSE; }
