// The drawing the program's end-to-end tests share, as the build writes
// it (make-fixture-drawing): two symbols of the definition "Tank" of the
// drawing's private library, each a square of side 2 * kFixtureHalf
// centred on its position, with a snap point in the middle of its left and
// of its right side. The second stands right of the first with clear space
// between, offset in y so that a stream between the facing snap points
// has to bend.
#pragma once

#include "uibase/KePoint.h"

inline constexpr const char* kFixtureDefName = "Tank";
inline constexpr int kFixtureHalf = 100;
inline constexpr WORD kFixtureSnapLeft = 0;
inline constexpr WORD kFixtureSnapRight = 1;
inline const KePoint kFixtureFirstAt(-300, 0);
inline const KePoint kFixtureSecondAt(300, 120);
