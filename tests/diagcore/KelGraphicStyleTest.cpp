/*
 * Checks the style base class through its public calls: the marked bit and the marked ids,
 * assignment and copying, the archive record, and the answers a style gives when it overrides
 * nothing. Most tests run a table of named rows in a loop, and SCOPED_TRACE puts the row into any
 * failure message. Mark and copy rows build their own styles, and StateOf turns the result into a
 * StyleState that is compared as a whole. Archive tests write and read through StoreBytes and
 * LoadBytes, against records spelled out by hand with Bytes. KeTestStyle stands in where a style
 * with a type and a clone is needed.
 */
#include "diagcore/model/KelGraphicStyle.h"

#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelGrLineVertx.h"
#include "tests/uibase/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A concrete style, as line and text styles are: its own type, a clone.
class KeTestStyle : public KelGraphicStyle {
    KE_DECLARE_CLASS(KeTestStyle)
public:
    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelGraphicStyle* Clone() const override { return new KeTestStyle(*this); }
    // The type test below needs this value to have bit 1 set and bit 2 clear.
    DWORD GetType() const override { return typeSymDef; }
};
// The hand-built record of a concrete style carries this same string, so the two must change
// together.
KE_IMPLEMENT_CLASS(KeTestStyle, "KeTestStyle")

