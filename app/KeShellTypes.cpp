#include "app/KeShellTypes.h"

#include "platform/FileApi.h"
#include "platform/ResourceApi.h"
#include "platform/ResourceModule.h"

#include <climits>

namespace {
// The icon of the main frame without documents, which the entry shows too.
constexpr WORD kIconResource = 128;

// Found along the resource chain, as the frame finds it.
std::vector<BYTE> ProgramIcon()
{
    ResourceBytes icon;
    if (!AfxFindResourceBytes(nullptr, rcformat::typeIcon, MAKEINTRESOURCE(kIconResource), icon))
        return {};
    return std::vector<BYTE>(icon.data, icon.data + icon.size);
}
}

DesktopProgram KeDesktopProgram(const char* executable)
{
    DesktopProgram program;
    program.id = "tarnwick";
    program.name = "Tarnwick";
    program.comment = "Draw process flow sheets";
    program.executable = executable;
    program.icon = "tarnwick";
    program.iconImage = ProgramIcon();
    program.printArgument = "/p";
    program.types = {
        {"application/x-tarnwick-drawing", "Tarnwick Drawing", ".twd"},
        {"application/x-tarnwick-template", "Tarnwick Template", ".twt"},
        {"application/x-tarnwick-library", "Tarnwick Symbol Library", ".cmp"},
    };
    return program;
}

BOOL KeRegisterDesktopProgram(BOOL printCommands)
{
    char path[PATH_MAX];
    const DWORD n = GetModuleFileName(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return FALSE;
    DesktopProgram program = KeDesktopProgram(path);
    if (!printCommands)
        program.printArgument.Empty();
    return RegisterDesktopProgram(program);
}
