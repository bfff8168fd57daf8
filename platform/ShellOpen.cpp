#include "platform/ShellOpen.h"

#include "platform/intern/QtHost.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Longer extensions are rare enough that a name carrying one is more
// likely made up to mislead than a real kind of document.
constexpr size_t kMaxSafeExtensionLength = 8;

// Kinds that a desktop or a compatibility layer may run rather than show:
// desktop entries and shortcuts, shell and script languages, executables
// and installers of this and other systems. Compared in lower case.
const char* const kRunnableKinds[] = {
    "desktop", "kdelnk", "directory", "appimage", "flatpak", "flatpakref", "snap",
    "deb", "rpm", "run", "sh", "bash", "csh", "tcsh", "ksh", "zsh", "fish", "command",
    "py", "pyc", "pyw", "pl", "pm", "rb", "php", "lua", "tcl", "js", "mjs", "jar", "class",
    "exe", "com", "bat", "cmd", "msi", "msp", "scr", "pif", "lnk", "url", "vbs", "vbe",
    "jse", "wsf", "wsh", "ps1", "psm1", "reg", "cpl", "hta", "elf", "so", "ko", "out",
};

BOOL RunXdgOpen(const char* path)
{
    QtHostEnsureApplication();
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{QString::fromLocal8Bit(path)}) ? TRUE
                                                                                                          : FALSE;
}

ShellOpener& Opener()
{
    static ShellOpener opener = RunXdgOpen;
    return opener;
}

} // namespace

BOOL ShellOpenFile(const char* path)
{
    if (!path || !path[0])
        return FALSE;
    return Opener()(path);
}

ShellOpener SetShellOpener(ShellOpener opener)
{
    ShellOpener previous = std::move(Opener());
    Opener() = opener ? std::move(opener) : ShellOpener(RunXdgOpen);
    return previous;
}

CString GetSafeOpenExtension(const char* type)
{
    const CString fallback(".bin");
    if (!type)
        return fallback;
    const size_t n = std::strlen(type);
    if (n == 0 || n > kMaxSafeExtensionLength)
        return fallback;
    std::string lower;
    for (size_t i = 0; i < n; ++i) {
        // ASCII by hand: the process locale is the user's.
        const char c = type[i];
        const bool upper = c >= 'A' && c <= 'Z';
        if (!upper && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9'))
            return fallback;
        lower += upper ? char(c - 'A' + 'a') : c;
    }
    for (const char* kind : kRunnableKinds)
        if (lower == kind)
            return fallback;
    return CString(".") + type;
}
