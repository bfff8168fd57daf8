/*
 * Builds the texts that describe a program to the desktop and installs them, with an optional
 * icon, under the user's data folder. RegisterDesktopProgram drives it all: it renders the texts
 * first, makes the folders, compares each file with what is there, replaces those that differ, and
 * runs the cache tools only when everything succeeded. Folders are handed on as open descriptors,
 * so later steps work relative to the folder that was opened and not on a path. The folder of the
 * update tools is the state kept between calls.
 */
#include "platform/DesktopRegistration.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

std::string& ToolFolder()
{
    // Built on first use, so the setter can assign through the reference whatever the order in
    // which globals are initialized.
    static std::string folder = "/usr/bin";
    return folder;
}

std::string XmlEscaped(const char* s)
{
    std::string out;
    for (; *s; ++s) {
        switch (*s) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // The results also go into double-quoted attribute values, such as the glob pattern, where
        // a bare quote would end the value.
        case '"': out += "&quot;"; break;
        default: out += *s;
        }
    }
    return out;
}

// One argument of an Exec line: quoted, with the characters the quoting
// reserves escaped, then escaped again as a desktop-entry string, and a
// percent sign doubled so it is no field code. Empty when the text holds
// a control character, which an entry cannot carry.
std::string ExecArgument(const char* arg)
{
    std::string quoted = "\"";
    for (const char* p = arg; *p; ++p) {
        // The cast keeps the bytes of UTF-8 sequences, negative where char is signed, from
        // counting as control characters.
        if (static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f)
            return {};
        if (*p == '"' || *p == '`' || *p == '$' || *p == '\\')
            quoted += '\\';
        quoted += *p;
    }
    quoted += '"';
    // Readers undo the string escaping before the Exec quoting, so it is applied last: the quoted
    // text "/opt/a\$b%c" becomes "/opt/a\\$b%%c".
    std::string out;
    for (char c : quoted) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '%')
            out += "%%";
        else
            out += c;
    }
    return out;
}

// The entry's single-line texts: no line breaks can get in.
std::string OneLine(const char* s)
{
    std::string out;
    for (; *s; ++s)
        out += (*s == '\n' || *s == '\r') ? ' ' : *s;
    return out;
}

// A folder under parent, made when missing; never a link.
int OpenFolderAt(int parent, const char* name)
{
    // An existing name is no failure yet: the openat below decides, refusing a link or anything
    // that is not a folder.
    if (mkdirat(parent, name, 0755) != 0 && errno != EEXIST)
        return -1;
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

BOOL SameText(int folder, const char* name, const std::string& text)
{
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
    struct stat st {};
    std::string have;
    // A file of another length is not read at all; have then stays empty, which differs from the
    // texts passed here, none of them empty.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == off_t(text.size())) {
        have.resize(text.size());
        size_t got = 0;
        while (got < have.size()) {
            const ssize_t n = read(fd, have.data() + got, have.size() - got);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        // After a read error or an early end the text is shorter than expected, so the file counts
        // as different and is rewritten.
        have.resize(got);
    }
    close(fd);
    return have == text;
}

// A new file of a name nobody can have guessed, made exclusively, written
// whole, then renamed over name: a reader sees the old file or the new.
BOOL WriteReplacing(int folder, const char* name, const std::string& text)
{
    char temp[64];
    int fd = -1;
    // Only a name already taken leads to another attempt, sixteen in all; any other error ends the
    // search at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        unsigned long long r = 0;
        if (getrandom(&r, sizeof r, 0) != sizeof r)
            return FALSE;
        std::snprintf(temp, sizeof temp, ".%s.%016llx.new", "tw", r);
        fd = openat(folder, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return FALSE;
    }
    if (fd < 0)
        return FALSE;
    size_t put = 0;
    BOOL ok = TRUE;
    while (ok && put < text.size()) {
        // write may accept only part of the text, so put moves on by what was taken.
        const ssize_t n = write(fd, text.data() + put, text.size() - put);
        ok = n > 0;
        put += ok ? size_t(n) : 0;
    }
    // Syncing before the rename keeps a crash from leaving the final name on data that never
    // reached the disk. fsync and close run even after a failed write, and a failure of either
    // also stops the rename.
    ok = (fsync(fd) == 0) && ok;
    ok = (close(fd) == 0) && ok;
    if (ok && renameat(folder, temp, folder, name) == 0)
        return TRUE;
    unlinkat(folder, temp, 0);
    return FALSE;
}

// The icon theme every desktop falls back to, and the largest fixed size
// its folders are made for; a bigger image is refused, not scaled.
constexpr const char* kIconTheme = "hicolor";
constexpr DWORD kMaxIconSide = 512;

// The side of a square PNG image, read from its header; 0 for anything
// else.
DWORD SquarePngSide(const std::vector<BYTE>& png)
{
    static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes cover the signature, the first chunk's length and type, and the width and
    // height at offsets 16 and 20, so the reads below stay in bounds.
    if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 || std::memcmp(&png[12], "IHDR", 4) != 0)
        return 0;
    // PNG stores numbers with the high byte first: 00 00 01 00 reads as 256.
    auto big = [&png](size_t at) {
        return DWORD(png[at]) << 24 | DWORD(png[at + 1]) << 16 | DWORD(png[at + 2]) << 8 | DWORD(png[at + 3]);
    };
    const DWORD width = big(16), height = big(20);
    return width == height && width > 0 && width <= kMaxIconSide ? width : 0;
}

