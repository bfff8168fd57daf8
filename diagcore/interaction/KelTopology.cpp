#include "diagcore/interaction/KelTopology.h"

#include "diagcore/interaction/KelAction.h"
#include "diagcore/interaction/KelActionLog.h"
#include "diagcore/interaction/KelSnapOption.h"
#include "diagcore/interaction/KelView.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelLineSegment.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/shell/KelDoc.h"
#include "platform/CException.h"
#include "uibase/KeClientDC.h"

#include <memory>

namespace {

// A drawing context of the view for one query; none without a device
// context, and the queries then work on the view's options alone.
struct QueryDraw {
    std::unique_ptr<KeClientDC> dc;
    std::unique_ptr<Kel2Draw> draw;
    explicit QueryDraw(KelView* view)
    {
        if (!view)
            return;
        try {
            dc = std::make_unique<KeClientDC>(view, TRUE);
        } catch (const CResourceException&) {
            return;
        }
        draw = std::make_unique<Kel2Draw>(dc.get(), view->GetOptions());
    }
};

} // namespace

KelDoc* KelTopology::GetDocument() const
{
    return m_pView ? m_pView->GetDocument() : nullptr;
}

BOOL KelTopology::FindConnectedSymbol(DWORD& id, WORD& snapIndex)
{
    KelDoc* doc = GetDocument();
    const DWORD wanted = id;
    id = 0;
    KelGraphic* g = nullptr;
    if (!doc || !doc->GetGraphicList().FindByID(wanted, g) || !g)
        return FALSE;
    KelGraphicSymbol* found = nullptr;
    if (g->IsType(KelGraphic::typeSymbol)) {
        found = dynamic_cast<KelGraphicSymbol*>(g);
        if (!found || !FindConnectedSymbol(found, snapIndex) || !found)
            return FALSE;
    } else if (g->IsType(KelGraphic::typeStream)) {
        auto* line = dynamic_cast<KelGraphicLine*>(g);
        if (!line || line->GetLineVertxCount() < 1)
            return FALSE;
        const BOOL tail = line->IsForwardFlow() ? snapIndex != 0 : snapIndex == 0;
        KePoint p = (tail ? line->GetLastVertx() : line->GetFirstVertx())->GetPoint();
        if (!FindConnectedSymbol(p, found, snapIndex))
            return FALSE;
    } else
        return FALSE;
    id = found->GetID();
    return TRUE;
}

BOOL KelTopology::FindConnectedSymbol(KelGraphicSymbol*& symbol, WORD& snapIndex)
{
    KePoint at;
    if (!symbol || !symbol->GetSnapPointPos(snapIndex, at)) {
        symbol = nullptr;
        snapIndex = 0;
        return FALSE;
    }
    KelGraphicSymbol* far = nullptr;
    WORD farIndex = 0;
    KePoint end = at;
    KelGraphicLine* line = nullptr;
    if (FindConnectedLine(line, end)) {
        // The end of the stream that is not on this snap point.
        const KePoint head = line->GetFirstVertx()->GetPoint();
        KePoint other = head == at ? line->GetLastVertx()->GetPoint() : head;
        if (!FindConnectedSymbol(other, far, farIndex))
            far = nullptr;
    }
    symbol = far;
    snapIndex = far ? farIndex : 0;
    return TRUE;
}

BOOL KelTopology::FindConnectedSymbol(KePoint& point, KelGraphicSymbol*& symbol, WORD& snapIndex)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    QueryDraw q(m_pView);
    const WORD range = KelOptionsOf(q.draw.get()).GetSnapRange();
    KelGraphicList& graphics = doc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        auto* s = g && g->IsType(KelGraphic::typeSymbol) ? dynamic_cast<KelGraphicSymbol*>(g) : nullptr;
        KePoint out;
        int distance = 0;
        WORD index = 0;
        if (s && s->Constrain(q.draw.get(), point, out, range, kFreeAxisX | kFreeAxisY, distance, index)) {
            point = out;
            symbol = s;
            snapIndex = index;
            return TRUE;
        }
    }
    return FALSE;
}

KelGraphicLine* KelTopology::FindConnectedLine(KePoint& point)
{
    KelGraphicLine* line = nullptr;
    return FindConnectedLine(line, point) ? line : nullptr;
}

BOOL KelTopology::FindConnectedLine(KelGraphicLine*& line, KePoint& point)
{
    KelDoc* doc = GetDocument();
    if (!doc)
        return FALSE;
    QueryDraw q(m_pView);
    // An end option: a stream connects by an end exactly on the point.
    KelLineSnapOption option;
    option.SetFirstEndOnly(TRUE);
    option.SetRange(KelOptionsOf(q.draw.get()).GetSnapRange());
    KelGraphicList& graphics = doc->GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        auto* l = g && g->IsType(KelGraphic::typeStream) ? dynamic_cast<KelGraphicLine*>(g) : nullptr;
        if (!l || l->GetLineVertxCount() < 1)
            continue;
        KelActionLog log;
        WORD axes = kFreeAxisX | kFreeAxisY;
        if (l->Constrain(q.draw.get(), point, log, option, axes)) {
            if (auto* a = dynamic_cast<KelActionSnap*>(log.GetLastAction()))
                point = a->GetPoint();
            line = l;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL KelTopology::FindLineConnectedToSnap(KelGraphicSymbol* symbol, WORD snapIndex, KelGraphicLine*& line)
{
    KePoint at;
    if (!symbol || !symbol->GetSnapPointPos(snapIndex, at))
        return FALSE;
    return FindConnectedLine(line, at);
}
