/*
 * Stores and loads graphic records, both singly and as whole drawings, and compares the result
 * with fields set in memory and with bytes built by hand. A Drawing reads styles, then graphics,
 * then associations; later parts refer to earlier ones by index, so the order matters on reading,
 * writing and clean-up alike. The helpers from DrawingStart to NoAssociations put together the
 * damaged drawings, which must end in the expected archive exception. Live-object counters for
 * pens and graphics show that nothing is leaked or freed twice, even when a load stops halfway.
 */
#include "diagcore/model/KelGrAssociationMgr.h"
#include "diagcore/model/KelDeletedGraphic.h"

#include "GraphicFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A drawing as the document reads one: the shared styles (owned by their
// manager), then the graphics (owned by the document), then the
// associations.
struct Drawing {
    // The lists don't delete their objects when they go out of scope, so the destructor below does
    // it by hand. It runs against the load order: associations point at graphics and graphics at
    // styles, so whatever points goes before what it points at.
    KeObjList<KelGraphicStyle> styles;
    KelGraphicList graphics;
    KelGrAssociationMgr associations;

    ~Drawing()
    {
        associations.DeleteAll();
        graphics.DeleteAll();
        styles.DeleteAll();
    }
    void Load(KeArchive& ar)
    {
        // LoadOwned makes the list the owner of what it reads. An object that already has an owner
        // is refused with badIndex, which several of the damaged drawings rely on.
        styles.LoadOwned(ar);
        graphics.LoadOwned(ar);
        associations.Load(ar);
    }
    void Store(KeArchive& ar) const
    {
        styles.Store(ar);
        // The temporary lists only borrow the graphics that aren't deleted. Filtering both
        // graphics and associations keeps deleted ones out of the file without changing the
        // drawing, so it can go on being used after the store.
        KelGraphicList live;
        graphics.GetList_ExcludingDeleted(live);
        live.Store(ar);
        KelGraphicList saved;
        associations.GetList_ExcludingDeleted(saved);
        saved.Store(ar);
    }
};

KeTestGraphic* GraphicAt(const Drawing& d, int i)
{
    // The cast gives null for a graphic of another class, so the callers check the result before
    // they use it.
    return dynamic_cast<KeTestGraphic*>(d.graphics.GetAt(i));
}

// What a record keeps, read off a graphic.
struct Kept {
    // Holds the stored state only. Hidden-for-edit, the mark and the temporary colour are left out
    // because they don't survive a round trip, and the tests check them apart. The enclosure is
    // kept relative to the position, as in the record.
    KePoint position;
    KeRect relative;
    BOOL selected, hidden, flipped, isStatic, fixed;
    DWORD id;
    short orientation;
    float vscale, hscale;
    std::vector<std::pair<LONG, LONG>> vertices;
    bool operator==(const Kept&) const = default;
};

Kept KeptOf(const KelGraphic& g)
{
    // The values must stand in the order of the members. The vertical scale comes before the
    // horizontal one here, while SetScale takes the horizontal one first.
    Kept k{g.GetPosition(), g.RelativeEnclosure(), g.IsSelected(), g.IsHidden(), g.IsFlipped(),
           g.IsStatic(), g.IsFixedAttr(), g.GetID(), g.GetOrientation(), g.GetVerticalScale(),
           g.GetHorizontalScale(), {}};
    for (int i = 0; i < g.GetLineVertxCount(); ++i)
        k.vertices.emplace_back(g.GetVertx(i)->GetPoint().x, g.GetVertx(i)->GetPoint().y);
    return k;
}

// GoogleTest finds this by argument lookup and uses it when a comparison fails. Vertices appear as
// a count, so two records that differ only in a vertex's place print alike.
void PrintTo(const Kept& k, std::ostream* os)
{
    *os << "pos (" << k.position.x << "," << k.position.y << ") rel (" << k.relative.left << ","
        << k.relative.top << "," << k.relative.right << "," << k.relative.bottom << ") sel " << k.selected
        << " hid " << k.hidden << " flip " << k.flipped << " static " << k.isStatic << " fixed " << k.fixed
        << " id " << k.id << " or " << k.orientation << " scales " << k.vscale << "," << k.hscale
        << " vertices " << k.vertices.size();
}

