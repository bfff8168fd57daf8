#include "platform/WinReg.h"

#include "platform/FileApi.h"

#include <QSettings>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Key {
    std::string hive;
    std::vector<std::string> path;
    REGSAM access = 0;
};

std::mutex g_lock;
std::set<Key*> g_keys;
std::string g_folder;

std::string StoreFolder()
{
    if (!g_folder.empty())
        return g_folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/registry";
    const char* home = std::getenv("HOME");
    return std::string(home && home[0] == '/' ? home : "/tmp") + "/.config/registry";
}

const char* HiveName(HKEY key)
{
    if (key == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    return nullptr;
}

// A name of a key made safe as a file or group name.
std::string Part(const std::string& name)
{
    std::string out;
    for (char c : name)
        out += (c == '/' || c == '\0') ? '_' : c;
    return out == "." || out == ".." ? "_" + out : out;
}

Key* Resolve(HKEY key, const char* subKey)
{
    Key base;
    if (const char* hive = HiveName(key)) {
        base.hive = hive;
    } else if (g_keys.count(reinterpret_cast<Key*>(key))) {
        base = *reinterpret_cast<Key*>(key);
    } else {
        return nullptr;
    }
    std::string part;
    for (const char* p = subKey ? subKey : "";; ++p) {
        if (*p == '\\' || !*p) {
            if (!part.empty())
                base.path.push_back(Part(part));
            part.clear();
            if (!*p)
                break;
        } else {
            part += *p;
        }
    }
    return new Key(base);
}

// The file of a key's application key and the group within it.
void Place(const Key& k, std::string& file, QString& group)
{
    file = StoreFolder() + "/" + k.hive;
    size_t i = 0;
    for (; i < k.path.size() && i < 2; ++i)
        file += "/" + k.path[i];
    file += i == 0 ? "/_hive.ini" : ".ini";
    for (; i < k.path.size(); ++i)
        group += QString::fromLatin1(k.path[i].c_str()) + QLatin1Char('/');
}

bool MakeFolders(const std::string& file)
{
    for (size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        const std::string folder = file.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The store is written through a new file beside the old: its folder must
// take one, and an existing file be writable.
bool Writable(const std::string& file)
{
    if (!MakeFolders(file))
        return false;
    if (!IsPathWritable(file.substr(0, file.rfind('/')).c_str()))
        return false;
    return ::access(file.c_str(), F_OK) != 0 || IsPathWritable(file.c_str());
}

Key* Live(HKEY key)
{
    auto* k = reinterpret_cast<Key*>(key);
    return g_keys.count(k) ? k : nullptr;
}

LONG Open(HKEY key, const char* subKey, REGSAM access, HKEY* result)
{
    if (!result)
        return ERROR_INVALID_HANDLE;
    *result = nullptr;
    std::lock_guard<std::mutex> guard(g_lock);
    Key* k = Resolve(key, subKey);
    if (!k)
        return ERROR_INVALID_HANDLE;
    k->access = access;
    std::string file;
    QString group;
    Place(*k, file, group);
    if ((access & (KEY_SET_VALUE | KEY_CREATE_SUB_KEY)) && !Writable(file)) {
        delete k;
        return ERROR_ACCESS_DENIED;
    }
    g_keys.insert(k);
    *result = reinterpret_cast<HKEY>(k);
    return ERROR_SUCCESS;
}

} // namespace

void RegSetStoreFolder(const char* folder)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_folder = folder ? folder : "";
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM access, HKEY* result)
{
    return Open(key, subKey, access, result);
}

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access, void*, HKEY* result,
                     DWORD* disposition)
{
    const LONG status = Open(key, subKey, access, result);
    if (status == ERROR_SUCCESS && disposition)
        *disposition = REG_OPENED_EXISTING_KEY;
    return status;
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Key* k = Live(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    std::string file;
    QString group;
    Place(*k, file, group);
    QSettings store(QString::fromLocal8Bit(file.c_str()), QSettings::IniFormat);
    const QString stored = store.value(group + QString::fromLatin1(name && name[0] ? name : "@")).toString();
    if (stored.size() < 2 || stored[1] != QLatin1Char(':'))
        return 2L;   // ERROR_FILE_NOT_FOUND
    std::string bytes;
    DWORD valueType = REG_SZ;
    if (stored[0] == QLatin1Char('D')) {
        valueType = REG_DWORD;
        const DWORD value = DWORD(stored.mid(2).toUInt());
        bytes.assign(reinterpret_cast<const char*>(&value), sizeof value);
    } else {
        bytes = stored.mid(2).toLatin1().toStdString();
        bytes.push_back('\0');
    }
    if (type)
        *type = valueType;
    if (!size)
        return data ? ERROR_INVALID_HANDLE : ERROR_SUCCESS;
    const DWORD room = *size;
    *size = DWORD(bytes.size());
    if (!data)
        return ERROR_SUCCESS;
    if (room < bytes.size())
        return ERROR_MORE_DATA;
    std::memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    std::lock_guard<std::mutex> guard(g_lock);
    Key* k = Live(key);
    if (!k || !(k->access & KEY_SET_VALUE))
        return k ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE;
    QString value;
    if (type == REG_DWORD && data && size >= sizeof(DWORD)) {
        DWORD v = 0;
        std::memcpy(&v, data, sizeof v);
        value = QStringLiteral("D:") + QString::number(v);
    } else if (type == REG_SZ) {
        // The stored size counts the zero; a value without one ends at size.
        const char* text = reinterpret_cast<const char*>(data);
        const size_t length = text ? strnlen(text, size) : 0;
        value = QStringLiteral("S:") + QString::fromLatin1(text ? text : "", qsizetype(length));
    } else {
        return 87L;   // ERROR_INVALID_PARAMETER
    }
    std::string file;
    QString group;
    Place(*k, file, group);
    if (!Writable(file))
        return ERROR_ACCESS_DENIED;
    QSettings store(QString::fromLocal8Bit(file.c_str()), QSettings::IniFormat);
    store.setValue(group + QString::fromLatin1(name && name[0] ? name : "@"), value);
    store.sync();
    return store.status() == QSettings::NoError ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

LONG RegCloseKey(HKEY key)
{
    if (HiveName(key))
        return ERROR_SUCCESS;
    std::lock_guard<std::mutex> guard(g_lock);
    Key* k = Live(key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    g_keys.erase(k);
    delete k;
    return ERROR_SUCCESS;
}
