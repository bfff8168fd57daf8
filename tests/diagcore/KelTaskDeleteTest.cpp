// The delete task through the layer's queue and in place: a stream goes
// with its arrows in one undo step, a list goes under its caller's
// number, a kill leaves no undo record; after each the drawing's
// associations name only graphics it lists, and it stores and reads back.
#include "diagcore/interaction/KelTaskDelete.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelTaskPlain.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "platform/CCmdTarget.h"
#include "platform/VirtualKeys.h"
#include "tests/diagcore/LineFixtures.h"

#include <gtest/gtest.h>

namespace {

// A stream from (40, 40) to (400, 40) leading an association with two
// arrows on it.
struct ArrowedStream : LineDrawing {
    KelGraphicLine* stream;
    KelGraphicArrow* first;
    KelGraphicArrow* second;

    ArrowedStream() : stream(Stream({{40, 40}, {400, 40}})), first(Arrow(KePoint(150, 40))), second(Arrow(KePoint(300, 40)))
    {
    }
    KelGraphicArrow* Arrow(const KePoint& at)
    {
        KelGraphicArrow* arrow = GetLibClassCreate()->CreateArrow();
        arrow->SetPosition(at);
        Add(arrow);
        doc.GetAssociationMgr().FindOrCreateAssociationByLeader(stream)->GetMembers().AddTail(arrow);
        return arrow;
    }
    // Which of the three the drawing lists as themselves (not as
    // placeholders), as "stream first second".
    std::string Live()
    {
        std::string out;
        KelGraphicList& graphics = doc.GetGraphicList();
        auto listed = [&graphics](KelGraphic* g) {
            for (POSITION p = graphics.GetHeadPosition(); p;)
                if (graphics.GetNext(p) == g)
                    return true;
            return false;
        };
        for (auto [g, name] : {std::pair<KelGraphic*, const char*>{stream, "stream"}, {first, "first"},
                               {second, "second"}})
            if (listed(g))
                out += out.empty() ? name : std::string(" ") + name;
        return out;
    }
    // The live associates of the stream's association, or -1 without one.
    int Associates()
    {
        KelGraphicAssociation* a = doc.GetAssociationMgr().FindAssociationByLeader(stream);
        if (!a)
            return -1;
        KelGraphicList live;
        a->AppendLiveAssociates(live);
        return int(live.GetCount());
    }
};

class RefusingTaskMgr : public KelTaskMgr {
public:
    BOOL IsTaskEnabled() override { return FALSE; }
};

// Its views' task managers refuse tasks while it stands.
class RefusingFactory : public KelClassCreate {
public:
    KelTaskMgr* CreateTaskMgr() override { return new RefusingTaskMgr; }
};

BOOL DeleteEnabled(KelTaskMgr* tm)
{
    struct Probe : CCmdUI {
        BOOL enabled = FALSE;
        void Enable(BOOL on) override { enabled = on; }
    } probe;
    EXPECT_TRUE(tm->OnCommandUpdate(KelTaskDelete::kIdDeleteSelection, &probe));
    return probe.enabled;
}

} // namespace

// The selected stream goes with its arrows by the Del key, Backspace or
// the command, one undo brings all three back, one redo takes them again;
// the drawing reads back after each.
TEST(KelTaskDelete, StreamGoesWithItsArrows)
{
    struct Way {
        const char* name;
        UINT key;   // 0: the command
    };
    for (const Way& way : {Way{"Delete", VK_DELETE}, Way{"Backspace", VK_BACK}, Way{"command", 0}}) {
        SCOPED_TRACE(way.name);
        ArrowedStream d;
        EXPECT_FALSE(DeleteEnabled(d.TaskMgr()));
        d.Select({d.stream});
        EXPECT_TRUE(DeleteEnabled(d.TaskMgr()));
        if (way.key)
            d.Key(way.key);
        else
            d.Command(KelTaskDelete::kIdDeleteSelection);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_EQ(d.Live(), "");
        EXPECT_FALSE(d.doc.IsAnythingSelected());
        EXPECT_TRUE(d.AssociatesListed());
        EXPECT_TRUE(d.ReadsBack());
        d.Command(ID_KEL_UNDO);
        EXPECT_EQ(d.Live(), "stream first second");
        EXPECT_EQ(d.Associates(), 2);
        EXPECT_TRUE(d.AssociatesListed());
        EXPECT_TRUE(d.ReadsBack());
        d.Command(ID_KEL_REDO);
        EXPECT_EQ(d.Live(), "");
        EXPECT_TRUE(d.AssociatesListed());
        EXPECT_TRUE(d.ReadsBack());
    }
}

// Nothing selected, or a task manager that refuses tasks: the keys and
// the command's state agree, and nothing goes.
TEST(KelTaskDelete, KeysAskWhatTheCommandAsks)
{
    {
        ArrowedStream d;
        d.Key(VK_DELETE);
        EXPECT_EQ(d.Live(), "stream first second");
    }
    RefusingFactory refusing;
    ArrowedStream d;
    ASSERT_NE(dynamic_cast<RefusingTaskMgr*>(d.TaskMgr()), nullptr);
    d.Select({d.stream});
    EXPECT_FALSE(DeleteEnabled(d.TaskMgr()));
    d.Key(VK_DELETE);
    d.Key(VK_BACK);
    EXPECT_EQ(d.Live(), "stream first second");
}

