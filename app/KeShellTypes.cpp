#include "app/KeShellTypes.h"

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
