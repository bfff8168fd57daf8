// Who owns what in the copies of the drawing and view options, and the
// class factory that makes the options and the default graphics.

#include "diagcore/interaction/KelSnapMgr.h"
#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/Kel2Draw.h"
#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelLayer.h"
#include "diagcore/model/KelLayerMgr.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelOptions.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"

#include "../uibase/ArchiveFixtures.h"
#include "ListFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

// Builds one copy of each kind from a source with unusual values and checks which pointers are
// shared and which are new. A wrong kind would either free a manager twice or let a change in the
// copy reach the drawing.
TEST(KelDocOptionsCopy, EachKindOwnsWhatItShould)
{
    KelGlobalOptions global;
    // Set on the global options and later read through the copy, so it shows that the value
    // arrives whether the copy shares them or has its own.
    global.SetSymGenMode(TRUE);
    KelDocOptions source;
    source.SetGlobalOptions(&global);
    source.SetClashGap(21);
    // The getter returns a reference, so assigning to it changes the options.
    source.GetHandleColor() = KelPaletteRGB(9, 9, 9);
    source.GetDefaultArrow()->SetScale(2.0f, 4.0f);
    // The layer manager takes over the layer. The name serves as a witness after each copy is
    // gone.
    source.GetLayerMgr()->AddNewLayer(new KelLayer(KeString("Kept")));

    // What a kind shares with its source. sharesManagers stands for the layer, snap and symbol
    // library managers together. In the table, kind 1 shares the managers and has its own global
    // options, while kinds 0 and 2 do the reverse.
    struct Row {
        int kind;
        BOOL sharesManagers;
        BOOL sharesGlobal;
    };
    // Kind 0 is a drawing's own: a copy of that kind owns new managers,
    // since sharing owned ones would free them twice.
    const Row rows[] = {{0, FALSE, TRUE}, {1, TRUE, FALSE}, {2, FALSE, TRUE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        {
            // The copy lives in a block of its own, so its destructor has run before the source is
            // checked again; a copy that freed something it shares would show up there.
            KelDocOptions copy(source, source, row.kind);
            EXPECT_EQ(copy.GetCopyKind(), row.kind);
            EXPECT_EQ(copy.GetClashGap(), 21);
            EXPECT_EQ(copy.GetHandleColor(), KelPaletteRGB(9, 9, 9));
            // The comparison gives 0 or 1 and is matched against a BOOL, so the rows must hold
            // exactly TRUE or FALSE.
            EXPECT_EQ(copy.GetLayerMgr() == source.GetLayerMgr(), row.sharesManagers);
            EXPECT_EQ(copy.GetSnapMgr() == source.GetSnapMgr(), row.sharesManagers);
            EXPECT_EQ(copy.GetDocSymLibMgr() == source.GetDocSymLibMgr(), row.sharesManagers);
            // Not sharing is no excuse for a missing manager: the kinds that do not share must
            // have made new ones.
            ASSERT_NE(copy.GetLayerMgr(), nullptr);
            ASSERT_NE(copy.GetSnapMgr(), nullptr);
            ASSERT_NE(copy.GetDocSymLibMgr(), nullptr);
            ASSERT_NE(copy.GetGlobalOptions(), nullptr);
            EXPECT_EQ(copy.GetGlobalOptions() == &global, row.sharesGlobal);
            // A copy of the global options still refers to their managers.
            EXPECT_EQ(copy.GetTextStyleMgr(), global.GetTextStyleMgr());
            EXPECT_EQ(copy.GetLineStyleMgr(), global.GetLineStyleMgr());
            EXPECT_TRUE(copy.IsSymGenMode());
            // The default graphics are its own, with the source's attributes.
            EXPECT_NE(copy.GetDefaultArrow(), source.GetDefaultArrow());
            // SetScale takes the horizontal factor first, so the 4.0 of (2.0, 4.0) is the vertical
            // one.
            EXPECT_FLOAT_EQ(copy.GetDefaultArrow()->GetVerticalScale(), 4.0f);
            EXPECT_NE(copy.GetDefaultLine(), source.GetDefaultLine());
            EXPECT_NE(copy.GetDefaultSymbol(), source.GetDefaultSymbol());
            EXPECT_NE(copy.GetDefaultText(), source.GetDefaultText());
        }
        // What the copy shared is still whole.
        EXPECT_NE(source.GetLayerMgr()->FindLayerByName(KeString("Kept")), nullptr);
        EXPECT_NE(global.GetTextStyleMgr(), nullptr);
        EXPECT_TRUE(global.IsSymGenMode());
    }
}

// Follows the two assignments between existing options. SimpleCopy_NoPtrs takes plain values only;
// SimpleCopy also takes managers, global options and default graphics, but what it does with the
// pointers depends on who owns them in the target.
TEST(KelDocOptionsCopy, SimpleCopiesTakeValuesAndPointersAsTheySay)
{
    KelDocOptions a, b;
    a.SetOrthoLines(FALSE);
    a.SetSnapRange(3);
    a.GetGridColor() = KelPaletteRGB(1, 1, 1);
    a.GetDefaultLine()->SetScale(5.0f, 5.0f);
    // Remembered before the copies, to tell a kept manager from a replaced one.
    KelLayerMgr* bLayers = b.GetLayerMgr();

    b.SimpleCopy_NoPtrs(a);
    EXPECT_FALSE(b.IsOrthoLines());
    EXPECT_EQ(b.GetSnapRange(), 3);
    EXPECT_EQ(b.GetGridColor(), KelPaletteRGB(1, 1, 1));
    EXPECT_EQ(b.GetLayerMgr(), bLayers);
    // The line scale of 5.0 set in a does not arrive: the default graphics are held by pointer and
    // so are left out.
    EXPECT_FLOAT_EQ(b.GetDefaultLine()->GetVerticalScale(), 1.0f);

    // A working copy takes the managers but keeps its own global options.
    KelGlobalOptions global;
    a.SetGlobalOptions(&global);
    b.SetGlobalOptions(&global);
    // Kind 1 is what a dialog would work on: it borrows a's managers and has a copy of the global
    // options.
    KelDocOptions working(a, a, 1);
    KelGlobalOptions* ownGlobal = working.GetGlobalOptions();
    // Borrowed managers may simply be exchanged for those of b, as the working copy has none of
    // its own to free.
    working.SimpleCopy(b);
    EXPECT_EQ(working.GetLayerMgr(), bLayers);
    EXPECT_EQ(working.GetGlobalOptions(), ownGlobal);
    working.SimpleCopy(a);
    // Unlike the copy without pointers, this one brings over the attributes of the default line,
    // so the 5.0 arrives.
    EXPECT_FLOAT_EQ(working.GetDefaultLine()->GetVerticalScale(), 5.0f);
    EXPECT_EQ(working.GetLayerMgr(), a.GetLayerMgr());

    // Committed back into the drawing's options, which keep their managers
    // and global options and take the switches.
    KelLayerMgr* aLayers = a.GetLayerMgr();
    {
        KelDocOptions dialog(a, a, 1);
        dialog.SetOrthoLines(TRUE);
        // Changes the dialog's own copy of the global options; the shared object is still
        // untouched until the copy back.
        dialog.GetGlobalOptions()->SetSymGenMode(TRUE);
        // The values go into the object that a already refers to. Taking over the dialog's
        // pointers instead would leave a with global options that are gone at the end of this
        // block.
        a.SimpleCopy(dialog);
        // Made from b, whose orthogonal lines were switched off by the first copy. Copying it into
        // a switches them off there too, and the last copy from the dialog switches them on again.
        KelDocOptions other(b, b, 2);
        a.SimpleCopy(other);   // b's global options, a's own managers
        a.SimpleCopy(dialog);
    }
    EXPECT_TRUE(a.IsOrthoLines());
    EXPECT_EQ(a.GetLayerMgr(), aLayers);
    EXPECT_EQ(a.GetGlobalOptions(), &global);
    EXPECT_TRUE(global.IsSymGenMode());
    // Both temporary options are destroyed by now. Using the manager once more shows that neither
    // of them freed it.
    a.GetLayerMgr()->AddNewLayer(new KelLayer(KeString("Still ours")));
}

TEST(KelDocOptionsCopy, ResetComplexStuffMakesNewEmptyManagers)
{
    KelDocOptions options;
    options.GetLayerMgr()->AddNewLayer(new KelLayer(KeString("Gone")));
    // The managers are fetched again after the call instead of being held across it, since their
    // old contents do not survive.
    options.ResetComplexStuff();
    ASSERT_NE(options.GetLayerMgr(), nullptr);
    EXPECT_EQ(options.GetLayerMgr()->FindLayerByName(KeString("Gone")), nullptr);
    EXPECT_NE(options.GetSnapMgr(), nullptr);
    EXPECT_NE(options.GetDocSymLibMgr(), nullptr);
}

// SetAttrGraphic looks at the type of the graphic and stores its attributes in the default of that
// type; the Init methods hand them on to a new graphic. What is stored differs by type, above all
// the layer.
TEST(KelDocOptionsCopy, DefaultGraphicsTakeAttributesByType)
{
    KelDocOptions options;
    KelLayer layer(KeString("L"));

    KelGraphicText text;
    text.SetText(KeString("Label"));
    text.SetLayer(&layer);
    text.SetScale(1.5f, 1.5f);
    options.SetAttrGraphic(&text);
    EXPECT_FLOAT_EQ(options.GetDefaultText()->GetVerticalScale(), 1.5f);
    // The layer belongs to the graphic that was passed in, so the default text keeps no pointer to
    // it; the label is content and not an attribute.
    EXPECT_EQ(options.GetDefaultText()->GetLayer(), nullptr);
    EXPECT_EQ(options.GetDefaultText()->GetText().GetLength(), 0);

    KelGraphicArrow arrow;
    arrow.SetScale(3.0f, 2.0f);
    arrow.SetLayer(&layer);
    options.SetAttrGraphic(&arrow);
    EXPECT_EQ(options.GetDefaultArrow()->GetLayer(), nullptr);
    KelGraphicArrow placed;
    options.InitArrowAttr(&placed);
    // The scale of (3.0, 2.0) makes the whole way, from the first arrow into the default and from
    // there into the placed one, without the two factors changing places.
    EXPECT_FLOAT_EQ(placed.GetVerticalScale(), 2.0f);
    EXPECT_FLOAT_EQ(placed.GetHorizontalScale(), 3.0f);

    KelGraphicSymbol symbol;
    symbol.SetScale(2.0f, 2.0f);
    symbol.SetFlipped(TRUE);
    symbol.SetLayer(&layer);
    options.SetAttrGraphic(&symbol);
    KelGraphicSymbol next;
    options.InitSymbolAttr(&next);
    EXPECT_TRUE(next.IsFlipped());
    // Symbols differ from texts and arrows here: the default keeps the layer and passes it on.
    // That makes the layer a borrowed pointer which must outlive its use, until ResetAttrSymbol
    // clears it.
    EXPECT_EQ(next.GetLayer(), &layer);
    EXPECT_FLOAT_EQ(next.GetVerticalScale(), 2.0f);
    options.ResetAttrSymbol();
    EXPECT_EQ(options.GetDefaultSymbol()->GetLayer(), nullptr);
    EXPECT_FLOAT_EQ(options.GetDefaultSymbol()->GetVerticalScale(), 1.0f);
}

// View options refer to drawing options without owning them, except in copies of kind 1 and 2,
// which get a copy of the drawing options with the same kind.
TEST(KelOptionsCopy, OnlyKindsOneAndTwoOwnDrawingOptions)
{
    KelDocOptions doc;
    doc.SetClashGap(44);
    KelOptions view;
    view.SetDocOptions(&doc);
    view.SetGridSpacing(127.0);
    // The view has no clash gap of its own; the question goes on to the drawing options, as do
    // those for the managers.
    EXPECT_EQ(view.GetClashGap(), 44);
    EXPECT_EQ(view.GetLayerMgr(), doc.GetLayerMgr());
    EXPECT_EQ(view.GetSnapMgr(), doc.GetSnapMgr());
    EXPECT_EQ(view.GetDocSymLibMgr(), doc.GetDocSymLibMgr());

    // Each copy ends with its pass through the loop, so one that wrongly freed doc would disturb
    // the next pass.
    for (int kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(kind);
        KelOptions copy(view, view, kind);
        EXPECT_DOUBLE_EQ(copy.GetGridSpacing(), 127.0);
        if (kind == 1 || kind == 2) {
            ASSERT_NE(copy.GetDocOptions(), nullptr);
            EXPECT_NE(copy.GetDocOptions(), &doc);
            EXPECT_EQ(copy.GetDocOptions()->GetCopyKind(), kind);
            EXPECT_EQ(copy.GetClashGap(), 44);
            // The change goes to the copy's own drawing options: 45 there, still 44 in doc.
            copy.SetClashGap(45);
            EXPECT_EQ(doc.GetClashGap(), 44);
        } else {
            EXPECT_EQ(copy.GetDocOptions(), nullptr);
            EXPECT_EQ(copy.GetClashGap(), 10);   // a new drawing's
        }
    }
    EXPECT_NE(doc.GetLayerMgr(), nullptr);
}

TEST(KelOptionsCopy, OptionsWithoutDrawingOptionsKeepTheirOwnDefaults)
{
    KelOptions a, b;
    // Set on one object without drawing options and checked on another, to rule out that they
    // share a single set of defaults.
    a.SetColorOn(FALSE);
    a.GetHandleColor() = KelPaletteRGB(5, 5, 5);
    EXPECT_TRUE(b.IsColorOn());
    EXPECT_EQ(b.GetHandleColor(), KelPaletteRGB(0, 0, 0));
    // A null pointer is allowed here and answers with default options.
    EXPECT_TRUE(KelOptionsOf(nullptr).IsColorOn());
    // The defaults include no managers, so callers must expect null from these getters when no
    // drawing options are set.
    EXPECT_EQ(a.GetLayerMgr(), nullptr);
    EXPECT_EQ(a.GetSnapMgr(), nullptr);
    EXPECT_EQ(a.GetDrawLayer(), nullptr);

    // A layer manager handed over answers, and stays the caller's.
    KelLayerMgr layers;
    KelLayer* layer = new KelLayer(KeString("Only"));
    layers.AddNewLayer(layer);
    layers.SetActiveLayer(layer);
    // Only the pointer is handed over. layers is declared after a and so is destroyed before it; a
    // must not touch it in its destructor.
    a.SetLayerMgr(&layers);
    EXPECT_EQ(a.GetDrawLayer(), layer);
}

// Storing a view writes a reference to its drawing options. The archive resolves it only if the
// object was read earlier from the same archive, so the drawing options have to be written and
// read first.
TEST(KelOptionsCopy, AViewsOptionsReferToDrawingOptionsReadBefore)
{
    KelDocOptions doc;
    KelOptions view;
    view.SetDocOptions(&doc);
    const ByteVec before = StoreBytes([&](KeArchive& ar) {
        // The version has to be the same for storing and loading, as it is set by hand and not
        // taken from the bytes.
        ar.SetVersion(4, 44);
        const KelDocOptions* p = &doc;
        // Written through a pointer, so that the archive knows the object and the view's pointer
        // to it becomes a reference and not a second copy.
        ar << p;
        view.Store(ar);
    });
    KelDocOptions* read = nullptr;
    KelOptions readView;
    ASSERT_EQ(LoadCause(before, [&](KeArchive& ar) {
                  ar.SetVersion(4, 44);
                  KeReadOwnedObject(ar, read);
                  readView.Load(ar);
              }),
              CArchiveException::none);
    // The caller owns what KeReadOwnedObject gives back; the view only refers to it.
    std::unique_ptr<KelDocOptions> own(read);
    EXPECT_EQ(readView.GetDocOptions(), read);

    // Alone, the view's reference would bring options nobody owns.
    const ByteVec alone = StoreBytes([&](KeArchive& ar) {
        ar.SetVersion(4, 44);
        view.Store(ar);
    });
    KelOptions lonely;
    EXPECT_EQ(LoadCause(alone, [&](KeArchive& ar) {
                  ar.SetVersion(4, 44);
                  lonely.Load(ar);
              }),
              CArchiveException::badIndex);
    // The failed load must not leave a half-read pointer behind.
    EXPECT_EQ(lonely.GetDocOptions(), nullptr);
}

namespace {

// These types add nothing to their bases. They exist so that typeid can tell which factory made an
// object.
struct ProgramLine : KelGraphicLine {};
struct ProgramArrow : KelGraphicArrow {};
struct ProgramSymbol : KelGraphicSymbol {};
struct ProgramText : KelGraphicText {};
struct ProgramGlobal : KelGlobalOptions {};

// Overrides five creation methods and leaves the rest, such as those for the task manager and the
// view options, to the base class.
class ProgramFactory : public KelClassCreate {
public:
    // The program-wide options do not come from this override: the test below finds them to be a
    // plain KelGlobalOptions while this factory is current.
    KelGlobalOptions* CreateGlobalOptions() override { return new ProgramGlobal; }
    KelGraphicSymbol* CreateSymbol() override { return new ProgramSymbol; }
    KelGraphicLine* CreateLine() override { return new ProgramLine; }
    KelGraphicText* CreateText() override { return new ProgramText; }
    KelGraphicArrow* CreateArrow() override { return new ProgramArrow; }
};

} // namespace

// Constructing a factory makes it the current one and destroying it brings the former back, so the
// scope of the object decides which classes new options use.
TEST(KelClassCreate, AProgramsFactoryMakesTheDefaultGraphics)
{
    KelClassCreate* before = GetLibClassCreate();
    {
        ProgramFactory factory;
        EXPECT_EQ(GetLibClassCreate(), &factory);
        ASSERT_NE(GetLibGlobalOptions(), nullptr);
        EXPECT_EQ(GetLibGlobalOptions(), factory.GetGlobalOptions());
        // The program-wide options are the framework's own class.
        EXPECT_EQ(typeid(*GetLibGlobalOptions()), typeid(KelGlobalOptions));

        // The constructor asks the current factory for the default graphics. Being declared after
        // the factory, the options are also destroyed before it.
        KelDocOptions options;
        EXPECT_EQ(typeid(*options.GetDefaultLine()), typeid(ProgramLine));
        EXPECT_EQ(typeid(*options.GetDefaultArrow()), typeid(ProgramArrow));
        EXPECT_EQ(typeid(*options.GetDefaultSymbol()), typeid(ProgramSymbol));
        EXPECT_EQ(typeid(*options.GetDefaultText()), typeid(ProgramText));
        // A copy has to go through the factory as well, or its defaults would fall back to the
        // base classes.
        KelDocOptions copy(options, options, 2);
        EXPECT_EQ(typeid(*copy.GetDefaultSymbol()), typeid(ProgramSymbol));

        // The caller owns what the Create methods return.
        std::unique_ptr<KelOptions> view(factory.CreateViewOptions());
        EXPECT_EQ(view->GetCopyKind(), 0);
        EXPECT_EQ(view->GetDocOptions(), nullptr);
        EXPECT_DOUBLE_EQ(view->GetGridSpacing(), KelGrid().GetGridSpacing());
        std::unique_ptr<KelTaskMgr> taskMgr(factory.CreateTaskMgr());
        // Not overridden, so the framework's own class is expected.
        EXPECT_EQ(typeid(*taskMgr), typeid(KelTaskMgr));
        std::unique_ptr<KelDocOptions> made(factory.CreateDocOptions());
        EXPECT_EQ(typeid(*made->GetDefaultText()), typeid(ProgramText));
    }
    EXPECT_EQ(GetLibClassCreate(), before);
    // Made after the factory is gone, so the default line is of the framework's class again.
    KelDocOptions after;
    EXPECT_EQ(typeid(*after.GetDefaultLine()), typeid(KelGraphicLine));
}
