// Named mutexes, file searches and libraries loaded by name, over POSIX.
#pragma once

#include "platform/FileApi.h"   // GetLastError
#include "platform/WinHandles.h"

typedef void* HANDLE;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(intptr_t(-1)))
#define ERROR_FILE_NOT_FOUND 2u
#define ERROR_NO_MORE_FILES 18u
#define ERROR_ALREADY_EXISTS 183u
#define MAX_PATH 260

void SetLastError(DWORD error);

// A mutex named for every process of the user: it exists while any of them
// holds a handle to it, and goes with a holder that crashed. The handle is
// null on failure; GetLastError is ERROR_ALREADY_EXISTS when another
// handle (of any process) held it already.
HANDLE CreateMutexA(void* attributes, BOOL initialOwner, const char* name);
#define CreateMutex CreateMutexA
BOOL ReleaseMutex(HANDLE mutex);
// Mutexes and file searches.
BOOL CloseHandle(HANDLE handle);

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes = 0;
    DWORD nFileSizeLow = 0;
    char cFileName[MAX_PATH] = {};
};
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;

// The entries of a folder whose names fit the last part of pattern ("?"
// one character, "*" any run), in name order; INVALID_HANDLE_VALUE when
// none does.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data);
#define FindFirstFile FindFirstFileA
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* data);
#define FindNextFile FindNextFileA
BOOL FindClose(HANDLE search);

// Libraries the layer provides under the platform's names; nothing is
// loaded from a file. Null for a name it does not provide.
HMODULE LoadLibraryA(const char* name);
#define LoadLibrary LoadLibraryA
BOOL FreeLibrary(HMODULE module);
typedef void (*FARPROC)();
FARPROC GetProcAddress(HMODULE module, const char* name);
