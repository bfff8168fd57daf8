// Writes compiled entries as a C++ source of the deliverable: the bytes as
// constant arrays and one registration object, so that the deliverable
// registers its resources with the layer when it is loaded.
#pragma once

#include "tools/rc/RcCompiler.h"

#include <string>
#include <vector>

std::string RcWriteSource(const std::vector<RcEntry>& entries, const std::string& module, int role);
// A make-style dependency file: the output depends on every file read.
std::string RcWriteDepfile(const std::string& output, const std::vector<std::string>& inputs);
