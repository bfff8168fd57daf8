// The benches' large drawing: count symbols and count streams of 4
// vertices, spread pseudo-randomly (a fixed sequence) over a square of
// spread units a side (12,000 unless told) on a few layers, line styles
// and symbol definitions. The same drawing for every bench, so their
// times can be set side by side.
#pragma once

#include "diagcore/shell/KelDoc.h"
#include "uibase/KeRect.h"

#include <memory>

constexpr int kBenchSpread = 12000;

std::unique_ptr<KelDoc> MakeBenchDrawing(int count, int spread = kBenchSpread);

// What a drawing read from a file has and the made one lacks: a body (a
// rectangle) in each symbol definition and every graphic's display
// enclosure, without which a view culls nothing. The extent of them all.
KeRect EncloseBenchDrawing(KelDoc& doc);
