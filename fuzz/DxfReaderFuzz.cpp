// Reads any bytes as a DXF file: groups, sections and the TABLES section
// into the name lists. Every input must end in a clean read or a stop,
// never a fault, a hang or a leak; the tables are freed after each.
#include "cadimport/CadMessages.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfSections.h"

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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int fd = ::memfd_create("dxf", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (size == 0 || ::write(fd, data, size) == ssize_t(size)) {
        ::lseek(fd, 0, SEEK_SET);
        InitMessages();
        DxfContext ctx(fd, "fuzz.dxf");
        ReadSections(ctx);
        MyCleanMem();
    }
    ::close(fd);
    return 0;
}
