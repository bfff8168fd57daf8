// The application's profile: values kept per application under the
// configuration folder, sections holding backslashes.

#include "platform/CWinApp.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A configuration folder of the test's own.
class ProfileTest : public testing::Test {
protected:
    ProfileTest() { m_scratch.SetEnv("XDG_CONFIG_HOME", m_dir); }

    ScratchDir m_scratch{"profile"};
    const std::string m_dir = m_scratch.Path();
};

} // namespace

TEST_F(ProfileTest, ValuesComeBackUnderTheirSectionsAndOthersGiveTheDefault)
{
    {
        CWinApp app("Profile test");
        app.m_pszRegistryKey = "Test Works";
        EXPECT_TRUE(app.WriteProfileInt("Layout\\SymGen", "SymGenInit", 0));
        EXPECT_TRUE(app.WriteProfileInt("Layout\\Drawing", "SymGenInit", 7));
        EXPECT_TRUE(app.WriteProfileInt("General", "Offset", -3));
        EXPECT_TRUE(app.WriteProfileString("General", "Last", "C:\\plans\\a.twd"));
        EXPECT_EQ(std::string(app.GetProfilePath()), m_dir + "/Test Works/Profile test.ini");
    }
    struct stat st {};
    ASSERT_EQ(stat((m_dir + "/Test Works/Profile test.ini").c_str(), &st), 0);

    CWinApp again("Profile test");
    again.m_pszRegistryKey = "Test Works";
    EXPECT_EQ(again.GetProfileInt("Layout\\SymGen", "SymGenInit", 1), 0u);
    EXPECT_EQ(again.GetProfileInt("Layout\\Drawing", "SymGenInit", 1), 7u);
    EXPECT_EQ(int(again.GetProfileInt("General", "Offset", 0)), -3);
    EXPECT_EQ(again.GetProfileInt("General", "Missing", 42), 42u);
    EXPECT_EQ(again.GetProfileInt("Layout", "SymGenInit", 5), 5u);   // not the subkey's
    EXPECT_EQ(std::string(again.GetProfileString("General", "Last")), "C:\\plans\\a.twd");
    EXPECT_EQ(std::string(again.GetProfileString("General", "None", "dflt")), "dflt");

    // Another application keeps its own values.
    CWinApp other("Other test");
    other.m_pszRegistryKey = "Test Works";
    EXPECT_EQ(other.GetProfileInt("Layout\\Drawing", "SymGenInit", 1), 1u);
}
