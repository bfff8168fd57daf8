// Compiles any bytes as a text symbol library. Every input must end in a
// library (perhaps empty) and reports, never a fault, a hang or a leak;
// the library written as a compiled file must read back through the
// compiled reader and write the same bytes again.
#include "fuzz/SymLibFuzz.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KelSymbolLibrary::GetCompileReports().clear();
    KelTextStyleMgr text;
    KelLineStyleMgr line;
    std::vector<BYTE> compiled;
    {
        KelSymbolLibrary lib;
        std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
        lib.CompileSymbolLibrary(in, &text, &line);
        // Written with the managers the compiler filled.
        KelTextStyleMgr* t = &text;
        KelLineStyleMgr* l = &line;
        CMemFile out;
        {
            CArchive ar(&out, CArchive::store);
            KelaArchive ka(&ar);
            lib.BuildCompiledLibrary(ka, t, l);
            ar.Close();
        }
        compiled = out.Data();
    }
    FuzzRoundTrip<LibraryFile, KelaArchive, WithoutStamp>(compiled.data(), compiled.size(), 4, 44,
                                                          [](LibraryFile& f) {
                                                              if (!f.lib)
                                                                  std::abort();   // what we wrote must read
                                                          });
    return 0;
}
