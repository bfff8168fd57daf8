// A font description: the platform's LOGFONT, stored member by member with
// the face name as a string. The face holds at most 31 characters.
#pragma once

#include "platform/windef.h"

class KeArchive;

class KeLogFont : public LOGFONT {
public:
    KeLogFont() { /* left unset, as the platform's LOGFONT */ }
    KeLogFont(const LOGFONT& lf) { *this = lf; }
    KeLogFont(const KeLogFont& lf) : LOGFONT() { *this = lf; }

    KeLogFont& operator=(const KeLogFont& lf) { return *this = static_cast<const LOGFONT&>(lf); }
    KeLogFont& operator=(const LOGFONT& lf);

    void Empty();
    // The orientation is not compared.
    BOOL operator==(const KeLogFont& other) const;
    BOOL operator!=(const KeLogFont& other) const { return !(*this == other); }

    // A stored face name longer than the member can hold is refused
    // (CArchiveException::generic) before it is read.
    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;
};
