// Scripted answers for the layer's modal requests: message boxes, modal
// dialogs, help requests and popup menus. While a script runs (in tests) no request
// shows anything or waits for a person: each is recorded and takes the
// next answer in order. A request the script does not answer goes to the
// failure handler at once, which fails the test saying what was asked, and
// gets the neutral answer (a box's Cancel or No, a dialog's IDCANCEL, FALSE
// for help, no command for a menu) so the caller unwinds.
//
// Without a script, requests show real windows; on a headless display,
// where nobody could answer, an unscripted request ends the process with
// what was asked.
#pragma once

#include "platform/CString.h"
#include "platform/WinUser.h"

#include <functional>
#include <vector>

struct UiRequest {
    enum Kind { messageBox, dialog, help, menu, fileDialog };
    Kind kind = messageBox;
    CString text;        ///< box: its text; dialog: the template, "151" or its name; help: the help
                         ///< file; menu: its items' texts joined by '|'
    CString caption;     ///< box: the caption; dialog: the caption after initialisation
    UINT flags = 0;      ///< box: the MB_ flags; help: the HELP_ command; menu: the TPM_ flags
    DWORD_PTR data = 0;  ///< help: the data argument as given
    int controlId = 0;   ///< help: id of the window asked about
    DWORD helpId = 0;    ///< help: the help id the request resolved to, 0 when none
    INT_PTR answer = 0;  ///< what the caller got
    BOOL answered = FALSE;
    // File dialogs: text is the initial file name, caption the title (empty
    // for the default), flags the OFN_ flags; these the rest of what was asked.
    BOOL openDialog = FALSE;   ///< open rather than save as
    CString defaultExt;
    CString filter;            ///< as given: "text|pattern|...||"
    DWORD filterIndex = 0;     ///< one-based
    CString path;              ///< the path the caller got on OK
};

class UiDialog;

// One step of a scripted dialog, done on the live dialog after its
// initialisation, as a user would: typing fires EN_CHANGE, choosing fires
// the selection notifications, pressing clicks the button.
struct UiStep {
    enum Kind { setText, check, select, press, key, focus, call };
    Kind kind = press;
    int id = 0;                  ///< the control
    CString text;                ///< setText; select by text
    int value = 0;               ///< check: the state; select: the index (-1: by text); key: the virtual key
    std::function<void(HWND dialog)> action;   ///< call

    static UiStep SetText(int id, const char* text);
    static UiStep Check(int id, int state = BST_CHECKED);
    static UiStep Select(int id, int index);
    static UiStep Select(int id, const char* text);
    static UiStep Press(int id);
    static UiStep Key(int virtualKey);
    static UiStep Focus(int id);
    static UiStep Call(std::function<void(HWND dialog)> action);
};

struct UiAnswer {
    UiRequest::Kind kind = UiRequest::messageBox;
    int button = 0;              ///< box: the button pressed (IDOK, IDYES...); menu: the command, 0 for none;
                                 ///< file dialog: IDOK or IDCANCEL
    CString path;                ///< file dialog: the path chosen on IDOK
    CString expectText;          ///< when set, the request's text must contain it
    std::vector<UiStep> steps;   ///< dialog
};

class UiScript {
public:
    using FailureHandler = std::function<void(const CString& message)>;

    // Starts a script with no answers and an empty record; the handler hears
    // every request that finds no fitting answer.
    static void Begin(FailureHandler handler);
    static void End();
    static BOOL Running();

    // The next message box gets `button`; with expectText, its text must
    // contain that text.
    static void AnswerMessageBox(int button, const char* expectText = nullptr);
    // The next help request is dismissed after being recorded.
    static void AnswerHelp();
    // The next modal dialog runs these steps; the dialog's template must be
    // `templateId` (0: any). A dialog still open after its steps fails the
    // test and is cancelled.
    static void AnswerDialog(int templateId, std::vector<UiStep> steps);
    // The next popup menu picks this command (0: closed without a choice).
    static void AnswerMenu(UINT command);
    // The next file dialog is closed with IDOK and path chosen, or with
    // IDCANCEL. A path the dialog's flags would refuse fails the test.
    static void AnswerFileDialog(int button, const char* path = nullptr);

    // Everything asked since Begin, in order.
    static const std::vector<UiRequest>& Requests();
    // Answers not yet taken.
    static size_t Pending();
    static CString Describe(const UiRequest& request);

    // The layer's side. Records the request (its place in the record goes
    // to `record`) and hands out the next answer when it is of the
    // request's kind; otherwise tells the failure handler and returns NULL.
    // The answer stays valid until the next call.
    static const UiAnswer* Ask(const UiRequest& request, size_t& record);
    // The record of a request, to complete it once answered; requests
    // asked meanwhile (a box shown by a scripted dialog) come after it.
    static UiRequest& Record(size_t record);
    static void Answered(size_t record, INT_PTR answer);
    // Reports a fault of the script itself (an answer that does not fit).
    static void Fail(const CString& message);
};
