// A file dialog that may keep the user inside its initial folder: a pick
// outside it is refused with a message and the dialog stays open.
#pragma once

#include "platform/CFileDialog.h"

class KelFileDialog : public CFileDialog {
public:
    KelFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                  DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                  CWnd* parent = nullptr);

    void SetAllowAnyFolder(BOOL allow) { m_bAllowAnyFolder = allow; }
    BOOL GetAllowAnyFolder() const { return m_bAllowAnyFolder; }

    // Nonzero refuses: a pick outside the initial folder (links and ".."
    // resolved, whole folder names compared) unless any folder is allowed.
    BOOL OnFileNameOK() override;
    void OnFolderChange() override;

private:
    BOOL m_bAllowAnyFolder = FALSE;
};
