// The driver the model's fuzz targets share: read the input as a document
// of the target's own kind; when it reads, exercise it, store it, and
// require that what was stored reads back and stores to the same bytes.
// Doc offers Load(KeArchive&), Store(KeArchive&) const and Free(). Archive
// is the archive the document is read and stored through; Canon takes out
// of stored bytes what differs between any two stores (a time stamp).
#pragma once

#include "uibase/KeArchive.h"

#include <cstdlib>
#include <vector>

// Inputs a harness has read cleanly so far; the seeds check asks after
// each seed whether it was read or refused.
inline size_t& FuzzReads()
{
    static size_t reads = 0;
    return reads;
}

// Whether a document read without an exception holds what was read; a
// reader that refuses a file without one overloads it for its document.
template <class Doc> bool FuzzHolds(const Doc&) { return true; }

struct FuzzSameBytes {
    void operator()(std::vector<BYTE>&) const {}
};

template <class Doc, class Archive = KeArchive> std::vector<BYTE> FuzzStore(const Doc& doc)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    {
        Archive ka(&ar);
        doc.Store(ka);
    }
    ar.Close();
    return file.Data();
}

template <class Doc, class Archive = KeArchive>
void FuzzLoad(const BYTE* data, size_t size, BYTE major, BYTE minor, Doc& doc)
{
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load);
    Archive ka(&ar);
    ka.SetVersion(major, minor);
    doc.Load(ka);
}

template <class Doc, class Archive = KeArchive, class Canon = FuzzSameBytes, class Exercise>
void FuzzRoundTrip(const BYTE* data, size_t size, BYTE major, BYTE minor, Exercise exercise, Canon canon = {})
{
    Doc doc;
    bool read = false;
    try {
        FuzzLoad<Doc, Archive>(data, size, major, minor, doc);
        read = true;
    } catch (const CException&) {
    }
    if (read) {
        if (FuzzHolds(doc))
            ++FuzzReads();
        exercise(doc);
        std::vector<BYTE> once = FuzzStore<Doc, Archive>(doc);
        Doc again;
        try {
            FuzzLoad<Doc, Archive>(once.data(), once.size(), major, minor, again);
        } catch (const CException&) {
            std::abort();   // what we wrote must read back
        }
        std::vector<BYTE> twice = FuzzStore<Doc, Archive>(again);
        canon(once);
        canon(twice);
        if (twice != once)
            std::abort();
        again.Free();
    }
    doc.Free();
}
