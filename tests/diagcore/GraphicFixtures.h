// A small concrete style and graphic for the graphic tests (the bases'
// Clone gives null), with counts of live objects so tests see every
// deletion, and writers for graphic records.
#pragma once

#include "diagcore/model/KelGraphic.h"
#include "ListFixtures.h"

#include <string>

// A style with one attribute, its colour (attribute bit 1).
class KeTestPen : public KelGraphicStyle {
    KE_DECLARE_CLASS(KeTestPen)
public:
    static constexpr DWORD kAttribColor = 1;

    KeTestPen() { ++s_alive; }
    explicit KeTestPen(const char* name, COLORREF color = 0) : KeTestPen()
    {
        SetName(name);
        m_color = color;
    }
    KeTestPen(const KeTestPen& other) : KelGraphicStyle(other), m_color(other.m_color) { ++s_alive; }
    ~KeTestPen() override { --s_alive; }

    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphicStyle* Clone() const override { return new KeTestPen(*this); }
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    COLORREF GetColor() const override { return m_color; }
    void SetColor(COLORREF color) override { m_color = color; }
    void ChangeStyleAttrib(const KelGraphicStyle* source, DWORD mask) override;

    static int s_alive;   ///< pens not yet deleted

private:
    COLORREF m_color = 0;
};

// A graphic as the concrete classes are: a clone by assignment, a private
// style copied from the base, and an enclosure that is the box of its
// vertices grown by 5 (unchanged without vertices).
class KeTestGraphic : public KelGraphic {
    KE_DECLARE_CLASS(KeTestGraphic)
public:
    KeTestGraphic() { ++s_alive; }
    explicit KeTestGraphic(DWORD type) : KeTestGraphic() { m_type = type; }
    KeTestGraphic(const KeTestGraphic& other) : KeTestGraphic() { *this = other; }
    KeTestGraphic& operator=(const KeTestGraphic& other);
    ~KeTestGraphic() override { --s_alive; }

    KeRuntimeClass* GetKeRuntimeClass() const override;
    DWORD GetGraphicType() const override { return m_type; }
    KelGraphic* Clone() const override { return new KeTestGraphic(*this); }
    BOOL IsRotateInMultOf90() const override { return m_bRightAngles; }
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    void CreatePrivateStyleFromBase() override;

    void SetRightAngles(BOOL on) { m_bRightAngles = on; }

    static int s_alive;   ///< test graphics not yet deleted

private:
    DWORD m_type = 0;
    BOOL m_bRightAngles = FALSE;
};

// The fields of a graphic's record, for round trips and fixtures.
struct GraphicRecord {
    LONG x = 0, y = 0;
    LONG left = 0, top = 0, right = 0, bottom = 0;
    BYTE flags = 0;
    DWORD id = 0;
    SHORT orientation = 0;
    float vscale = 1.0f, hscale = 1.0f;
};

// The base record up to the layer reference, which is written null.
Bytes& GraphicHead(Bytes& b, const GraphicRecord& r);

// A loading archive of version major.minor over bytes; fn's exception
// cause, or CArchiveException::none.
int LoadCauseAt(const ByteVec& bytes, BYTE major, BYTE minor, const std::function<void(KeArchive&)>& fn);
// A storing archive; the bytes written.
ByteVec StoreWith(const std::function<void(KeArchive&)>& fn);
