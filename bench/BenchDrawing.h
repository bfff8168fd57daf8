// The benches' large drawing: count symbols and count streams of 4
// vertices, spread pseudo-randomly (a fixed sequence) over a square of
// spread units a side (12,000 unless told) on a few layers, line styles
// and symbol definitions. The same drawing for every bench, so their
// times can be set side by side.
#pragma once

#include "diagcore/shell/KelDoc.h"

#include <memory>

constexpr int kBenchSpread = 12000;

std::unique_ptr<KelDoc> MakeBenchDrawing(int count, int spread = kBenchSpread);
