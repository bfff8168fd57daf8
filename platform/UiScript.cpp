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
    if (!s.current.expectText.IsEmpty() && request.text.Find(s.current.expectText) < 0) {
        Fail("expected a " + CString(KindName(request.kind)) + " saying \"" + s.current.expectText + "\", but asked: " +
             Describe(request));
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
