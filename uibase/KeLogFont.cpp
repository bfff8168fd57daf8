/*
 * Copies, compares and archives a font description. Store and Load must name the same members in
 * the same order, because nothing in the calls identifies a member. Assignment and Load both leave
 * the face name with a terminator inside its 32 bytes, and Store writes it as a length followed by
 * the characters.
 */
#include "uibase/KeLogFont.h"

#include "uibase/KeArchive.h"
#include "uibase/KeHelpers.h"

#include <cstring>

KeLogFont& KeLogFont::operator=(const LOGFONT& lf)
{
    // Without this, memcpy below would copy the face name onto itself, which is undefined for
    // overlapping memory.
    if (&lf == this)
        return *this;
    lfHeight = lf.lfHeight;
    lfWidth = lf.lfWidth;
    lfEscapement = lf.lfEscapement;
    lfOrientation = lf.lfOrientation;
    lfWeight = lf.lfWeight;
    lfItalic = lf.lfItalic;
    lfUnderline = lf.lfUnderline;
    lfStrikeOut = lf.lfStrikeOut;
    lfCharSet = lf.lfCharSet;
    lfOutPrecision = lf.lfOutPrecision;
    lfClipPrecision = lf.lfClipPrecision;
    lfQuality = lf.lfQuality;
    lfPitchAndFamily = lf.lfPitchAndFamily;
    // The source may lack a terminator within its 32 bytes.
    const size_t n = strnlen(lf.lfFaceName, LF_FACESIZE - 1);
    // n is at most 31, so at least one zero follows: "Arial" copies 5 bytes and clears 27.
    std::memcpy(lfFaceName, lf.lfFaceName, n);
    std::memset(lfFaceName + n, 0, LF_FACESIZE - n);
    return *this;
}

void KeLogFont::Empty()
{
    std::memset(static_cast<LOGFONT*>(this), 0, sizeof(LOGFONT));
}

BOOL KeLogFont::operator==(const KeLogFont& o) const
{
    // The face comparison is case-sensitive and stops at the first terminator, so bytes behind it
    // do not matter.
    return lfHeight == o.lfHeight && lfWidth == o.lfWidth && lfEscapement == o.lfEscapement &&
           lfWeight == o.lfWeight && lfItalic == o.lfItalic && lfUnderline == o.lfUnderline &&
           lfStrikeOut == o.lfStrikeOut && lfCharSet == o.lfCharSet &&
           lfOutPrecision == o.lfOutPrecision && lfClipPrecision == o.lfClipPrecision &&
           lfQuality == o.lfQuality && lfPitchAndFamily == o.lfPitchAndFamily &&
           std::strncmp(lfFaceName, o.lfFaceName, LF_FACESIZE) == 0;
}

// If the face name is refused, the numeric members already hold the new values while the face is
// still the old one.
void KeLogFont::Load(KeArchive& ar)
{
    ar.ReadLong(lfHeight);
    ar.ReadLong(lfWidth);
    ar.ReadLong(lfEscapement);
    ar.ReadLong(lfOrientation);
    ar.ReadLong(lfWeight);
    ar.ReadByte(lfItalic);
    ar.ReadByte(lfUnderline);
    ar.ReadByte(lfStrikeOut);
    ar.ReadByte(lfCharSet);
    ar.ReadByte(lfOutPrecision);
    ar.ReadByte(lfClipPrecision);
    ar.ReadByte(lfQuality);
    ar.ReadByte(lfPitchAndFamily);

    // The face name's own stored form, read here so that its length is
    // checked against the member before anything is read.
    DWORD length = 0;
    ar.ReadDWord(length);
    // A length of 31 passes and 32 throws, which keeps room for the terminator.
    if (length > LF_FACESIZE - 1)
        AfxThrowArchiveException(CArchiveException::generic, ar.GetFilePath());
    // Zero-filled, so a name of up to 31 characters is terminated; reading into a local leaves
    // lfFaceName untouched when the data runs short.
    char face[LF_FACESIZE] = {};
    if (ar.Read(face, length) != length)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFilePath());
    std::memcpy(lfFaceName, face, LF_FACESIZE);   // ends at its first NUL, as a string
}

void KeLogFont::Store(KeArchive& ar) const
{
    ar.WriteLong(lfHeight);
    ar.WriteLong(lfWidth);
    ar.WriteLong(lfEscapement);
    ar.WriteLong(lfOrientation);
    ar.WriteLong(lfWeight);
    ar.WriteByte(lfItalic);
    ar.WriteByte(lfUnderline);
    ar.WriteByte(lfStrikeOut);
    ar.WriteByte(lfCharSet);
    ar.WriteByte(lfOutPrecision);
    ar.WriteByte(lfClipPrecision);
    ar.WriteByte(lfQuality);
    ar.WriteByte(lfPitchAndFamily);
    // Capped at 31 and without the terminator, so Load accepts every length written here.
    const DWORD length = DWORD(strnlen(lfFaceName, LF_FACESIZE - 1));
    ar.WriteDWord(length);
    ar.Write(lfFaceName, length);
}
