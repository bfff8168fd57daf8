// Imports any bytes as a DXF file, the whole way: groups, sections, tables,
// blocks and entities, then mirror, block extents, paper fit and scaling.
// Every input must end in TRUE or FALSE, never a fault, a hang or a leak;
// the tables are freed after each. Boxes take their neutral answer.
#include "cadimport/Cadimport.h"
#include "platform/UiScript.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void Import(const void* data, size_t size)
{
    const int fd = ::memfd_create("dxf", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (size == 0 || ::write(fd, data, size) == ssize_t(size)) {
        ::lseek(fd, 0, SEEK_SET);
        UiScript::Begin([](const CString&) {});
        char path[] = "fuzz.dxf";
        LoadMyDXFFile(fd, nullptr, nullptr, path);
        MyCleanMem();
        UiScript::End();
    }
    ::close(fd);
}

} // namespace

// Font lookups for a new face leave fontconfig's own allocations behind
// (not ours to free).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The log of the warnings goes to a folder of the fuzzer's own.
    static std::string dir = "/tmp/dxf-fuzz-XXXXXX";
    if (::mkdtemp(dir.data()))
        ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    // Text is measured with the layer's fonts, which need no display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The font machinery keeps what it allocates on first use for good:
    // let that happen before the inputs, whose leaks are counted.
    const char text[] = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n1\nx\n40\n1\n0\nENDSEC\n0\nEOF\n";
    Import(text, sizeof(text) - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Import(data, size);
    return 0;
}