TEST(KelGraphicRecord, RoundTripKeepsEverythingStored)
{
    const struct {
        const char* name;
        BOOL privateStyle;
        int vertices;
    } rows[] = {
        {"shared style, two vertices", FALSE, 2},
        {"private style, no vertices", TRUE, 0},
        {"private style, three vertices", TRUE, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int pensBefore = KeTestPen::s_alive;
        {
            Drawing stored;
            // The style list takes over the pen and the graphic list the graphic. Neither is
            // deleted by hand, and the pen counter is checked once both drawings are gone.
            auto* pipe = new KeTestPen("Pipe", RGB(1, 2, 3));
            stored.styles.AddTail(pipe);
            auto* g = new KeTestGraphic(KelGraphic::typeStream);
            stored.graphics.AddTail(g);
            g->SetPosition(KePoint(-300, 7000));
            // Relative to the position this is (-10, -10, 200, 200), which is what the comparison
            // sees.
            g->SetDisplayEnclosure(KeRect(-310, 6990, -100, 7200));
            g->SetSelected(TRUE);
            g->SetFlipped(TRUE);
            g->SetStatic(TRUE);
            g->SetFixedAttr(TRUE);
            g->SetHiddenForEdit(TRUE);   // never stored
            // The top bit is set, so an id passed through a signed number and widened on the way
            // would come back different.
            g->SetID(0xDEADBEEF);
            g->SetOrientation(-90);
            // Both scales are exact in binary, so comparing the floats for equality holds after
            // the round trip.
            g->SetScale(0.25f, 3.5f);
            g->SetBaseStyle(pipe);
            // Changing one attribute gives the graphic its own copy of the pen with the source's
            // colour, while the base stays the shared one. The source can therefore be a local
            // that ends with this block.
            if (row.privateStyle) {
                const KeTestPen source("", RGB(9, 9, 9));
                g->ChangeStyleAttrib(&source, KeTestPen::kAttribColor);
            }
            for (int i = 0; i < row.vertices; ++i)
                g->AddVertx(KePoint(10 * i, -20 * i), TRUE);

            const ByteVec bytes = StoreBytes([&](KeArchive& ar) { stored.Store(ar); });
            Drawing loaded;
            ASSERT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { loaded.Load(ar); }), CArchiveException::none);
            ASSERT_EQ(loaded.graphics.GetCount(), 1);
            KeTestGraphic* back = GraphicAt(loaded, 0);
            ASSERT_NE(back, nullptr);   // made by its class name
            EXPECT_EQ(KeptOf(*back), KeptOf(*g));
            EXPECT_FALSE(back->IsHiddenForEdit());
            // Compared by address: the base must be the very pen in the loaded drawing's list, not
            // an equal copy beside it.
            EXPECT_EQ(back->GetBaseStyle(), loaded.styles.GetAt(0));
            EXPECT_EQ(back->IsUsingPrivateStyle(), row.privateStyle);
            ASSERT_NE(back->GetUsedStyle(), nullptr);
            EXPECT_EQ(back->GetUsedStyle()->GetColor(), row.privateStyle ? RGB(9, 9, 9) : RGB(1, 2, 3));
            EXPECT_TRUE(back->GetLayer() == nullptr);
        }
        EXPECT_EQ(KeTestPen::s_alive, pensBefore);
    }
}

// A graphic of two vertices with a private pen on a shared one, written
// by hand; the store must give exactly these bytes. Indices: KeTestGraphic
// class 1, graphic 2, KeTestPen class 3, private pen 4, shared pen 5,
// KelGrLineVertx class 6, vertices 7 and 8.
ByteVec TwoVertexFixture()
{
    // The tags decide how an object follows: 0x80 a new class by name, 0xC0 with an index a new
    // object of a known class, 0x40 with an index an object read before, and 0x00 null. Classes
    // and objects draw their indices from one sequence.
    Bytes b;
    b.u8(0x80).className("KeTestGraphic");
    GraphicRecord r;
    r.x = 100;
    r.y = 200;
    // Offsets from the position: the enclosure (95, 195, 115, 225) less (100, 200).
    r.left = -5, r.top = -5, r.right = 15, r.bottom = 25;
    r.flags = 0x01 | 0x04 | 0x08;   // selected, flipped, vertices follow
    r.id = 77;
    r.orientation = 90;
    r.vscale = 2.0f;
    r.hscale = 0.5f;
    GraphicHead(b, r);
    b.u8(0x80).className("KeTestPen").text("").u32(0x0000FF);   // used: private
    b.u8(0xC0).u16(3).text("Pipe").u32(0x00FF00);              // base
    b.u32(2);
    b.u8(0x80).className("KelGrLineVertx").u32(100).u32(200);
    // Negative coordinates are written as their 32-bit two's complement, so -40 goes through
    // DWORD.
    b.u8(0xC0).u16(6).u32(DWORD(-40)).u32(230);
    return b.v;
}

