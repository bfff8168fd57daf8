// The compiled form of a deliverable's resources, shared by the resource
// compiler (which writes it into a generated source of the deliverable) and
// the layer (which reads it when a resource is loaded). No Qt, no layer
// types: the compiler is a host tool that links nothing of the layer.
//
// Every entry is a (type, id or name, bytes) triple. Numbers in the bytes
// are little-endian; a text is a WORD length and that many Windows-1252
// bytes, no terminator.
//
//   string      the text's bytes alone
//   dialog      DWORD style, DWORD exStyle, SHORT x y cx cy (dialog units),
//               WORD point size, text face, text caption, WORD count, then
//               per control: WORD class, WORD id, DWORD style,
//               DWORD exStyle, SHORT x y cx cy, text
//   menu        WORD count, then per item: WORD flags, WORD id, text, and
//               for a popup (flags & MF_POPUP) its own items the same way
//   accelerator WORD count, then per key: BYTE virt flags, WORD key,
//               WORD command
//   toolbar     WORD width, WORD height, WORD count, WORD command per
//               button (0 a separator), then the image file's bytes
//   bitmap,
//   icon        the image file's bytes (PNG, BMP, ICO)
//   cursor      SHORT hot-spot x, SHORT hot-spot y, the image file's bytes
#pragma once

#include <cstdint>

namespace rcformat {

// The platform's resource type numbers, and the framework's for toolbars.
enum Type : uint16_t {
    typeCursor = 1,
    typeBitmap = 2,
    typeIcon = 3,
    typeMenu = 4,
    typeDialog = 5,
    typeString = 6,
    typeAccelerator = 9,
    typeToolbar = 241,
};

// Control classes a template may name.
enum ControlClass : uint16_t {
    classButton = 1,
    classEdit = 2,
    classStatic = 3,
    classListBox = 4,
    classComboBox = 5,
    classScrollBar = 6,
};

// One compiled resource. A named resource has id 0 and its name in capitals.
struct Entry {
    uint16_t type;
    uint16_t id;
    const char* name;
    const unsigned char* data;
    uint32_t size;
};

// Where a deliverable stands in the lookup chain: the program overrides the
// framework, the framework the libraries, the libraries uibase.
enum Role : int {
    roleProgram = 0,
    roleFramework = 1,
    roleLibrary = 2,
    roleBase = 3,
};

} // namespace rcformat
