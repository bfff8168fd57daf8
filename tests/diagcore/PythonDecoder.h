// Runs one of the independent decoders of the fixtures folder (Python
// scripts written from the stored formats, not from our code) over bytes.
#pragma once

#include "platform/windef.h"

#include <string>
#include <vector>

// The bytes go to a temporary file handed to the script; what it printed.
// A script that cannot run or ends in an error fails the calling test.
std::string RunPythonDecoder(const char* script, const std::vector<BYTE>& bytes);
