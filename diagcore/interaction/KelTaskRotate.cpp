#include "diagcore/interaction/KelTaskRotate.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicRef.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "platform/ResourceApi.h"
#include "platform/VirtualKeys.h"
#include "platform/WinUser.h"
#include "uibase/KeHelpers.h"

#include <cmath>

namespace {

// The Rotate tool's cursor, among the framework's resources.
constexpr WORD kRotateCursor = 134;

} // namespace

KelTaskRotate::KelTaskRotate(KelView* view, BOOL quarterTurn) : KelTaskReshape(view), m_bQuarterTurn(quarterTurn)
{
}

KelTaskRotate::~KelTaskRotate() = default;

short KelTaskRotate::Normalise(int degrees)
{
    if (degrees <= -180)
        degrees += 360;
    else if (degrees > 180)
        degrees -= 360;
    return short(degrees);
}

short KelTaskRotate::AngleOf(const KePoint& centre, const KePoint& p)
{
    const double a = std::atan2(double(centre.y) - p.y, double(p.x) - centre.x) * 57.29577951;
    return Normalise(DoubleToInt(a));
}

short KelTaskRotate::SnapTo90(short degrees)
{
    int quarters = degrees / 90;
    const int rest = degrees % 90;
    if (rest >= 45)
        ++quarters;
    else if (rest <= -45)
        --quarters;
    return Normalise(quarters * 90);
}

BOOL KelTaskRotate::IsSnapTo90() const
{
    KelOptions* options = GetOptions();
    return InvertedWhileHeld(options && options->IsRotateInMultOf90(), VK_SHIFT);
}

void KelTaskRotate::DoTask()
{
    if (m_bQuarterTurn)
        Rotate90();
}

void KelTaskRotate::Rotate90()
{
    if (!TakeSelectionWithAssociates() || !GetDraw()) {
        // Nothing selected: nothing to turn, nothing changed.
        Completion();
        return;
    }
    if (KelGraphicRef* ref = GetRefPoint())
        m_centre = ref->GetPosition();
    m_angle = -90;
    TurnWorkList();
}

void KelTaskRotate::OnLButtonDown(UINT, KePoint& pointLP)
{
    if (IsFirstContactMade() || IsComplete())
        return;
    SetFirstContactMade(TRUE);
    const BOOL anything = TakeSelectionWithAssociates();
    m_dragged = GetGraphicList().GetDisplayEnclosure();
    if (KelGraphicRef* ref = GetRefPoint())
        m_centre = ref->GetPosition();
    m_angle = 0;
    m_current = pointLP;
    if (!anything || pointLP == m_centre || !GetDraw()) {
        Completion();
        return;
    }
    BeginOutline();
    m_baseAngle = AngleOf(m_centre, pointLP);
    ToggleOutline();
}

void KelTaskRotate::TrackTo(const KePoint& point)
{
    ToggleOutline();
    m_angle = Normalise(AngleOf(m_centre, point) - m_baseAngle);
    if (IsSnapTo90())
        m_angle = SnapTo90(m_angle);
    ToggleOutline();
    m_current = point;
}

void KelTaskRotate::OnMouseMove(UINT, KePoint& pointLP)
{
    if (IsOutlineShown() && !IsComplete())
        TrackTo(pointLP);
}

void KelTaskRotate::OnKeyDown(UINT ch, UINT, UINT)
{
    if (ch == VK_SHIFT && IsOutlineShown() && !IsComplete())
        TrackTo(m_current);
}

void KelTaskRotate::OnKeyUp(UINT ch, UINT, UINT)
{
    if (ch == VK_SHIFT && IsOutlineShown() && !IsComplete())
        TrackTo(m_current);
}

void KelTaskRotate::DrawOutline(CDC* dc)
{
    KePoint corners[4] = {{m_dragged.left, m_dragged.bottom - 1},
                          {m_dragged.right - 1, m_dragged.bottom - 1},
                          {m_dragged.right - 1, m_dragged.top},
                          {m_dragged.left, m_dragged.top}};
    POINT ring[5];
    for (int i = 0; i < 4; ++i) {
        RotatePointAboutCentre(&corners[i], &m_centre, m_angle);
        ring[i] = corners[i];
    }
    ring[4] = ring[0];
    dc->Polyline(ring, 5);
}

void KelTaskRotate::OnLButtonUp(UINT, KePoint&)
{
    if (!IsOutlineShown() || IsComplete())
        return;
    EndOutline();
    TurnWorkList();
}

void KelTaskRotate::TurnWorkList()
{
    ChangeWorkList(FALSE, TRUE, TRUE, [this] { GetGraphicList().Rotate(GetDraw(), m_centre, m_angle); });
}

void KelTaskRotate::UpdateCursor(KePoint)
{
    HINSTANCE module = ::AfxFindResourceHandle(MAKEINTRESOURCE(kRotateCursor), RT_CURSOR);
    HCURSOR cursor = module ? ::LoadCursor(module, MAKEINTRESOURCE(kRotateCursor)) : nullptr;
    ::SetCursor(cursor ? cursor : ::LoadCursor(nullptr, IDC_ARROW));
}

void KelTaskRotate::Terminate(BOOL redraw)
{
    if (IsComplete())
        return;
    Completion();
    // The outline is shown: drawing it once more takes it off.
    if (redraw)
        EndOutline();
}
