// Reads any bytes as a whole drawing or template file, the way opening one
// does: detection of the header as a drawing's, its flag, the body through
// the drawing archive, the views record and the merge with the live styles
// and libraries. Every input must end in an archive exception or a clean
// read, never a fault, a leak or a double free. A clean read is queried,
// saved as a file, read again, and must save the same bytes but for the
// header's time stamp and the save time.
#include "fuzz/DocFuzz.h"
#include "fuzz/RoundTripFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzVerticesGivenBack vertices;
    FuzzRoundTrip<FuzzDrawingFile, KelaArchive, FuzzNoFileTimes>(
        data, size, 4, 44, [](FuzzDrawingFile& d) { FuzzQueryDrawing(d.doc); });
    FuzzForgetLiveStyles();
    return 0;
}
