#include "diagcore/model/KelLineStylePrimitive.h"

#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

KE_IMPLEMENT_CLASS(KelLineStylePrimitive, "KelLineStylePrimitive")

namespace {
constexpr WORD kThickWidth = 15;
}

KelLineStylePrimitive::KelLineStylePrimitive(WORD pen, WORD width, SHORT offset)
    : m_pen(pen), m_offset(offset), m_width(width)
{
}

KelLineStylePrimitive::KelLineStylePrimitive(const KelLineStylePrimitive* other)
    : m_pen(other->m_pen), m_offset(other->m_offset), m_width(other->m_width)
{
}

BOOL KelLineStylePrimitive::operator==(const KelLineStylePrimitive& other) const
{
    return m_pen == other.m_pen && m_offset == other.m_offset && m_width == other.m_width;
}

void KelLineStylePrimitive::Load(KeArchive& ar)
{
    ar.ReadWord(m_pen);
    ar.ReadShort(m_offset);
    ar.ReadWord(m_width);
}

void KelLineStylePrimitive::Store(KeArchive& ar) const
{
    ar.WriteWord(m_pen);
    ar.WriteShort(m_offset);
    ar.WriteWord(m_width);
}

void KelLineStylePrimitive::OnSetLineStyleWidth(WORD oldWidth, WORD newWidth)
{
    if (oldWidth == 0)
        return;
    m_offset = SHORT(DoubleToInt(double(m_offset) * newWidth / oldWidth));
    m_width = WORD(DoubleToInt(double(m_width) * newWidth / oldWidth));
}

KelLineStylePrimitive* KelLineStylePrimitive::CreateWinPenSolid() { return new KelLineStylePrimitive(penSolid, 0, 0); }
KelLineStylePrimitive* KelLineStylePrimitive::CreateWinPenDash() { return new KelLineStylePrimitive(penDash, 0, 0); }
KelLineStylePrimitive* KelLineStylePrimitive::CreateWinPenDot() { return new KelLineStylePrimitive(penDot, 0, 0); }
KelLineStylePrimitive* KelLineStylePrimitive::CreateWinPenDashDot() { return new KelLineStylePrimitive(penDashDot, 0, 0); }
KelLineStylePrimitive* KelLineStylePrimitive::CreateWinPenDashDotDot() { return new KelLineStylePrimitive(penDashDotDot, 0, 0); }
KelLineStylePrimitive* KelLineStylePrimitive::CreateTwd16PenThick() { return new KelLineStylePrimitive(penSolid, kThickWidth, 0); }
