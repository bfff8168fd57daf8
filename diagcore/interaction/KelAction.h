// What one snap did, as the snapping engine records it: the point it
// moved to and how far it was; for a line the segment it landed on, for a
// symbol the snap point.
// Actions are plain values kept only in an action log, which owns them;
// nothing is stored in files. The pointers name graphics and vertices of
// the drawing, which the log does not own: it lives for one operation.
#pragma once

#include "uibase/KePoint.h"

class KelGraphicLine;
class KelGraphicSymbol;
class KelGrLineVertx;

class KelAction {
public:
    // Action types, as masks for IsType.
    enum : DWORD { typeNone = 0, typeSnapGrid = 2, typeSnapLine = 4, typeSnapSymbol = 8 };

    KelAction() = default;
    KelAction(const KelAction&) = default;
    KelAction& operator=(const KelAction&) = default;
    virtual ~KelAction() = default;

    // A new copy of the action with every member, for copying a log.
    virtual KelAction* Clone() const { return new KelAction(*this); }
    virtual DWORD GetActionType() const { return typeNone; }
    BOOL IsType(DWORD mask) const { return (GetActionType() & mask) != 0; }
};

class KelActionSnap : public KelAction {
public:
    KelActionSnap() : m_point(0, 0) {}
    KelActionSnap(const KePoint& point, int distance) : m_point(point), m_distance(distance) {}
    KelActionSnap(const KelActionSnap&) = default;
    KelActionSnap& operator=(const KelActionSnap&) = default;

    KelAction* Clone() const override { return new KelActionSnap(*this); }

    const KePoint& GetPoint() const { return m_point; }
    void SetPoint(const KePoint& point) { m_point = point; }
    int GetDistance() const { return m_distance; }
    void SetDistance(int distance) { m_distance = distance; }

private:
    KePoint m_point;      ///< where the point was snapped to, logical units
    int m_distance = 0;   ///< how far it was; the units are the target's
};

class KelActionSnapGrid : public KelActionSnap {
public:
    KelActionSnapGrid() = default;
    KelActionSnapGrid(const KePoint& point, int distance) : KelActionSnap(point, distance) {}
    KelActionSnapGrid(const KelActionSnapGrid&) = default;
    KelActionSnapGrid& operator=(const KelActionSnapGrid&) = default;

    KelAction* Clone() const override { return new KelActionSnapGrid(*this); }
    DWORD GetActionType() const override { return typeSnapGrid; }
};

class KelActionSnapLine : public KelActionSnap {
public:
    explicit KelActionSnapLine(KelGraphicLine* line) : m_pLine(line) {}
    KelActionSnapLine(KelGraphicLine* line, int distance, short orientation)
        : m_pLine(line), m_orientation(orientation)
    {
        SetDistance(distance);
    }
    KelActionSnapLine(const KelActionSnapLine&) = default;
    KelActionSnapLine& operator=(const KelActionSnapLine&) = default;

    KelAction* Clone() const override { return new KelActionSnapLine(*this); }
    DWORD GetActionType() const override { return typeSnapLine; }

    KelGraphicLine* GetObjectA() const { return m_pLine; }
    short GetOrientation() const { return m_orientation; }
    void SetOrientation(short degrees) { m_orientation = degrees; }
    KelGrLineVertx* GetVertx1() const { return m_pVertx1; }
    KelGrLineVertx* GetVertx2() const { return m_pVertx2; }
    void SetVertx1(KelGrLineVertx* v) { m_pVertx1 = v; }
    void SetVertx2(KelGrLineVertx* v) { m_pVertx2 = v; }

private:
    KelGraphicLine* m_pLine;              ///< the line snapped to; not owned
    short m_orientation = 0;              ///< of the segment, whole degrees, flow included
    KelGrLineVertx* m_pVertx1 = nullptr;  ///< the segment's first vertex; not owned
    KelGrLineVertx* m_pVertx2 = nullptr;  ///< its second vertex
};

class KelActionSnapSymbol : public KelActionSnap {
public:
    KelActionSnapSymbol() = default;
    KelActionSnapSymbol(const KePoint& point, int distance, KelGraphicSymbol* symbol, WORD snapIndex)
        : KelActionSnap(point, distance), m_pSymbol(symbol), m_snapIndex(snapIndex)
    {
    }
    KelActionSnapSymbol(const KelActionSnapSymbol&) = default;
    KelActionSnapSymbol& operator=(const KelActionSnapSymbol&) = default;

    KelAction* Clone() const override { return new KelActionSnapSymbol(*this); }
    DWORD GetActionType() const override { return typeSnapSymbol; }

    KelGraphicSymbol* GetObjectA() const { return m_pSymbol; }
    WORD GetSnapIndex() const { return m_snapIndex; }

private:
    KelGraphicSymbol* m_pSymbol = nullptr;   ///< the symbol snapped to; not owned
    WORD m_snapIndex = 0;                    ///< of its definition's snap points
};
