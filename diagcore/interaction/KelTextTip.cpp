#include "diagcore/interaction/KelTextTip.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "uibase/KeDrawHelpers.h"

#include <cstring>

namespace {

constexpr int kPointSize = 8;
constexpr LONG kWeight = 100;  ///< the platform's thin weight
constexpr int kMarginX = 10;   ///< device pixels added to the text's width
constexpr int kMarginY = 6;    ///< and to its height

// Device units drawn directly: the viewport set equal to the window for
// the object's life.
class DeviceUnits {
public:
    explicit DeviceUnits(CDC* dc) : m_dc(dc) { SetVPortOrgAndExtEqualToWnd(m_dc->GetSafeHdc(), &m_org, &m_ext); }
    ~DeviceUnits() { SetVPortOrgAndExt(m_dc->GetSafeHdc(), m_org, m_ext); }
    DeviceUnits(const DeviceUnits&) = delete;
    DeviceUnits& operator=(const DeviceUnits&) = delete;

private:
    CDC* m_dc;
    POINT m_org;
    SIZE m_ext;
};

} // namespace

KelTextTip::KelTextTip() : m_box(0, 0, 0, 0) {}

BOOL KelTextTip::Create(CWnd*)
{
    return TRUE;
}

void KelTextTip::Draw(Kel2Draw* draw, const KePoint& anchor)
{
    if (m_text.IsEmpty())
        return;
    CDC* dc = draw->GetDC();
    POINT at = anchor;
    dc->LPtoDP(&at);

    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = -MulDiv(kPointSize, dc->GetDeviceCaps(LOGPIXELSY), 72);
    lf.lfWeight = kWeight;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CPen pen(PS_SOLID, 0, RGB(0, 0, 0));
    CBrush brush(GetSysColor(COLOR_INFOBK));

    DeviceUnits units(dc);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    CFont* oldFont = dc->SelectObject(&font);
    RECT extent{0, 0, 0, 0};
    dc->DrawText(m_text, &extent, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    m_box = KeRect(at.x, at.y, at.x + (extent.right - extent.left) + kMarginX,
                   at.y + (extent.bottom - extent.top) + kMarginY);
    dc->Rectangle(&m_box);
    RECT inside = m_box;
    dc->DrawText(m_text, &inside, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void KelTextTip::Erase(Kel2Draw* draw)
{
    if (m_box.IsRectEmpty())
        return;
    CDC* dc = draw->GetDC();
    DeviceUnits units(dc);
    dc->FillSolidRect(&m_box, GetWindowEraseColor());
}
