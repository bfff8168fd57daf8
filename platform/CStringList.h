// The platform's list of strings, walked by POSITION like CPtrList.
#pragma once

#include "platform/CPtrList.h"
#include "platform/CString.h"

class CStringList {
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : m_list(nBlockSize) {}
    virtual ~CStringList() { RemoveAll(); }
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;

    INT_PTR GetCount() const { return m_list.GetCount(); }
    BOOL IsEmpty() const { return m_list.IsEmpty(); }
    POSITION AddHead(const char* text) { return m_list.AddHead(new CString(text)); }
    POSITION AddTail(const char* text) { return m_list.AddTail(new CString(text)); }
    void RemoveAt(POSITION position);
    void RemoveAll();

    POSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    POSITION GetTailPosition() const { return m_list.GetTailPosition(); }
    // position must be valid, as on the platform.
    CString& GetNext(POSITION& position) const { return *static_cast<CString*>(m_list.GetNext(position)); }
    CString& GetPrev(POSITION& position) const { return *static_cast<CString*>(m_list.GetPrev(position)); }
    CString& GetAt(POSITION position) const { return *static_cast<CString*>(m_list.GetAt(position)); }
    // The first node equal to text after startAfter; null when none.
    POSITION Find(const char* text, POSITION startAfter = nullptr) const;

private:
    CPtrList m_list;   ///< owns its CStrings
};
