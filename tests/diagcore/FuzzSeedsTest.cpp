// Every fuzz target's seeds, read by the target's own harness built without
// the fuzzer: the seeds meant to be sound read, the damaged ones are
// refused, and the seeds the fuzzer found run without a fault. A target
// whose sound seeds do not read starts from nothing.
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// "name=path,name=path" of the harness programs.
std::map<std::string, std::string> Readers()
{
    std::map<std::string, std::string> readers;
    std::stringstream list(TW_SEED_READERS);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        const size_t eq = entry.find('=');
        readers[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    return readers;
}

struct Run {
    int status = -1;
    std::map<std::string, bool> read;   ///< seed name: read, else refused
    std::string output;
};

Run ReadSeeds(const std::string& reader, const std::string& folder)
{
    Run run;
    const std::string command = "'" + reader + "' '" + folder + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe)) {
        run.output += line;
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        if (text.rfind("read ", 0) == 0)
            run.read[text.substr(5)] = true;
        else if (text.rfind("refused ", 0) == 0)
            run.read[text.substr(8)] = false;
    }
    run.status = ::pclose(pipe);
    return run;
}

// The fuzzer's own finds are named by their hash; they carry no intent.
bool FoundByTheFuzzer(const std::string& name)
{
    return name.size() == 40 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
}

struct Target {
    const char* name;
    std::set<std::string> damaged;   ///< every other named seed is sound
};

void CheckTarget(const Target& t, const std::string& folder)
{
    SCOPED_TRACE(t.name);
    const std::map<std::string, std::string> readers = Readers();
    ASSERT_TRUE(readers.count(t.name));
    const Run run = ReadSeeds(readers.at(t.name), folder);
    ASSERT_EQ(run.status, 0) << run.output;
    size_t files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files += entry.is_regular_file();
    EXPECT_EQ(run.read.size(), files) << "every seed gets an answer\n" << run.output;
    size_t sound = 0;
    for (const auto& [name, read] : run.read) {
        if (FoundByTheFuzzer(name))
            continue;
        const bool damaged = t.damaged.count(name) != 0;
        EXPECT_EQ(read, !damaged) << name << (damaged ? " is damaged and must be refused" : " must read");
        sound += !damaged;
    }
    for (const std::string& name : t.damaged)
        EXPECT_TRUE(run.read.count(name)) << name << " is no seed";
    EXPECT_GT(sound, 0u) << "a target needs a sound seed to start from";
}

TEST(FuzzSeeds, CommittedSeedsOfEachTarget)
{
    const Target targets[] = {
        {"list", {"shared-child"}},
        {"graphic",
         {"association-twice", "cut-record", "graphic-as-association", "infinite-scale", "layer-is-a-pen",
          "manager-pen-as-private", "member-count-beyond", "nan-scale", "new-layer", "new-pen-as-vertex",
          "null-vertex", "pen-as-member", "pen-as-vertex", "private-for-two", "private-referred-again",
          "shared-vertex", "stream-on-a-pen", "unknown-class", "vertex-as-style", "vertex-count-beyond",
          "vertex-twice"}},
        {"shape",
         {"arc-without-end", "ellipse-of-one-corner", "ellipse-without-vertices", "rectangle-on-a-foreign-style",
          "stream-cut-in-its-flow", "stream-on-a-foreign-style", "symbol-on-a-line-style",
          "text-on-a-line-style"}},
        {"symdef", {"line-among-snap-points", "short-ellipse", "text-on-line-style"}},
        {"layer", {}},
        // A record of no known type, or a definition's range that leaves a
        // record nobody's, is salvaged as its test shows; the others end
        // the read.
        {"symlib",
         {"old-bad-type.bin", "old-f-between-records.bin", "old-huge-d.bin", "old-huge-font-count.bin",
          "old-huge-n.bin", "old-negative-d.bin", "old-negative-n.bin", "old-overlap.bin",
          "old-text-without-end.bin", "old-version-3.2.bin"}},
        {"symtext", {}},
        {"route", {}},
    };
    for (const Target& t : targets)
        CheckTarget(t, std::string(TW_SEED_FOLDER) + "/" + t.name);
}

// The drawing targets' seeds are written by the model at build time: they
// are written here the same way.
TEST(FuzzSeeds, WrittenSeedsOfTheDrawingTargets)
{
    const ScratchDir scratch("tw-fuzz-seeds");
    const fs::path top = scratch.Path();
    const fs::path bodies = top / "doc", files = top / "drawingfile";
    fs::create_directories(bodies);
    fs::create_directories(files);
    const std::string command = std::string("'") + TW_SEED_WRITER + "' '" + bodies.string() + "' '" +
                                files.string() + "' '" + TW_DETECT_FIXTURES + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::set<std::string> damagedBodies = {"association-among-graphics", "association-without-leader",
                                                 "cut", "graphic-among-associations", "graphic-on-unheld-layer",
                                                 "layer-definition-no-library-holds"};
    Target body{"doc", {"body-cut-after-layer-definition.bin"}};
    Target file{"drawingfile", {}};
    for (const std::string& name : damagedBodies) {
        body.damaged.insert(name + ".bin");
        file.damaged.insert(name + ".twd");
    }
    // The detection fixtures: a header without a body, a library, a kind
    // of no file, and headers of the format before version 5, which the
    // old-format loader reads and the drawing reader refuses.
    for (const char* name : {"current-drawing.bin", "current-kind150.bin", "current-library.bin",
                             "older-2.1-drawing.bin", "older-2.2-drawing.bin", "older-3.1-drawing.bin",
                             "older-3.2-drawing.bin", "older-3.6-drawing.bin", "older-3.6-kind300.bin",
                             "older-4.2-library.bin", "older-huge-version.bin", "older-nan-version.bin"})
        file.damaged.insert(name);
    CheckTarget(body, bodies.string());
    CheckTarget(file, files.string());
    EXPECT_TRUE(fs::exists(files / "inch-a3.twt")) << "a template among the files";
}

} // namespace
