#include "GraphicFixtures.h"

#include "uibase/KeArchive.h"

KE_IMPLEMENT_CLASS(KeTestPen, "KeTestPen")
KE_IMPLEMENT_CLASS(KeTestGraphic, "KeTestGraphic")

int KeTestPen::s_alive = 0;
int KeTestGraphic::s_alive = 0;

void KeTestPen::Load(KeArchive& ar)
{
    KelGraphicStyle::Load(ar);
    ar.ReadDWord(m_color);
}

void KeTestPen::Store(KeArchive& ar) const
{
    KelGraphicStyle::Store(ar);
    ar.WriteDWord(m_color);
}

void KeTestPen::ChangeStyleAttrib(const KelGraphicStyle* source, DWORD mask)
{
    if (mask & kAttribColor)
        m_color = source->GetColor();
}

KeTestGraphic& KeTestGraphic::operator=(const KeTestGraphic& other)
{
    KelGraphic::operator=(other);
    m_type = other.m_type;
    m_bRightAngles = other.m_bRightAngles;
    return *this;
}

void KeTestGraphic::CalculateDisplayEnclosure(Kel2Draw*, KeRect& rect)
{
    if (GetLineVertxCount() == 0)
        return;
    KeRect box(0, 0, 0, 0);
    for (int i = 0; i < GetLineVertxCount(); ++i)
        box |= GetVertx(i)->GetPoint();
    box.InflateRect(5, 5);
    rect = box;
}

void KeTestGraphic::CreatePrivateStyleFromBase()
{
    // As the concrete classes do: a copy of the base, name kept.
    if (GetUsedStyle() == GetBaseStyle() && GetBaseStyle())
        AdoptUsedStyle(GetBaseStyle()->Clone());
}

Bytes& GraphicHead(Bytes& b, const GraphicRecord& r)
{
    b.u32(DWORD(r.x)).u32(DWORD(r.y));
    b.u32(DWORD(r.left)).u32(DWORD(r.top)).u32(DWORD(r.right)).u32(DWORD(r.bottom));
    b.u8(r.flags).u32(r.id).u16(WORD(r.orientation));
    b.raw(&r.vscale, 4).raw(&r.hscale, 4);
    return b.u8(0x00);   // no layer
}

int LoadCauseAt(const ByteVec& bytes, BYTE major, BYTE minor, const std::function<void(KeArchive&)>& fn)
{
    return LoadCause(bytes, [&](KeArchive& ar) {
        ar.SetVersion(major, minor);
        fn(ar);
    });
}

ByteVec StoreWith(const std::function<void(KeArchive&)>& fn)
{
    return StoreBytes(fn);
}
