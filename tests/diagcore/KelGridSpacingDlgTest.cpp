/*
 * Runs the grid spacing dialog with scripted input and checks what it shows, accepts and refuses.
 * The steps are queued with UiScript before DoModal, which blocks until one of them closes the
 * dialog; the spacing is read from the dialog object afterwards. RunDialogs holds the cases and
 * runs under the current locale and again under a German one, so the results must not depend on
 * the decimal sign.
 */
#include "diagcore/shell/KelGridSpacingDlg.h"

#include "platform/UiScript.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using D = KelGridSpacingDlg;
constexpr int kWidth = 8400, kHeight = 5940;   // A3 in 0.1 mm

std::string Text(HWND d, int id)
{
    char buf[128] = {};
    GetDlgItemText(d, id, buf, sizeof buf);
    return buf;
}

void RunDialogs()
{
    // A centimetre is 100 units and an inch 254: 50 / 100 and 127 / 254 both show as 0.5.
    const struct { BOOL metric; double spacing; const char* shown; const char* unit; } opened[] = {
        {TRUE, 50.0, "0.500000", "cm"},
        {FALSE, 127.0, "0.500000", "in"},
        {TRUE, 1234.5, "12.345000", "cm"},
    };
    for (const auto& r : opened) {
        SCOPED_TRACE(r.shown);
        std::string shown, unit;
        D dlg(nullptr, r.spacing, r.metric, kWidth, kHeight);
        // The texts are copied before IDOK, while the controls still exist.
        UiScript::AnswerDialog(D::IDD, {
            UiStep::Call([&](HWND d) {
                shown = Text(d, D::IDC_SPACING);
                unit = Text(d, D::IDC_UNIT);
            }),
            UiStep::Press(IDOK),
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(unit, r.unit);
        EXPECT_DOUBLE_EQ(dlg.GetGridSpacing(), r.spacing) << "the shown text reads back";
        ASSERT_FALSE(UiScript::Requests().empty());
        EXPECT_STREQ(UiScript::Requests().back().caption, "Grid Spacing");
    }

    const struct { const char* text; BOOL metric; double spacing; } accepted[] = {
        {"1.5", TRUE, 150.0}, {"  2 ", TRUE, 200.0}, {".5", FALSE, 127.0}, {"3.", TRUE, 300.0},
        {"84", TRUE, 8400.0}, {"0.01", TRUE, 1.0},
    };
    for (const auto& r : accepted) {
        SCOPED_TRACE(r.text);
        D dlg(nullptr, 50.0, r.metric, kWidth, kHeight);
        UiScript::AnswerDialog(D::IDD, {UiStep::SetText(D::IDC_SPACING, r.text), UiStep::Press(IDOK)});
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_DOUBLE_EQ(dlg.GetGridSpacing(), r.spacing);
    }

    // 84.01 cm is 8401 units, one more than kWidth, while 84 is accepted above.
    for (const char* text : {"1,5", "1.2.3", "0", "0.0", ".", "", "   ", "-1", "1e2", "84.01", "abc"}) {
        SCOPED_TRACE(std::string("refused \"") + text + "\"");
        bool open = false;
        D dlg(nullptr, 50.0, TRUE, kWidth, kHeight);
        UiScript::AnswerDialog(D::IDD, {
            UiStep::SetText(D::IDC_SPACING, text),
            UiStep::Press(IDOK),
            UiStep::Call([&](HWND d) { open = IsWindowVisible(d); }),
            UiStep::Press(IDCANCEL),
        });
        // Queued ahead because the box comes up inside DoModal, when IDOK is refused.
        UiScript::AnswerMessageBox(IDOK, "grid spacing");
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(open) << "a refused text keeps the dialog open";
        EXPECT_EQ(dlg.GetGridSpacing(), 50.0) << "and changes nothing";
    }
}

TEST(KelGridSpacingDlg, ShowsAndReadsTheSpacingInUserUnits)
{
    RunDialogs();
}

// The user's locale writes a decimal comma; the dialog does not.
TEST(KelGridSpacingDlg, TheSameUnderADecimalCommaLocale)
{
    // Copied into a string, since a later setlocale call may overwrite the returned buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    EXPECT_STREQ(buf, "1,5") << "the locale took effect";
    RunDialogs();
    // The locale belongs to the whole process. A failed ASSERT in RunDialogs returns from that
    // function alone, so this line is still reached.
    std::setlocale(LC_ALL, before.c_str());
}

} // namespace
