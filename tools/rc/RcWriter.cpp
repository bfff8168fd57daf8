/*
 * Turns compiled entries into C++ source text and lists of read files into a make rule, returning
 * both as strings and leaving file writing to the caller. For the source, each entry's bytes
 * become a numbered array, a table then refers to those arrays by the same index, and a
 * registration object refers to the table. That order matters because the generated code must
 * declare each name before using it.
 */
#include "tools/rc/RcWriter.h"

#include <cstdio>

namespace {

// Octal escapes take at most three digits, so no byte can run into the
// next character the way a hex escape would.
void PutLiteral(std::string& out, const std::string& bytes)
{
    out += "    \"";
    int column = 0;
    for (unsigned char c : bytes) {
        // Four characters and the terminator fit: byte 0x0A becomes \012.
        char esc[8];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += char(c);
            column += 1;
        } else {
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
            column += 4;
        }
        // The compiler joins adjacent literals, so closing and reopening the quotes wraps the
        // source without adding bytes.
        if (column >= 72) {
            out += "\"\n    \"";
            column = 0;
        }
    }
    out += "\"";
}

std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += char(c);
        } else {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\%03o", c);
            out += esc;
        }
    }
    return out + "\"";
}

std::string Escaped(const std::string& path)
{
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        else if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

} // namespace

std::string RcWriteSource(const std::vector<RcEntry>& entries, const std::string& module, int role)
{
    std::string out;
    out += "// Made by the resource compiler from the deliverable's resource folder.\n";
    out += "#include \"platform/ResourceModule.h\"\n\nnamespace {\n\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        out += "const unsigned char kData" + std::to_string(i) + "[] =\n";
        PutLiteral(out, entries[i].bytes);
        out += ";\n";
    }
    // C++ has no zero-length arrays, so with no entries the table is left out and the module
    // registers nullptr and 0.
    if (!entries.empty()) {
        out += "\nconst rcformat::Entry kEntries[] = {\n";
        for (size_t i = 0; i < entries.size(); ++i) {
            const RcEntry& e = entries[i];
            // The size comes from the entry, not from sizeof, since the literal gives the array an
            // extra terminating zero: 10 bytes make an array of 11.
            out += "    {" + std::to_string(e.type) + ", " + std::to_string(e.id) + ", " +
                   (e.name.empty() ? std::string("nullptr") : Quoted(e.name)) + ", kData" + std::to_string(i) +
                   ", " + std::to_string(e.bytes.size()) + "},\n";
        }
        out += "};\n";
    }
    out += "\nconst ResourceModuleRegistration kModule(" + Quoted(module) + ", rcformat::Role(" +
           std::to_string(role) + "), " + (entries.empty() ? "nullptr, 0" : "kEntries, sizeof kEntries / sizeof kEntries[0]") +
           ");\n\n} // namespace\n";
    return out;
}

std::string RcWriteDepfile(const std::string& output, const std::vector<std::string>& inputs)
{
    std::string out = Escaped(output) + ":";
    // A backslash before the newline continues the rule, keeping all inputs in one dependency
    // list.
    for (const auto& in : inputs)
        out += " \\\n  " + Escaped(in);
    return out + "\n";
}
