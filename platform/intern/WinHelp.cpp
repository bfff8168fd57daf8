/*
 * Answers help requests from a text file of numbered topics. WinHelp turns the command and its
 * data into a topic number, reads the file into a map and looks the topic up; the outcome goes to
 * a running script, or else the topic is shown through Qt. The file is read again for each request
 * other than HELP_QUIT, so no topics are kept between calls.
 */
#include "platform/intern/QtHost.h"
#include "platform/intern/QtText.h"
#include "platform/intern/QtWindow.h"
#include "platform/UiScript.h"
#include "platform/intern/WinCore.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTextStream>
#include <QWhatsThis>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

struct Topic {
    QString title;
    QString text;
};

// The topics of a help file; false when it cannot be read.
bool ReadHelpFile(LPCSTR path, std::map<DWORD, Topic>& topics)
{
    if (!path || !*path)
        return false;
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    Topic* current = nullptr;
    while (!in.atEnd()) {
        QString line = in.readLine();
        if (line.startsWith('#'))
            continue;
        if (line.startsWith('@')) {
            QString head = line.mid(1).trimmed();
            int space = head.indexOf(' ');
            QString number = space < 0 ? head : head.left(space);
            bool ok = false;
            // Base 0 reads C notation: "@0x10 Open" starts topic 16 with the title "Open".
            qulonglong id = number.toULongLong(&ok, 0);
            // Lines under a header with a bad or too large number are dropped, not added to the
            // topic before.
            current = nullptr;
            if (ok && id <= 0xFFFFFFFFull) {
                // Adding to a std::map moves no entries, so the pointer holds; a repeated number
                // starts its topic afresh.
                current = &topics[DWORD(id)];
                current->title = space < 0 ? QString() : head.mid(space + 1).trimmed();
                current->text.clear();
            }
            continue;
        }
        if (current)
            current->text += (current->text.isEmpty() ? QString() : QStringLiteral("\n")) + line;
    }
    for (auto& [id, t] : topics)
        t.text = t.text.trimmed();
    return true;
}

// The help id a pair array gives a window's control id; 0 when none.
DWORD HelpIdFromMap(HWND hwnd, ULONG_PTR data)
{
    const DWORD* pairs = reinterpret_cast<const DWORD*>(data);
    if (!pairs)
        return 0;
    DWORD id = DWORD(GetDlgCtrlID(hwnd));
    // Two zeros end the array: with {100, 5, 101, 6, 0, 0}, control 101 gives 6.
    for (; pairs[0] != 0 || pairs[1] != 0; pairs += 2)
        if (pairs[0] == id)
            return pairs[1];
    return 0;
}

void Show(UINT command, const Topic& topic, HWND hwnd)
{
    if (command == HELP_WM_HELP || command == HELP_CONTEXTMENU || command == HELP_CONTEXTPOPUP) {
        QWhatsThis::showText(QCursor::pos(), topic.text, qtwindow::WidgetOf(hwnd));
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, topic.title, topic.text, QMessageBox::Close,
                                qtwindow::WidgetOf(hwnd));
    // show() returns at once and no pointer is kept, so the box must delete itself.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace

BOOL WinHelp(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data)
{
    UiRequest r;
    r.kind = UiRequest::help;
    r.text = helpFile;
    r.flags = command;
    r.data = data;
    r.controlId = GetDlgCtrlID(hwnd);
    bool needsTopic = true;
    switch (command) {
    case HELP_WM_HELP:
    case HELP_CONTEXTMENU:
        r.helpId = HelpIdFromMap(hwnd, data);
        break;
    case HELP_CONTEXT:
    case HELP_CONTEXTPOPUP:
        r.helpId = DWORD(data);
        break;
    default:
        needsTopic = false;
        break;
    }

    std::map<DWORD, Topic> topics;
    bool readable = command != HELP_QUIT && ReadHelpFile(helpFile, topics);
    auto topic = topics.find(r.helpId);
    // Id 0 means no topic, even if the file has one numbered 0. Commands outside the switch,
    // HELP_QUIT aside, need only a readable file.
    bool found = command == HELP_QUIT || (readable && (!needsTopic || (r.helpId != 0 && topic != topics.end())));

    if (UiScript::Running()) {
        size_t record;
        UiScript::Ask(r, record);
        UiScript::Answered(record, found);
        return found;
    }
    if (!found || command == HELP_QUIT)
        return found;
    // With neither a script nor a display no one could answer, so the process stops here.
    if (QtHostIsHeadless()) {
        std::fprintf(stderr, "unanswered %s on a headless display\n", UiScript::Describe(r).GetString());
        std::abort();
    }
    Topic contents;
    if (!needsTopic) {
        // The map is sorted, so the titles come in order of topic number.
        for (const auto& [id, t] : topics)
            contents.text += t.title + QStringLiteral("\n");
        contents.title = QStringLiteral("Help");
    }
    Show(command, needsTopic ? topic->second : contents, hwnd);
    return TRUE;
}