TEST(KelGraphicRecord, TwoVerticesByteForByte)
{
    const ByteVec fixture = TwoVertexFixture();
    // The pen is declared outside the block so that it outlives the graphic using it as its base.
    KeTestPen pipe("Pipe", 0x00FF00);
    {
        KeTestGraphic g;
        g.SetPosition(KePoint(100, 200));
        g.SetDisplayEnclosure(KeRect(95, 195, 115, 225));
        g.SetSelected(TRUE);
        g.SetFlipped(TRUE);
        g.SetTempColor(RGB(1, 1, 1));   // never stored
        g.SetMarked(TRUE);              // never stored
        g.SetID(77);
        g.SetOrientation(90);
        // Horizontal first, so this matches hscale 0.5 and vscale 2 in the fixture.
        g.SetScale(0.5f, 2.0f);
        g.SetBaseStyle(&pipe);
        const KeTestPen blue("", 0x0000FF);
        g.ChangeStyleAttrib(&blue, KeTestPen::kAttribColor);
        // The fixture's private pen has an empty name, so the copy is given one explicitly before
        // the bytes are compared.
        g.GetUsedStyle()->SetName("");
        g.AddVertx(KePoint(100, 200), TRUE);
        g.AddVertx(KePoint(-40, 230), TRUE);
        const ByteVec bytes = StoreBytes([&](KeArchive& ar) { ar << static_cast<const KelGraphic*>(&g); });
        EXPECT_EQ(bytes, fixture);
    }

    KelGraphic* g = nullptr;
    // The fixture is read instead of the bytes just stored, so a mistake shared by store and load
    // can't cancel itself out.
    ASSERT_EQ(LoadCauseAt(fixture, 4, 44, [&](KeArchive& ar) { KeReadOwnedObject(ar, g); }), CArchiveException::none);
    ASSERT_NE(dynamic_cast<KeTestGraphic*>(g), nullptr);
    const Kept expected{KePoint(100, 200), KeRect(-5, -5, 15, 25), TRUE, FALSE, TRUE, FALSE, FALSE,
                        77, 90, 2.0f, 0.5f, {{100, 200}, {-40, 230}}};
    EXPECT_EQ(KeptOf(*g), expected);
    EXPECT_EQ(g->GetDisplayEnclosure(), KeRect(95, 195, 115, 225));
    EXPECT_FALSE(g->GetVertx(0)->IsSelected());
    ASSERT_TRUE(g->IsUsingPrivateStyle());
    EXPECT_EQ(g->GetUsedStyle()->GetColor(), 0x0000FFu);
    KelGraphicStyle* shared = g->GetBaseStyle();   // new at the graphic: nobody else owns it here
    EXPECT_EQ(shared->GetName().Std(), "Pipe");
    // Deleting the graphic takes its vertices and private pen with it but not the base. The base
    // was fetched beforehand because it can't be reached through the graphic afterwards.
    delete g;
    delete shared;
}

TEST(KelGraphicRecord, WithoutVerticesBitThreeIsClearAndNoListFollows)
{
    KeTestGraphic g;
    g.SetPosition(KePoint(1, 2));
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { ar << static_cast<const KelGraphic*>(&g); });
    Bytes expected;
    expected.u8(0x80).className("KeTestGraphic");
    // The flags stay at their default, with bit three clear. As no vertex count is written, a
    // reader can tell from that bit alone that the record ends with the styles.
    GraphicRecord r;
    r.x = 1;
    r.y = 2;
    r.left = r.top = r.right = r.bottom = 0;
    GraphicHead(expected, r);
    expected.u8(0x00).u8(0x00);   // used and base style: null; nothing after
    EXPECT_EQ(bytes, expected.v);
}

