// Collects, depth first, the paths of the files matching a pattern in a
// folder tree, and hands them out one at a time. The library manager finds
// the system libraries below the program's folder with it.
//
// Names may come from drawings, so the walk is made safe to run on any
// tree: it never changes the process's current folder, never enters a link
// to a folder, stops at a fixed depth, and lists each folder's entries in
// name order ignoring ASCII case (directory listings have no order), so
// the first match is the same on every machine.
#pragma once

#include "platform/CStringList.h"

class KelFileSearchList : public CStringList {
public:
    KelFileSearchList() : CStringList(10) {}

    // out is emptied. With no search pending and folder and pattern both
    // non-empty, collects first. Hands out the next path and returns TRUE
    // while more remain after it: a single match comes with FALSE and its
    // path. FALSE with an empty out when nothing is pending.
    BOOL GetNextFile(CString& out, const CString& folder, const CString& pattern);

    // Platform wildcards: '*' any run, '?' any one character, ASCII case
    // ignored; "*.*" is every name.
    static BOOL MatchesPattern(const char* name, const char* pattern);

private:
    void Collect(const CString& folder, const CString& pattern, int depth);

    POSITION m_next = nullptr;   ///< the next path to hand out; null when none is pending
};
