#include "diagcore/shell/KelGridSpacingDlg.h"

#include "platform/MessageBox.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr UINT kIdsInches = 254;
constexpr UINT kIdsCentimetres = 255;
constexpr UINT kIdsBadSpacing = 61220;

BOOL IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

KelGridSpacingDlg::KelGridSpacingDlg(CWnd* parent, double spacing, BOOL metric, int width, int height)
    : KelDialog(IDD, parent), m_spacing(spacing), m_bMetric(metric), m_width(width), m_height(height)
{
}

BOOL KelGridSpacingDlg::ParseSpacing(const char* text, double factor, double& spacing)
{
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && IsBlank(*begin))
        ++begin;
    while (end > begin && IsBlank(end[-1]))
        --end;
    int digits = 0, points = 0;
    for (const char* c = begin; c < end; ++c) {
        if (*c >= '0' && *c <= '9')
            ++digits;
        else if (*c == '.')
            ++points;
        else
            return FALSE;
    }
    if (digits == 0 || points > 1)
        return FALSE;
    double value = 0;
    // from_chars ignores the locale.
    if (std::from_chars(begin, end, value, std::chars_format::fixed).ec != std::errc())
        return FALSE;
    spacing = value * factor;
    return TRUE;
}

CString KelGridSpacingDlg::FormatSpacing(double spacing, double factor)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, spacing / factor, std::chars_format::fixed, 6);
    *(r.ec == std::errc() ? r.ptr : buf) = '\0';
    return CString(buf);
}

BOOL KelGridSpacingDlg::OnInitDialog()
{
    KelDialog::OnInitDialog();
    CString unit;
    unit.LoadString(m_bMetric ? kIdsCentimetres : kIdsInches);
    SetDlgItemText(IDC_UNIT, unit);
    SetDlgItemText(IDC_SPACING, FormatSpacing(m_spacing, Factor()));
    return TRUE;
}

void KelGridSpacingDlg::OnOK()
{
    CString text;
    GetDlgItemText(IDC_SPACING, text);
    double spacing = 0;
    const double limit = double(std::max(m_width, m_height));
    if (!ParseSpacing(text, Factor(), spacing) || !std::isfinite(spacing) || spacing <= 0 || spacing > limit) {
        AfxMessageBox(kIdsBadSpacing, MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_SPACING));
        return;
    }
    m_spacing = spacing;
    EndDialog(IDOK);
}