TEST(KelGraphicRecord, EachVersionReadsItsFlagBits)
{
    // Every stored bit set, the reserved bit 7 and bit 6 included.
    const BYTE allBits = 0xFF & ~0x08;   // but no vertices
    // The first four rows hold the same byte, 0xF7, and differ in the file version alone. Bit 4
    // counts from 4.20 on and bit 5 from 4.42 on, while bit 7 is taken in all of them. The last
    // row shows that an old file with bit 4 set still gives a graphic that isn't static.
    const struct {
        const char* name;
        BYTE flags;
        BYTE major, minor;
        BOOL isStatic, fixed, reserved;
    } rows[] = {
        {"4.19: bits 0 to 3 only", allBits, 4, 19, FALSE, FALSE, TRUE},
        {"4.20 reads the static bit", allBits, 4, 20, TRUE, FALSE, TRUE},
        {"4.41 still no fixed bit", allBits, 4, 41, TRUE, FALSE, TRUE},
        {"4.42 reads the fixed bit", allBits, 4, 42, TRUE, TRUE, TRUE},
        {"4.44 without bit 7", 0x30, 4, 44, TRUE, TRUE, FALSE},
        {"4.19 with bit 4 alone", 0x10, 4, 19, FALSE, FALSE, FALSE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes b;
        GraphicRecord r;
        r.flags = row.flags;
        // Load is called on an existing graphic, so the bytes start at the head without a class
        // tag. The two zeros are the null used and base styles.
        GraphicHead(b, r).u8(0).u8(0);
        KeTestGraphic g;
        g.SetHiddenForEdit(TRUE);
        g.SetMarked(TRUE);
        g.SetTempColor(RGB(5, 5, 5));
        BOOL reserved = !row.reserved;
        ASSERT_EQ(LoadCauseAt(b.v, row.major, row.minor, [&](KeArchive& ar) {
                      // The archive's flag starts as the opposite of what is expected, as does the
                      // local that receives it. A load that left the flag alone would fail in both
                      // directions.
                      ar.SetReservedFlag(!row.reserved);
                      g.Load(ar);
                      reserved = ar.GetReservedFlag();
                  }),
                  CArchiveException::none);
        EXPECT_EQ(g.IsSelected(), (row.flags & 1) != 0);
        EXPECT_EQ(g.IsHidden(), (row.flags & 2) != 0);
        EXPECT_EQ(g.IsFlipped(), (row.flags & 4) != 0);
        EXPECT_EQ(g.IsStatic(), row.isStatic);
        EXPECT_EQ(g.IsFixedAttr(), row.fixed);
        EXPECT_EQ(reserved, row.reserved);
        // Never stored, so reading leaves them.
        EXPECT_TRUE(g.IsHiddenForEdit());
        EXPECT_TRUE(g.IsMarked());
        EXPECT_TRUE(g.IsTempColor());
    }
}

TEST(KelGraphicRecord, StoreWritesBitsSixAndSevenClearAndClearsTheReservedFlag)
{
    KeTestGraphic g;
    g.SetStatic(TRUE);
    g.SetFixedAttr(TRUE);
    g.SetHidden(TRUE);
    BOOL after = TRUE;
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) {
        ar.SetReservedFlag(TRUE);
        g.Store(ar);
        after = ar.GetReservedFlag();
    });
    // Position and enclosure take six numbers of four bytes, so the flag byte is at offset 24. The
    // size is asserted first because the index would otherwise run past a short result. The byte
    // is 0x02 + 0x10 + 0x20 = 0x32.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes[24], 0x32);   // hidden, static, fixed
    EXPECT_FALSE(after);
}

