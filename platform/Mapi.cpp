#include "platform/Mapi.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string& Program()
{
    static std::string program = "/usr/bin/xdg-email";
    return program;
}

// Percent-encodes all but the unreserved characters; keep holds what else
// the part may carry as it stands.
std::string Encode(const char* text, const char* keep)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~' || (c && std::strchr(keep, c))) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A body's line ends are CRLF in a mailto address.
std::string Lines(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r')
            continue;
        if (*p == '\n')
            out += "\r\n";
        else
            out += *p;
    }
    return out;
}

const char* Address(const MapiRecipDesc& r)
{
    const char* a = r.lpszAddress ? r.lpszAddress : "";
    return strncasecmp(a, "SMTP:", 5) == 0 ? a + 5 : a;
}

} // namespace

void MapiSetMailProgram(const char* path)
{
    Program() = path ? path : "";
}

const char* MapiMailProgram()
{
    return Program().c_str();
}

const char* MapiMailtoFor(const MapiMessage* message)
{
    static thread_local std::string uri;
    uri = "mailto:";
    if (!message)
        return uri.c_str();
    bool first = true;
    for (ULONG i = 0; i < message->nRecipCount; ++i) {
        const MapiRecipDesc& r = message->lpRecips[i];
        if (r.ulRecipClass != MAPI_TO || !*Address(r))
            continue;
        if (!first)
            uri += ',';
        uri += Encode(Address(r), "@");
        first = false;
    }
    char sep = '?';
    if (message->lpszSubject && *message->lpszSubject) {
        uri += sep + std::string("subject=") + Encode(message->lpszSubject, "");
        sep = '&';
    }
    if (message->lpszNoteText && *message->lpszNoteText)
        uri += sep + std::string("body=") + Encode(Lines(message->lpszNoteText).c_str(), "");
    return uri.c_str();
}

ULONG MAPISendMail(LHANDLE, ULONG_PTR, MapiMessage* message, FLAGS, ULONG)
{
    if (!message || Program().empty() || Program()[0] != '/')
        return MAPI_E_FAILURE;
    const std::string uri = MapiMailtoFor(message);
    std::string program = Program();
    char* argv[] = {program.data(), const_cast<char*>(uri.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        return MAPI_E_FAILURE;
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return MAPI_E_FAILURE;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? SUCCESS_SUCCESS : MAPI_E_FAILURE;
}