// Run in place under another task's number, the delete is part of that
// task's one undo step. An arrow deleted alone leaves its stream's
// association too, though no leader was collected.
TEST(KelTaskDelete, DeleteListUnderTheCallersNumber)
{
    ArrowedStream d;
    auto* plain = new KelTaskPlain(d.View());
    ASSERT_EQ(d.TaskMgr()->StartSubTaskHelper(plain), plain);
    const DWORD n = plain->AllocActionNum();
    d.second->CreateUndoObject(n);
    d.second->Move(KePoint(20, 0));
    KelGraphicList list;
    list.AddTail(d.first);
    {
        KelTaskDelete remove(d.View());
        remove.DeleteList(n, list);
    }
    plain->Completion();
    d.TaskMgr()->PostActionMaintenance();
    EXPECT_EQ(d.Live(), "stream second");
    EXPECT_EQ(d.Associates(), 1);
    EXPECT_TRUE(d.AssociatesListed());
    EXPECT_TRUE(d.ReadsBack());

    d.Command(ID_KEL_UNDO);
    EXPECT_EQ(d.Live(), "stream first");   // second: its older version is listed
    EXPECT_EQ(d.Associates(), 2);
    KelGraphic* back = nullptr;
    ASSERT_TRUE(d.doc.GetGraphicList().FindByID(d.second->GetID(), back));
    EXPECT_EQ(back->GetPosition(), KePoint(300, 40));
    EXPECT_TRUE(d.AssociatesListed());
    EXPECT_TRUE(d.ReadsBack());
}

// A kill leaves no undo record: the stream stays gone after an undo, its
// arrows stay, and its association goes; once the history is freed the
// drawing still names only what it lists.
TEST(KelTaskDelete, KilledGraphicLeavesItsAssociation)
{
    ArrowedStream d;
    d.TaskMgr()->DeleteGraphic(d.stream);
    EXPECT_EQ(d.Live(), "first second");
    EXPECT_EQ(d.Associates(), -1);
    d.Command(ID_KEL_UNDO);
    EXPECT_EQ(d.Live(), "first second");
    d.doc.GetUndoMgr().SetUndoStartAsCurrentActionNo();
    EXPECT_TRUE(d.AssociatesListed());
    EXPECT_TRUE(d.ReadsBack());

    // An arrow killed alone: the association keeps its leader and the
    // other arrow.
    ArrowedStream e;
    e.TaskMgr()->DeleteGraphic(e.first);
    EXPECT_EQ(e.Live(), "stream second");
    EXPECT_EQ(e.Associates(), 1);
    e.doc.GetUndoMgr().SetUndoStartAsCurrentActionNo();
    EXPECT_TRUE(e.AssociatesListed());
    EXPECT_TRUE(e.ReadsBack());
}

// Killing a layer's graphics takes the stream from the association of
// arrows left on another layer, and the association goes with it.
TEST(KelTaskDelete, KillAllGraphicsOnLayer)
{
    ArrowedStream d;
    auto* other = new KelLayer(KeString("Other"));
    d.doc.GetLayerMgr()->AddNewLayer(other);
    d.first->SetLayer(other);
    d.second->SetLayer(other);
    ASSERT_TRUE(d.doc.KillAllGraphicsOnLayer(d.layer));
    EXPECT_EQ(d.Live(), "first second");
    EXPECT_EQ(d.Associates(), -1);
    EXPECT_TRUE(d.AssociatesListed());
    EXPECT_TRUE(d.ReadsBack());
}

// A stream extended by the Stream tool, then deleted with its arrow: the
// association follows the stream it has now.
TEST(KelTaskDelete, ExtendedStreamDeletedWithItsArrows)
{
    ArrowedStream d;
    d.Command(KelTaskMgr::toolStream);
    d.Click(400, 40);
    d.Move(400, 120);
    d.Click(400, 120);
    d.CtrlKey(VK_RETURN);
    ASSERT_EQ(Vertices(d.stream), "40,40 400,40 400,120");
    d.Command(KelTaskMgr::toolSelect);
    d.Select({d.stream});
    d.Key(VK_DELETE);
    EXPECT_EQ(d.Live(), "");
    EXPECT_TRUE(d.AssociatesListed());
    EXPECT_TRUE(d.ReadsBack());
    d.Command(ID_KEL_UNDO);
    EXPECT_EQ(d.Live(), "stream first second");
    EXPECT_EQ(d.Associates(), 2);
    d.Command(ID_KEL_UNDO);
    KelGraphic* line = nullptr;
    ASSERT_TRUE(d.doc.GetGraphicList().FindByID(d.stream->GetID(), line));
    EXPECT_EQ(Vertices(static_cast<KelGraphicLine*>(line)), "40,40 400,40");
    EXPECT_TRUE(d.AssociatesListed());
    EXPECT_TRUE(d.ReadsBack());
}