TEST(KelGraphicRecord, OrientationOutOfRangeIsBroughtIntoRange)
{
    // Angles are brought above -180 and up to 180 inclusive by whole turns, so -180 becomes 180
    // and 270 becomes -90. The extremes of a short lie 91 turns away: -32768 + 32760 = -8 and
    // 32767 - 32760 = 7.
    const struct {
        SHORT stored;
        short read;
    } rows[] = {{180, 180}, {-179, -179}, {-180, 180}, {270, -90}, {540, 180}, {-32768, -8}, {32767, 7}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        Bytes b;
        GraphicRecord r;
        r.orientation = row.stored;
        GraphicHead(b, r).u8(0).u8(0);
        KeTestGraphic g;
        ASSERT_EQ(LoadCauseAt(b.v, 4, 44, [&](KeArchive& ar) { g.Load(ar); }), CArchiveException::none);
        EXPECT_EQ(g.GetOrientation(), row.read);
    }
}

TEST(KelGraphicRecord, ReadingReplacesVerticesAndPrivateStyle)
{
    const int pensBefore = KeTestPen::s_alive;
    KeTestPen base("Base");
    KeTestGraphic g;
    g.SetBaseStyle(&base);
    // Base and used style are the same pen at first. The change below then splits them, which
    // gives the graphic a pen of its own to lose.
    g.SetUsedStyle(&base);
    const KeTestPen source("", 4);
    g.ChangeStyleAttrib(&source, KeTestPen::kAttribColor);   // a private copy
    g.AddVertx(KePoint(1, 1), TRUE);
    ASSERT_EQ(KeTestPen::s_alive, pensBefore + 3);   // base, source, private copy
    Bytes b;
    GraphicHead(b, GraphicRecord{}).u8(0).u8(0);
    ASSERT_EQ(LoadCauseAt(b.v, 4, 44, [&](KeArchive& ar) { g.Load(ar); }), CArchiveException::none);
    // One pen fewer: the private copy was the graphic's and is freed by the load. Base and source
    // are locals, so the graphic must let go of the base without deleting it.
    EXPECT_EQ(KeTestPen::s_alive, pensBefore + 2);   // the private copy went
    EXPECT_EQ(g.GetLineVertxCount(), 0);
    EXPECT_EQ(g.GetUsedStyle(), nullptr);
    EXPECT_EQ(g.GetBaseStyle(), nullptr);
}

// Damaged drawings. Indices in every fixture: the style list's KeTestPen
// class 1 and pen 2 ("Pipe"), then KeTestGraphic class 3 and the first
// graphic 4; what follows is noted on each.
Bytes DrawingStart(DWORD graphics)
{
    // The style list is a count of one and its pen. The argument is the count of graphics the file
    // claims, and the caller has to append that many.
    Bytes b;
    b.u32(1).u8(0x80).className("KeTestPen").text("Pipe").u32(0x123456);
    return b.u32(graphics);
}

Bytes& FirstGraphic(Bytes& b, BYTE flags = 0)
{
    // The head ends before the styles, so each caller appends the used style, the base style and,
    // with flag 0x08, a vertex count and the vertices.
    GraphicRecord r;
    r.flags = flags;
    b.u8(0x80).className("KeTestGraphic");
    return GraphicHead(b, r);
}

Bytes& NextGraphic(Bytes& b, BYTE flags = 0)
{
    GraphicRecord r;
    r.flags = flags;
    // The class was named by the first graphic and is index 3, so this may only follow
    // FirstGraphic.
    b.u8(0xC0).u16(3);
    return GraphicHead(b, r);
}

// Used and base style both refer back to pen 2. As they are the same object, the graphic has no
// private pen.
Bytes& SharedPen(Bytes& b) { return b.u8(0x40).u16(2).u8(0x40).u16(2); }
Bytes& NoAssociations(Bytes& b) { return b.u32(0); }

struct Damage {
    const char* name;
    ByteVec bytes;
    int cause;
};

