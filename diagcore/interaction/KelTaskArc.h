// The three arc tools, and an existing arc's end dragged by its handle.
// Arc (60014): a quarter-turn arc in the box from the press to the
// pointer, its ends 50 units off the centre diagonally by the drag's
// direction; Vertical arc (60015) and Horizontal arc (60016): half of an
// ellipse twice as tall (wide), the drag giving the chord's side.
//
// Editing, the press picks the nearer end (the sum of the coordinate
// differences; the start on ties) and it follows the pointer; dropped on
// the other end the arc is deleted.
#pragma once

#include "diagcore/interaction/KelTaskShape.h"

class KelGraphicArc;

class KelTaskArc : public KelTaskShape {
public:
    // The index of the edited vertex.
    enum : int { vertexStart = 2, vertexEnd = 3 };

    // A new arc of the tool's form (60014 to 60016).
    KelTaskArc(KelView* view, WORD tool);
    // Editing the arc the task manager's hit test found.
    explicit KelTaskArc(KelView* view);

    void StartEdit() override;
    void UpdateNew(const KePoint& p) override;
    void UpdateEdit(const KePoint& p) override;
    // Start and end differ.
    BOOL IsGraphicValid() override;
    // A KelGraphicArc with 4 vertices at (0, 0).
    KelGraphic* CreateGraphic() override;

    int GetEditedVertex() const { return m_editVertex; }
    // Vertices 0 to 3 for anchor a and point p, as the tool lays them.
    static void ArcVertices(WORD tool, const KePoint& a, const KePoint& p, KePoint v[4]);

private:
    WORD m_tool;
    int m_editVertex = vertexStart;
};
