/*
 * Lets the user, or a test script, pick one path. Both ways run the pick through the same steps:
 * WithDefaultExt completes it, Accepts checks it against the flags, and Take offers it to
 * OnFileNameOK and stores it. Settings come from the m_ofn record where its pointers are set,
 * otherwise from the constructor's arguments. The name, title and extension getters all derive
 * from the stored path, which DoModal empties before it starts.
 */
#include "platform/CFileDialog.h"

#include "platform/CWnd.h"
#include "platform/FileApi.h"
#include "platform/intern/QtHost.h"
#include "platform/intern/QtText.h"
#include "platform/intern/QtWindow.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include <QFileDialog>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The filter's entries as (text, patterns) pairs.
std::vector<std::pair<CString, CString>> FilterEntries(const CString& filter)
{
    // "Text|*.txt|All|*.*||" splits into five parts, the last one empty; the pairing below makes
    // two entries of them.
    std::vector<CString> parts;
    CString part;
    for (int i = 0; i < filter.GetLength(); ++i) {
        if (filter[i] == '|') {
            parts.push_back(part);
            part.Empty();
        } else {
            part += filter[i];
        }
    }
    // A last part without a closing bar still counts.
    if (!part.IsEmpty())
        parts.push_back(part);
    std::vector<std::pair<CString, CString>> entries;
    // An empty text ends the list, and a text without a pattern after it is dropped.
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].IsEmpty(); i += 2)
        entries.emplace_back(parts[i], parts[i + 1]);
    return entries;
}

CString FolderOf(const CString& path)
{
    // "a.txt" gives ".", "/a.txt" gives "/", and "/d/a.txt" gives "/d".
    const int slash = path.ReverseFind('/');
    return slash < 0 ? CString(".") : slash == 0 ? CString("/") : path.Left(slash);
}

} // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_bOpen(openFileDialog), m_defaultExt(defaultExt), m_fileName(fileName), m_filter(filter), m_pParent(parent)
{
    m_ofn.Flags = flags;
}

CString CFileDialog::Filter() const
{
    if (!m_ofn.lpstrFilter)
        return m_filter;
    // Pairs of zero-ended texts up to an empty one.
    CString filter;
    // Each step jumps over a text and its pattern with their zeros, so the list must close with
    // one more zero or the walk would run past it. "Text\0*.txt\0\0" becomes "Text|*.txt||", the
    // form FilterEntries splits.
    for (const char* p = m_ofn.lpstrFilter; *p;) {
        const char* pattern = p + std::strlen(p) + 1;
        if (!*pattern)
            break;
        filter += CString(p) + "|" + pattern + "|";
        p = pattern + std::strlen(pattern) + 1;
    }
    return filter.IsEmpty() ? filter : filter + "|";
}

CString CFileDialog::DefaultExt() const
{
    // The test is for null, so an empty string in the record means no default extension even if
    // the constructor was given one.
    return m_ofn.lpstrDefExt ? CString(m_ofn.lpstrDefExt) : m_defaultExt;
}

CString CFileDialog::FileName() const
{
    // A buffer that is set but empty likewise hides the constructor's name.
    return m_ofn.lpstrFile ? CString(m_ofn.lpstrFile) : m_fileName;
}

BOOL CFileDialog::OnFileNameOK()
{
    return FALSE;
}

void CFileDialog::OnFolderChange()
{
}

BOOL CFileDialog::Take(const CString& path)
{
    // The length leaves out the closing zero, so a buffer of 260 takes at most 259 characters.
    // Checked before m_path changes.
    if (m_ofn.lpstrFile && DWORD(path.GetLength()) >= m_ofn.nMaxFile)
        return FALSE;
    // Set before the call so that an override of OnFileNameOK can read the pick through
    // GetPathName.
    m_path = path;
    if (OnFileNameOK()) {
        m_path.Empty();
        return FALSE;
    }
    // Written only once the pick is accepted. FileName reads the same buffer, so a second run
    // starts from this path.
    if (m_ofn.lpstrFile)
        std::memcpy(m_ofn.lpstrFile, path.GetString(), size_t(path.GetLength()) + 1);
    return TRUE;
}

CString CFileDialog::GetFileName() const
{
    const int slash = m_path.ReverseFind('/');
    return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    // A leading dot does not start an extension: ".profile" is a title as a whole. "a.tar.gz" has
    // the title "a.tar" and the extension "gz".
    return dot <= 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
    return dot <= 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::WithDefaultExt(const CString& path) const
{
    const CString ext = DefaultExt();
    if (ext.IsEmpty() || path.IsEmpty())
        return path;
    const int slash = path.ReverseFind('/');
    // Dots in folder names must not count: "/v1.2/notes" still gets the extension, while "notes."
    // does not.
    const CString name = slash < 0 ? path : path.Mid(slash + 1);
    return name.Find('.') >= 0 ? path : path + "." + ext;
}

BOOL CFileDialog::Accepts(const CString& path, CString& why) const
{
    if (path.IsEmpty()) {
        why = "no file name";
        return FALSE;
    }
    struct stat st {};
    // A failing stat counts as absent, whatever the cause.
    const bool exists = ::stat(path, &st) == 0;
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        why = "the file does not exist";
        return FALSE;
    }
    // For a save, the file may be new but its folder has to be there already.
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) || (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        struct stat folder {};
        if (::stat(FolderOf(path), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
            why = "the folder does not exist";
            return FALSE;
        }
    }
    // A file that does not exist yet passes this test.
    if ((m_ofn.Flags & OFN_NOREADONLYRETURN) && exists && !IsPathWritable(path)) {
        why = "the file is read-only";
        return FALSE;
    }
    return TRUE;
}

