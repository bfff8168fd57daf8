// The stored record of an embedded item, written field by field from the
// format as a fixture states it, not through the code that reads it.
#pragma once

#include "platform/windef.h"

#include <optional>
#include <string>
#include <vector>

struct ItemFields {
    WORD version = 1;
    BYTE itemType = 2;   ///< embedded (link 1, static 3)
    DWORD aspect = 1;    ///< content (thumbnail 2, icon 4)
    std::string type = "txt";
    std::string name = "notes.txt";
    LONG cx = 0, cy = 0;
    std::vector<BYTE> data = {'d', 'a', 't', 'a'};
    std::vector<BYTE> image;
    std::optional<DWORD> statedDataLength;   ///< a data length that lies
};

// Little-endian: version (WORD), item type (BYTE), aspect (DWORD), type
// and name (DWORD length and characters), extent (two LONGs), then data
// and image (DWORD length and bytes each).
std::vector<BYTE> WriteItemRecord(const ItemFields& f);
