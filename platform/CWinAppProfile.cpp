// The profile over an INI file per application, kept by QSettings. The
// sections' backslashes become the file's group separators.

#include "platform/CWinApp.h"

#include <QSettings>
#include <QString>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {
// Slashes turn into underscores, so a name stays one path component: "Tools/Draw" gives
// "Tools_Draw". Null and empty both give "app".
QString FileNamePart(const char* s)
{
    QString name = QString::fromLatin1(s ? s : "");
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name.isEmpty() ? QStringLiteral("app") : name;
}

// QSettings reads a slash as a group separator, so section "Views\Main" and entry "Left" become
// "Views/Main/Left".
QString Key(LPCSTR section, LPCSTR entry)
{
    QString key = QString::fromLatin1(section ? section : "");
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return key + QLatin1Char('/') + QString::fromLatin1(entry ? entry : "");
}
}

CString CWinApp::GetProfilePath() const
{
    QString folder;
    // A relative XDG_CONFIG_HOME is passed over, as the XDG rules ask. HOME comes next, then the
    // home folder in the user database.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        folder = QString::fromLocal8Bit(config);
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        folder = QString::fromLocal8Bit(home) + QStringLiteral("/.config");
    else if (const passwd* user = getpwuid(getuid()); user && user->pw_dir)
        folder = QString::fromLocal8Bit(user->pw_dir) + QStringLiteral("/.config");
    // A registry key adds one folder level: key "Acme" and title "Draw" end in "/Acme/Draw.ini".
    if (m_pszRegistryKey && m_pszRegistryKey[0])
        folder += QLatin1Char('/') + FileNamePart(m_pszRegistryKey);
    // Without a profile name the title names the file, so changing the title then moves the
    // profile to another file.
    const char* name = m_pszProfileName ? m_pszProfileName : m_pszAppName ? m_pszAppName : m_pszExeName;
    const QString path = folder + QLatin1Char('/') + FileNamePart(name) + QStringLiteral(".ini");
    return CString(path.toLocal8Bit().constData());
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int defaultValue)
{
    // The path is worked out anew on this call, so a changed key or name takes effect at once.
    QSettings settings(QString::fromLocal8Bit(static_cast<const char*>(GetProfilePath())), QSettings::IniFormat);
    bool ok = false;
    // A missing entry and one that holds no number both leave ok false and give the default. A
    // stored -1 comes back as 4294967295, which a cast to int turns into -1 again.
    const int value = settings.value(Key(section, entry)).toInt(&ok);
    return UINT(ok ? value : defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value)
{
    QSettings settings(QString::fromLocal8Bit(static_cast<const char*>(GetProfilePath())), QSettings::IniFormat);
    settings.setValue(Key(section, entry), value);
    // setValue changes only memory; sync writes the file now, so that the status below covers the
    // write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue)
{
    QSettings settings(QString::fromLocal8Bit(static_cast<const char*>(GetProfilePath())), QSettings::IniFormat);
    const QVariant value = settings.value(Key(section, entry));
    // An entry stored as an empty string is valid and comes back empty; the default stands in for
    // a missing one.
    if (!value.isValid())
        return CString(defaultValue ? defaultValue : "");
    return CString(value.toString().toLatin1().constData());
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value)
{
    QSettings settings(QString::fromLocal8Bit(static_cast<const char*>(GetProfilePath())), QSettings::IniFormat);
    // Null removes the entry, after which reads give their default again; an empty string is
    // stored as a value.
    if (value)
        settings.setValue(Key(section, entry), QString::fromLatin1(value));
    else
        settings.remove(Key(section, entry));
    settings.sync();
    return settings.status() == QSettings::NoError;
}
