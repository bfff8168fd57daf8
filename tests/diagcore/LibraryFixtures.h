// A compiled symbol library on disk for the tests that open one.
#pragma once

#include <string>

// One library holding the definition "Pump", written at path in the
// current format; false when it could not be written.
bool WriteCompiledLibrary(const std::string& path);