std::vector<Damage> DamagedDrawings()
{
    std::vector<Damage> rows;
    // The bytes are copied into the row, so a fixture can go on being changed or cut afterwards.
    auto add = [&](const char* name, const Bytes& b, int cause) { rows.push_back({name, b.v, cause}); };
    {
        // The sound drawing is the control: if the helpers built something unreadable, this row
        // would fail, and the others would prove nothing.
        Bytes b = DrawingStart(1);
        SharedPen(FirstGraphic(b));
        NoAssociations(b);
        add("sound: one graphic on the shared pen", b, CArchiveException::none);
        ByteVec cut = b.v;
        // Four bytes of the association count, three of the base style and two of the used style's
        // index are cut. The file then ends right behind a 0x40 tag.
        cut.resize(cut.size() - 9);
        rows.push_back({"cut inside the record", cut, CArchiveException::endOfFile});
    }
    {
        Bytes b = DrawingStart(1);
        // The stated count can't be trusted for an allocation or as a promise of data. The one
        // vertex present is read, and the next read meets the end of the file.
        SharedPen(FirstGraphic(b, 0x08)).u32(0xFFFFFFFF);
        b.u8(0x80).className("KelGrLineVertx").u32(1).u32(2);   // class 5, vertex 6
        add("a vertex count far beyond the file", b, CArchiveException::endOfFile);
    }
    {
        Bytes b = DrawingStart(1);
        SharedPen(FirstGraphic(b, 0x08)).u32(1).u8(0x40).u16(2);
        add("a shared pen where a vertex belongs", b, CArchiveException::badClass);
    }
    {
        Bytes b = DrawingStart(1);
        // Unlike the row before, this pen is made during the read and has no owner yet when it is
        // refused. The pen counter shows whether it was freed.
        SharedPen(FirstGraphic(b, 0x08)).u32(1).u8(0xC0).u16(1).text("Stray").u32(0);
        add("a new pen where a vertex belongs", b, CArchiveException::badClass);
    }
    {
        Bytes b = DrawingStart(1);
        SharedPen(FirstGraphic(b, 0x08)).u32(1).u8(0x00);
        add("a null vertex", b, CArchiveException::generic);
    }
    {
        Bytes b = DrawingStart(1);
        FirstGraphic(b).u8(0x80).className("KelGrLineVertx").u32(1).u32(2);
        add("a vertex where the used style belongs", b, CArchiveException::badClass);
    }
    {
        Bytes b = DrawingStart(1);
        FirstGraphic(b).u8(0x80).className("KeTestElem").u32(0).u32(0);
        add("a stranger where the used style belongs", b, CArchiveException::badClass);
    }
    {
        Bytes b = DrawingStart(1);
        // The used style is a sound private pen and the failure comes one field later, so the pen
        // already read must be freed as well.
        FirstGraphic(b).u8(0xC0).u16(1).text("").u32(0).u8(0x80).className("KelGrLineVertx").u32(1).u32(2);
        add("a vertex where the base style belongs, after a private pen", b, CArchiveException::badClass);
    }
    {
        Bytes b = DrawingStart(1);
        b.u8(0x80).className("KeTestGraphic");
        GraphicRecord r;
        Bytes head;
        GraphicHead(head, r);
        // The head's last byte is the layer's tag, null by default. Replacing it turns the layer
        // into an object reference, whose index is appended after the raw bytes.
        head.v.back() = 0x40;   // the layer: a back-reference to the shared pen
        b.raw(head.v.data(), head.v.size()).u16(2);
        SharedPen(b);
        add("a layer that is a pen", b, CArchiveException::badClass);
        Bytes n = DrawingStart(1);
        n.u8(0x80).className("KeTestGraphic");
        head.v.back() = 0xC0;   // a new pen as the layer
        n.raw(head.v.data(), head.v.size()).u16(1).text("Layer?").u32(0);
        SharedPen(n);
        add("a new object as the layer", n, CArchiveException::badClass);
    }
    {
        // Graphic 4's vertex class 5, vertex 6; graphic 2 (index 7) refers
        // back to vertex 6.
        Bytes b = DrawingStart(2);
        SharedPen(FirstGraphic(b, 0x08)).u32(1).u8(0x80).className("KelGrLineVertx").u32(1).u32(2);
        SharedPen(NextGraphic(b, 0x08)).u32(1).u8(0x40).u16(6);
        add("two graphics share a vertex", b, CArchiveException::badIndex);
    }
    {
        Bytes b = DrawingStart(1);
        // The same as the row above but within one graphic: vertex 6 is listed again at once, and
        // owning it twice would delete it twice.
        SharedPen(FirstGraphic(b, 0x08)).u32(2).u8(0x80).className("KelGrLineVertx").u32(1).u32(2).u8(0x40).u16(6);
        add("one vertex twice in a graphic", b, CArchiveException::badIndex);
    }
    {
        // Graphic 4's private pen is 5; the second graphic (6) takes it as
        // its base.
        Bytes b = DrawingStart(2);
        FirstGraphic(b).u8(0xC0).u16(1).text("").u32(7).u8(0x40).u16(2);
        NextGraphic(b).u8(0x00).u8(0x40).u16(5);
        NoAssociations(b);
        add("a private pen referred to again", b, CArchiveException::badIndex);
    }
    {
        Bytes b = DrawingStart(1);
        // The used style differs from the null base, so the graphic would have to own it as
        // private. Pen 2 already belongs to the style list, hence the refusal.
        FirstGraphic(b).u8(0x40).u16(2).u8(0x00);
        add("the manager's pen taken as a private copy", b, CArchiveException::badIndex);
    }
    {
        Bytes b = DrawingStart(2);
        FirstGraphic(b).u8(0xC0).u16(1).text("").u32(7).u8(0x40).u16(2);
        // The second graphic names pen 5 as its used style over base 2, which would make it
        // private to both graphics.
        NextGraphic(b).u8(0x40).u16(5).u8(0x40).u16(2);
        add("one private pen for two graphics", b, CArchiveException::badIndex);
    }
    // Both values pass as four ordinary bytes, so they have to be caught by their value and not by
    // the record's shape.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Bytes b = DrawingStart(1);
        b.u8(0x80).className("KeTestGraphic");
        GraphicRecord r;
        r.hscale = bad;
        SharedPen(GraphicHead(b, r));
        add(std::isnan(bad) ? "a scale that is not a number" : "an infinite scale", b, CArchiveException::generic);
    }
    {
        Bytes b = DrawingStart(1);
        b.u8(0x80).className("KeNoSuchGraphic");
        add("an unknown class", b, CArchiveException::badClass);
    }
    {
        // Association class 5, association 6.
        Bytes b = DrawingStart(1);
        SharedPen(FirstGraphic(b));
        b.u32(1).u8(0x80).className("KelGraphicAssociation").u32(2).u8(0x40).u16(4).u8(0x40).u16(2);
        add("an association member that is a pen", b, CArchiveException::badClass);
    }
    {
        Bytes b = DrawingStart(1);
        SharedPen(FirstGraphic(b));
        // Index 4 is a graphic that the drawing's own list already holds. It is refused by class,
        // since only associations belong in this list.
        b.u32(1).u8(0x40).u16(4);
        add("a graphic of the drawing in the association list", b, CArchiveException::badClass);
    }
    {
        Bytes b = DrawingStart(1);
        SharedPen(FirstGraphic(b));
        // The association's sole member is graphic 4, and the second entry refers back to
        // association 6 itself.
        b.u32(2).u8(0x80).className("KelGraphicAssociation").u32(1).u8(0x40).u16(4).u8(0x40).u16(6);
        add("one association listed twice", b, CArchiveException::badIndex);
    }
    {
        Bytes b = DrawingStart(1);
        SharedPen(FirstGraphic(b));
        b.u32(1).u8(0x80).className("KelGraphicAssociation").u32(0x7FFFFFFF).u8(0x40).u16(4);
        add("a member count far beyond the file", b, CArchiveException::endOfFile);
    }
    return rows;
}

