// A walk over a graphic list that visits every node once, beginning at any
// node and wrapping from the tail to the head. The hit test keeps one
// across presses so that the next press begins one graphic further on.
//
// A plain value: it neither owns nor keeps the list alive. Kept across
// messages, it may stand on a node the list has since lost; the list's
// change stamp tells, and a pass then begins again at the head.
#pragma once

#include "diagcore/model/KelGraphicList.h"

class KeCyclicListIterator {
public:
    explicit KeCyclicListIterator(const KelGraphicList& list);

    // Begins a pass at the current node: at the head when there is none or
    // the list lost nodes since this iterator last looked. An empty list
    // is done at once.
    void Start();
    BOOL IsDone() const { return m_bDone; }
    // The next node, wrapping at the tail; done once back at the node the
    // pass began on.
    void Advance();
    // One node on, wrapping, outside any pass: where the next pass begins.
    void StepOn();

    // The graphic of the current node; null when there is none (or the
    // list holds a null entry there).
    KelGraphic* GetCurrent() const;
    POSITION GetPosition() const { return m_pos; }
    // Zero-based index of the current node.
    int GetIndex() const { return m_index; }
    const KelGraphicList* GetList() const { return m_pList; }

private:
    const KelGraphicList* m_pList;   ///< not owned
    POSITION m_pos = nullptr;        ///< current node; null before the first pass
    int m_index = 0;                 ///< of the current node
    DWORD m_timeStamp;               ///< the list's stamp when last looked at
    POSITION m_start = nullptr;      ///< where the pass began
    BOOL m_bDone = TRUE;
};
