// The framework's document manager: File New on the default template, the
// drawing template's extra filters (templates, DXF) in the file dialogs,
// and the desktop's open and print commands.
#pragma once

#include "platform/CDocManager.h"

class KelDocManager : public CDocManager {
    DECLARE_DYNAMIC(KelDocManager)
public:
    KelDocManager() = default;

    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFileDialog,
                          CDocTemplate* docTemplate) override;
    // [open("file")], [print("file")] and
    // [printto("file","printer","driver","port")]; FALSE for anything else.
    BOOL OnDDECommand(LPSTR command) override;
    // The first drawing template marked default, else the first template.
    void OnFileNew() override;

    // Whether a drawing template holds a document of that file.
    BOOL IsFileOpen(const CString& path);
    // Closes that document once it may (TRUE also when none is open);
    // FALSE when the user kept it.
    BOOL CloseFile(const CString& path);
};
