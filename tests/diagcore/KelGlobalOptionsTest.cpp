// The program-wide options: their record and the switches kept in the
// application's profile.

#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelLineStyle.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "platform/CWinApp.h"

#include "../uibase/ArchiveFixtures.h"
#include "ListFixtures.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Gives each test an application whose profile lives in a scratch directory. The tests here read
// and write real profile entries, so without this they would touch the user's own settings and see
// each other's values.
class GlobalSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The variable has to be in place before the application exists, so that no profile lookup
        // can go to the real configuration directory.
        m_scratch.SetEnv("XDG_CONFIG_HOME", m_scratch.Path());
        m_app = std::make_unique<CWinApp>("Settings test");
    }
    // The application goes first, while the scratch directory that holds its profile still exists;
    // m_scratch lives until the fixture itself is destroyed.
    void TearDown() override { m_app.reset(); }

    ScratchDir m_scratch{"settings"};
    std::unique_ptr<CWinApp> m_app;
};

} // namespace

TEST_F(GlobalSettingsTest, SwitchesGoToTheProfileAndComeBack)
{
    KelGlobalOptions fresh;
    fresh.LoadGlobalSettings();
    EXPECT_TRUE(fresh.IsFormalSymGen());   // the profile's default
    EXPECT_FALSE(fresh.IsNeedSymGenInit());

    KelGlobalOptions saved;
    saved.SetSymGenMode(TRUE);
    saved.SetFormalSymGen(FALSE);
    saved.SaveGlobalSettings();
    // The default passed to each read is the opposite of the value expected, so an entry that was
    // never written fails the check.
    EXPECT_EQ(m_app->GetProfileInt("General", "SymGen", 0), 1u);
    EXPECT_EQ(m_app->GetProfileInt("General", "FormalSymGen", 1), 0u);

    KelGlobalOptions read;
    // Unlike fresh above, this record has symbol generation switched on before loading, and only
    // then does it ask for the setup.
    read.SetSymGenMode(TRUE);
    read.LoadGlobalSettings();
    EXPECT_FALSE(read.IsFormalSymGen());
    // Symbol generation starts with its first-time setup until it is done.
    EXPECT_TRUE(read.IsNeedSymGenInit());
    // The setter writes to the profile by itself: no SaveGlobalSettings call stands between it and
    // the check below.
    read.SetNeedSymGenInit(FALSE);
    EXPECT_EQ(m_app->GetProfileInt("Layout\\SymGen", "SymGenInit", 1), 0u);

    KelGlobalOptions later;
    later.SetSymGenMode(TRUE);
    later.LoadGlobalSettings();
    EXPECT_FALSE(later.IsNeedSymGenInit());
}

TEST(KelGlobalOptions, CopiesShareTheManagersAndTheRecordReplacesThem)
{
    KelGlobalOptions global;
    global.GetLineStyleMgr()->CreateDefWinLineStyles();
    {
        // A third argument of 1 shares the managers of the source. The copy must not delete them
        // when it goes, which the look-up after the block checks.
        KelGlobalOptions copy(global, global, 1);
        EXPECT_EQ(copy.GetLineStyleMgr(), global.GetLineStyleMgr());
        EXPECT_EQ(copy.GetTextStyleMgr(), global.GetTextStyleMgr());
        EXPECT_EQ(copy.GetSymLibMgr(), global.GetSymLibMgr());
    }
    ASSERT_NE(global.GetLineStyleMgr()->GetWinPenLineStyle(KelLineStyleMgr::typeSolid), nullptr);
    {
        KelGlobalOptions owner(global, global, 0);   // owns new empty managers
        EXPECT_NE(owner.GetLineStyleMgr(), global.GetLineStyleMgr());
        EXPECT_NE(owner.GetTextStyleMgr(), global.GetTextStyleMgr());
        EXPECT_NE(owner.GetSymLibMgr(), global.GetSymLibMgr());
    }
    ASSERT_NE(global.GetLineStyleMgr()->GetWinPenLineStyle(KelLineStyleMgr::typeSolid), nullptr);

    const ByteVec v = StoreBytes([&](KeArchive& ar) { global.Store(ar); });
    KelGlobalOptions read;
    // Kept only to compare addresses. It must not be dereferenced after Load, which puts another
    // manager in its place.
    KelLineStyleMgr* old = read.GetLineStyleMgr();
    ASSERT_EQ(LoadCause(v, [&](KeArchive& ar) { read.Load(ar); }), CArchiveException::none);
    EXPECT_NE(read.GetLineStyleMgr(), old);
    EXPECT_NE(read.GetLineStyleMgr()->GetWinPenLineStyle(KelLineStyleMgr::typeSolid), nullptr);
    EXPECT_NE(read.GetSymLibMgr(), nullptr);
    // Storing the loaded record again must give the same bytes, which also covers content that no
    // getter above looks at.
    EXPECT_EQ(StoreBytes([&](KeArchive& ar) { read.Store(ar); }), v);

    // Cut short: the held managers stay.
    KelGlobalOptions cut;
    KelTextStyleMgr* text = cut.GetTextStyleMgr();
    EXPECT_EQ(LoadCause(ByteVec(v.begin(), v.end() - 2), [&](KeArchive& ar) { cut.Load(ar); }),
              CArchiveException::endOfFile);
    EXPECT_EQ(cut.GetTextStyleMgr(), text);
}
