#include "platform/ShellApi.h"

#include "platform/WinStyles.h"
#include "platform/WinUser.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

struct Drop {
    std::vector<CString> files;
    POINT point{};
};

std::map<HDROP, Drop>& Drops()
{
    static std::map<HDROP, Drop> drops;
    return drops;
}

Drop* Find(HDROP drop)
{
    auto found = Drops().find(drop);
    return found == Drops().end() ? nullptr : &found->second;
}

} // namespace

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    const DWORD ex = DWORD(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, LONG_PTR(accept ? ex | WS_EX_ACCEPTFILES : ex & ~DWORD(WS_EX_ACCEPTFILES)));
}

UINT DragQueryFile(HDROP drop, UINT index, LPSTR file, UINT size)
{
    const Drop* d = Find(drop);
    if (!d)
        return 0;
    if (index == 0xFFFFFFFFu)
        return UINT(d->files.size());
    if (index >= d->files.size())
        return 0;
    const CString& path = d->files[index];
    UINT length = UINT(path.GetLength());
    if (!file)
        return length;
    if (size == 0)
        return 0;
    length = std::min(length, size - 1);
    std::memcpy(file, path.GetString(), length);
    file[length] = '\0';
    return length;
}

BOOL DragQueryPoint(HDROP drop, POINT* point)
{
    const Drop* d = Find(drop);
    if (!d || !point)
        return FALSE;
    *point = d->point;
    return TRUE;
}

void DragFinish(HDROP drop)
{
    Drops().erase(drop);
}

HDROP LayerMakeDrop(const std::vector<CString>& files, POINT point)
{
    // Handles count up and are never handed out again.
    static UINT_PTR last = 0;
    HDROP drop = reinterpret_cast<HDROP>(++last);
    Drops()[drop] = Drop{files, point};
    return drop;
}
