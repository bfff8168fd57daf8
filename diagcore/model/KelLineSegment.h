// Segment geometry shared by streams, lines and symbol lines: hit tests,
// distances, orientations, projection onto a segment and the orthogonal
// helpers of the line tools and the router.
//
// Points are integer logical points unless a function says device units
// (the hit tests convert through the attribute DC). y grows downwards, so
// an orientation of 90 degrees points up the screen. Orientations are
// whole degrees in -179..180.
//
// Coordinates may come from files and be extreme: differences are taken
// in doubles or 64 bits, sums wrap as 32-bit ordinates do elsewhere.
#pragma once

#include "uibase/KeRect.h"

#include <cstdint>

class CDC;
class Kel2Draw;
class KelOptions;

// The free-axes bits of snapping: x may still move, y may still move.
constexpr WORD kFreeAxisX = 0x2;
constexpr WORD kFreeAxisY = 0x4;

// A segment as the hit tests take it: its two ends and the width of the
// line it belongs to; zeroWidth makes the width count as 0.
struct KelHitSegment {
    KePoint a;
    KePoint b;
    int width = 0;          ///< logical units
    BOOL zeroWidth = FALSE;

    int EffectiveWidth() const { return zeroWidth ? 0 : width; }
};

// Whether p (logical) lies within range device pixels of the segment,
// widened by half its width; distance gets the signed device distance from
// the segment's line when the enclosure test passes.
BOOL HitTestSegment(Kel2Draw* draw, const KelHitSegment& segment, const KePoint& p, WORD range, int& distance);
// HitTestSegment of one point against many segments, as snapping and hit
// testing walk a stream: the point is converted once, and a segment that
// lies out of reach by more than the mapping could round away is passed
// over in logical units without asking the DC. The answers are those of
// HitTestSegment.
class KelSegmentHitTest {
public:
    KelSegmentHitTest(Kel2Draw* draw, const KePoint& p, WORD range);
    BOOL Hit(const KelHitSegment& segment, int& distance) const;
    // A segment of no width from a to b that no device test can hit:
    // the quick part of Hit, for walks over many segments.
    BOOL IsOutOfReach(const KePoint& a, const KePoint& b) const
    {
        if (!m_bPrefilter)
            return FALSE;
        const int64_t left = a.x < b.x ? a.x : b.x, right = int64_t(a.x < b.x ? b.x : a.x) + 1;
        const int64_t top = a.y < b.y ? a.y : b.y, bottom = int64_t(a.y < b.y ? b.y : a.y) + 1;
        return m_p.x < left - m_reachX || m_p.x >= right + m_reachX || m_p.y < top - m_reachY ||
               m_p.y >= bottom + m_reachY;
    }

private:
    Kel2Draw* m_pDraw;
    KePoint m_p;          ///< logical
    KePoint m_pDevice;    ///< the point in device units
    WORD m_range;
    BOOL m_bPrefilter;    ///< FALSE where the logical bound does not hold
    int64_t m_reachX;     ///< logical units beyond which no device test can hit
    int64_t m_reachY;
};

// Signed distance of p from the infinite line through a and b.
int GetPointToLineDistance(const KePoint& a, const KePoint& b, const KePoint& p);
// The ordered rectangle of the two ends, right and bottom one further,
// grown by (width + 1) / 2 when the width is not 0, then by the margin.
KeRect GetSegmentEnclosure(const KelHitSegment& segment, WORD margin);
// The device width of a logical length along x.
int LengthLPtoDP(CDC* dc, int length);
// The rectangle ordered, grown by margin on every side, tested half-open.
BOOL PtInInflatedRect(const KeRect& r, const KePoint& p, int margin);

// Whole degrees from a to b: 0 right, 90 up, 180 left, -90 down; 0 for
// one point.
int GetSegmentOrientation(const KePoint& a, const KePoint& b);
// The same without rounding.
double GetSegmentAngle(const KePoint& a, const KePoint& b);
// The opposite direction, in -179..180.
short ReverseOrientation(int degrees);
// Turns point about (cx, cy) by degrees (any value; brought into 0..360).
void RotatePointByAngle(LONG cx, LONG cy, KePoint& point, double degrees);
// Moves p onto the segment a-b; returns the distance in logical units:
// the distance across, averaged with the distance along when p lay beyond
// an end.
int ConstrainPointToSegment(const KePoint& a, const KePoint& b, KePoint& p);
// In device units: p and q on one horizontal or vertical, apart by at
// least one pixel and at most range.
BOOL IsNearAlongAxisDP(Kel2Draw* draw, const KePoint& p, const KePoint& q, WORD range);
double GetSegmentLength(const KePoint& a, const KePoint& b);

// With orthogonal lines on, point keeps to the axis of previous it is
// nearer: it takes previous.x (clearing kFreeAxisX in flags) when it is
// further off in y, else previous.y (clearing kFreeAxisY).
void ConstrainToOrtho(const KelOptions* options, KePoint& point, const KePoint& previous, WORD& flags);
// 0 same point; same x: 3 down (larger y), 1 up; same y: 2 right, 4 left;
// -1 sloping.
int GetOrthoDirection(const KePoint& from, const KePoint& to);
