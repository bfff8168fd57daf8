// Building a symbol definition from the selection, and breaking symbols
// back into graphics: the conversion of each kind of graphic, the name
// dialog and its refusals, the library chosen by command, one undo step
// for the drawing, and the round trip of build and break.
#include "diagcore/interaction/KelTaskBreakSymbol.h"
#include "diagcore/interaction/KelTaskBuildSymDef.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/interaction/KelViewIds.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArc.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicEllipse.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicLineShape.h"
#include "diagcore/model/KelGraphicOle.h"
#include "diagcore/model/KelGraphicSnap.h"
#include "diagcore/model/KelGraphicSymLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelPlaneGeometry.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "diagcore/shell/KelNameDlg.h"
#include "platform/Caret.h"
#include "platform/MessageBox.h"
#include "platform/UiScript.h"
#include "tests/diagcore/DocFixtures.h"
#include "tests/diagcore/SymbolFixtures.h"
#include "uibase/KeClientDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string Text(const KePoint& p)
{
    return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string Vertices(const KelSLPrimitive* p)
{
    std::string out;
    for (int i = 0; p && i < p->GetListOfVertx()->GetCount(); ++i)
        out += (out.empty() ? "" : " ") + Text(p->GetVertxPoint(i));
    return out;
}

std::string Vertices(const KelGraphic* g)
{
    std::string out;
    for (int i = 0; g && i < g->GetLineVertxCount(); ++i)
        out += (out.empty() ? "" : " ") + Text(g->GetVertx(i)->GetPoint());
    return out;
}

template <class T>
T* WithVertices(T* g, std::initializer_list<KePoint> points)
{
    for (const KePoint& p : points)
        g->AddVertx(p, TRUE);
    return g;
}

// The name dialog answered: each name typed in turn and OK pressed, the
// refusals' boxes answered; the starting text is kept in shown.
void AnswerNames(std::vector<const char*> names, std::string* shown = nullptr)
{
    std::vector<UiStep> steps;
    if (shown)
        steps.push_back(UiStep::Call([shown](HWND d) {
            char buf[64];
            GetDlgItemText(d, KelNameDlg::IDC_NAME, buf, sizeof buf);
            *shown = buf;
        }));
    for (const char* name : names) {
        steps.push_back(UiStep::SetText(KelNameDlg::IDC_NAME, name));
        steps.push_back(UiStep::Press(IDOK));
    }
    UiScript::AnswerDialog(KelNameDlg::IDD, steps);
}

// A drawing with the test library "Build" and the command that builds
// into it.
struct BuildDrawing : SymbolDrawing {
    KelSymbolLibrary* lib;
    UINT command = 0;
    BuildDrawing() : lib(Library("Build"))
    {
        std::vector<CString> names;
        libs->GetSymLibNameList(names);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == CString("Build"))
                command = KelTaskBuildSymDef::kFirstLibraryId + UINT(i);
        // A scaled symbol box starts the drawing off.
        View()->ScheduleFullBkgndRefresh();
        framed->Pump();
    }
    void Origin(const KePoint& p) { doc.GetRefPoint().SetPosition(p); }
    std::vector<KelGraphic*> Graphics() { return OfType(KelGraphic::GetGrTypeAll()); }
};

} // namespace

