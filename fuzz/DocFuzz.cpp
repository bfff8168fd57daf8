// Reads any bytes as a drawing's body, through the archive the program
// reads drawings with, merged with the live styles and
// libraries. Every input must end in an archive exception or a clean read,
// never a fault, a leak or a double free. A clean read is queried, stored,
// read again, and must store the same bytes but for the save time.
#include "fuzz/DocFuzz.h"
#include "fuzz/RoundTripFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzVerticesGivenBack vertices;
    FuzzRoundTrip<FuzzDrawing, KelaArchive, FuzzNoSaveTime>(data, size, 4, 44,
                                                            [](FuzzDrawing& d) { FuzzQueryDrawing(d.doc); });
    FuzzForgetLiveStyles();
    return 0;
}
