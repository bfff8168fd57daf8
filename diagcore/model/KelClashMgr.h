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
#include <unordered_map>
#include <vector>

class Kel2Draw;
class KeRect;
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
    // With an area (logical units), only streams that can show a gap in it
    // take part: those whose display enclosure meets the area grown by the
    // gap distance and the widest stream, and those whose enclosure is not
    // known (empty). A gap that touches the area is then found as without
    // one, since both of its streams meet the grown area.
    void DetectAllLineClashes(const KelGraphicList& list, Kel2Draw* draw, const KeRect* area = nullptr);
    // The same for streams the caller picked from the list in its order:
    // the visible streams on layers the pass shows. A repaint walks its
    // list once for what it draws and for these.
    void DetectAmongStreams(const std::vector<KelGraphicLine*>& streams, Kel2Draw* draw,
                            const KeRect* area = nullptr);
    // What DetectAllLineClashes takes part of the list: a stream, shown,
    // on a layer of the context's layer view.
    static KelGraphicLine* AsStreamInPass(KelGraphic* g, const Kel2Draw* draw);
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
    // The gaps of each gap line, in list order; rebuilt when the list
    // changed since (it grew, or its change stamp moved on a removal).
    void IndexGaps();
    const std::vector<const KelClashGap*>* GapsOf(const KelGraphicLine* line);
    // The stream's style extents and its vertical and horizontal segments.
    static void GatherSegments(KelGraphicLine* line, Stream& stream);
    static void StyleExtents(const KelGraphicLine* line, Stream& stream);
    static void SplitSegments(const KelGraphicLine* line, Stream& stream);
    // Leaves out the streams that cannot show a gap in area.
    void KeepStreamsNear(std::vector<Stream>& streams, const KeRect& area, LONG gapDistance) const;
    static std::vector<Crossing> FindCrossings(const std::vector<Stream>& streams);
    void AddGap(const Stream& cut, const Stream& crossing, LONG x, LONG y, LONG gapDistance);
    void DetectLineClashes(const Stream& cut, const Stream& crossing, LONG gapDistance);
    LONG GapDistance() const;

    Kel2Draw* m_pDraw = nullptr;   ///< of the last detection or setup; not owned
    // Drawing a line walked the whole list, for every line: at 10,000
    // streams that was billions of steps a repaint.
    std::unordered_map<const KelGraphicLine*, std::vector<const KelClashGap*>> m_index;
    DWORD m_indexStamp = 0;        ///< the list's change stamp when indexed (0: never)
    INT_PTR m_indexCount = -1;     ///< its count then
};
