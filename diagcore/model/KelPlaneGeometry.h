// The plane transforms of the model, in logical units (0.1 mm, y growing
// downwards): rotation by whole degrees, the placement of a point of a
// symbol's local frame and its inverse, mirroring, and the bounding box of
// an elliptic arc. None stores anything.
//
// Rotations by 90, 180 and -90 degrees use exact factors, so repeated
// quarter turns bring points back; every other angle, 270 included, goes
// through the sine and cosine. Rounding is half away from zero.
#pragma once

#include "uibase/KeRect.h"

// Rotates (x, y) about the origin, in single precision.
void RotatePointByDegrees(float* x, float* y, short degrees);
// Rotates p about centre; p is left alone when it is the centre.
void RotatePointAboutCentre(KePoint* p, const KePoint* centre, short degrees);

// From a symbol's or primitive's local frame to the drawing: scale, rotate,
// then negate x when flipped. Returns result.
KePoint* ScaleRotateFlipPoint(KePoint* result, const KePoint* p, float sx, float sy, short degrees,
                              BOOL flipped);
// The way back, without the scale: negate x when flipped, rotate by
// -degrees; in place.
void UnRotateAndUnFlipPoint(KePoint* p, short degrees, BOOL flipped);

// Mirrors the points about the line through a and b: when a and b share
// their x, every y becomes 2 a.y - y; else when they share their y, every
// x becomes 2 a.x - x; any other line leaves the points alone. (So a
// vertical a-b turns the points upside down: its callers expect that.)
void FlipPoints(KePoint* points, WORD count, const KePoint* a, const KePoint* b);

// Whether (x, y) lies strictly inside the arc of the ellipse centred on
// (cx, cy) that runs counter-clockwise from the radial through the start
// point to the radial through the end point; both ends are excluded. When
// the two radials coincide the arc is the whole ellipse, as the drawing
// context draws it, and every point is on it.
BOOL IsAngleInArc(double x, double y, double cx, double cy, double sx, double sy, double ex,
                  double ey);

// The box of the part of the ellipse inscribed in (left, top, right,
// bottom) that lies on the arc from the start point to the end point, by
// a scan of one step per logical unit from each side. The left and top
// edges are the first column and row with a point on the arc, the right
// edge the last column itself and the bottom one past the last row. A side
// with no point on the arc gets the opposite limit.
void CalcArcEnclosure(LONG left, LONG top, LONG right, LONG bottom, LONG sx, LONG sy, LONG ex, LONG ey,
                      KeRect* result);
