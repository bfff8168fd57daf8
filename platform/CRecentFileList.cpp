#include "platform/CRecentFileList.h"

#include "platform/CWinApp.h"
#include "platform/FileApi.h"

#include <algorithm>

CRecentFileList::CRecentFileList(UINT start, LPCSTR section, LPCSTR entryFormat, int size, int maxDisplayLength)
    : m_nStart(start), m_strSectionName(section), m_strEntryFormat(entryFormat), m_nSize(std::max(size, 0)),
      m_nMaxDisplayLength(maxDisplayLength), m_arrNames(size_t(std::max(size, 0)))
{
}

CString CRecentFileList::operator[](int index) const
{
    return index >= 0 && index < m_nSize ? m_arrNames[size_t(index)] : CString();
}

void CRecentFileList::Add(LPCSTR path)
{
    if (m_nSize == 0 || !path || !path[0])
        return;
    const CString name = AfxCanonicalPath(path);
    // The entry that goes is the one listed already, or the oldest.
    size_t gone = size_t(m_nSize) - 1;
    for (size_t i = 0; i < m_arrNames.size(); ++i)
        if (!m_arrNames[i].IsEmpty() && AfxComparePath(m_arrNames[i], name)) {
            gone = i;
            break;
        }
    m_arrNames.erase(m_arrNames.begin() + std::ptrdiff_t(gone));
    m_arrNames.insert(m_arrNames.begin(), name);
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_nSize)
        return;
    m_arrNames.erase(m_arrNames.begin() + index);
    m_arrNames.emplace_back();
}

CString CRecentFileList::EntryName(int index) const
{
    CString entry;
    entry.Format(m_strEntryFormat.GetString(), index + 1);
    return entry;
}

void CRecentFileList::ReadList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    for (int i = 0; i < m_nSize; ++i)
        m_arrNames[size_t(i)] = app->GetProfileString(m_strSectionName, EntryName(i), "");
}

void CRecentFileList::WriteList()
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    // Unused entries leave the profile.
    for (int i = 0; i < m_nSize; ++i)
        app->WriteProfileString(m_strSectionName, EntryName(i),
                                m_arrNames[size_t(i)].IsEmpty() ? nullptr : m_arrNames[size_t(i)].GetString());
}
