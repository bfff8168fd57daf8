#include "TestFiles.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::vector<BYTE> ReadFixture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<BYTE> bytes(std::istreambuf_iterator<char>(in), {});
    if (!in.good() && !in.eof())
        ADD_FAILURE() << "fixture " << path << " could not be read";
    else if (bytes.empty())
        ADD_FAILURE() << "fixture " << path << " is missing or empty";
    return bytes;
}

std::string ReadFixtureText(const std::string& path)
{
    const std::vector<BYTE> bytes = ReadFixture(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string RunPython(const std::string& script, const std::vector<std::string>& args, int& status,
                      bool withErrors)
{
    status = -1;
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (withErrors)
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> words = {"/usr/bin/python3", script};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            text.append(buffer, size_t(n));
        }
        int wstatus = 0;
        while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
        }
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    ::close(out[0]);
    return text;
}

std::string RunPythonDecoder(const std::string& script, const std::vector<BYTE>& bytes,
                             const std::vector<std::string>& args)
{
    const ScratchDir scratch("decoder");
    const std::string input = scratch / "input.bin";
    {
        std::ofstream file(input, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!file.good()) {
            ADD_FAILURE() << "the bytes for " << script << " were not written";
            return {};
        }
    }
    int status = -1;
    std::vector<std::string> words = args;
    words.push_back(input);
    const std::string out = RunPython(script, words, status);
    EXPECT_EQ(status, 0) << script << " did not run or ended in an error";
    return out;
}

std::string ReadIniWithPython(const std::string& path)
{
    int status = -1;
    const std::string out = RunPython(TW_SUPPORT_DIR "/read_ini.py", {path}, status);
    EXPECT_EQ(status, 0) << "read_ini.py did not read " << path;
    return out;
}
