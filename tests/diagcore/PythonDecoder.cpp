#include "PythonDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

std::string RunPythonDecoder(const char* script, const std::vector<BYTE>& bytes)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "decoder-input-XXXXXX").string();
    char* path = pattern.data();
    const int fd = mkstemp(path);
    if (fd < 0) {
        ADD_FAILURE() << "no temporary file for " << script;
        return {};
    }
    const bool written = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    close(fd);
    std::string out;
    if (!written) {
        ADD_FAILURE() << "the bytes for " << script << " were not written";
    } else {
        const std::string command =
            "/usr/bin/python3 " + std::string(TW_DETECT_FIXTURES) + "/" + script + " " + path;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            EXPECT_EQ(pclose(pipe), 0) << script << " ended in an error";
        } else {
            ADD_FAILURE() << "could not start " << script;
        }
    }
    unlink(path);
    return out;
}
