// The platform's open and save-as file dialog, shown over Qt's own (not
// the desktop's) dialog, or answered by the script in tests
// (platform/UiScript.h). The filter is the platform's "text|pattern|...||"
// list, or the record's zero-separated one when that is set; patterns are
// separated by ';'.
#pragma once

#include "platform/CString.h"
#include "platform/WinHandles.h"

class CWnd;

#define OFN_READONLY 0x00000001u
#define OFN_OVERWRITEPROMPT 0x00000002u
#define OFN_HIDEREADONLY 0x00000004u
#define OFN_NOCHANGEDIR 0x00000008u
#define OFN_PATHMUSTEXIST 0x00000800u
#define OFN_FILEMUSTEXIST 0x00001000u
#define OFN_NOREADONLYRETURN 0x00008000u

// The part of the platform's record that callers read and set.
struct OPENFILENAME_LITE {
    DWORD Flags = 0;
    DWORD nFilterIndex = 1;           ///< one-based entry of the filter shown first
    const char* lpstrFilter = nullptr;   ///< "text\0pattern\0...\0\0"; overrides the given filter
    DWORD nMaxCustFilter = 0;         ///< how many entries lpstrFilter holds
    char* lpstrFile = nullptr;        ///< the file name in and the path out, when set
    DWORD nMaxFile = 0;               ///< lpstrFile's size, its zero included
    const char* lpstrInitialDir = nullptr;
    const char* lpstrTitle = nullptr;
    const char* lpstrDefExt = nullptr;   ///< overrides the given default extension
};

#define _MAX_PATH 260

class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK with a path, or IDCANCEL. A name typed without an extension
    // gets the default one. A pick that OnFileNameOK refuses keeps the
    // dialog open (a script's next answer is asked). A path that does not
    // fit the record's file buffer is refused the same way.
    virtual INT_PTR DoModal();

    // Nonzero refuses the pick now in GetPathName.
    virtual BOOL OnFileNameOK();
    virtual void OnFolderChange();
    void SetTitle(LPCSTR title) { m_title = title; }

    CString GetPathName() const { return m_path; }
    // The chosen file's name, and that name without its extension.
    CString GetFileName() const;
    CString GetFileTitle() const;
    CString GetFileExt() const;

    OPENFILENAME_LITE m_ofn;

private:
    // Whether the flags let the dialog return path; why not, otherwise.
    BOOL Accepts(const CString& path, CString& why) const;
    CString WithDefaultExt(const CString& path) const;
    INT_PTR Scripted();

    BOOL m_bOpen;
    CString m_defaultExt;
    CString m_fileName;
    CString m_filter;
    CWnd* m_pParent;
    CString m_path;
    CString m_title;

    // The filter and default extension the dialog works with: the
    // record's when set.
    CString Filter() const;
    CString DefaultExt() const;
    CString FileName() const;
    // Takes path as the pick: FALSE (nothing kept) when refused.
    BOOL Take(const CString& path);
};
