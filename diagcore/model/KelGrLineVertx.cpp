#include "diagcore/model/KelGrLineVertx.h"

#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelBlockPool.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "uibase/KeArchive.h"

#include <new>

KE_IMPLEMENT_CLASS(KelGrLineVertx, "KelGrLineVertx")

namespace {
// Made on first use, in place, and never destroyed: a vertex may be
// deleted by the destructor of any static.
KelBlockPool& VertexPool()
{
    alignas(KelBlockPool) static unsigned char room[sizeof(KelBlockPool)];
    static KelBlockPool* pool = new (room) KelBlockPool(sizeof(KelGrLineVertx), alignof(KelGrLineVertx));
    return *pool;
}
} // namespace

// A derived class of another size is not the pool's.
void* KelGrLineVertx::operator new(size_t size)
{
    return size == sizeof(KelGrLineVertx) ? VertexPool().Allocate() : ::operator new(size);
}

void KelGrLineVertx::operator delete(void* p, size_t size)
{
    if (!p)
        return;
    if (size == sizeof(KelGrLineVertx))
        VertexPool().Free(p);
    else
        ::operator delete(p);
}

size_t KelGrLineVertx::GetLiveInPool()
{
    return VertexPool().GetLive();
}

KelGrLineVertx::KelGrLineVertx(const KelGrLineVertx& other) : CObject(), m_point(other.m_point)
{
    SetSelected(other.IsSelected());
}

KelGrLineVertx& KelGrLineVertx::operator=(const KelGrLineVertx& other)
{
    m_point = other.m_point;
    SetSelected(other.IsSelected());
    return *this;
}

void KelGrLineVertx::SetSelected(BOOL selected)
{
    m_flags = BYTE(selected ? m_flags | kSelected : m_flags & ~kSelected);
}

void KelGrLineVertx::Move(const KePoint& offset)
{
    m_point.x = LONG(DWORD(m_point.x) + DWORD(offset.x));
    m_point.y = LONG(DWORD(m_point.y) + DWORD(offset.y));
}

void KelGrLineVertx::Size(Kel2Draw*, const KePoint& origin, const float& sx, const float& sy)
{
    m_point.Size(origin, double(sx), double(sy));
}

void KelGrLineVertx::Rotate(Kel2Draw*, const KePoint& centre, short degrees)
{
    RotatePointAboutCentre(&m_point, &centre, degrees);
}

void KelGrLineVertx::Flip(Kel2Draw*, KePoint& a, KePoint& b)
{
    FlipPoints(&m_point, 1, &a, &b);
}

void KelGrLineVertx::DrawMarkIfShown(Kel2Draw* draw)
{
    const KelOptions* options = draw->GetOptions();
    if (IsSelected() && options && options->IsShowSpecialLineVertices())
        draw->GetDC()->Rectangle(m_point.x - kMarkHalfSize, m_point.y - kMarkHalfSize, m_point.x + kMarkHalfSize,
                                 m_point.y + kMarkHalfSize);
}

void KelGrLineVertx::MoveTo(Kel2Draw* draw)
{
    draw->GetDC()->MoveTo(m_point);
    DrawMarkIfShown(draw);
}

void KelGrLineVertx::LineTo(Kel2Draw* draw)
{
    draw->GetDC()->LineTo(m_point);
    DrawMarkIfShown(draw);
}

void KelGrLineVertx::Draw(Kel2Draw* draw, int)
{
    CDC* dc = draw->GetDC();
    KelOptions* options = &KelOptionsOf(draw);
    const COLORREF color = IsSelected() ? options->GetSelectedLineColor() : GetWindowEraseColor();
    CPen pen(PS_SOLID, 1, color);
    CPen* oldPen = dc->SelectObject(&pen);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    dc->Rectangle(m_point.x - kMarkHalfSize, m_point.y - kMarkHalfSize, m_point.x + kMarkHalfSize,
                  m_point.y + kMarkHalfSize);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void KelGrLineVertx::Load(KeArchive& ar)
{
    m_point.Load(ar);
    SetSelected(FALSE);
}

void KelGrLineVertx::Store(KeArchive& ar) const
{
    m_point.Store(ar);
}
