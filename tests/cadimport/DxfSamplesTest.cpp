// Every DXF file that other CAD programs wrote for Debian's sample data
// (librecad-data), imported whole: each ends in TRUE, or in FALSE with its
// reason logged or shown in a box, within a time limit; the layer and block
// names handed over are ones that ezdxf finds in the file.
#include "CadTestSupport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadTables.h"
#include "cadimport/Cadimport.h"
#include "platform/UiScript.h"
#include "tests/support/ExpectedBoxes.h"

#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

using DxfSamplesTest = CadTest;

constexpr double kTimeLimit = 30;   // seconds per file, sanitizers included

// What ezdxf found in one sample. When read is false the sets say nothing, and the test does not
// compare names for that file.
struct SampleNames {
    bool read = false;                 ///< ezdxf could read the file
    std::set<std::string> layers, blocks;
};

// Turns pairs of hexadecimal digits back into bytes, so names may hold tabs or line ends without
// upsetting the list's format. A single digit left at the end is dropped; a pair that does not
// start with a digit makes stoi throw.
std::string Unhex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

// An F line opens the record of a file, and the L and B lines after it belong to that file until
// the next F. Lines without a tab are skipped, as are names that come before the first F.
std::map<std::string, SampleNames> LoadNames(const std::string& path)
{
    std::map<std::string, SampleNames> names;
    std::istringstream in(ReadFileBytes(path));
    SampleNames* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string kind = line.substr(0, tab), rest = line.substr(tab + 1);
        if (kind == "F") {
            // The status stands behind the last tab, so a path that itself holds a tab stays
            // whole.
            const size_t tab2 = rest.rfind('\t');
            // The pointer stays good while further files are added, since a map does not move its
            // elements.
            current = &names[rest.substr(0, tab2)];
            current->read = rest.substr(tab2 + 1) == "read";
        } else if (current && kind == "L") {
            // Cut to 32 bytes, as the names handed over are; a longer name would otherwise not be
            // found.
            current->layers.insert(Unhex(rest).substr(0, 32));
        } else if (current && kind == "B") {
            current->blocks.insert(Unhex(rest).substr(0, 32));
        }
    }
    return names;
}

// Messages that end an import with its reason.
bool LogTellsAStop(const std::string& log)
{
    // A message about a skipped entity is no reason for FALSE; one of these two texts must be
    // there.
    for (const char* stop : {"FATAL ERROR! - Failed to allocate memory.", "Import stopped"})
        if (log.find(stop) != std::string::npos)
            return true;
    return false;
}

TEST_F(DxfSamplesTest, EverySampleImportsOrSaysWhyNot)
{
    std::vector<std::string> files;
    std::error_code ec;
    // The forms with an error code do not throw. A missing directory leaves the list empty, which
    // the count below reports.
    for (auto it = std::filesystem::recursive_directory_iterator(CAD_SAMPLE_DIR, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::string ext = it->path().extension().string();
        // Lower-cased so that files ending in .DXF are taken too.
        for (char& c : ext)
            c = char(std::tolower((unsigned char)c));
        if (it->is_regular_file() && ext == ".dxf")
            files.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes the files run in the same order each time.
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 1000u) << "the sample DXF files of librecad-data are missing under "
                                   << CAD_SAMPLE_DIR;
    const auto names = LoadNames(std::string(CAD_FIXTURE_DIR) + "/sample-names.txt");

    Watchdog watchdog(kTimeLimit);
    int imported = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const auto known = names.find(file);
        ASSERT_NE(known, names.end()) << "ezdxf's list of names lacks this file";
        // Boxes take their neutral answer; what they said is checked below.
        ExpectOnlyBoxesSaying({"warnings logged", "does not contain any drawing", "Maximum number of symbols"});
        ::unlink(LogFilePath());
        // The log was removed just before, so a reason found later belongs to this file and not to
        // an earlier one.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        // A copy of its own, because the import takes the path as a writable char pointer.
        std::string path = file;
        // Started anew for each file, so the limit covers one import and not the whole run.
        watchdog.Start("the import of " + file);
        const BOOL ok = LoadMyDXFFile(fd, nullptr, nullptr, path.data());
        watchdog.Stop();
        ::close(fd);

        std::string boxes;
        for (const UiRequest& r : UiScript::Requests())
            boxes += std::string(r.text) + "\n";
        // FALSE is accepted when the log or a box gives the reason. Of the boxes allowed above,
        // the one counting warnings is no reason.
        if (!ok) {
            EXPECT_TRUE(LogTellsAStop(Log()) ||
                        boxes.find("does not contain any drawing") != std::string::npos ||
                        boxes.find("Maximum number of symbols") != std::string::npos)
                << "FALSE without a reason; boxes: " << boxes << "log: " << Log();
        } else {
            ++imported;
        }
        if (ok && known->second.read) {
            CADIMPORT_TFER* t = GetCadimportTfer();
            for (Cadimport_GetLayers(t); Cadimport_IsItemAvailable(t); Cadimport_Next(t)) {
                const std::string name(Cadimport_GetLayerName(t));
                // Unused slots come back as empty names, which ezdxf's list need not contain.
                if (!name.empty()) {
                    EXPECT_TRUE(known->second.layers.count(name)) << "layer '" << name << "'";
                }
            }
            DXFLIB_HDRSTRUCT* headers = nullptr;
            void* data = nullptr;
            const int n = Cadimport_GetDXFLib(t, &headers, &data);
            for (int i = 0; i < n; ++i) {
                // The name field holds 32 bytes and may be full without a terminating zero, so the
                // length is bounded.
                const std::string name(headers[i].name, ::strnlen(headers[i].name, 32));
                EXPECT_TRUE(known->second.blocks.count(name)) << "block '" << name << "'";
            }
        }
        // Releases this drawing before the next import, and only after the names have been read
        // from it.
        MyCleanMem();
    }
    // Most samples hold lines and blocks the library takes.
    EXPECT_GT(imported, int(files.size()) / 2);
}

} // namespace