// An icon name that stays one file name inside its folder.
BOOL IsPlainIconName(const char* name)
{
    if (!name[0] || name[0] == '.')
        return FALSE;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || static_cast<unsigned char>(*p) < 0x20 || *p == 0x7f)
            return FALSE;
    return TRUE;
}

// icons/hicolor/<side>x<side>/apps/<icon>.png under root, written when it
// differs.
BOOL InstallIcon(int root, const DesktopProgram& program, BOOL& changed)
{
    changed = FALSE;
    const DWORD side = SquarePngSide(program.iconImage);
    if (!side || !IsPlainIconName(program.icon))
        return FALSE;
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    int folder = OpenFolderAt(root, "icons");
    // Goes down one level at a time, closing each parent once its child was tried; a 48-pixel
    // image ends in icons/hicolor/48x48/apps. After a failure folder stays -1 and the remaining
    // names are skipped, so one check after the loop is enough.
    for (const char* name : {kIconTheme, size.c_str(), "apps"}) {
        const int inner = folder >= 0 ? OpenFolderAt(folder, name) : -1;
        if (folder >= 0)
            close(folder);
        folder = inner;
    }
    if (folder < 0)
        return FALSE;
    const std::string file = std::string(program.icon) + ".png";
    // As a string the image can go through the same compare and write helpers as the texts; its
    // length is carried along, so zero bytes survive.
    const std::string image(program.iconImage.begin(), program.iconImage.end());
    BOOL ok = TRUE;
    if (!SameText(folder, file.c_str(), image)) {
        changed = TRUE;
        ok = WriteReplacing(folder, file.c_str(), image);
    }
    close(folder);
    return ok;
}

// Runs tool (a name in the tool folder) on argument when it is there.
void RunTool(const char* tool, const std::string& argument, DesktopRegistrationResult* result)
{
    const std::string path = ToolFolder() + "/" + tool;
    // A missing tool is no error: the files are in place and only the cache is not renewed.
    if (access(path.c_str(), X_OK) != 0)
        return;
    std::string quiet = "-q";
    // Four slots hold the longest form: path, option, folder and the closing null.
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr, nullptr, nullptr};
    int n = 1;
    // update-desktop-database is quiet unless asked otherwise.
    if (std::string(tool) == "update-desktop-database")
        argv[n++] = quiet.data();
    argv[n++] = const_cast<char*>(argument.c_str());
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        return;
    int status = 0;
    // A signal can interrupt the wait, so it is repeated. Waiting also reaps the child and keeps
    // the next tool from starting before this one has ended.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (result) {
        std::string line;
        for (int i = 0; argv[i]; ++i)
            line += (i ? " " : "") + std::string(argv[i]);
        result->commands.push_back(CString(line.c_str()));
    }
}

} // namespace

CString GetDesktopDataFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME counts as unset, so the result never depends on the current
    // directory.
    if (data && data[0] == '/')
        return CString(data);
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return CString();
    return CString((std::string(home) + "/.local/share").c_str());
}

CString DesktopMimePackageText(const DesktopProgram& program)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const DesktopFileType& t : program.types) {
        out += "  <mime-type type=\"" + XmlEscaped(t.mimeType) + "\">\n";
        out += "    <comment>" + XmlEscaped(t.comment) + "</comment>\n";
        // The extension brings its own dot: ".twd" gives the pattern "*.twd".
        out += "    <glob pattern=\"*" + XmlEscaped(t.extension) + "\"/>\n";
        out += "  </mime-type>\n";
    }
    out += "</mime-info>\n";
    return CString(out.c_str());
}

