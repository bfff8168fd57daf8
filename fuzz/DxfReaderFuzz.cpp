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

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The log of the warnings goes to a folder of the fuzzer's own.
    static std::string dir = "/tmp/dxf-fuzz-XXXXXX";
    if (::mkdtemp(dir.data()))
        ::setenv("XDG_STATE_HOME", dir.c_str(), 1);
    // Text is measured with the layer's fonts, which need no display.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = ::memfd_create("dxf", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (size == 0 || ::write(fd, data, size) == ssize_t(size)) {
        ::lseek(fd, 0, SEEK_SET);
        UiScript::Begin([](const CString&) {});
        char path[] = "fuzz.dxf";
        LoadMyDXFFile(fd, nullptr, nullptr, path);
        MyCleanMem();
        UiScript::End();
    }
    ::close(fd);
    return 0;
}