TEST(KelGraphicRecord, DamagedDrawingsEndInTheArchiveException)
{
    for (const Damage& row : DamagedDrawings()) {
        SCOPED_TRACE(row.name);
        const int pens = KeTestPen::s_alive, graphics = KeTestGraphic::s_alive;
        {
            // The inner block ends the drawing before the counters are compared, so the parts
            // loaded ahead of the failure are freed by its destructor.
            Drawing d;
            EXPECT_EQ(LoadCauseAt(row.bytes, 4, 44, [&](KeArchive& ar) { d.Load(ar); }), row.cause);
        }
        EXPECT_EQ(KeTestPen::s_alive, pens);
        EXPECT_EQ(KeTestGraphic::s_alive, graphics);
    }
}

TEST(KelGraphicRecord, ALegitimateDrawingMayMeetAStyleBeforeItsManager)
{
    // The graphic's base pen is new at the graphic; the manager's list,
    // read afterwards, claims it.
    Bytes b;
    b.u32(1);
    b.u8(0x80).className("KeTestGraphic");
    GraphicHead(b, GraphicRecord{});
    b.u8(0x80).className("KeTestPen").text("Pipe").u32(1);   // class 3, pen 4: used
    b.u8(0x40).u16(4);                                       // base: the same
    b.u32(1).u8(0x40).u16(4);                                // the manager's list
    KelGraphicList graphics;
    KeObjList<KelGraphicStyle> styles;
    // Graphics are read before styles here, the reverse of Drawing::Load. The pen has no owner
    // while the graphic uses it as both used and base style, so the manager's list can still claim
    // it.
    EXPECT_EQ(LoadCauseAt(b.v, 4, 44, [&](KeArchive& ar) {
                  graphics.LoadOwned(ar);
                  styles.LoadOwned(ar);
              }),
              CArchiveException::none);
    ASSERT_EQ(styles.GetCount(), 1);
    ASSERT_EQ(graphics.GetCount(), 1);
    EXPECT_EQ(graphics.GetAt(0)->GetBaseStyle(), styles.GetAt(0));
    EXPECT_FALSE(graphics.GetAt(0)->IsUsingPrivateStyle());
    // Graphics first, as they still point at the pen that the style list owns.
    graphics.DeleteAll();
    styles.DeleteAll();
}

