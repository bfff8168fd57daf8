// What lies under the cursor at a press: the reference point, a handle of
// the selection enclosure or of a selected graphic, a symbol's snap point,
// a selected or an unselected graphic, the inside of the enclosure. The
// task manager keeps one for its document; repeated presses on graphics
// lying over one another hit each in turn, because a cycling test begins
// one graphic after the first it hit last time.
//
// It names the document's list, reference point and enclosure without
// owning them, and lives no longer than the document.
#pragma once

#include "diagcore/interaction/KeCyclicListIterator.h"
#include "uibase/KePoint.h"
#include "uibase/KeRect.h"

class Kel2Draw;
class KelDoc;
class KelGraphic;
class KelGraphicRef;
class KelSelectMgr;

class KelHitTest {
public:
    // Hit flags.
    enum : DWORD {
        hitHandle = 0x1,            ///< of the enclosure or of a selected graphic
        hitUnselected = 0x2,
        hitSelected = 0x4,
        hitRefPoint = 0x8,
        hitInsideEnclosure = 0x10,  ///< only with the drawing's drag area on
        hitSnapPoint = 0x20,        ///< a symbol's, only while snap points show
    };

    explicit KelHitTest(KelDoc* doc);
    // Resumes where other stands now, with its tip mode; the flags clear.
    KelHitTest(const KelHitTest& other);
    KelHitTest& operator=(const KelHitTest&) = delete;

    // TRUE when any flag is set. Without cycling the walk begins at the
    // head and the hit is the last graphic hit, the one drawn on top; a
    // cycling walk begins after the first graphic the last cycling one hit.
    BOOL HitTest(Kel2Draw* draw, const KePoint& pointLP, BOOL cycle);
    // From the head: in tip mode the first symbol whose snap point is in
    // range ends the walk; the first graphic hit becomes the hit.
    BOOL HitTestForTip(Kel2Draw* draw, const KePoint& pointLP);
    // The point of the enclosure that stays while its handle is dragged:
    // the opposite corner or the middle of the opposite side. Any other
    // handle gives the top-left corner.
    KePoint GetOppositeHandlePoint() const;
    // The same point of any rectangle, for any handle.
    static KePoint GetOppositeHandlePoint(const KeRect& rect, int handle);

    DWORD GetFlags() const { return m_flags; }
    BOOL IsFlag(DWORD mask) const { return (m_flags & mask) != 0; }
    // Null when the test hit no graphic.
    KelGraphic* GetHit() const { return m_pHit; }
    int GetHandle() const { return m_handle; }
    WORD GetSnapIndex() const { return m_snapIndex; }
    BOOL IsTipMode() const { return m_bTipMode; }
    void SetTipMode(BOOL tipMode) { m_bTipMode = tipMode; }
    KelSelectMgr* GetEnclosure() const { return m_pEnclosure; }

private:
    void Clear();

    KelGraphic* m_pHit = nullptr;            ///< not owned
    KeCyclicListIterator m_iterator;         ///< the walk of one test
    KeCyclicListIterator m_resume;           ///< where the next cycling test begins
    KelGraphicRef* m_pRefPoint;              ///< the document's; may be null
    KelSelectMgr* m_pEnclosure;              ///< the document's; may be null
    DWORD m_flags = 0;                       ///< the hit... bits
    int m_handle = 0;                        ///< the handle type hit, 0 none
    WORD m_snapIndex = 0;                    ///< of the snap point hit
    BOOL m_bTipMode = FALSE;
};
