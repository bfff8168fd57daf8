// The program's classes: the factory's eight operations, the class records
// under the names drawings store, a drawing written and read by the
// program's document, and clones that keep their class.

#include "app/KeDoc.h"
#include "app/KeGraphics.h"
#include "app/KeOptionClasses.h"
#include "app/KeTaskMgr.h"
#include "app/KeView.h"

#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "platform/LayerClock.h"
#include "platform/UiScript.h"
#include "platform/WinUser.h"
#include "uibase/KeRuntimeClass.h"

#include "tests/app/ProgramDrawing.h"
#include "tests/diagcore/ViewImages.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kGraphicClasses = {"KeGraphicLine", "KeGraphicText", "KeGraphicArrow",
                                                 "KeGraphicSymbol"};

} // namespace

TEST(KeClassCreate, EachOperationMakesTheProgramsClassAndTheProgramWideOptionsStayTheFrameworks)
{
    KelClassCreate* factory = GetLibClassCreate();
    const struct {
        const char* operation;
        std::unique_ptr<CObject> made;
        const char* expected;
    } rows[] = {
        {"CreateGlobalOptions", std::unique_ptr<CObject>(factory->CreateGlobalOptions()), "KeGlobalOptions"},
        {"CreateDocOptions", std::unique_ptr<CObject>(factory->CreateDocOptions()), "KeDocOptions"},
        {"CreateViewOptions", std::unique_ptr<CObject>(factory->CreateViewOptions()), "KeOptions"},
        {"CreateSymbol", std::unique_ptr<CObject>(factory->CreateSymbol()), "KeGraphicSymbol"},
        {"CreateLine", std::unique_ptr<CObject>(factory->CreateLine()), "KeGraphicLine"},
        {"CreateText", std::unique_ptr<CObject>(factory->CreateText()), "KeGraphicText"},
        {"CreateArrow", std::unique_ptr<CObject>(factory->CreateArrow()), "KeGraphicArrow"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.operation);
        ASSERT_NE(row.made, nullptr);
        EXPECT_STREQ(ClassName(row.made.get()), row.expected);
    }
    std::unique_ptr<KelTaskMgr> taskMgr(factory->CreateTaskMgr());
    EXPECT_NE(dynamic_cast<KeTaskMgr*>(taskMgr.get()), nullptr);

    // Made by the factory's base constructor with the framework's creator.
    EXPECT_STREQ(ClassName(GetLibGlobalOptions()), "KelGlobalOptions");
}

TEST(KeClassRecords, EachOfTheEightNamesMakesAnObjectOfTheProgramsClass)
{
    for (const char* name : {"KeGraphicArrow", "KeGraphicText", "KeGraphicLine", "KeGraphicSymbol", "KeColors",
                             "KeDocOptions", "KeOptions", "KeGlobalOptions"}) {
        SCOPED_TRACE(name);
        KeRuntimeClass* record = KeRuntimeClass::Find(name);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<CObject> made(record->CreateObject());
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(ClassName(made.get()), name);
    }
}

