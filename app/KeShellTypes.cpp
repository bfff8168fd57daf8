#include "app/KeShellTypes.h"

#include <unistd.h>

#include <climits>

DesktopProgram KeDesktopProgram(const char* executable)
{
    DesktopProgram program;
    program.id = "tarnwick";
    program.name = "Tarnwick";
    program.comment = "Draw process flow sheets";
    program.executable = executable;
    program.icon = "tarnwick";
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
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return FALSE;
    path[n] = '\0';
    DesktopProgram program = KeDesktopProgram(path);
    if (!printCommands)
        program.printArgument.Empty();
    return RegisterDesktopProgram(program);
}
