#include "platform/UiScript.h"

#include <deque>

namespace {

struct Script {
    bool running = false;
    UiScript::FailureHandler handler;
    std::deque<UiAnswer> answers;
    std::vector<UiRequest> requests;
    UiAnswer current;
};

Script& TheScript()
{
    static Script s;
    return s;
}

const char* KindName(UiRequest::Kind k)
{
    switch (k) {
    case UiRequest::messageBox: return "message box";
    case UiRequest::dialog: return "dialog";
    case UiRequest::help: return "help request";
    case UiRequest::menu: return "popup menu";
    case UiRequest::fileDialog: return "file dialog";
    }
    return "request";
}

} // namespace

void UiScript::Begin(FailureHandler handler)
{
    Script& s = TheScript();
    s.running = true;
    s.handler = std::move(handler);
    s.answers.clear();
    s.requests.clear();
}

void UiScript::End()
{
    Script& s = TheScript();
    s.running = false;
    s.handler = nullptr;
    s.answers.clear();
}

BOOL UiScript::Running()
{
    return TheScript().running;
}

void UiScript::AnswerMessageBox(int button, const char* expectText)
{
    UiAnswer a;
    a.kind = UiRequest::messageBox;
    a.button = button;
    a.expectText = expectText;
    TheScript().answers.push_back(a);
}

void UiScript::AnswerHelp()
{
    UiAnswer a;
    a.kind = UiRequest::help;
    TheScript().answers.push_back(a);
}

void UiScript::AnswerDialog(int templateId, std::vector<UiStep> steps)
{
    UiAnswer a;
    a.kind = UiRequest::dialog;
    if (templateId)
        a.expectText.Format("%d", templateId);
    a.steps = std::move(steps);
    TheScript().answers.push_back(a);
}

void UiScript::AnswerMenu(UINT command)
{
    UiAnswer a;
    a.kind = UiRequest::menu;
    a.button = int(command);
    TheScript().answers.push_back(a);
}

void UiScript::AnswerFileDialog(int button, const char* path)
{
    UiAnswer a;
    a.kind = UiRequest::fileDialog;
    a.button = button;
    a.path = path;
    TheScript().answers.push_back(a);
}

UiStep UiStep::SetText(int id, const char* text)
{
    UiStep s;
    s.kind = setText;
    s.id = id;
    s.text = text;
    return s;
}

UiStep UiStep::Check(int id, int state)
{
    UiStep s;
    s.kind = check;
    s.id = id;
    s.value = state;
    return s;
}

UiStep UiStep::Select(int id, int index)
{
    UiStep s;
    s.kind = select;
    s.id = id;
    s.value = index;
    return s;
}

UiStep UiStep::Select(int id, const char* text)
{
    UiStep s;
    s.kind = select;
    s.id = id;
    s.value = -1;
    s.text = text;
    return s;
}

UiStep UiStep::Press(int id)
{
    UiStep s;
    s.kind = press;
    s.id = id;
    return s;
}

UiStep UiStep::Key(int virtualKey)
{
    UiStep s;
    s.kind = key;
    s.value = virtualKey;
    return s;
}

UiStep UiStep::Focus(int id)
{
    UiStep s;
    s.kind = focus;
    s.id = id;
    return s;
}

UiStep UiStep::Call(std::function<void(HWND dialog)> action)
{
    UiStep s;
    s.kind = call;
    s.action = std::move(action);
    return s;
}

const std::vector<UiRequest>& UiScript::Requests()
{
    return TheScript().requests;
}

size_t UiScript::Pending()
{
    return TheScript().answers.size();
}

CString UiScript::Describe(const UiRequest& r)
{
    CString d;
    switch (r.kind) {
    case UiRequest::messageBox:
        d.Format("message box \"%s\" (caption \"%s\", flags 0x%X)", r.text.GetString(), r.caption.GetString(), r.flags);
        break;
    case UiRequest::dialog:
        d.Format("dialog %s (caption \"%s\")", r.text.GetString(), r.caption.GetString());
        break;
    case UiRequest::help:
        d.Format("help request %u for control %d, help id 0x%X (file \"%s\")", r.flags, r.controlId,
                 unsigned(r.helpId), r.text.GetString());
        break;
    case UiRequest::menu:
        d.Format("popup menu \"%s\" (flags 0x%X)", r.text.GetString(), r.flags);
        break;
    case UiRequest::fileDialog:
        d.Format("%s file dialog for \"%s\" (filter \"%s\", flags 0x%X)", r.openDialog ? "open" : "save",
                 r.text.GetString(), r.filter.GetString(), r.flags);
        break;
    }
    return d;
}

void UiScript::Fail(const CString& message)
{
    Script& s = TheScript();
    if (s.handler)
        s.handler(message);
}

const UiAnswer* UiScript::Ask(const UiRequest& request, size_t& record)
{
    Script& s = TheScript();
    record = s.requests.size();
    s.requests.push_back(request);
    if (s.answers.empty()) {
        Fail("unanswered " + Describe(request));
        return nullptr;
    }
    if (s.answers.front().kind != request.kind) {
        Fail(CString("the script's next answer is for a ") + KindName(s.answers.front().kind) + ", but asked: " +
             Describe(request));
        return nullptr;
    }
    s.current = s.answers.front();
    s.answers.pop_front();
    bool textFits = request.kind == UiRequest::dialog ? request.text == s.current.expectText
                                                      : request.text.Find(s.current.expectText) >= 0;
    if (!s.current.expectText.IsEmpty() && !textFits) {
        Fail("expected a " + CString(KindName(request.kind)) +
             (request.kind == UiRequest::dialog ? " of template " : " saying \"") + s.current.expectText +
             (request.kind == UiRequest::dialog ? "" : "\"") + ", but asked: " + Describe(request));
        return nullptr;
    }
    return &s.current;
}

UiRequest& UiScript::Record(size_t record)
{
    return TheScript().requests.at(record);
}

void UiScript::Answered(size_t record, INT_PTR answer)
{
    Script& s = TheScript();
    if (record >= s.requests.size())
        return;
    s.requests[record].answer = answer;
    s.requests[record].answered = TRUE;
}
