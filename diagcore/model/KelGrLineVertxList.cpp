#include "diagcore/model/KelGrLineVertxList.h"

namespace {

template <class F>
void ForEach(KelGrLineVertxList& list, F f)
{
    for (POSITION p = list.GetHeadPosition(); p;)
        if (auto* v = static_cast<KelGrLineVertx*>(list.GetNext(p)))
            f(*v);
}

} // namespace

void KelGrLineVertxList::Move(const KePoint& offset)
{
    ForEach(*this, [&](KelGrLineVertx& v) { v.Move(offset); });
}

void KelGrLineVertxList::Size(Kel2Draw* draw, const KePoint& origin, const float& sx, const float& sy)
{
    ForEach(*this, [&](KelGrLineVertx& v) { v.Size(draw, origin, sx, sy); });
}

void KelGrLineVertxList::Rotate(Kel2Draw* draw, const KePoint& centre, short degrees)
{
    ForEach(*this, [&](KelGrLineVertx& v) { v.Rotate(draw, centre, degrees); });
}

void KelGrLineVertxList::Flip(Kel2Draw* draw, KePoint& a, KePoint& b)
{
    ForEach(*this, [&](KelGrLineVertx& v) { v.Flip(draw, a, b); });
}
