// A vertex of a stream, line, shape or symbol primitive: a point in
// logical units and a transient selected bit. It belongs to exactly one
// vertex list, whose owner deletes it.
//
// Stored record (after its object tag): x, then y, as ordinates. The
// selection is not stored; a loaded vertex is not selected.
#pragma once

#include "uibase/KePoint.h"
#include "uibase/KeRuntimeClass.h"

class Kel2Draw;

class KelGrLineVertx : public CObject {
    KE_DECLARE_CLASS(KelGrLineVertx)
public:
    // At the origin, not selected.
    KelGrLineVertx() : m_point(0, 0) {}
    explicit KelGrLineVertx(const KePoint& point) : m_point(point) {}
    // The position and the selected bit.
    KelGrLineVertx(const KelGrLineVertx& other);
    explicit KelGrLineVertx(const KelGrLineVertx* other) : KelGrLineVertx(*other) {}
    KelGrLineVertx& operator=(const KelGrLineVertx& other);

    virtual KeRuntimeClass* GetKeRuntimeClass() const;

    // A drawing holds vertices by the ten thousand: they come from one
    // pool. The pool's count of live vertices, for tests.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size);
    static size_t GetLiveInPool();

    const KePoint& GetPoint() const { return m_point; }
    void SetPoint(const KePoint& point) { m_point = point; }

    BOOL IsSelected() const { return (m_flags & kSelected) != 0; }
    void SetSelected(BOOL selected);

    // The transforms that every graphic's Move, Size, Rotate and Flip end
    // in; the drawing context is not needed by any of them.

    // Adds the offset; ordinates wrap as 32-bit integers, whatever a file
    // put in them.
    void Move(const KePoint& offset);
    // KePoint::Size with the factors widened to doubles.
    void Size(Kel2Draw* draw, const KePoint& origin, const float& sx, const float& sy);
    void Rotate(Kel2Draw* draw, const KePoint& centre, short degrees);
    // FlipPoints on this one point.
    void Flip(Kel2Draw* draw, KePoint& a, KePoint& b);

    // Moves or draws to the vertex on the context's DC; a selected vertex
    // also shows its square mark (with the DC's pen and brush) when the
    // options show special line vertices.
    void MoveTo(Kel2Draw* draw);
    void LineTo(Kel2Draw* draw);
    // The square mark in the selected-line colour, or in the erase colour
    // that rubs it out when the vertex is not selected.
    void Draw(Kel2Draw* draw, int);

    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;

private:
    static constexpr BYTE kSelected = 0x01;
    static constexpr LONG kMarkHalfSize = 10;   ///< logical units

    void DrawMarkIfShown(Kel2Draw* draw);

    KePoint m_point;    ///< logical units
    BYTE m_flags = 0;   ///< bit 0 selected; the others unused; not stored
};
