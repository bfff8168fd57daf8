// A list of recently used files kept in a profile section: entry 1 is the
// most recent. Adding a file already listed moves it to the front.
#pragma once

#include "platform/CString.h"

#include <vector>

class CRecentFileList {
public:
    // entryFormat holds one "%d" for the entry's number from 1.
    CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int maxDisplayLength = 30);
    virtual ~CRecentFileList() = default;

    virtual void Add(LPCSTR path);
    virtual void Remove(int index);
    virtual void ReadList();
    virtual void WriteList();
    int GetSize() const { return m_nSize; }
    // The path of entry index (from 0); empty when unused.
    CString operator[](int index) const;

protected:
    // The profile's name of entry index (from 0).
    CString EntryName(int index) const;

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    std::vector<CString> m_arrNames;
};
