#include "platform/CFileDialog.h"

#include "platform/CWnd.h"
#include "platform/FileApi.h"
#include "platform/QtHost.h"
#include "platform/QtText.h"
#include "platform/QtWindow.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"

#include <QFileDialog>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The filter's entries as (text, patterns) pairs.
std::vector<std::pair<CString, CString>> FilterEntries(const CString& filter)
{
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
    if (!part.IsEmpty())
        parts.push_back(part);
    std::vector<std::pair<CString, CString>> entries;
    for (size_t i = 0; i + 1 < parts.size() && !parts[i].IsEmpty(); i += 2)
        entries.emplace_back(parts[i], parts[i + 1]);
    return entries;
}

CString FolderOf(const CString& path)
{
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

CString CFileDialog::GetFileName() const
{
    const int slash = m_path.ReverseFind('/');
    return slash < 0 ? m_path : m_path.Mid(slash + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind('.');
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
    if (m_defaultExt.IsEmpty() || path.IsEmpty())
        return path;
    const int slash = path.ReverseFind('/');
    const CString name = slash < 0 ? path : path.Mid(slash + 1);
    return name.Find('.') >= 0 ? path : path + "." + m_defaultExt;
}

BOOL CFileDialog::Accepts(const CString& path, CString& why) const
{
    if (path.IsEmpty()) {
        why = "no file name";
        return FALSE;
    }
    struct stat st {};
    const bool exists = ::stat(path, &st) == 0;
    if ((m_ofn.Flags & OFN_FILEMUSTEXIST) && !exists) {
        why = "the file does not exist";
        return FALSE;
    }
    if ((m_ofn.Flags & OFN_PATHMUSTEXIST) || (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        struct stat folder {};
        if (::stat(FolderOf(path), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
            why = "the folder does not exist";
            return FALSE;
        }
    }
    if ((m_ofn.Flags & OFN_NOREADONLYRETURN) && exists && !IsPathWritable(path)) {
        why = "the file is read-only";
        return FALSE;
    }
    return TRUE;
}

INT_PTR CFileDialog::Scripted()
{
    UiRequest r;
    r.kind = UiRequest::fileDialog;
    r.text = m_fileName;
    r.flags = m_ofn.Flags;
    r.openDialog = m_bOpen;
    r.defaultExt = m_defaultExt;
    r.filter = m_filter;
    r.filterIndex = m_ofn.nFilterIndex;
    size_t record;
    const UiAnswer* a = UiScript::Ask(r, record);
    INT_PTR answer = IDCANCEL;
    if (a && a->button == IDOK) {
        const CString path = WithDefaultExt(a->path);
        CString why;
        if (Accepts(path, why)) {
            m_path = path;
            answer = IDOK;
        } else {
            UiScript::Fail("the script chooses \"" + path + "\", which the " + UiScript::Describe(r) +
                           " refuses: " + why);
        }
    } else if (a && a->button != IDCANCEL) {
        UiScript::Fail("a file dialog closes with IDOK or IDCANCEL only");
    }
    UiScript::Record(record).path = m_path;
    UiScript::Answered(record, answer);
    return answer;
}

INT_PTR CFileDialog::DoModal()
{
    m_path.Empty();
    if (UiScript::Running())
        return Scripted();
    QtHostEnsureApplication();
    if (QtHostIsHeadless()) {
        UiRequest r;
        r.kind = UiRequest::fileDialog;
        r.text = m_fileName;
        r.filter = m_filter;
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
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_ofn.Flags & OFN_OVERWRITEPROMPT));
    if (!m_defaultExt.IsEmpty())
        dialog.setDefaultSuffix(QtTextFromBytes(m_defaultExt));
    QStringList filters;
    for (const auto& [text, patterns] : FilterEntries(m_filter)) {
        CString spaced = patterns;
        spaced.Replace(";", " ");
        filters << QtTextFromBytes(text) + " (" + QtTextFromBytes(spaced) + ")";
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        const int index = int(m_ofn.nFilterIndex) - 1;
        dialog.selectNameFilter(filters.value(index >= 0 && index < filters.size() ? index : 0));
    }
    if (!m_fileName.IsEmpty())
        dialog.selectFile(QString::fromLocal8Bit(m_fileName.GetString()));   // paths are the file system's bytes
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return IDCANCEL;
        const CString path = WithDefaultExt(CString(dialog.selectedFiles().first().toLocal8Bit().constData()));
        CString why;
        if (Accepts(path, why)) {
            m_path = path;
            return IDOK;
        }
    }
}
