// Calls the layer cannot serve: a raster operation it lacks, a style it
// ignores. Such a call still answers with the platform's failure value;
// the log says why, for tests to read, and a debug build prints each kind
// once on the standard error, so nothing is refused in silence.
#pragma once

#include "platform/windef.h"

#include <string>
#include <vector>

struct LayerLogEntry {
    std::string call;    ///< the function that refused, "BitBlt"
    std::string what;    ///< what it lacks, "raster operation 0x00A000C9"
    DWORD count = 0;     ///< times refused so
};

// One entry per kind (call and what), counted; the log stays as small as
// the kinds are few, however often a program repeats a call.
void LayerLogUnserved(const char* call, const std::string& what);
const std::vector<LayerLogEntry>& LayerLogEntries();
void LayerLogClear();