// One row per kind: the graphic converted about the origin (300, 200).
TEST(KelTaskBuildSymDef, ConversionTable)
{
    BuildDrawing d;
    KelOptions* options = d.View()->GetOptions();
    const KePoint origin(300, 200);
    KelTextStyle* managed = LiveTexts().GetDefaultTextStyle();
    ASSERT_NE(managed, nullptr);
    const LONG managedEscapement = managed->GetLogFont().lfEscapement;

    struct Row {
        const char* name;
        std::function<KelGraphic*()> make;
        DWORD primitiveType;   // 0: nothing converted
        std::string vertices;  // of the primitive; "" when it has none
    };
    auto arrow = [&] {
        auto* a = new KelGraphicArrow;
        a->SetPosition(KePoint(400, 200));
        return a;
    };
    auto turnedEllipse = [&] {
        auto* e = WithVertices(new KelGraphicEllipse, {{400, 300}, {440, 380}});
        e->SetOrientation(90);
        return e;
    };
    auto flippedArc = [&] {
        auto* a = WithVertices(new KelGraphicArc, {{300, 200}, {400, 300}, {400, 250}, {350, 200}});
        a->SetFlipped(TRUE);
        return a;
    };
    auto turnedText = [&] {
        KelGraphicText* t = GetLibClassCreate()->CreateText();
        t->SetText(KeString("P-101"));
        t->SetPosition(KePoint(350, 260));
        t->SetBaseStyle(managed);
        t->SetOrientation(30);
        return t;
    };
    auto snap = [&] {
        auto* s = new KelGraphicSnap;
        s->SetPosition(KePoint(320, 180));
        return s;
    };
    const Row rows[] = {
        {"a stream: its vertices", [] { return WithVertices(GetLibClassCreate()->CreateLine(), {{300, 200}, {500, 200}, {500, 0}}); },
         KelSLPrimitive::typeLine, "0,0 200,0 200,-200"},
        {"a symbol line: a line too", [] { return WithVertices(new KelGraphicSymLine, {{310, 210}, {320, 230}}); },
         KelSLPrimitive::typeLine, "10,10 20,30"},
        {"a rectangle", [] { return WithVertices(new KelGraphicRect, {{300, 200}, {300, 300}, {400, 300}, {400, 200}, {300, 200}}); },
         KelSLPrimitive::typeRect, "0,0 0,100 100,100 100,0 0,0"},
        {"a triangle", [] { return WithVertices(new KelGraphicTriangle, {{300, 200}, {350, 300}, {400, 200}, {300, 200}}); },
         KelSLPrimitive::typeTriangle, "0,0 50,100 100,0 0,0"},
        {"an ellipse at right angles: corners ordered", [] { return WithVertices(new KelGraphicEllipse, {{400, 300}, {340, 250}}); },
         KelSLPrimitive::typeEllipse, "40,50 100,100"},
        {"an ellipse turned 90: corners unturned", turnedEllipse, KelSLPrimitive::typeEllipse, ""},
        {"a flipped arc: ends unflipped and swapped", flippedArc, KelSLPrimitive::typeArc, ""},
        {"an arrow: its closed head", arrow, KelSLPrimitive::typeTriangle, ""},
        {"a text: on a private copy", turnedText, KelSLPrimitive::typeText, ""},
        {"a snap marker: a snap point", snap, KelSLPrimitive::typeSnapPt, ""},
        {"an embedded object: not converted", [] { return new KelGraphicOle; }, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KelGraphic* g = row.make();
        KelGraphicList list;
        list.AddTail(g);
        KelSymDef def;
        KelTaskBuildSymDef::ConvertGraphics(list, origin, def, options);
        const KelSLPList* primitives = def.GetListOfPrimitives();
        const KelSLPList* snaps = def.GetListOfSnapPts();
        if (row.primitiveType == 0) {
            EXPECT_TRUE(list.IsEmpty()) << "left in the drawing";
            EXPECT_FALSE(def.IsAnyPrimitives());
            delete g;
            continue;
        }
        EXPECT_EQ(list.GetCount(), 1);
        const KelSLPList* where = row.primitiveType == KelSLPrimitive::typeSnapPt ? snaps : primitives;
        ASSERT_EQ(where->GetCount(), 1);
        auto* p = static_cast<KelSLPrimitive*>(where->GetHead());
        EXPECT_EQ(p->GetType(), row.primitiveType);
        if (!row.vertices.empty()) {
            EXPECT_EQ(Vertices(p), row.vertices);
        }
        switch (g->GetGraphicType()) {
        case KelGraphic::typeEllipse:
        case KelGraphic::typeArc: {
            // Placed with the primitive's turn and flip, the box's four
            // corners come back where the graphic's are.
            auto corners = [](KePoint a, KePoint b) {
                return std::vector<KePoint>{a, b, KePoint(a.x, b.y), KePoint(b.x, a.y)};
            };
            std::vector<std::string> placed, had;
            for (const KePoint& v : corners(p->GetVertxPoint(0), p->GetVertxPoint(1))) {
                KePoint q(0, 0);
                ScaleRotateFlipPoint(&q, &v, 1, 1, p->GetOrientation(), p->IsFlipped());
                placed.push_back(Text(KePoint(q.x + origin.x, q.y + origin.y)));
            }
            for (const KePoint& v : corners(g->GetVertx(0)->GetPoint(), g->GetVertx(1)->GetPoint()))
                had.push_back(Text(v));
            std::sort(placed.begin(), placed.end());
            std::sort(had.begin(), had.end());
            EXPECT_EQ(placed, had);
            const KePoint a = p->GetVertxPoint(0), b = p->GetVertxPoint(1);
            EXPECT_TRUE(a.x <= b.x && a.y <= b.y) << Vertices(p);
            if (g->IsType(KelGraphic::typeArc)) {
                EXPECT_EQ(Vertices(p), "-100,0 0,100 -50,0 -100,50") << "x mirrored, start and end swapped";
            }
            EXPECT_EQ(p->GetOrientation(), g->GetOrientation());
            break;
        }
        case KelGraphic::typeArrow: {
            KePoint head[3];
            static_cast<KelGraphicArrow*>(g)->Calc3Vertices(head);
            auto rel = [&](const KePoint& q) { return Text(KePoint(q.x - origin.x, q.y - origin.y)); };
            EXPECT_EQ(Vertices(p), rel(head[0]) + " " + rel(head[1]) + " " + rel(head[2]) + " " + rel(head[0]));
            EXPECT_EQ(p->GetBaseStyle(), options->FindOrCreateWinPenLineStyle(KelTaskBuildSymDef::kArrowLineStyle));
            EXPECT_EQ(p->GetUsedStyle(), p->GetBaseStyle());
            break;
        }
        case KelGraphic::typeText: {
            auto* text = static_cast<KelSLPText*>(p);
            EXPECT_EQ(Text(text->GetPosition()), "50,60");
            EXPECT_STREQ(text->GetText(), "P-101");
            EXPECT_EQ(text->GetBaseStyle(), managed);
            EXPECT_TRUE(text->IsUsingPrivateStyle());
            EXPECT_EQ(text->GetTextUsedStyle()->GetLogFont().lfEscapement, 300);
            EXPECT_EQ(managed->GetLogFont().lfEscapement, managedEscapement) << "the manager's style is untouched";
            break;
        }
        case KelGraphic::typeSnap:
            EXPECT_EQ(Text(static_cast<KelSLPSnapPt*>(p)->GetPosition()), "20,-20");
            EXPECT_TRUE(primitives->IsEmpty());
            break;
        default:
            break;
        }
        delete g;
    }
}

// A private used style is cloned for the primitive: the graphic keeps
// its own, which its undo chain may still hold.
TEST(KelTaskBuildSymDef, PrivateStyleIsCloned)
{
    BuildDrawing d;
    KelGraphicLine* line = WithVertices(GetLibClassCreate()->CreateLine(), {{0, 0}, {100, 0}});
    line->SetBaseStyle(LiveLines().GetDefaultLineStyle());
    line->CreatePrivateStyleFromBase();
    ASSERT_TRUE(line->IsUsingPrivateStyle());
    KelGraphicList list;
    list.AddTail(line);
    KelSymDef def;
    KelTaskBuildSymDef::ConvertGraphics(list, KePoint(0, 0), def, d.View()->GetOptions());
    ASSERT_EQ(def.GetListOfPrimitives()->GetCount(), 1);
    auto* p = static_cast<KelSLPrimitive*>(def.GetListOfPrimitives()->GetHead());
    EXPECT_EQ(p->GetBaseStyle(), line->GetBaseStyle());
    EXPECT_TRUE(p->IsUsingPrivateStyle());
    EXPECT_NE(p->GetUsedStyle(), line->GetUsedStyle()) << "never one style for two owners";
    delete line;
}

// A symbol's primitives and snap points baked into its placement.
TEST(KelTaskBuildSymDef, SymbolsGiveTheirPlacedPrimitives)
{
    BuildDrawing d;
    KelGraphicSymbol* s = d.Box(KePoint(400, 100), 20);
    s->SetOrientation(90);
    s->SetScale(2.0f, 1.0f);
    KelGraphicList list;
    list.AddTail(s);
    KelSymDef def;
    KelTaskBuildSymDef::ConvertGraphics(list, KePoint(300, 100), def, d.View()->GetOptions());
    ASSERT_EQ(def.GetListOfPrimitives()->GetCount(), 1);
    ASSERT_EQ(def.GetSnapPointCount(), 4);
    // Each snap point where the symbol shows it, less the origin.
    for (WORD i = 0; i < 4; ++i) {
        KePoint shown(0, 0), built(0, 0);
        ASSERT_TRUE(s->GetSnapPointPos(i, shown));
        ASSERT_TRUE(def.GetSnapPointPos(i, built));
        EXPECT_EQ(Text(built), Text(KePoint(shown.x - 300, shown.y - 100)));
    }
}

// Built into a library by command 60 + its index: the name dialog refuses
// an empty name (117) and a taken one (162), the sources go and one
// symbol of the new definition comes at the reference point, as one undo
// step; the definition stays in the library and on the draw layer.
TEST(KelTaskBuildSymDef, IntoALibraryByIndex)
{
    BuildDrawing d;
    ASSERT_NE(d.command, 0u);
    for (const char* name : {"Pump", "Symbol"}) {
        auto* taken = new KelSymDef;
        taken->SetName(name);
        d.lib->AddSymDef(taken);
    }
    KelGraphicLine* stream = d.Stream({{200, 200}, {400, 200}});
    KelGraphicText* text = GetLibClassCreate()->CreateText();
    text->SetText(KeString("P-1"));
    text->SetPosition(KePoint(300, 240));
    text->SetBaseStyle(LiveTexts().GetDefaultTextStyle());
    d.Add(text);
    auto* ole = new KelGraphicOle;
    ole->SetDisplayEnclosure(KeRect(500, 500, 600, 600));
    d.Add(ole);
    d.Select({stream, text, ole});
    d.Origin(KePoint(300, 200));
    d.doc.SetModifiedFlag(FALSE);

    std::string shown;
    AnswerNames({"", "Pump", "Valve"}, &shown);
    UiScript::AnswerMessageBox(IDOK, "Names must contain at least one alphanumeric character");
    UiScript::AnswerMessageBox(IDOK, "A symbol named 'Pump' already exists in this library. Please choose a unique name");
    const size_t asked = UiScript::Requests().size();
    d.Command(d.command);
    EXPECT_EQ(UiScript::Requests().size(), asked + 3);
    EXPECT_STREQ(UiScript::Requests()[asked].caption, "Symbol Name");
    EXPECT_EQ(shown, "Symbol01") << "the default made unique in the library";

    KelSymDef* built = nullptr;
    ASSERT_TRUE(d.lib->FindSymDefName(KeString("Valve"), built));
    EXPECT_EQ(built->GetListOfPrimitives()->GetCount(), 2) << "the stream and the text; not the object";
    EXPECT_TRUE(d.lib->IsModified());
    EXPECT_EQ(d.layer->GetActiveSymDef(), built);
    EXPECT_TRUE(d.layer->IsAvailableOnLayer(built));
    std::vector<KelGraphicSymbol*> symbols = d.Symbols();
    ASSERT_EQ(symbols.size(), 1u);
    EXPECT_EQ(symbols[0]->GetBaseSymDef(), built);
    EXPECT_EQ(Text(symbols[0]->GetPosition()), "300,200");
    EXPECT_TRUE(symbols[0]->IsSelected());
    EXPECT_TRUE(stream->IsDeleted() || d.OfType(KelGraphic::typeStream).empty());
    EXPECT_TRUE(d.OfType(KelGraphic::typeText).empty());
    EXPECT_EQ(d.OfType(KelGraphic::typeOLEItem).size(), 1u) << "what was not converted stays";
    EXPECT_TRUE(d.doc.IsModified());
    EXPECT_TRUE(d.AssociatesListed());
    EXPECT_TRUE(d.ReadsBack());

    d.Command(ID_KEL_UNDO);
    EXPECT_TRUE(d.Symbols().empty());
    EXPECT_EQ(d.OfType(KelGraphic::typeStream).size(), 1u);
    EXPECT_EQ(d.OfType(KelGraphic::typeText).size(), 1u);
    EXPECT_TRUE(d.lib->FindSymDefName(KeString("Valve"), built)) << "libraries are not under undo";
    d.Command(ID_KEL_REDO);
    EXPECT_EQ(d.Symbols().size(), 1u);
}

// What goes no further: Cancel in the dialog, a command past the list,
// and a selection of embedded objects only. Nothing changes, nothing is
// marked modified.
TEST(KelTaskBuildSymDef, NothingBuilt)
{
    struct Row {
        const char* name;
        BOOL cancel;        // the dialog is shown and cancelled
        BOOL pastTheList;   // the command names no library
        BOOL oleOnly;
        BOOL beep;
    };
    const Row rows[] = {
        {"Cancel in the name dialog", TRUE, FALSE, FALSE, FALSE},
        {"a library index past the list", FALSE, TRUE, FALSE, TRUE},
        {"embedded objects only", FALSE, FALSE, TRUE, FALSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BuildDrawing d;
        TakeMessageBeeps();
        KelGraphic* g = nullptr;
        if (row.oleOnly) {
            auto* ole = new KelGraphicOle;
            ole->SetDisplayEnclosure(KeRect(0, 0, 100, 100));
            g = d.Add(ole);
        } else {
            g = d.Stream({{0, 0}, {100, 0}});
        }
        d.Select({g});
        d.doc.SetModifiedFlag(FALSE);
        const int defs = d.lib->GetSymDefList()->GetCount();
        const int libraries = d.libs->GetCount();
        if (row.cancel)
            UiScript::AnswerDialog(KelNameDlg::IDD, {UiStep::Press(IDCANCEL)});
        const size_t asked = UiScript::Requests().size();
        d.Command(row.pastTheList ? KelTaskBuildSymDef::kFirstLibraryId + UINT(d.libs->GetCount())
                                  : d.command);
        EXPECT_EQ(UiScript::Requests().size() - asked, row.cancel ? 1u : 0u);
        EXPECT_EQ(TakeMessageBeeps().size(), row.beep ? 1u : 0u);
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        EXPECT_FALSE(g->IsDeleted());
        EXPECT_TRUE(d.Symbols().empty());
        EXPECT_EQ(d.lib->GetSymDefList()->GetCount(), defs);
        EXPECT_EQ(d.libs->GetCount(), libraries);
        EXPECT_FALSE(d.lib->IsModified());
        EXPECT_FALSE(d.doc.IsModified());
    }
}

// 32850: the definition goes into a new library of a unique name.
TEST(KelTaskBuildSymDef, IntoANewLibrary)
{
    BuildDrawing d;
    KelGraphicLine* stream = d.Stream({{0, 0}, {100, 0}});
    d.Select({stream});
    d.Origin(KePoint(0, 0));
    std::vector<CString> before;
    d.libs->GetSymLibNameList(before);
    AnswerNames({"Tank"});
    d.Command(KelTaskBuildSymDef::kIdNewLibrary);
    ASSERT_EQ(d.libs->GetCount(), int(before.size()) + 1);
    auto* made = static_cast<KelSymbolLibrary*>(d.libs->GetSymLibList().GetTail());
    EXPECT_EQ(std::string(made->GetName().GetString()).rfind("Library", 0), 0u) << made->GetName().GetString();
    for (const CString& name : before)
        EXPECT_NE(name, CString(made->GetName().GetString()));
    KelSymDef* tank = nullptr;
    ASSERT_TRUE(made->FindSymDefName(KeString("Tank"), tank));
    EXPECT_TRUE(made->IsModified());
    ASSERT_EQ(d.Symbols().size(), 1u);
    EXPECT_EQ(d.Symbols()[0]->GetBaseSymDef(), tank);
    EXPECT_TRUE(d.ReadsBack());
}

namespace {

// A definition with one primitive of every kind, a fill centre (which has
// no graphic) and two snap points.
KelSymDef* EveryKind(SymbolDrawing& d)
{
    KelSymDef* def = d.BoxDef(10);
    def->DeletePrimitives();
    KelLineStyle* line = LiveLines().GetDefaultLineStyle();
    auto add = [&](KelSLPrimitive* p) {
        p->SetBaseStyle(line);
        def->AddPrimitive(p);
    };
    add(new KelSLPLine(KePoint(0, 0), KePoint(20, 10)));
    add(new KelSLPRect(KeRect(-10, -10, 11, 11)));
    add(new KelSLPTriangle(KePoint(0, 0), KePoint(10, 0), KePoint(0, 10)));
    add(new KelSLPEllipse(KeRect(0, 0, 21, 11)));
    add(new KelSLPArc(KeRect(0, 0, 21, 21), KePoint(20, 10), KePoint(10, 0)));
    auto* text = new KelSLPText(KeString("T1"), KePoint(5, 5));
    text->SetBaseStyle(LiveTexts().GetDefaultTextStyle());
    def->AddPrimitive(text);
    def->AddPrimitive(new KelSLPFillCentre);
    def->AddSnapPoint(KePoint(-10, 0));
    def->AddSnapPoint(KePoint(10, 0));
    return def;
}

// Where a symbol draws a point of its definition.
KePoint Placed(const KelGraphicSymbol* s, const KePoint& p)
{
    KePoint q(0, 0);
    ScaleRotateFlipPoint(&q, &p, s->GetHorizontalScale(), s->GetVerticalScale(), s->GetOrientation(), s->IsFlipped());
    return KePoint(q.x + s->GetPosition().x, q.y + s->GetPosition().y);
}

} // namespace

// A symbol at 90 degrees, flipped, scaled 2 by 1, broken: one graphic per
// primitive of a kind that has one, where the symbol drew it, selected,
// on the symbol's layer; one undo brings the symbol back.
TEST(KelTaskBreakSymbol, EveryKindWherePlaced)
{
    BuildDrawing d;
    KelSymDef* def = EveryKind(d);
    auto* s = new KelGraphicSymbol;
    s->SetBaseStyle(def);
    s->SetPosition(KePoint(300, 200));
    s->SetOrientation(90);
    s->SetFlipped(TRUE);
    s->SetScale(2.0f, 1.0f);
    d.Add(s);
    d.Select({s});
    d.Command(ID_KEL_SMASH_SYMBOL);
    EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
    EXPECT_TRUE(d.Symbols().empty());

    std::vector<KelGraphic*> made = d.Graphics();
    std::vector<DWORD> types;
    for (KelGraphic* g : made) {
        types.push_back(g->GetGraphicType());
        EXPECT_TRUE(g->IsSelected());
        EXPECT_EQ(g->GetLayer(), d.layer);
        EXPECT_FALSE(g->GetDisplayEnclosure().IsRectEmpty()) << g->GetGraphicType();
    }
    const std::vector<DWORD> expected = {KelGraphic::typeStream,   KelGraphic::typeRect,    KelGraphic::typeTriangle,
                                         KelGraphic::typeEllipse,  KelGraphic::typeArc,     KelGraphic::typeText,
                                         KelGraphic::typeSnap,     KelGraphic::typeSnap};
    ASSERT_EQ(types, expected);

    // The polylines vertex by vertex; the boxes of the ellipse and arc as
    // their corners, ordered.
    const KelSLPList* primitives = def->GetListOfPrimitives();
    int i = 0;
    for (POSITION p = primitives->GetHeadPosition(); p && i < 5; ++i) {
        auto* primitive = static_cast<KelSLPrimitive*>(primitives->GetNext(p));
        SCOPED_TRACE(i);
        std::vector<KePoint> want;
        for (int v = 0; v < primitive->GetListOfVertx()->GetCount(); ++v)
            want.push_back(Placed(s, primitive->GetVertxPoint(v)));
        if (i >= 3) {
            const KePoint a = want[0], b = want[1];
            want[0] = KePoint(std::min(a.x, b.x), std::min(a.y, b.y));
            want[1] = KePoint(std::max(a.x, b.x), std::max(a.y, b.y));
        }
        if (i == 4)
            std::swap(want[2], want[3]);   // mirrored: the arc runs the other way
        std::string text;
        for (const KePoint& q : want)
            text += (text.empty() ? "" : " ") + Text(q);
        EXPECT_EQ(Vertices(made[size_t(i)]), text);
    }
    for (KelGraphic* box : {made[3], made[4]}) {
        EXPECT_EQ(box->GetOrientation(), 90) << "drawn turned with the symbol";
        EXPECT_TRUE(box->IsFlipped());
    }
    auto* text = static_cast<KelGraphicText*>(made[5]);
    EXPECT_EQ(Text(text->GetPosition()), Text(Placed(s, KePoint(5, 5))));
    EXPECT_STREQ(text->GetText(), "T1");
    EXPECT_NE(dynamic_cast<KelTextStyle*>(text->GetUsedStyle()), nullptr) << "a broken text draws";
    EXPECT_EQ(text->GetBaseStyle(), LiveTexts().GetDefaultTextStyle());
    // The snap markers where the symbol offered its snap points.
    for (WORD k = 0; k < 2; ++k) {
        KePoint shown(0, 0);
        ASSERT_TRUE(s->GetSnapPointPos(k, shown));
        EXPECT_EQ(Text(made[6 + k]->GetPosition()), Text(shown));
    }
    EXPECT_TRUE(d.ReadsBack());

    d.Command(ID_KEL_UNDO);
    ASSERT_EQ(d.Symbols().size(), 1u);
    EXPECT_EQ(d.Graphics().size(), 1u);
}

// Built and broken again: lines, shapes, texts and snap markers come back
// at their vertices.
TEST(KelTaskBreakSymbol, BuildThenBreakGivesTheOriginals)
{
    BuildDrawing d;
    KelLineStyle* style = LiveLines().GetDefaultLineStyle();
    KelGraphicLine* stream = d.Stream({{0, 0}, {100, 0}, {100, 50}});
    auto* rect = WithVertices(new KelGraphicRect, {{10, 10}, {10, 40}, {60, 40}, {60, 10}, {10, 10}});
    rect->SetBaseStyle(style);
    auto* tri = WithVertices(new KelGraphicTriangle, {{200, 0}, {250, 80}, {300, 0}, {200, 0}});
    tri->SetBaseStyle(style);
    KelGraphicText* text = GetLibClassCreate()->CreateText();
    text->SetText(KeString("T-9"));
    text->SetPosition(KePoint(20, 30));
    text->SetBaseStyle(LiveTexts().GetDefaultTextStyle());
    auto* snap = new KelGraphicSnap;
    snap->SetPosition(KePoint(50, 50));
    for (KelGraphic* g : std::initializer_list<KelGraphic*>{rect, tri, text})
        d.Add(g);
    {
        // A snap marker measures through a device context.
        KeClientDC dc(d.View(), TRUE);
        Kel2Draw draw(&dc, d.View()->GetOptions());
        snap->SetLayer(d.layer);
        snap->SetID(d.doc.AllocUniqueGraphicID());
        snap->CalcAndUpdateDisplayEnclosure(&draw);
        d.doc.GetGraphicList().AddTail(snap);
    }
    const std::vector<std::string> before = {Vertices(stream), Vertices(rect), Vertices(tri), "20,30", "50,50"};
    d.Select({stream, rect, tri, text, snap});
    d.Origin(KePoint(40, 20));
    AnswerNames({"Round trip"});
    d.Command(d.command);
    ASSERT_EQ(d.Symbols().size(), 1u);
    ASSERT_EQ(d.Graphics().size(), 1u);
    ASSERT_TRUE(d.Symbols()[0]->IsSelected());
    d.Command(ID_KEL_SMASH_SYMBOL);
    std::vector<std::string> after;
    for (KelGraphic* g : d.Graphics())
        after.push_back(g->GetLineVertxCount() ? Vertices(g) : Text(g->GetPosition()));
    EXPECT_EQ(after, before);
    EXPECT_TRUE(d.ReadsBack());
}

// 32853: the one selected symbol's definition takes the primitives of the
// selection, in its own library, and one symbol of it replaces the
// selection; without exactly one selected symbol whose definition a
// library keeps, a beep and nothing changes.
TEST(KelTaskBuildSymDef, Rebuild)
{
    enum Setup { inLibrary, inNoLibrary, twoSymbols };
    for (Setup setup : {inLibrary, inNoLibrary, twoSymbols}) {
        SCOPED_TRACE(setup);
        BuildDrawing d;
        TakeMessageBeeps();
        KelSymDef* def = d.BoxDef(20);
        KelGraphicSymbol* symbol = nullptr;
        if (setup == inNoLibrary) {
            symbol = d.Box(KePoint(100, 100), 20);   // the fixture's own definition
            def = symbol->GetBaseSymDef();
        } else {
            symbol = new KelGraphicSymbol;
            symbol->SetBaseStyle(def);
            symbol->SetPosition(KePoint(100, 100));
            d.Add(symbol);
        }
        KelGraphicLine* stream = d.Stream({{120, 100}, {220, 100}});
        std::vector<KelGraphic*> selected = {symbol, stream};
        if (setup == twoSymbols)
            selected.push_back(d.Box(KePoint(300, 100), 20));
        d.doc.GetGraphicList().SetSelected(FALSE);
        for (KelGraphic* g : selected)
            g->SetSelected(TRUE);
        d.doc.GetSelectionMgr().Update();
        d.Origin(KePoint(100, 100));
        d.boxes->SetModified(FALSE);
        d.doc.SetModifiedFlag(FALSE);
        const int primitives = def->GetListOfPrimitives()->GetCount();
        const size_t asked = UiScript::Requests().size();
        // The command's state disables it for two symbols: the task's own
        // guard is reached by the manager's call.
        d.TaskMgr()->BuildSymDef(KelTaskBuildSymDef::kIdRebuild);
        EXPECT_EQ(UiScript::Requests().size(), asked) << "no name asked";
        EXPECT_EQ(d.TaskMgr()->GetActiveTask(), nullptr);
        if (setup != inLibrary) {
            EXPECT_EQ(TakeMessageBeeps(), std::vector<UINT>({MB_ICONASTERISK}));
            EXPECT_EQ(def->GetListOfPrimitives()->GetCount(), primitives);
            EXPECT_FALSE(symbol->IsDeleted());
            EXPECT_FALSE(d.boxes->IsModified());
            EXPECT_FALSE(d.doc.IsModified());
            continue;
        }
        EXPECT_TRUE(TakeMessageBeeps().empty());
        EXPECT_EQ(def->GetListOfPrimitives()->GetCount(), 2) << "the box's rectangle and the stream";
        EXPECT_EQ(def->GetSnapPointCount(), 4);
        EXPECT_TRUE(d.boxes->IsModified());
        std::vector<KelGraphicSymbol*> symbols = d.Symbols();
        ASSERT_EQ(symbols.size(), 1u);
        EXPECT_NE(symbols[0], symbol);
        EXPECT_EQ(symbols[0]->GetBaseSymDef(), def);
        EXPECT_TRUE(d.OfType(KelGraphic::typeStream).empty());
        EXPECT_TRUE(d.ReadsBack());
        d.Command(ID_KEL_UNDO);
        ASSERT_EQ(d.Symbols().size(), 1u);
        EXPECT_EQ(d.Symbols()[0], symbol);
        EXPECT_EQ(d.OfType(KelGraphic::typeStream).size(), 1u);
    }
}

// An ellipse turned by 30 degrees, built and broken: the same ellipse,
// turned as it was, its corners within a unit of where they were.
TEST(KelTaskBreakSymbol, ATurnedEllipseComesBackTurned)
{
    BuildDrawing d;
    const KePoint a(400, 100);
    const KePoint offset = RotateFlipPoint(KePoint(80, 40), 30, FALSE);
    auto* e = WithVertices(new KelGraphicEllipse, {a, {a.x + offset.x, a.y + offset.y}});
    e->SetOrientation(30);
    e->SetBaseStyle(LiveLines().GetDefaultLineStyle());
    d.Add(e);
    const KePoint was[2] = {e->GetVertx(0)->GetPoint(), e->GetVertx(1)->GetPoint()};
    d.Select({e});
    d.Origin(KePoint(40, 20));
    AnswerNames({"Turned"});
    d.Command(d.command);
    ASSERT_EQ(d.Symbols().size(), 1u);
    d.Command(ID_KEL_SMASH_SYMBOL);
    std::vector<KelGraphic*> made = d.OfType(KelGraphic::typeEllipse);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->GetOrientation(), 30);
    EXPECT_FALSE(made[0]->IsFlipped());
    for (int i = 0; i < 2; ++i) {
        const KePoint now = made[0]->GetVertx(i)->GetPoint();
        EXPECT_LE(std::abs(now.x - was[i].x), 1) << Text(now) << " for " << Text(was[i]);
        EXPECT_LE(std::abs(now.y - was[i].y), 1) << Text(now) << " for " << Text(was[i]);
    }
}
