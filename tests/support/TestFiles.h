// Committed fixtures and the independent python3 checkers beside them.
#pragma once

#include "platform/windef.h"

#include <string>
#include <vector>

// The bytes of a committed fixture; a fixture missing or empty fails the
// calling test.
std::vector<BYTE> ReadFixture(const std::string& path);
// The same as text.
std::string ReadFixtureText(const std::string& path);

// Runs Debian's /usr/bin/python3 on script with args, without a shell; what
// it printed (its errors too with withErrors), and its exit status in
// status (-1 when it could not run or did not exit).
std::string RunPython(const std::string& script, const std::vector<std::string>& args, int& status,
                      bool withErrors = false);

// An independent decoder (written from a stored format, not from our code)
// run over bytes, handed to it in a scratch file: what it printed. A
// decoder that cannot run or ends in an error fails the calling test.
// Arguments, when given, come before the file's name.
std::string RunPythonDecoder(const std::string& script, const std::vector<BYTE>& bytes,
                             const std::vector<std::string>& args = {});

// Every value of an INI file as "section/key=value" lines, read by
// python3's configparser; a file it cannot read fails the calling test.
std::string ReadIniWithPython(const std::string& path);