INT_PTR CFileDialog::Scripted()
{
    for (;;) {
        // Built afresh each round, so changes an OnFileNameOK override makes to the record reach
        // the next question.
        UiRequest r;
        r.kind = UiRequest::fileDialog;
        r.text = FileName();
        r.caption = m_title;
        r.flags = m_ofn.Flags;
        r.openDialog = m_bOpen;
        r.defaultExt = DefaultExt();
        r.filter = Filter();
        r.filterIndex = m_ofn.nFilterIndex;
        size_t record;
        const UiAnswer* a = UiScript::Ask(r, record);
        // Stays IDCANCEL when the script has no answer or its path fails the flags. Only a refusal
        // by Take asks again.
        INT_PTR answer = IDCANCEL;
        BOOL again = FALSE;
        if (a && a->button == IDOK) {
            const CString path = WithDefaultExt(a->path);
            CString why;
            if (!Accepts(path, why))
                UiScript::Fail("the script chooses \"" + path + "\", which the " + UiScript::Describe(r) +
                               " refuses: " + why);
            else if (Take(path))
                answer = IDOK;
            else
                again = TRUE;   // refused: the dialog stays for another pick
        } else if (a && a->button != IDCANCEL) {
            UiScript::Fail("a file dialog closes with IDOK or IDCANCEL only");
        }
        // Empty unless the pick was accepted.
        UiScript::Record(record).path = m_path;
        UiScript::Answered(record, answer);
        if (!again)
            return answer;
    }
}

INT_PTR CFileDialog::DoModal()
{
    m_path.Empty();
    // Tested first, so a scripted run does not need the Qt application.
    if (UiScript::Running())
        return Scripted();
    QtHostEnsureApplication();
    // Nobody could answer a modal dialog here, so the program names the request and stops instead
    // of waiting forever.
    if (QtHostIsHeadless()) {
        UiRequest r;
        r.kind = UiRequest::fileDialog;
        r.text = FileName();
        r.filter = Filter();
        r.flags = m_ofn.Flags;
        r.openDialog = m_bOpen;
        std::fprintf(stderr, "unanswered %s on a headless display\n", UiScript::Describe(r).GetString());
        std::abort();
    }

    QFileDialog dialog(qtwindow::WidgetOf(m_pParent ? m_pParent->GetSafeHwnd() : GetActiveWindow()));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(m_bOpen && (m_ofn.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile
                                                                    : QFileDialog::AnyFile);
    // Qt's option is the negative of the flag, hence the inversion.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
    if (!m_title.IsEmpty())
        dialog.setWindowTitle(QtTextFromBytes(m_title));
    if (m_ofn.lpstrInitialDir && m_ofn.lpstrInitialDir[0])
        dialog.setDirectory(QString::fromLocal8Bit(m_ofn.lpstrInitialDir));
    QObject::connect(&dialog, &QFileDialog::directoryEntered, [this](const QString&) { OnFolderChange(); });
    // Qt completes a name without a suffix itself; WithDefaultExt then finds the dot and adds
    // nothing.
    if (!DefaultExt().IsEmpty())
        dialog.setDefaultSuffix(QtTextFromBytes(DefaultExt()));
    QStringList filters;
    // Turns "Images" with "*.bmp;*.png" into Qt's form "Images (*.bmp *.png)".
    for (const auto& [text, patterns] : FilterEntries(Filter())) {
        CString spaced = patterns;
        spaced.Replace(";", " ");
        filters << QtTextFromBytes(text) + " (" + QtTextFromBytes(spaced) + ")";
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The record counts from one. With two filters, 2 selects the second, while 0 or 3 falls
        // back to the first.
        const int index = int(m_ofn.nFilterIndex) - 1;
        dialog.selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
    }
    if (!FileName().IsEmpty())
        dialog.selectFile(QString::fromLocal8Bit(FileName().GetString()));   // paths are the file system's bytes
    // The same dialog object is run again after a refusal. Unlike in Scripted, a path that Accepts
    // turns down also leads to another round.
    for (;;) {
        if (qtwindow::ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return IDCANCEL;
        const CString path = WithDefaultExt(CString(dialog.selectedFiles().first().toLocal8Bit().constData()));
        CString why;
        if (Accepts(path, why) && Take(path))
            return IDOK;
    }
}
