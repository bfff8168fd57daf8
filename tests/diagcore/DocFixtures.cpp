#include "DocFixtures.h"

#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicAssociation.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelSymbolLibrary.h"
#include "diagcore/model/KelTextStyle.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include "ListFixtures.h"
#include "ShapeFixtures.h"

#include <gtest/gtest.h>

ByteVec StoreBody(KelDoc& doc, KelGraphicList& graphics, KelGraphicList& associations)
{
    return StoreBytes([&](KeArchive& ar) {
        ar.SetVersion(4, 44);
        DWORD saveTime = 0;
        doc.Store(ar, graphics, associations, saveTime);
    });
}

ByteVec StoreDoc(KelDoc& doc)
{
    return StoreBody(doc, doc.GetGraphicList(), doc.GetAssociationMgr());
}

int ReadDoc(KelDoc& doc, const ByteVec& bytes, BodyValues& v, BYTE minor)
{
    KelGlobalOptions loaded;
    KelGraphicList associations;
    const int cause = LoadCause(bytes, [&](KeArchive& ar) {
        ar.SetVersion(4, minor);
        ar.GetArchive()->m_pDocument = &doc;
        doc.Load(ar, loaded, *doc.GetOptions(), doc.GetGraphicList(), associations, v.nextId, v.saveTime,
                 v.units, v.wd, v.ht, v.old, v.value3, v.r4, v.r5);
    });
    if (cause != CArchiveException::none)
        return cause;
    doc.ConsolidateAfterLoad(loaded, doc.GetGraphicList());
    doc.GetAssociationMgr().AddAssociations(associations);
    doc.SetUniqueGraphicID(v.nextId);
    doc.SetUnitsType(v.units);
    doc.SetPaperSize(v.wd, v.ht);
    doc.SetBodyValues(v.old, v.value3, v.r4, v.r5);
    return cause;
}

void ExpectSameButTheSaveTime(const ByteVec& first, const ByteVec& second)
{
    ASSERT_EQ(second.size(), first.size());
    ASSERT_GE(first.size(), 4u);
    EXPECT_NE(ByteVec(second.begin(), second.begin() + 4), ByteVec(first.begin(), first.begin() + 4));
    EXPECT_EQ(ByteVec(second.begin() + 4, second.end()), ByteVec(first.begin() + 4, first.end()));
}

KelTextStyleMgr& LiveTexts() { return *GetLibGlobalOptions()->GetTextStyleMgr(); }
KelLineStyleMgr& LiveLines() { return *GetLibGlobalOptions()->GetLineStyleMgr(); }

Drawing::Drawing()
{
    EnsureLiveStyles();
    KelLayerMgr* layers = doc.GetLayerMgr();
    layers->CreateDefaultLayer();
    pipes = new KelLayer(KeString("Pipes"));
    layers->AddNewLayer(pipes);

    stream = GetLibClassCreate()->CreateLine();
    text = GetLibClassCreate()->CreateText();
    arrow = GetLibClassCreate()->CreateArrow();
    KelLineStyle* line = LiveLines().GetDefaultLineStyle();
    KelTextStyle* font = LiveTexts().FindStyleByName(KeString("Style 01"));
    if (!font)
        font = LiveTexts().FindMatch(KelTextStyle());
    stream->SetStyles(line, line);
    text->SetStyles(font, font);
    auto* library = new KelSymbolLibrary;
    library->SetName(KeString("Private"));
    auto* def = new KelSymDef;
    def->SetName(KeString("Pump"));
    library->AddSymDef(def);
    doc.GetOptions()->GetDocSymLibMgr()->AddLibrary(library);
    symbol = GetLibClassCreate()->CreateSymbol();
    symbol->SetStyles(def, def);
    auto* rect = new KelGraphicRect(Rectangle(KeRect(0, 0, 400, 300), line));
    auto* ellipse = new KelGraphicEllipse(Ellipse(KePoint(-100, -50), KePoint(100, 50), line));
    auto* arc = new KelGraphicArc(Arc(KePoint(-100, -100), KePoint(100, 100), KePoint(100, 0),
                                      KePoint(0, 100), line));
    for (KelGraphic* g : {stream, text, arrow, static_cast<KelGraphic*>(rect), static_cast<KelGraphic*>(ellipse),
                          static_cast<KelGraphic*>(arc), static_cast<KelGraphic*>(symbol)})
        Add(g);
    KelGraphicAssociation* a = doc.GetAssociationMgr().FindOrCreateAssociationByLeader(text);
    a->GetMembers().AddTail(stream);

    doc.GetOptions()->SetClashGap(25);
    doc.GetOptions()->SetShowSnapPoints(TRUE);
    doc.GetOptions()->GetColors().GetGridColor() = RGB(1, 2, 3);
    doc.SetMetric(FALSE);
    doc.SetPaperSize(11.0, 8.5);
    doc.SetBodyValues(7, 8, 9, 10);
}

void Drawing::Add(KelGraphic* g)
{
    g->SetLayer(pipes);
    g->SetID(doc.AllocUniqueGraphicID());
    doc.GetGraphicList().AddTail(g);
}
