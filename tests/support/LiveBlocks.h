// Counts the heap blocks this thread takes and gives back, so a test sees
// in any build that an operation kept nothing: the leak checker of the
// sanitizer run remains the second net.
#pragma once

#include <cstdint>
#include <functional>

// Runs fn and returns how many heap blocks it took on this thread and has
// not given back. Lazily made program state counts too: run the operation
// once before measuring it.
int64_t BlocksKeptBy(const std::function<void()>& fn);
// GoogleTest keeps the stack of SCOPED_TRACE grown once it grew: trace
// outside the measured run.
