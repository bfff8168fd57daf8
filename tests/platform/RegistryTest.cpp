// The registry's hives over per-user stores: values kept per hive and key,
// sizes asked first, and a store that cannot be written.
#include "platform/FileApi.h"
#include "platform/WinReg.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Points the registry at a scratch folder of this test's own. m_scratch is constructed before the
// constructor's body runs and destroyed after the destructor's body, so the store folder is set
// and reset while m_scratch still exists.
class RegistryTest : public testing::Test {
protected:
    RegistryTest() { RegSetStoreFolder(m_scratch.Path().c_str()); }
    ~RegistryTest() override { RegSetStoreFolder(nullptr); }

    // Opens the key if it exists and creates it otherwise. Any failure comes back as nullptr, so a
    // refusal can be tested without its status; the caller closes the key.
    static HKEY Create(HKEY hive, const char* path, REGSAM access = KEY_READ | KEY_WRITE)
    {
        HKEY key = nullptr;
        DWORD disposition = 0;
        const LONG status = RegCreateKeyEx(hive, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                                           &disposition);
        return status == ERROR_SUCCESS ? key : nullptr;
    }
    static std::string Read(HKEY key, const char* name)
    {
        DWORD type = 0, size = 0;
        if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
            return "<none>";
        std::string value(size, '?');
        EXPECT_EQ(RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(value.back(), '\0') << "the size counts the zero";
        return value.substr(0, value.size() - 1);
    }
    // The length passed includes the terminating zero, which Read expects to find again.
    static void Write(HKEY key, const char* name, const char* value)
    {
        EXPECT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), DWORD(std::strlen(value) + 1)),
                  ERROR_SUCCESS);
    }

    ScratchDir m_scratch{"registry"};
};

} // namespace

TEST_F(RegistryTest, HivesAndKeysKeepTheirValuesApart)
{
    // The same path under two hives, and a sibling key in the first hive: neither the hive nor the
    // last part of the path may be lost in storing.
    HKEY machine = Create(HKEY_LOCAL_MACHINE, "Software\\Test Works\\Plant\\Paths");
    HKEY user = Create(HKEY_CURRENT_USER, "Software\\Test Works\\Plant\\Paths");
    HKEY other = Create(HKEY_LOCAL_MACHINE, "Software\\Test Works\\Plant\\Other");
    ASSERT_TRUE(machine && user && other);
    Write(machine, "Libraries", "/opt/libs");
    Write(user, "Libraries", "/home/libs");
    EXPECT_EQ(Read(machine, "Libraries"), "/opt/libs");
    EXPECT_EQ(Read(user, "Libraries"), "/home/libs");
    EXPECT_EQ(Read(other, "Libraries"), "<none>");
    const DWORD number = 42;
    EXPECT_EQ(RegSetValueEx(other, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number),
              ERROR_SUCCESS);
    RegCloseKey(machine);
    RegCloseKey(user);
    RegCloseKey(other);

    // Opened again through its parents, in steps.
    HKEY software = nullptr;
    // Access belongs to the handle, not to the key: this one is for reading, and the keys below it
    // were created earlier, so Create merely opens them.
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, &software), ERROR_SUCCESS);
    HKEY paths = Create(software, "Test Works\\Plant\\Paths", KEY_READ);
    ASSERT_NE(paths, nullptr);
    EXPECT_EQ(Read(paths, "Libraries"), "/opt/libs");
    // "/opt/libs" takes 9 characters and a zero, so 4 bytes cannot hold it and the call reports
    // 10.
    char small[4];
    DWORD size = sizeof small, type = 0;
    EXPECT_EQ(RegQueryValueEx(paths, "Libraries", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 10u) << "the size needed";
    EXPECT_EQ(RegSetValueEx(paths, "Libraries", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_ACCESS_DENIED)
        << "opened for reading only";
    HKEY countKey = Create(software, "Test Works\\Plant\\Other", KEY_READ);
    DWORD count = 0;
    // The size is both input and output and still holds 10 from the failed read, so it is set
    // again before the next call.
    size = sizeof count;
    EXPECT_EQ(RegQueryValueEx(countKey, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&count), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(count, 42u);
    RegCloseKey(countKey);
    RegCloseKey(paths);
    RegCloseKey(software);
    // The handle's value is still in the variable, but the first close has ended it.
    EXPECT_EQ(RegCloseKey(paths), ERROR_INVALID_HANDLE) << "a key closes once";
}

TEST_F(RegistryTest, AStoreThatCannotBeWrittenRefusesWriteAccessAndReadsStillWork)
{
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Test Works\\Plant");
    ASSERT_NE(key, nullptr);
    Write(key, "Name", "kept");
    RegCloseKey(key);
    // Nothing of the store may change now (held so for root too).
    const std::string folder = m_scratch.Path() + "/HKEY_LOCAL_MACHINE/Software";
    HoldPathReadOnly(folder.c_str(), TRUE);
    // Create asks for KEY_WRITE by default, so even an existing key is refused here; the next call
    // would also have to make a new one.
    EXPECT_EQ(Create(HKEY_LOCAL_MACHINE, "Software\\Test Works\\Plant"), nullptr);
    EXPECT_EQ(Create(HKEY_LOCAL_MACHINE, "Software\\New Works"), nullptr);
    // The same existing key opens once write access is left out, and its value is unharmed.
    HKEY reading = Create(HKEY_LOCAL_MACHINE, "Software\\Test Works\\Plant", KEY_READ);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(Read(reading, "Name"), "kept");
    RegCloseKey(reading);
    // Released before the last attempt, which repeats the very call that was refused above.
    HoldPathReadOnly(folder.c_str(), FALSE);
    HKEY again = Create(HKEY_LOCAL_MACHINE, "Software\\New Works");
    EXPECT_NE(again, nullptr) << "writable again";
    RegCloseKey(again);
}