CString DesktopEntryText(const DesktopProgram& program)
{
    // A relative path and one that ExecArgument refuses both end up empty here, and the empty
    // entry makes RegisterDesktopProgram stop before it touches the disk.
    const std::string exe = program.executable[0] == '/' ? ExecArgument(program.executable) : std::string();
    if (exe.empty())
        return CString();
    std::string out = "[Desktop Entry]\nType=Application\n";
    out += "Name=" + OneLine(program.name) + "\n";
    if (!program.comment.IsEmpty())
        out += "Comment=" + OneLine(program.comment) + "\n";
    // The %f is added after the escaping so that it stays a field code, which the desktop replaces
    // with the file to open.
    out += "Exec=" + exe + " %f\n";
    if (!program.icon.IsEmpty())
        out += "Icon=" + OneLine(program.icon) + "\n";
    out += "Terminal=false\nCategories=Graphics;2DGraphics;VectorGraphics;\nMimeType=";
    // Each item of the list ends in a semicolon, the last one included.
    for (const DesktopFileType& t : program.types)
        out += OneLine(t.mimeType) + ";";
    out += "\n";
    if (!program.printArgument.IsEmpty()) {
        // The Actions key belongs to the main group, so it must be written before the header that
        // opens the Print group.
        out += "Actions=Print;\n\n[Desktop Action Print]\nName=Print\n";
        out += "Exec=" + exe + " " + ExecArgument(program.printArgument) + " %f\n";
    }
    return CString(out.c_str());
}

BOOL RegisterDesktopProgram(const DesktopProgram& program, DesktopRegistrationResult* result)
{
    const std::string entry = static_cast<const char*>(DesktopEntryText(program));
    if (entry.empty())
        return FALSE;
    const std::string package = static_cast<const char*>(DesktopMimePackageText(program));
    const std::string data = static_cast<const char*>(GetDesktopDataFolder());
    if (data.empty())
        return FALSE;
    // The data folder itself may be where the user's links put it; below
    // it everything is ours and no link is taken.
    std::string made;
    // Makes each level in turn: /home/u/.local/share gives /home, /home/u, /home/u/.local and
    // then, when no slash is left and substr takes everything, the whole path. The search starts
    // at 1 to pass over the leading slash.
    for (size_t slash = data.find('/', 1);; slash = data.find('/', slash + 1)) {
        made = data.substr(0, slash);
        if (mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return FALSE;
        if (slash == std::string::npos)
            break;
    }
    const int root = open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return FALSE;
    const int mime = OpenFolderAt(root, "mime");
    const int packages = mime >= 0 ? OpenFolderAt(mime, "packages") : -1;
    const int applications = OpenFolderAt(root, "applications");
    // From here on a failure is carried in ok and not returned, so the loop that closes the
    // descriptors is always reached.
    BOOL ok = packages >= 0 && applications >= 0;
    const std::string xmlName = std::string(program.id) + ".xml";
    const std::string entryName = std::string(program.id) + ".desktop";
    // Both flags are false when a folder could not be opened, so the comparisons and writes never
    // see a descriptor of -1.
    const BOOL mimeChanged = ok && !SameText(packages, xmlName.c_str(), package);
    const BOOL entryChanged = ok && !SameText(applications, entryName.c_str(), entry);
    if (mimeChanged)
        ok = WriteReplacing(packages, xmlName.c_str(), package) && ok;
    // The write stands left of the && so that it runs even when the package failed; one bad file
    // does not hold back the others.
    if (entryChanged)
        ok = WriteReplacing(applications, entryName.c_str(), entry) && ok;
    BOOL iconChanged = FALSE;
    if (!program.iconImage.empty())
        ok = InstallIcon(root, program, iconChanged) && ok;
    for (int fd : {applications, packages, mime, root})
        if (fd >= 0)
            close(fd);
    if (result) {
        result->mimeChanged = mimeChanged;
        result->entryChanged = entryChanged;
        result->iconChanged = iconChanged;
    }
    // The tools read what lies on disk, so they come after all the writes. This one takes the mime
    // folder, not the packages folder inside it.
    if (ok && mimeChanged)
        RunTool("update-mime-database", data + "/mime", result);
    if (ok && entryChanged)
        RunTool("update-desktop-database", data + "/applications", result);
    return ok;
}

void SetDesktopToolFolder(const char* folder)
{
    // Null counts as empty and also puts the default back.
    ToolFolder() = folder && *folder ? folder : "/usr/bin";
}
