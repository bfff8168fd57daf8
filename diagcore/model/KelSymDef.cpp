/*
 * Keeps a symbol's shape as two owning lists, one of primitives and one of snap points, and
 * copies, stores, draws, compares and reorders them. Loading and copying both empty the lists
 * first and then fill them one element at a time. Style and pointer upkeep walks the primitives
 * alone, while the snap point methods work by position in their list, because that position is
 * what placed symbols refer to. Records read from the old library format enter through
 * TakeYourPrimitives, which sorts them into the two lists.
 */
#include "diagcore/model/KelSymDef.h"
#include "diagcore/model/KelPtrUpdate.h"
#include "uibase/KeArchive.h"

#include <vector>

KE_IMPLEMENT_CLASS(KelSymDef, "KelSymDef")

KelSymDef& KelSymDef::operator=(const KelSymDef& other)
{
    if (&other == this)
        return *this;
    KelGraphicStyle::operator=(other);
    m_specSheet = other.m_specSheet;
    CopyPrimitives(&other);
    return *this;
}

KelSymDef::~KelSymDef()
{
    DeletePrimitives();
}

void KelSymDef::DeletePrimitives()
{
    m_primitives.DeleteAll();
    m_snapPoints.DeleteAll();
}

// Null entries are not cloned, so whatever follows one moves up a place in the copy.
void KelSymDef::CopyPrimitives(const KelSymDef* other)
{
    // Without this test the deletion below would destroy the very elements that are to be cloned.
    if (other == this)
        return;
    DeletePrimitives();
    for (POSITION p = other->m_primitives.GetHeadPosition(); p;)
        if (auto* primitive = static_cast<KelSLPrimitive*>(other->m_primitives.GetNext(p)))
            m_primitives.AddTail(primitive->Clone());
    for (POSITION p = other->m_snapPoints.GetHeadPosition(); p;)
        if (auto* snap = static_cast<KelSLPrimitive*>(other->m_snapPoints.GetNext(p)))
            m_snapPoints.AddTail(snap->Clone());
}

// ---- Storing

namespace {

// Owned elements of T, one at a time, so a count beyond the file ends at
// its end; a null element is refused.
template <class T>
void ReadOwned(KeArchive& ar, KelSLPList& list)
{
    DWORD count = 0;
    ar.ReadDWord(count);
    for (DWORD i = 0; i < count; ++i) {
        T* element = nullptr;
        KeReadOwnedObject(ar, element);
        // Elements read before the exception are already in the list, so the definition still owns
        // them and deletes them later.
        if (!element)
            AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
        list.AddTail(element);
    }
}

} // namespace

// The order of the reads must match Store exactly. Anything the definition held before is deleted
// first, so loading replaces and does not append.
void KelSymDef::Load(KeArchive& ar)
{
    DeletePrimitives();
    KelGraphicStyle::Load(ar);
    m_specSheet.Load(ar);
    ReadOwned<KelSLPrimitive>(ar, m_primitives);
    ReadOwned<KelSLPSnapPt>(ar, m_snapPoints);
}

// Each list must write a DWORD count followed by its elements, since that is what ReadOwned
// expects.
void KelSymDef::Store(KeArchive& ar) const
{
    KelGraphicStyle::Store(ar);
    m_specSheet.Store(ar);
    m_primitives.Store(ar);
    m_snapPoints.Store(ar);
}

// ---- Styles and pointers

void KelSymDef::SetMarked_UsedStyles()
{
    // Only the primitives are walked; a snap point's style is not marked from here.
    for (POSITION p = m_primitives.GetHeadPosition(); p;)
        if (auto* primitive = static_cast<KelSLPrimitive*>(m_primitives.GetNext(p)))
            if (KelGraphicStyle* style = primitive->GetBaseStyle())
                style->SetMarked(TRUE);
}

