// The desktop's knowledge of a program: a MIME type per file kind it
// handles, a desktop entry that opens (and prints) such files and the
// icon the entry names, all per user under the XDG data folder. The program and its installer
// register through this one piece, so they write the same files.
//
// Files are written only when their text changes, each into a new file
// made exclusively beside its target and renamed over it when whole; no
// link is followed, neither a file's nor a folder's. The desktop's caches
// are renewed only after a change, by the update tools' full paths with an
// argument vector, never through a shell.
#pragma once

#include "platform/CString.h"
#include "platform/windef.h"

#include <vector>

struct DesktopFileType {
    CString mimeType;   ///< "application/x-..."
    CString comment;    ///< the type's name shown by the desktop
    CString extension;  ///< with its dot: ".twd"
};

struct DesktopProgram {
    CString id;          ///< names the files: <id>.desktop, <id>.xml
    CString name;        ///< the entry's name
    CString comment;
    CString executable;  ///< an absolute path
    CString icon;        ///< an icon name or absolute path; may be empty
    // A square PNG image, installed as <icon>.png in the hicolor theme's
    // folder of its size; empty installs none. icon must then be a plain
    // name.
    std::vector<BYTE> iconImage;
    CString printArgument;   ///< with it, a Print action passing it before the file
    std::vector<DesktopFileType> types;
};

struct DesktopRegistrationResult {
    BOOL mimeChanged = FALSE;      ///< the MIME package was written
    BOOL entryChanged = FALSE;     ///< the desktop entry was written
    BOOL iconChanged = FALSE;      ///< the icon's image was written
    std::vector<CString> commands; ///< the update tools run, each its argument vector joined by blanks
};

// The XDG data folder: $XDG_DATA_HOME when absolute, else ~/.local/share;
// empty without an absolute HOME either.
CString GetDesktopDataFolder();

// The texts written, for tests and for the comparison with what is there.
CString DesktopMimePackageText(const DesktopProgram& program);
// Empty when the executable's path cannot stand in an entry (not
// absolute, or a control character in it).
CString DesktopEntryText(const DesktopProgram& program);

// Writes the files where they differ and renews the caches after a
// change. FALSE when a file could not be written (a link in the way, no
// room, an icon image that is no square PNG); what was written stays.
BOOL RegisterDesktopProgram(const DesktopProgram& program, DesktopRegistrationResult* result = nullptr);

// Where the update tools are looked for (tests point it at their own);
// empty puts back /usr/bin.
void SetDesktopToolFolder(const char* folder);
