#include "diagcore/shell/KelFileDialog.h"

#include "platform/FileApi.h"
#include "platform/MessageBox.h"

KelFileDialog::KelFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD flags,
                             const char* filter, CWnd* parent)
    : CFileDialog(openFileDialog, defaultExt, fileName, flags, filter, parent)
{
}

BOOL KelFileDialog::OnFileNameOK()
{
    CFileDialog::OnFileNameOK();
    if (m_bAllowAnyFolder || !m_ofn.lpstrInitialDir || !m_ofn.lpstrInitialDir[0])
        return FALSE;
    CString folder = AfxCanonicalPath(m_ofn.lpstrInitialDir);
    if (folder.Right(1) != "/")
        folder += "/";
    const CString picked = AfxCanonicalPath(GetPathName());
    if (picked.GetLength() > folder.GetLength() && picked.Left(folder.GetLength()) == folder)
        return FALSE;
    CString text;
    text.Format("You cannot select files from this directory.\r\nYou must select files from directory:\r\n%s",
                m_ofn.lpstrInitialDir);
    AfxMessageBox(text, MB_OK);
    return TRUE;
}

void KelFileDialog::OnFolderChange()
{
    CFileDialog::OnFolderChange();
}
