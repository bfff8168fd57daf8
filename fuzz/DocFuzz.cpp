// Reads any bytes as a drawing's body, through the archive the program
// reads drawings with, merged with the live styles and
// libraries. Every input must end in an archive exception or a clean read,
// never a fault, a leak or a double free. A clean read is queried, stored,
// read again, and must store the same bytes but for the save time.
#include "fuzz/DocFuzz.h"
#include "fuzz/RoundTripFuzz.h"
#include "diagcore/model/KelaArchive.h"

#include <cstdlib>
#include <cstring>

namespace {

// The save time is the first field of the body.
struct NoSaveTime {
    void operator()(std::vector<BYTE>& bytes) const
    {
        if (bytes.size() >= 4)
            std::memset(bytes.data(), 0, 4);
    }
};

void Exercise(FuzzDrawing& d)
{
    UINT* ids = nullptr;
    int count = 0;
    d.doc.GetAllGraphicIDs(&ids, &count);
    if (count != 0 && !ids)
        std::abort();
    for (int i = 0; i < count; ++i)
        if (!d.doc.GetGraphic(ids[i]))
            std::abort();
    std::free(ids);
    d.doc.GetSelectedDisplayEnclosure();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzRoundTrip<FuzzDrawing, KelaArchive, NoSaveTime>(data, size, 4, 44, [](FuzzDrawing& d) { Exercise(d); });
    FuzzForgetLiveStyles();
    return 0;
}
