// The driver the model's fuzz targets share: read the input as a document
// of the target's own kind; when it reads, exercise it, store it, and
// require that what was stored reads back and stores to the same bytes.
// Doc offers Load(KeArchive&), Store(KeArchive&) const and Free().
#pragma once

#include "uibase/KeArchive.h"

#include <cstdlib>
#include <vector>

template <class Doc> std::vector<BYTE> FuzzStore(const Doc& doc)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    KeArchive ka(&ar);
    doc.Store(ka);
    ar.Close();
    return file.Data();
}

template <class Doc> void FuzzLoad(const BYTE* data, size_t size, BYTE major, BYTE minor, Doc& doc)
{
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load);
    KeArchive ka(&ar);
    ka.SetVersion(major, minor);
    doc.Load(ka);
}

template <class Doc, class Exercise>
void FuzzRoundTrip(const BYTE* data, size_t size, BYTE major, BYTE minor, Exercise exercise)
{
    Doc doc;
    bool read = false;
    try {
        FuzzLoad(data, size, major, minor, doc);
        read = true;
    } catch (const CException&) {
    }
    if (read) {
        exercise(doc);
        const std::vector<BYTE> once = FuzzStore(doc);
        Doc again;
        try {
            FuzzLoad(once.data(), once.size(), major, minor, again);
        } catch (const CException&) {
            std::abort();   // what we wrote must read back
        }
        if (FuzzStore(again) != once)
            std::abort();
        again.Free();
    }
    doc.Free();
}