void KelSymDef::CreatePrivateStyleFromBase()
{
    for (POSITION p = m_primitives.GetHeadPosition(); p;)
        if (auto* primitive = static_cast<KelSLPrimitive*>(m_primitives.GetNext(p)))
            primitive->CreatePrivateStyleFromBase();
}

// Passes the update on to each primitive; the pointers held in the two lists themselves stay as
// they are.
void KelSymDef::ReplacePtrs(KelPtrUpdate& update)
{
    for (POSITION p = m_primitives.GetHeadPosition(); p;)
        if (auto* primitive = static_cast<KelSLPrimitive*>(m_primitives.GetNext(p)))
            primitive->ReplacePtrs(update);
}

BOOL KelSymDef::IsPtrInUse(void* ptr) const
{
    // Null is answered at once, so that an empty base style is not taken for a use.
    if (!ptr)
        return FALSE;
    for (POSITION p = m_primitives.GetHeadPosition(); p;) {
        auto* primitive = static_cast<KelSLPrimitive*>(m_primitives.GetNext(p));
        if (primitive && (primitive == ptr || primitive->IsPtrInUse(ptr)))
            return TRUE;
    }
    return FALSE;
}

// ---- Snap points

BOOL KelSymDef::GetSnapPointPos(WORD index, KePoint& out) const
{
    if (index >= GetSnapPointCount())
        return FALSE;
    const auto* snap = static_cast<const KelSLPSnapPt*>(m_snapPoints.GetAt(index));
    if (!snap)
        return FALSE;
    out = snap->GetPosition();
    return TRUE;
}

// The probe is offered to the snap points in turn and the first acceptance ends the search. out
// and distance are handed to each snap point tried, so their values after a FALSE depend on
// Constrain.
BOOL KelSymDef::SnapPtCheck(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                            BOOL flip, const KePoint& probe, KePoint& out, WORD range, WORD unused,
                            int& distance, WORD& index)
{
    index = 0;
    // index advances past null entries too, which keeps it equal to the list position
    // GetSnapPointPos expects. If the second of three accepts, index is 1; if none does, it is 3.
    for (POSITION p = m_snapPoints.GetHeadPosition(); p; ++index) {
        auto* snap = static_cast<KelSLPrimitive*>(m_snapPoints.GetNext(p));
        if (snap && snap->Constrain(draw, origin, sx, sy, degrees, flip, probe, out, range, unused, distance))
            return TRUE;
    }
    return FALSE;
}

void KelSymDef::SetSnapIndex(WORD from, WORD to)
{
    // Only moves towards the head are made. As to lies before from, taking the element out does
    // not shift the target position.
    if (to >= from || from >= GetSnapPointCount())
        return;
    POSITION at = m_snapPoints.FindIndex(from);
    auto* moved = static_cast<KelSLPrimitive*>(m_snapPoints.GetAt(at));
    m_snapPoints.RemoveAt(at);
    // With A, B, C, D, moving from 3 to 1 gives A, D, B, C: the snap points between the two places
    // each go up by one index.
    m_snapPoints.InsertBefore(m_snapPoints.FindIndex(to), moved);
}

namespace {

// Exact equality with no tolerance; a point one unit away does not match.
BOOL SamePoint(const KePoint& a, const KePoint& b)
{
    return a.x == b.x && a.y == b.y;
}

} // namespace