TEST(KeDocFile, ADrawingStoresTheGraphicsUnderTheProgramsNamesAndReadsThemBackAsTheProgramsClasses)
{
    ScratchDir dir("kedoc");
    const std::string path = dir / "plant.twd";
    ProgramDrawing drawing;
    LayerClockSetTime(1000);
    ASSERT_TRUE(drawing.doc->OnSaveDocument(path.c_str()));
    const std::string first = Slurp(path);
    ASSERT_GT(first.size(), 4u);
    EXPECT_EQ(first.compare(0, 3, "KEL"), 0);
    // The header names the kind by the program's text.
    EXPECT_NE(first.find("Tarnwick Drawing"), std::string::npos);
    for (const std::string& name : kGraphicClasses)
        EXPECT_NE(first.find(StoredClassName(name.c_str())), std::string::npos) << name;

    std::unique_ptr<KeDoc> read(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    ASSERT_TRUE(read->OnOpenDocument(path.c_str()));
    EXPECT_EQ(ClassesOf(read->GetGraphicList()), kGraphicClasses);
    EXPECT_STREQ(ClassName(read->GetOptions()), "KeDocOptions");

    // Stored again at another time: the same file but for the save time.
    const std::string again = dir / "again.twd";
    LayerClockSetTime(2000);
    ASSERT_TRUE(read->OnSaveDocument(again.c_str()));
    const std::string second = Slurp(again);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_NE(second, first);
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
        differing += first[i] != second[i];
    EXPECT_LE(differing, 8u);   // the header's time stamp and the body's save time
}

TEST(KeDocFile, WhatIsNoCurrentDrawingFailsToOpenAndADxfNameIsNeitherWrittenNorRead)
{
    ScratchDir dir("kedoc");
    const std::string junk = dir / "junk.twd";
    std::ofstream(junk, std::ios::binary) << "not a drawing at all";
    std::unique_ptr<KeDoc> doc(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    UiScript::AnswerMessageBox(IDOK, "Failed to open document.");
    EXPECT_FALSE(doc->OnOpenDocument(junk.c_str()));

    ProgramDrawing drawing;
    const std::string dxf = dir / "plant.DXF";
    UiScript::AnswerMessageBox(IDOK, "Failed to save document.");
    EXPECT_FALSE(drawing.doc->OnSaveDocument(dxf.c_str()));
    EXPECT_FALSE(std::ifstream(dxf).good());
    EXPECT_EQ(UiScript::Pending(), 0u);
}

TEST(KeDocFile, TheTemplateTheBuildWroteIsAnEmptyDrawingWithALayerAndStyles)
{
    std::unique_ptr<KeDoc> doc(static_cast<KeDoc*>(RUNTIME_CLASS(KeDoc)->CreateObject()));
    ASSERT_TRUE(doc->OnOpenDocument(TW_NEW_DRAWING));
    EXPECT_TRUE(doc->IsEmpty());
    EXPECT_EQ(doc->GetLayerMgr()->GetLayerList().GetCount(), 1);
    EXPECT_GT(doc->GetLineStyleMgr()->GetCount(), 0);
    EXPECT_GT(doc->GetTextStyleMgr()->GetCount(), 0);
}

TEST(KeGraphicClone, AClonedGraphicKeepsTheProgramsClassAndTheSourcesContents)
{
    ProgramDrawing drawing;
    KelGraphicList& list = drawing.doc->GetGraphicList();
    for (POSITION p = list.GetHeadPosition(); p;) {
        auto* g = static_cast<KelGraphic*>(list.GetNext(p));
        SCOPED_TRACE(ClassName(g));
        std::unique_ptr<KelGraphic> copy(g->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKeRuntimeClass(), g->GetKeRuntimeClass());
        EXPECT_EQ(copy->GetPosition(), g->GetPosition());
        EXPECT_EQ(copy->GetID(), g->GetID());
        EXPECT_EQ(copy->GetListOfVertx().GetCount(), g->GetListOfVertx().GetCount());
    }
}

TEST(KeView, AViewOfTheProgramHasItsTaskManagerAndOptionsAndRecentresItsDrawingOnTheDelayedCommand)
{
    ProgramDrawing drawing;
    FramedView framed(drawing.doc.get(), 600, 400, RUNTIME_CLASS(KeView));
    ASSERT_NE(framed.view, nullptr);
    EXPECT_NE(dynamic_cast<KeView*>(framed.view), nullptr);
    EXPECT_NE(dynamic_cast<KeTaskMgr*>(framed.view->GetTaskMgr()), nullptr);
    EXPECT_STREQ(ClassName(framed.view->GetOptions()), "KeOptions");

    KelGraphicList& graphics = drawing.doc->GetGraphicList();
    graphics.CalcAndUpdateDisplayEnclosure(nullptr);
    const KePoint before = graphics.GetDisplayEnclosure().Centre();
    ASSERT_GT(std::abs(before.x) + std::abs(before.y), 50);
    std::vector<KePoint> positions;
    for (POSITION p = graphics.GetHeadPosition(); p;)
        positions.push_back(static_cast<KelGraphic*>(graphics.GetNext(p))->GetPosition());

    framed.view->PostMessage(WM_COMMAND, KeView::kIdReCentreDrawing, 0);
    framed.Pump();
    const KePoint after = graphics.GetDisplayEnclosure().Centre();
    EXPECT_LT(std::abs(after.x) + std::abs(after.y), std::abs(before.x) + std::abs(before.y));
    // Everything moved alike.
    size_t i = 0;
    KePoint moved(0, 0);
    for (POSITION p = graphics.GetHeadPosition(); p; ++i) {
        const KePoint now = static_cast<KelGraphic*>(graphics.GetNext(p))->GetPosition();
        const KePoint delta(now.x - positions[i].x, now.y - positions[i].y);
        if (i == 0)
            moved = delta;
        EXPECT_EQ(delta, moved) << i;
    }
    EXPECT_NE(moved, KePoint(0, 0));
}
