// Which symbol and which stream meet at a snap point: a query over the
// view's document for callers outside the framework. It changes nothing.
//
// Streams are found by an end lying exactly on the point; symbols by a
// snap point within the snap range, the first in the document's order.
#pragma once

#include "uibase/KePoint.h"

class KelDoc;
class KelGraphicLine;
class KelGraphicSymbol;
class KelView;

class KelTopology {
public:
    explicit KelTopology(KelView* view) : m_pView(view) {}
    KelTopology(const KelTopology&) = default;
    KelTopology& operator=(const KelTopology&) = default;

    KelDoc* GetDocument() const;
    // id names a symbol or a stream; it becomes the symbol connected to it
    // (0 first, and 0 when none). For a stream, snapIndex chooses the end
    // in flow order: nonzero the downstream end, 0 the upstream one.
    BOOL FindConnectedSymbol(DWORD& id, WORD& snapIndex);
    // The symbol at the far end of the stream on the symbol's snap point,
    // and its snap point; both cleared when there is none. TRUE whenever
    // the snap point exists.
    BOOL FindConnectedSymbol(KelGraphicSymbol*& symbol, WORD& snapIndex);
    // The first symbol with a snap point that takes the point; the point
    // moves onto it.
    BOOL FindConnectedSymbol(KePoint& point, KelGraphicSymbol*& symbol, WORD& snapIndex);
    BOOL FindLineConnectedToSnap(KelGraphicSymbol* symbol, WORD snapIndex, KelGraphicLine*& line);

protected:
    KelGraphicLine* FindConnectedLine(KePoint& point);
    // The first stream with an end on the point; the point becomes that end.
    BOOL FindConnectedLine(KelGraphicLine*& line, KePoint& point);

private:
    KelView* m_pView;   ///< not owned
};