void KelSymDef::AdoptSnapIDs(const KelSymDef* other)
{
    if (!other || other == this)
        return;
    std::vector<KelSLPSnapPt*> mine;
    for (POSITION p = m_snapPoints.GetHeadPosition(); p;)
        mine.push_back(static_cast<KelSLPSnapPt*>(m_snapPoints.GetNext(p)));
    // Marks the entries already matched, so that two snap points at the same position are paired
    // with two different ones and none enters the new order twice.
    std::vector<bool> taken(mine.size(), false);
    KelSLPList ordered;
    for (POSITION p = other->m_snapPoints.GetHeadPosition(); p;) {
        const auto* theirs = static_cast<const KelSLPSnapPt*>(other->m_snapPoints.GetNext(p));
        if (!theirs)
            continue;
        // With own points at P, Q, R and the other's at R, P, the result is R, P, Q. A point of
        // the other's without a partner here leaves no gap, so later matches then get lower
        // indices than they have there.
        for (size_t i = 0; i < mine.size(); ++i)
            if (!taken[i] && mine[i] && SamePoint(mine[i]->GetPosition(), theirs->GetPosition())) {
                taken[i] = true;
                ordered.AddTail(mine[i]);
                break;
            }
    }
    // Null entries are never taken, so they end up here as well.
    for (size_t i = 0; i < mine.size(); ++i)
        if (!taken[i])
            ordered.AddTail(mine[i]);
    // ordered now has every former entry exactly once, so the owning list neither loses nor
    // doubles an element.
    m_snapPoints = ordered;
}

// ---- Drawing

void KelSymDef::DrawObject(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees, BOOL flip)
{
    m_primitives.DrawObject(draw, origin, sx, sy, degrees, flip);
}

void KelSymDef::DrawSnapPoints(Kel2Draw* draw, const KePoint& origin, float sx, float sy, SHORT degrees,
                               BOOL flip)
{
    m_snapPoints.DrawObject(draw, origin, sx, sy, degrees, flip);
}

void KelSymDef::CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& out, const KePoint& origin, float sx,
                                          float sy, SHORT degrees, BOOL flip, BOOL withStyle)
{
    m_primitives.CalculateDisplayEnclosure(draw, out, origin, sx, sy, degrees, flip, withStyle);
}

// ---- Comparison

BOOL KelSymDef::IsSameSymDef(const KelSymDef* other) const
{
    if (!other || GetName() != other->GetName())
        return FALSE;
    if (m_primitives.GetCount() != other->m_primitives.GetCount())
        return FALSE;
    // The counts are equal at this point, so both walks end together.
    POSITION a = m_primitives.GetHeadPosition(), b = other->m_primitives.GetHeadPosition();
    while (a && b) {
        const auto* pa = static_cast<const KelSLPrimitive*>(m_primitives.GetNext(a));
        const auto* pb = static_cast<const KelSLPrimitive*>(other->m_primitives.GetNext(b));
        // A null entry counts as type 0 and therefore matches another null entry.
        if ((pa ? pa->GetType() : 0) != (pb ? pb->GetType() : 0))
            return FALSE;
    }
    return TRUE;
}

// A null def finds nothing, because IsSameSymDef refuses null.
KelSymDef* KelSymDefList::FindSymDef(const KelSymDef* def) const
{
    for (POSITION p = GetHeadPosition(); p;)
        if (auto* candidate = static_cast<KelSymDef*>(GetNext(p)))
            if (candidate->IsSameSymDef(def))
                return candidate;
    return nullptr;
}

// ---- The old library format

void KelSymDef::TakeYourPrimitives(std::vector<KelSLPrimitive*>& records, size_t first, size_t count, COLORREF fill)
{
    // Written as a difference because first + count could wrap round: with first 5 and the largest
    // possible count the sum would be 4, and the loop would end before it began.
    for (size_t k = first; k < records.size() && k - first < count; ++k) {
        KelSLPrimitive* record = records[k];
        // Emptied before the record is sorted, so the vector no longer refers to an object that
        // this definition owns or has deleted.
        records[k] = nullptr;
        if (!record)
            continue;
        if (record->IsType(KelSLPrimitive::typeSnapPt)) {
            m_snapPoints.AddTail(record);
        } else if (auto* centre = dynamic_cast<KelSLPFillCentre*>(record)) {
            // The colour passes through the centre, and what the centre gives back becomes the
            // fill. The centre joins neither list, so it has to be deleted here.
            centre->SetColor(fill);
            SetFillColor(centre->GetColor());
            delete centre;
        } else {
            m_primitives.AddTail(record);
        }
    }
}
