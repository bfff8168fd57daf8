// Constants of our archive format. Every stored file depends on them:
// they are never to change.
#pragma once

#include "platform/windef.h"

// The file's first three bytes.
constexpr char kArchiveMagic[3] = {'K', 'E', 'L'};

// Written after the magic and never examined by readers.
constexpr BYTE kArchiveConstantBlock[33] = {
    'T', 'A', 'R', 'N', 'W', 'I', 'C', 'K', ' ', 'A', 'R', 'C', 'H', 'I', 'V', 'E',
    '\r', '\n', 0x1A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// Each character of a stored class name is combined with this by XOR.
constexpr BYTE kClassNameMask = 0xA5;

// Indices of objects and class records rise to one below this; one more is
// refused (the tag holds 22 bits).
constexpr DWORD kMaxArchiveIndex = 0x3FFFFA;

// The header's reserved bytes.
constexpr int kArchiveReservedBytes = 40;