TEST(KelGraphicRecord, AnAssociationWithADeletedAssociateComesBackWithoutAPhantom)
{
    const int graphicsBefore = KeTestGraphic::s_alive;
    ByteVec bytes;
    {
        Drawing d;
        auto* leader = new KeTestGraphic(KelGraphic::typeStream);
        auto* kept = new KeTestGraphic(KelGraphic::typeText);
        auto* gone = new KeTestGraphic(KelGraphic::typeArrow);
        leader->SetID(1), kept->SetID(2), gone->SetID(3);
        d.graphics.AddTail(leader), d.graphics.AddTail(kept), d.graphics.AddTail(gone);
        KelGraphicAssociation* a = d.associations.FindOrCreateAssociationByLeader(leader);
        // The deleted associate stands before the kept one, so leaving it out on storing must move
        // the later member up from place 2 to place 1.
        a->GetMembers().AddTail(gone);
        a->GetMembers().AddTail(kept);
        KelGraphicList doomed;
        doomed.AddTail(gone);
        // Deleting marks the graphic instead of freeing it. The association is then brought up to
        // date through its leader, with the same number passed, and still lists a deleted member
        // at place 1.
        d.graphics.DeleteGraphics(doomed, 5);
        d.associations.UpdateAfterSingleGraphicAction(leader, 5);
        EXPECT_TRUE(a->GetMembers().GetAt(1)->IsDeleted());
        bytes = StoreBytes([&](KeArchive& ar) { d.Store(ar); });
        // The graphics linked to those in the list are freed here, before the drawing's destructor
        // deletes the list itself. The live count at the end would include any left over.
        for (POSITION p = d.graphics.GetHeadPosition(); p;)
            static_cast<KelGraphic*>(d.graphics.GetNext(p))->DeleteAllLinkedGraphics();
    }
    Drawing back;
    ASSERT_EQ(LoadCauseAt(bytes, 4, 44, [&](KeArchive& ar) { back.Load(ar); }), CArchiveException::none);
    ASSERT_EQ(back.graphics.GetCount(), 2);
    ASSERT_EQ(back.associations.GetCount(), 1);
    auto* a = dynamic_cast<KelGraphicAssociation*>(back.associations.GetAt(0));
    ASSERT_NE(a, nullptr);
    // Leader and kept associate remain, and each must be the same object as in the graphics list.
    // A member made anew from the file would carry the right id but fail the address comparison.
    ASSERT_EQ(a->GetMembers().GetCount(), 2);
    EXPECT_EQ(a->GetMembers().GetAt(0), back.graphics.GetAt(0));
    EXPECT_EQ(a->GetMembers().GetAt(1), back.graphics.GetAt(1));
    EXPECT_EQ(a->GetMembers().GetAt(1)->GetID(), 2u);
    // Two graphics read, nothing more made that nobody owns.
    EXPECT_EQ(KeTestGraphic::s_alive, graphicsBefore + 2);
}

} // namespace
