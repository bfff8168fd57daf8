#include "diagcore/interaction/KelGraphicSelEnc.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelOptions.h"
#include "platform/CGdiObject.h"

#include <cstdint>

KelGraphicSelEnc::KelGraphicSelEnc()
{
    SetSelected(TRUE);
    SetPosition(KePoint(0, 0));
    SetEmpty();
}

KelGraphicSelEnc::KelGraphicSelEnc(const KelGraphicSelEnc& other) : KelGraphic()
{
    *this = other;
}

KelGraphicSelEnc& KelGraphicSelEnc::operator=(const KelGraphicSelEnc& other)
{
    KelGraphic::operator=(other);
    m_selFlags = other.m_selFlags;
    return *this;
}

KelGraphicSelEnc::~KelGraphicSelEnc() = default;

// Wide differences: the union of enclosures read from a file may span the
// whole 32-bit range.
BOOL KelGraphicSelEnc::IsFlatHorizontal() const
{
    const KeRect r = GetRect();
    return int64_t(r.bottom) - r.top < 2;
}

BOOL KelGraphicSelEnc::IsFlatVertical() const
{
    const KeRect r = GetRect();
    return int64_t(r.right) - r.left < 2;
}

void KelGraphicSelEnc::SetHandlesEnabled(BOOL enabled)
{
    m_selFlags = BYTE(enabled ? m_selFlags | kHandlesEnabled : m_selFlags & ~kHandlesEnabled);
}

void KelGraphicSelEnc::Draw(Kel2Draw* draw, BOOL erase)
{
    if (IsEmpty())
        return;
    if (KelOptionsOf(draw).IsDrawEnclosureActive())
        DrawEnclosure(draw, erase);
    if (IsHandlesEnabled())
        DrawHandles(draw, erase);
}

void KelGraphicSelEnc::DrawHandles(Kel2Draw* draw, BOOL erase)
{
    const KelOptions& options = KelOptionsOf(draw);
    if (options.IsCornerHandlesActive() && !IsFlat())
        DrawCornerHandles(draw, erase);
    if (options.IsSideHandlesActive())
        DrawSideHandles(draw, erase);
}

int KelGraphicSelEnc::SideHandles(Handle out[4]) const
{
    const KeRect r = GetRect();
    const KePoint c = r.Centre();
    int n = 0;
    if (!IsFlatHorizontal()) {
        out[n++] = {KePoint(c.x, r.top), handleTop};
        out[n++] = {KePoint(c.x, r.bottom), handleBottom};
    }
    if (!IsFlatVertical()) {
        out[n++] = {KePoint(r.left, c.y), handleLeft};
        out[n++] = {KePoint(r.right, c.y), handleRight};
    }
    return n;
}

void KelGraphicSelEnc::DrawSideHandles(Kel2Draw* draw, BOOL erase)
{
    Handle handles[4];
    const int n = SideHandles(handles);
    if (n == 0)
        return;
    CDC* dc = draw->GetDC();
    CBrush brush(erase ? GetWindowEraseColor() : KelOptionsOf(draw).GetHandleColor());
    CBrush* oldBrush = dc->SelectObject(&brush);
    CGdiObject* oldPen = dc->SelectStockObject(NULL_PEN);
    for (int i = 0; i < n; ++i)
        DrawHandle(draw, handles[i].point, handles[i].type);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}

BOOL KelGraphicSelEnc::HitTestHandles(Kel2Draw* draw, const KelOptions* options, const KePoint& point, int& type)
{
    if (!IsHandlesEnabled() || IsEmpty())
        return FALSE;
    const KelOptions& o = options ? *options : KelOptionsOf(draw);
    Handle handles[8];
    int n = 0;
    if (o.IsCornerHandlesActive() && !IsFlat()) {
        // Where DrawCornerHandles puts them: on the inclusive corners.
        const KeRect r = GetRect();
        handles[n++] = {r.TopLeftCorner(), handleTopLeft};
        handles[n++] = {r.TopRightCorner(), handleTopRight};
        handles[n++] = {r.BottomLeftCorner(), handleBottomLeft};
        handles[n++] = {r.BottomRightCorner(), handleBottomRight};
    }
    if (o.IsSideHandlesActive())
        n += SideHandles(handles + n);
    for (int i = 0; i < n; ++i)
        if (HitTestHandle(draw, handles[i].point, point, handles[i].type)) {
            type = handles[i].type;
            return TRUE;
        }
    return FALSE;
}
