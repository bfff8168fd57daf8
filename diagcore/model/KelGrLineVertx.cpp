#include "diagcore/model/KelGrLineVertx.h"

#include "diagcore/model/KelPlaneGeometry.h"
#include "uibase/KeArchive.h"

KE_IMPLEMENT_CLASS(KelGrLineVertx, "KelGrLineVertx")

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

void KelGrLineVertx::Load(KeArchive& ar)
{
    m_point.Load(ar);
    SetSelected(FALSE);
}

void KelGrLineVertx::Store(KeArchive& ar) const
{
    m_point.Store(ar);
}
