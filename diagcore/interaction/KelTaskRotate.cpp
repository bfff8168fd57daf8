#include "diagcore/interaction/KelTaskRotate.h"

#include "diagcore/interaction/KelSelectMgr.h"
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

KelTaskRotate::KelTaskRotate(KelView* view, BOOL quarterTurn) : KelTask(view), m_bQuarterTurn(quarterTurn)
{
    // A press on the centre, or Esc, changes nothing.
    SetModifiesDocument(FALSE);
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
    const BOOL option = options && options->IsRotateInMultOf90();
    return (::GetAsyncKeyState(VK_SHIFT) < 0) ? !option : option;
}

void KelTaskRotate::DoTask()
{
    if (m_bQuarterTurn)
        Rotate90();
}

void KelTaskRotate::Rotate90()
{
    KelGraphicList& list = GetGraphicList();
    list.RemoveAll();
    GetListOfSelectedGraphics(list);
    AddAssociates(list, KelGraphic::GetGrTypeAll());
    if (list.IsEmpty() || !GetDraw()) {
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
    KelGraphicList& list = GetGraphicList();
    list.RemoveAll();
    GetListOfSelectedGraphics(list);
    AddAssociates(list, KelGraphic::GetGrTypeAll());
    m_dragged = list.GetDisplayEnclosure();
    if (KelGraphicRef* ref = GetRefPoint())
        m_centre = ref->GetPosition();
    m_angle = 0;
    m_press = pointLP;
    m_current = pointLP;
    if (pointLP == m_centre || !GetDraw()) {
        Completion();
        return;
    }
    m_pen.CreatePen(PS_SOLID, 0, ::GetSysColor(COLOR_WINDOWTEXT));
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
    if (m_bOutlineShown && !IsComplete())
        TrackTo(pointLP);
}

void KelTaskRotate::OnKeyDown(UINT ch, UINT, UINT)
{
    if (ch == VK_SHIFT && m_bOutlineShown && !IsComplete())
        TrackTo(m_current);
}

void KelTaskRotate::OnKeyUp(UINT ch, UINT, UINT)
{
    if (ch == VK_SHIFT && m_bOutlineShown && !IsComplete())
        TrackTo(m_current);
}

void KelTaskRotate::ToggleOutline()
{
    Kel2Draw* draw = GetDraw();
    CDC* dc = draw ? draw->GetDC() : nullptr;
    if (!dc)
        return;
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
    CPen* oldPen = dc->SelectObject(&m_pen);
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    dc->Polyline(ring, 5);
    dc->SetROP2(oldRop);
    dc->SelectObject(oldPen);
    m_bOutlineShown = !m_bOutlineShown;
}

void KelTaskRotate::Draw()
{
    // Drawn only while the drag shows it: a second drawing erases.
    if (m_bOutlineShown) {
        ToggleOutline();
        m_bOutlineShown = TRUE;
    }
}

void KelTaskRotate::OnLButtonUp(UINT, KePoint&)
{
    if (!m_bOutlineShown || IsComplete())
        return;
    ToggleOutline();
    TurnWorkList();
}

void KelTaskRotate::TurnWorkList()
{
    KelGraphicList& list = GetGraphicList();
    const DWORD n = AllocActionNum();
    SetModifiesDocument(TRUE);
    list.CreateUndoObjects(n);
    SetupForAutoRouting(n, FALSE);
    EraseGraphics();
    ScheduleGraphicsRefresh();
    list.Rotate(GetDraw(), m_centre, m_angle);
    FinishAutoRouting();
    ReSnapArrows(list);
    if (KelSelectMgr* enc = GetSelectionMgr())
        enc->Update();
    DrawGraphics();
    ScheduleGraphicsRefresh();
    Completion();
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
    if (redraw && m_bOutlineShown)
        ToggleOutline();
}
