// Inside the layer only: dialog templates and the making and running of
// dialogs, shared by the dialog functions and CDialog.
#pragma once

#include "platform/CString.h"
#include "platform/WinUser.h"

#include <functional>
#include <vector>

namespace windialog {

struct Control {
    uint32_t cls = 0;         ///< rcformat::ControlClass
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;   ///< dialog units
    CString text;
};

struct Template {
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;   ///< dialog units
    int points = 8;
    CString face;
    CString caption;
    std::vector<Control> controls;

    // False when the bytes end before the template does.
    bool Read(const unsigned char* data, DWORD size);
};

// In one module, or along the chain for a null module.
bool FindTemplate(HINSTANCE module, LPCSTR name, Template& out);
// Makes the dialog and its controls, sends WM_INITDIALOG and sets the
// focus; null when a control cannot be made or the dialog ends itself.
HWND Create(HINSTANCE module, const Template& t, HWND owner, DLGPROC proc, LPARAM param, bool modal);
// Runs a modal dialog: -1 without a template; the owner is disabled
// meanwhile. In tests the script answers it. `hook` hears true just
// before the dialog's window is made and false just after.
INT_PTR RunModal(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param,
                 const std::function<void(bool)>& hook);

} // namespace windialog
