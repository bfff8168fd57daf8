// twrc --root <source tree> --module <name> --role <program|framework|library|base>
//      --out <generated.cpp> [--depfile <file>] <resource folder>
#include "tools/rc/RcCompiler.h"
#include "tools/rc/RcWriter.h"

#include "platform/ResourceFormat.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

int Usage()
{
    std::cerr << "usage: twrc --root DIR --module NAME --role program|framework|library|base"
                 " --out FILE [--depfile FILE] FOLDER\n";
    return 2;
}

// Written beside the target and renamed over it, so a failed run never
// leaves half a source for the next build to pick up.
bool WriteFile(const std::string& path, const std::string& text)
{
    // The temporary sits in the target's own directory, so the rename stays within one file
    // system.
    std::string tmp = path + ".tmp";
    {
        // Binary mode keeps line ends as given on every platform.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings buffered write errors out here, before the target is touched; the block
        // then closes the stream ahead of the rename.
        if (!out.flush())
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv)
{
    std::string root, module, role, out, depfile, folder;
    for (int i = 1; i < argc; ++i) {
        // Takes the next argument as the option's value and moves i onto it, so the loop's own
        // increment steps past both. Returns false when the option comes last.
        auto arg = [&](std::string& v) {
            if (i + 1 >= argc)
                return false;
            v = argv[++i];
            return true;
        };
        if (!std::strcmp(argv[i], "--root")) { if (!arg(root)) return Usage(); }
        else if (!std::strcmp(argv[i], "--module")) { if (!arg(module)) return Usage(); }
        else if (!std::strcmp(argv[i], "--role")) { if (!arg(role)) return Usage(); }
        else if (!std::strcmp(argv[i], "--out")) { if (!arg(out)) return Usage(); }
        else if (!std::strcmp(argv[i], "--depfile")) { if (!arg(depfile)) return Usage(); }
        else if (argv[i][0] == '-' || !folder.empty()) return Usage();
        else folder = argv[i];
    }
    // An unknown or omitted role gives -1, which the check below turns into the usage message.
    int r = role == "program" ? rcformat::roleProgram : role == "framework" ? rcformat::roleFramework
          : role == "library" ? rcformat::roleLibrary : role == "base" ? rcformat::roleBase : -1;
    if (root.empty() || module.empty() || out.empty() || folder.empty() || r < 0)
        return Usage();

    try {
        RcCompiler rc(root);
        rc.CompileFolder(folder);
        // Entries are complete only after CompileFolder returns, so nothing is written if it
        // throws.
        if (!WriteFile(out, RcWriteSource(rc.Entries(), module, r))) {
            std::cerr << out << ": error: cannot write\n";
            return 1;
        }
        // The rule's target is the --out path exactly as given on the command line.
        if (!depfile.empty() && !WriteFile(depfile, RcWriteDepfile(out, rc.FilesRead()))) {
            std::cerr << depfile << ": error: cannot write\n";
            return 1;
        }
    } catch (const RcError& e) {
        std::cerr << (e.line > 0 ? e.file + ":" + std::to_string(e.line) : e.file) << ": error: " << e.message << "\n";
        // Removes the output of an earlier run too, so the build cannot take a stale source for a
        // current one.
        std::remove(out.c_str());
        return 1;
    }
    return 0;
}
