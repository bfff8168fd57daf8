#include "diagcore/model/KelClashGap.h"

#include "diagcore/model/Kel2Draw.h"

namespace {

// Ordinates from files can be extreme: sums wrap as elsewhere.
LONG AddWrapped(LONG a, LONG b)
{
    return LONG(DWORD(a) + DWORD(b));
}

} // namespace

KelClashGap::KelClashGap(const KelClashGap& other) : KelClashGap()
{
    *this = other;
}

KelClashGap& KelClashGap::operator=(const KelClashGap& other)
{
    m_pGapLine = other.m_pGapLine;
    m_x = other.m_x;
    m_y = other.m_y;
    m_top = other.m_top;
    m_bottom = other.m_bottom;
    m_left = other.m_left;
    m_right = other.m_right;
    return *this;
}

void KelClashGap::CalcTopAndBottom(LONG neg, LONG pos, LONG gap)
{
    m_top = AddWrapped(AddWrapped(m_y, neg), LONG(0u - DWORD(gap)));
    m_bottom = AddWrapped(AddWrapped(m_y, pos), gap);
}

void KelClashGap::CalcLeftAndRight(LONG neg, LONG pos)
{
    m_left = AddWrapped(m_x, neg);
    m_right = AddWrapped(m_x, pos);
}

void KelClashGap::CalcAndSetGapEncDP(Kel2Draw* draw)
{
    m_clipRect = KeRect(m_left, m_top, AddWrapped(m_right, 1), AddWrapped(m_bottom, 1));
    POINT pixel[2] = {{0, 0}, {1, 0}};
    draw->GetDC()->DPtoLP(pixel, 2);
    const LONG onePixel = LONG(DWORD(pixel[1].x) - DWORD(pixel[0].x));
    m_clipRect.left = AddWrapped(m_clipRect.left, LONG(0u - DWORD(onePixel)));
    m_clipRect.right = AddWrapped(m_clipRect.right, onePixel);
}
