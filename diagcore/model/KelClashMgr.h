// The gaps where streams cross, found afresh before each view repaint or
// printed page and clipped out of each stream while it is drawn. Whoever
// draws (a view's repaint, the printing of a page) owns one manager and
// hands it to the view options for the pass, so each pass has gaps of
// its own. The manager owns its gaps and cannot be copied.
//
// The rule: a vertical segment of a stream is cut where it strictly
// crosses a horizontal segment of another stream; sloping segments,
// touching ends, crossings at a vertex, hidden streams, streams on layers
// the pass does not show and symbol lines make no gap.
#pragma once

#include "diagcore/model/KeListIterator.h"
#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelClashGap.h"

#include <cstdint>
#include <vector>

class Kel2Draw;
class KelGraphic;
class KelGraphicLine;
class KelGraphicList;

class KelClashMgr : public KeObjList<KelClashGap> {
public:
    KelClashMgr() = default;
    // A copy would hold the same gaps and delete them twice.
    KelClashMgr(const KelClashMgr&) = delete;
    KelClashMgr& operator=(const KelClashMgr&) = delete;
    ~KelClashMgr() override;

    // Forgets the old gaps and finds those of the visible streams of list
    // (on layers in the context's layer view, when it has options), in the
    // order of trying each stream against every other in list order.
    void DetectAllLineClashes(const KelGraphicList& list, Kel2Draw* draw);
    // The gaps of line against each other line from the iterator on.
    void DetectLineClashes(KelGraphicLine* line, KeListIterator<const KelGraphicList, KelGraphic> others);
    // The gaps cut in line where it crosses other.
    void DetectLineClashes(KelGraphicLine* line, KelGraphicLine* other);
    // Vertical a-b strictly crosses horizontal c-d: gap's position set.
    BOOL DetectSegmentClash(KelClashGap& gap, const KePoint& a, const KePoint& b, const KePoint& c,
                            const KePoint& d) const;

    // Keeps the context and computes every gap's clip rectangle for it.
    void SetupForAllLineClashDraw(Kel2Draw* draw);
    // Before line is drawn: its gaps leave the clipping region, the DC's
    // state saved first; a line without gaps leaves the DC as it is.
    void SetupForLineClashDraw(Kel2Draw* draw, const KelGraphicLine* line);
    // After it: the DC as it was, when SetupForLineClashDraw saved it.
    void RestoreAfterLineClashDraw(Kel2Draw* draw);

    Kel2Draw* GetDraw() const { return m_pDraw; }

protected:
    // Takes ownership.
    void AddClash(KelClashGap* gap);

private:
    struct Stream;
    // A vertical segment of one stream strictly crossing a horizontal one
    // of another: indices of the streams and of the segments in each, and
    // the point (kept here: looking it up again misses the cache).
    struct Crossing {
        uint32_t cut, crossing, vertical, horizontal;
        LONG x, y;
    };
    void DeleteGaps();
    static void GatherSegments(KelGraphicLine* line, Stream& stream);
    static std::vector<Crossing> FindCrossings(const std::vector<Stream>& streams);
    void AddGap(const Stream& cut, const Stream& crossing, LONG x, LONG y, LONG gapDistance);
    void DetectLineClashes(const Stream& cut, const Stream& crossing, LONG gapDistance);
    LONG GapDistance() const;

    Kel2Draw* m_pDraw = nullptr;   ///< of the last detection or setup; not owned
};
