#include "tests/diagcore/LineFixtures.h"

#include "diagcore/interaction/KelTaskLine.h"
#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymDef.h"
#include "platform/CException.h"
#include "platform/LayerClock.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/support/RouteScene.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <unordered_set>

LineDrawing::LineDrawing()
{
    QuarterView::s_scale = 2;
    View()->GetOptions()->GetGrid().SetGrid(FALSE);
    // As a new drawing has them.
    View()->GetOptions()->GetSnapMgr()->CreateDefaultSnapOptions();
}

LineDrawing::~LineDrawing()
{
    // The symbols go before their definitions.
    framed.reset();
    doc.DeleteContents();
    QuarterView::s_scale = 4;
}

KelGraphicSymbol* LineDrawing::Box(const KePoint& at, int half)
{
    m_defs.push_back(RouteHost::BoxDef(half, LiveLines().GetDefaultLineStyle()));
    auto* s = new KelGraphicSymbol;
    s->SetBaseStyle(m_defs.back().get());
    s->SetPosition(at);
    s->SetLayer(layer);
    s->SetID(doc.AllocUniqueGraphicID());
    KeClientDC dc(View(), TRUE);
    Kel2Draw draw(&dc, View()->GetOptions());
    s->CalcAndUpdateDisplayEnclosure(&draw);
    doc.GetGraphicList().AddTail(s);
    return s;
}

LPARAM LineDrawing::At(LONG x, LONG y)
{
    return MAKELPARAM(WORD(10 + x / 2), WORD(200 - y / 2));
}

void LineDrawing::Run(UINT message, WPARAM w, LPARAM l)
{
    ::PostMessage(View()->GetSafeHwnd(), message, w, l);
    framed->Pump();
}

void LineDrawing::Key(UINT vk)
{
    Run(WM_KEYDOWN, vk, 1);
    Run(WM_KEYUP, vk, 1);
}

void LineDrawing::CtrlKey(UINT vk)
{
    Run(WM_KEYDOWN, VK_CONTROL, 1);
    Key(vk);
    Run(WM_KEYUP, VK_CONTROL, 1);
}

KelTaskLine* LineDrawing::LineTask() const
{
    return dynamic_cast<KelTaskLine*>(TaskMgr()->GetActiveTask());
}

std::vector<KelGraphicLine*> LineDrawing::Lines()
{
    std::vector<KelGraphicLine*> out;
    KelGraphicList& graphics = doc.GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(graphics.GetNext(p));
        if (g && !g->IsDeleted() && g->IsType(KelGraphic::typeStream | KelGraphic::typeSymLine))
            out.push_back(static_cast<KelGraphicLine*>(g));
    }
    return out;
}

namespace {

::testing::AssertionResult MembersListed(KelDoc& doc)
{
    std::unordered_set<const KelGraphic*> listed;
    KelGraphicList& graphics = doc.GetGraphicList();
    for (POSITION p = graphics.GetHeadPosition(); p;)
        listed.insert(static_cast<KelGraphic*>(graphics.GetNext(p)));
    KelGrAssociationMgr& associations = doc.GetAssociationMgr();
    for (POSITION p = associations.GetHeadPosition(); p;) {
        auto* a = dynamic_cast<KelGraphicAssociation*>(static_cast<KelGraphic*>(associations.GetNext(p)));
        if (!a)
            continue;
        const KelGraphicList& members = a->GetMembers();
        for (POSITION q = members.GetHeadPosition(); q;) {
            auto* m = static_cast<KelGraphic*>(members.GetNext(q));
            if (m && !m->IsDeleted() && !listed.count(m))
                return ::testing::AssertionFailure() << "an association names graphic " << m->GetID()
                                                     << " that the drawing does not list";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult LineDrawing::AssociatesListed()
{
    return MembersListed(doc);
}

::testing::AssertionResult LineDrawing::ReadsBack()
{
    KelGraphicList graphics, associations;
    doc.GetGraphicList().GetList_ExcludingDeleted(graphics);
    doc.GetAssociationMgr().GetList_ExcludingDeleted(associations);
    const ByteVec bytes = StoreBody(doc, graphics, associations);
    KelDoc copy;
    BodyValues v;
    const int cause = ReadDoc(copy, bytes, v);
    ::testing::AssertionResult listed = cause == CArchiveException::none ? MembersListed(copy)
                                                                        : ::testing::AssertionSuccess();
    copy.DeleteContents();
    if (cause != CArchiveException::none)
        return ::testing::AssertionFailure() << "the stored drawing reads back with cause " << cause;
    return listed;
}

std::string Vertices(const KelGraphicLine* line)
{
    std::string out;
    for (int i = 0; line && i < line->GetLineVertxCount(); ++i) {
        const KePoint& p = line->GetVertx(i)->GetPoint();
        if (!out.empty())
            out += ' ';
        out += std::to_string(p.x) + "," + std::to_string(p.y);
    }
    return out;
}