namespace {

// Taking 1 out of {1, 2, 1} leaves {1, 2}; a search from the front would leave {2, 1}.
TEST(KelMarkArray, SearchesFromTheBack)
{
    enum Op { find, remove };
    const struct {
        const char* name;
        std::vector<DWORD> initial;
        Op op;
        DWORD id;
        int result;   // Find: 1 or 0; Remove: 0 or -1
        std::vector<DWORD> after;
    } cases[] = {
        {"find present", {4, 7}, find, 7, 1, {4, 7}},
        {"find absent", {4, 7}, find, 5, 0, {4, 7}},
        {"find in an empty array", {}, find, 0, 0, {}},
        {"remove takes the last occurrence", {1, 2, 1}, remove, 1, 0, {1, 2}},
        {"remove the only one", {9}, remove, 9, 0, {}},
        {"remove absent changes nothing", {1, 2}, remove, 3, -1, {1, 2}},
        {"remove from an empty array", {}, remove, 3, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KelMarkArray marks;
        for (DWORD id : c.initial)
            marks.Add(id);
        EXPECT_EQ(c.op == find ? marks.Find(c.id) : marks.Remove(c.id), c.result);
        // An empty array gives an empty range here, and so an empty vector.
        std::vector<DWORD> after(marks.GetData(), marks.GetData() + marks.GetSize());
        EXPECT_EQ(after, c.after);
    }
}

// What can be seen of a style: its name, its marked bit, the ids 1 to 9
// it is marked with.
struct StyleState {
    std::string name;
    BOOL marked;
    std::vector<DWORD> ids;
    // The ids are compared in order, which works because StateOf collects them in ascending order,
    // whatever order they were set in.
    bool operator==(const StyleState&) const = default;
};

StyleState StateOf(const KelGraphicStyle& s)
{
    StyleState state{s.GetName().Std(), s.IsMarked(), {}};
    // A row that marks an id outside this range would not see it in the snapshot, and an id held
    // twice shows once.
    for (DWORD id = 1; id <= 9; ++id)
        if (s.IsMarked(id))
            state.ids.push_back(id);
    return state;
}

// It has to share a namespace with StyleState, since googletest finds it by argument-dependent
// lookup.
void PrintTo(const StyleState& s, std::ostream* os)
{
    *os << '"' << s.name << "\" marked " << s.marked << " ids " << ::testing::PrintToString(s.ids);
}

// A style named S, marked, tagged 5.
void MakeSource(KelGraphicStyle& s)
{
    s.SetName("S");
    // With one argument SetMarked sets the style's own bit; with two it adds or removes an id.
    s.SetMarked(TRUE);
    s.SetMarked(5, TRUE);
}

TEST(KelGraphicStyle, MarksAssignmentAndStorage)
{
    const struct {
        const char* name;
        std::function<StyleState()> run;
        StyleState expected;
    } cases[] = {
        {"an id set twice and removed once is absent",
         [] {
             KelGraphicStyle s;
             s.SetMarked(7, TRUE);
             s.SetMarked(7, TRUE);
             // One removal has to undo both settings, so a style may hold an id only once: a
             // second 7 would survive, as KelMarkArray::Remove takes out a single occurrence.
             s.SetMarked(7, FALSE);
             return StateOf(s);
         },
         {"", FALSE, {}}},
        {"removing an absent id changes nothing",
         [] {
             KelGraphicStyle s;
             s.SetMarked(3, TRUE);
             s.SetMarked(9, FALSE);
             return StateOf(s);
         },
         {"", FALSE, {3}}},
        {"the marked bit is apart from the ids",
         [] {
             KelGraphicStyle s;
             s.SetMarked(2, TRUE);
             s.SetMarked(TRUE);
             s.SetMarked(2, FALSE);
             return StateOf(s);
         },
         {"", TRUE, {}}},
        {"assignment keeps the target's marks",
         [] {
             KelGraphicStyle source, target;
             MakeSource(source);
             target.SetName("T");
             target.SetMarked(3, TRUE);
             // The name and the marked bit come over, but the ids belong to the target: it keeps
             // its 3 and does not gain the source's 5.
             target = source;
             return StateOf(target);
         },
         {"S", TRUE, {3}}},
        {"assignment copies a clear marked bit",
         [] {
             KelGraphicStyle source, target;
             source.SetName("S");
             target.SetMarked(TRUE);
             target = source;
             return StateOf(target);
         },
         {"S", FALSE, {}}},
        {"made from another, without its marks",
         [] {
             KelGraphicStyle source;
             MakeSource(source);
             // The same split as in assignment, except that a new style has no ids of its own to
             // keep.
             KelGraphicStyle copy(&source);
             return StateOf(copy);
         },
         {"S", TRUE, {}}},
        {"stored and read back: the name, the marked bit clear",
         [] {
             KelGraphicStyle source;
             MakeSource(source);
             source.SetName("Pipe 2");
             // The source still has its marked bit and id 5 set here, so finding neither after
             // loading shows that marks do not travel with the record.
             const ByteVec bytes = StoreBytes([&](KeArchive& ar) { source.Store(ar); });
             KelGraphicStyle loaded;
             LoadBytes(bytes, [&](KeArchive& ar) { loaded.Load(ar); });
             return StateOf(loaded);
         },
         {"Pipe 2", FALSE, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
    }
}

TEST(KelGraphicStyle, TheBaseRecordIsItsName)
{
    KelGraphicStyle style;
    style.SetName("Pipe");
    style.SetMarked(TRUE);
    const ByteVec bytes = StoreBytes([&](KeArchive& ar) { ar << &style; });
    Bytes expected;
    // Storing through a pointer puts 0x80 and the class name before the style's own data, so that
    // the reader can tell which class to create.
    expected.u8(0x80).className("KelGraphicStyle").text("Pipe");
    EXPECT_EQ(bytes, expected.v);

    LoadBytes(bytes, [](KeArchive& ar) {
        KelGraphicStyle* p = nullptr;
        ar >> p;
        // The reader hands over a new object, so ownership is taken before an assertion can leave
        // the lambda.
        std::unique_ptr<KelGraphicStyle> own(p);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetKeRuntimeClass(), &KelGraphicStyle::classKelGraphicStyle);
        EXPECT_STREQ(p->GetName(), "Pipe");
        EXPECT_FALSE(p->IsMarked());
    });
}

TEST(KelGraphicStyle, ReadersOfAConcreteStyleRefuseOtherClasses)
{
    Bytes base, vertex, concrete;
    base.u8(0x80).className("KelGraphicStyle").text("Pipe");
    vertex.u8(0x80).className("KelGrLineVertx").u32(1).u32(2);
    concrete.u8(0x80).className("KeTestStyle").text("Pipe");
    auto asBase = [](KeArchive& ar) {
        KelGraphicStyle* p = nullptr;
        ar >> p;
        delete p;
    };
    auto asConcrete = [](KeArchive& ar) {
        KeTestStyle* p = nullptr;
        // The wanted class follows from the pointer's type, so a plain KelGraphicStyle is refused
        // although it is the parent of KeTestStyle.
        KeReadOwnedObject(ar, p);
        delete p;
    };
    const struct {
        const char* name;
        // Refers to the byte vectors built above, which must outlive the table.
        const ByteVec& bytes;
        std::function<void(KeArchive&)> read;
        int cause;
    } cases[] = {
        {"the base where a style is wanted", base.v, asBase, CArchiveException::none},
        {"a concrete style where a style is wanted", concrete.v, asBase, CArchiveException::none},
        {"the base where a concrete style is wanted", base.v, asConcrete, CArchiveException::badClass},
        {"a vertex where a style is wanted", vertex.v, asBase, CArchiveException::badClass},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int cause = CArchiveException::none;
        LoadBytes(c.bytes, [&](KeArchive& ar) {
            // Caught inside the callback, so the exception does not pass through LoadBytes; when
            // nothing is thrown the cause stays none, as the sound rows expect.
            try {
                c.read(ar);
            } catch (const CArchiveException& e) {
                cause = e.m_cause;
            }
        });
        EXPECT_EQ(cause, c.cause);
    }
}

TEST(KelGraphicStyle, TheBaseProtocolDoesNothing)
{
    KelGraphicStyle style;
    style.SetName("Pipe");
    style.SetColor(0x00FF00);
    style.SetFillColor(0x0000FF);
    EXPECT_EQ(style.Clone(), nullptr);   // callers treat null as failure
    EXPECT_EQ(style.GetColor(), 0u);
    EXPECT_EQ(style.GetFillColor(), 0u);
    // Even compared with itself over all attribute bits, the base does not report equality.
    EXPECT_FALSE(style.IsEqualAttrib(&style, 0xFFFFFFFF));
    EXPECT_EQ(style.GetChkBits_Fill(), 0u);
    EXPECT_EQ(style.GetChkBits_LineAttrib(), 0u);
    KelGraphicStyle source;
    source.SetName("Other");
    style.ChangeStyleAttrib(&source, 0xFFFFFFFF);
    EXPECT_STREQ(style.GetName(), "Pipe");
    EXPECT_EQ(style.GetType(), 0u);
    // The type is 0 and shares no bit with any mask, not even the one for all types.
    EXPECT_FALSE(style.IsType(KelGraphicStyle::GetTypeAll()));
}

TEST(KelGraphicStyle, TypesAndCloningOfAConcreteStyle)
{
    KeTestStyle style;
    style.SetName("Valve");
    // A type matches when it shares a bit with the mask, so a mask of 0 matches nothing.
    const struct {
        DWORD mask;
        BOOL is;
    } cases[] = {{1, TRUE}, {2, FALSE}, {0, FALSE}, {KelGraphicStyle::GetTypeAll(), TRUE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(style.IsType(c.mask), c.is);
    }
    std::unique_ptr<KelGraphicStyle> clone(style.Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetName(), "Valve");
    EXPECT_EQ(clone->GetKeRuntimeClass(), &KeTestStyle::classKeTestStyle);
}

TEST(KelGraphicStyle, RegisteredByItsName)
{
    KeRuntimeClass* record = KeRuntimeClass::Find("KelGraphicStyle");
    // The lookup gives the class's static record itself, so comparing addresses is enough.
    ASSERT_EQ(record, &KelGraphicStyle::classKelGraphicStyle);
    std::unique_ptr<CObject> made(record->CreateObject());
    // The cast only looks at the object; made goes on owning it.
    auto* style = dynamic_cast<KelGraphicStyle*>(made.get());
    ASSERT_NE(style, nullptr);
    EXPECT_TRUE(style->GetName().IsEmpty());
    EXPECT_FALSE(style->IsMarked());
}

} // namespace
