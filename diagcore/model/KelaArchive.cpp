#include "diagcore/model/KelaArchive.h"

#include "platform/CWinApp.h"
#include "platform/MessageBox.h"
#include "platform/ResourceApi.h"

#include <cmath>
#include <cstring>

namespace {

constexpr UINT kIdsNotice = 61204;
constexpr UINT kIdsDrawingKind = 142;
constexpr UINT kIdsSymLibKind = 143;
constexpr UINT kIdsNotRecognised = 145;
constexpr UINT kIdsNotExpectedType = 146;

constexpr BYTE kFormat = 100;
constexpr BYTE kMajor = 4;
constexpr BYTE kMinor = 44;
constexpr BYTE kFifth = 2;

// Older headers: version double, format and kind words, ten DWORDs and a
// word that nothing reads, then the text's length and bytes.
constexpr int kPreV5UnusedDWords = 10;
// A drawing of 2.1 stored a wrong length; its text is always this long.
constexpr WORD kPreV5_21TextLength = 21;

// Old names are "Ke" + rest, new ones "Kel" + the same rest.
const char* const kRenamedClassRests[] = {
    "TextStyleMgr", "TextStyle", "LineStyleMgr", "LineStyle", "LineStylePrimitive",
    "SymLibMgr", "LayerMgr", "Layer", "SnapMgr", "LineSnapOption",
    "GridSnapOption", "SymbolSnapOption", "SymbolLibrary", "SymDef", "SLPLine",
    "GrLineVertx", "SLPEllipse", "SLPrimitive", "SLLinePrimitive", "SLPRect",
    "SLPArc", "SLPTriangle", "SLPText", "SLPSnapPt", "LayerView",
};

void BeginWait()
{
    if (CWinApp* app = AfxGetApp())
        app->BeginWaitCursor();
}

void EndWait()
{
    if (CWinApp* app = AfxGetApp())
        app->EndWaitCursor();
}

} // namespace

KelaArchive::KelaArchive(CArchive* ar) : KeArchive(ar)
{
    SetTypedValuesInherited();
    BeginWait();
}

KelaArchive::~KelaArchive()
{
    EndWait();
}

void KelaArchive::RestoreWaitCursor()
{
    if (CWinApp* app = AfxGetApp())
        app->RestoreWaitCursor();
}

void KelaArchive::CreateHeader()
{
    SetHeaderBytes(kFormat, 0, kMajor, kMinor, kFifth);
    GetText1().LoadString(kIdsNotice);
    m_bDrawing = TRUE;
}

void KelaArchive::CreateDrawingHeader()
{
    CreateHeader();
    SetKind(kKelKindDrawing);
    GetText2().LoadString(kIdsDrawingKind);
}

void KelaArchive::CreateSymLibHeader()
{
    CreateHeader();
    SetKind(kKelKindSymLib);
    GetText2().LoadString(kIdsSymLibKind);
}

void KelaArchive::CreateAndWriteDrawingHeader()
{
    CreateDrawingHeader();
    WriteHeader();
    WriteBool(m_bDrawing);
}

void KelaArchive::CreateAndWriteSymLibHeader()
{
    CreateSymLibHeader();
    WriteHeader();
}

void KelaArchive::ReadDrawingHeaderRemainder()
{
    ReadBool(m_bDrawing);
}

void KelaArchive::ReadSymLibHeaderRemainder() {}

void KelaArchive::InvokeCorrectFileReader() {}

BOOL KelaArchive::DetectFile(int kind, BOOL strict)
{
    if (kind == kKelKindAnyFile) {
        RestoreWaitCursor();
        return TRUE;
    }
    m_bPreV5Header = FALSE;
    ReadHeader();
    if (!IsStopped()) {
        if (GetKind() == kKelKindDrawing)
            ReadDrawingHeaderRemainder();
        else if (GetKind() == kKelKindSymLib)
            ReadSymLibHeaderRemainder();
        else
            SetStopped(TRUE);   // a current header of no kind we know
    } else if (kind == kKelKindAsciiSymLib) {
        Try_AsciiSymLib();
    } else {
        Try_PreV5_ReadHeader();
        m_bPreV5Header = !IsStopped();
        if (IsStopped())
            Try_AsciiSymLib();
    }
    if (strict && !IsStopped() && GetKind() != kind)
        SetStopped(TRUE);
    if (IsStopped())
        Cancel();
    RestoreWaitCursor();
    return IsOK();
}

BOOL KelaArchive::DetectFileQuery(int kind)
{
    if (!DetectFile(kind, FALSE)) {
        AfxMessageBox(kIdsNotRecognised, MB_OK);
    } else if (GetKind() != kind) {
        if (AfxMessageBox(kIdsNotExpectedType, MB_YESNO | MB_ICONQUESTION) == IDNO)
            Cancel();
    }
    return IsOK();
}

void KelaArchive::Try_AsciiSymLib()
{
    SetStopped(FALSE);
    SetKind(kKelKindAsciiSymLib);
}

void KelaArchive::Try_PreV5_ReadHeader()
{
    SetStopped(FALSE);
    try {
        BYTE rest[5];
        GetArchive()->ReadExact(rest, sizeof rest);

        // The version double is the file's first 8 bytes; read it from the
        // file itself, leaving the archive's buffered reading where it is.
        CFile* file = GetFile();
        const ULONGLONG position = file->GetPosition();
        double version = 0;
        file->Seek(0, CFile::begin);
        const UINT got = file->Read(&version, sizeof version);
        file->Seek(LONGLONG(position), CFile::begin);
        // A version outside any release, or not a number at all, would only
        // reach the rounding below as damage.
        if (got != sizeof version || !std::isfinite(version) || version < 0 || version > 100) {
            SetStopped(TRUE);
            return;
        }
        PreV5_RecoverVerInfo(version);
        PreV5_Setup();

        WORD format = 0, fileKind = 0, unusedWord = 0, textLength = 0;
        ReadWord(format);
        ReadWord(fileKind);
        for (int i = 0; i < kPreV5UnusedDWords; ++i) {
            DWORD unused;
            ReadDWord(unused);
        }
        ReadWord(unusedWord);
        ReadWord(textLength);
        SetHeaderBytes(LOBYTE(format), LOBYTE(fileKind), GetMajorVersion(), GetMinorVersion(),
                       GetFifthByte());

        if (GetKind() == kKelKindSymLib) {
            if (!PreV5_IsValidSymLibVersion())
                SetStopped(TRUE);
        } else if (GetKind() == kKelKindDrawing) {
            if (IsVersion(2, 1))
                textLength = kPreV5_21TextLength;
            if (!PreV5_IsValidDwgFileVersion())
                SetStopped(TRUE);
        } else {
            SetStopped(TRUE);
        }
        if (!IsStopped()) {
            for (WORD i = 0; i < textLength; ++i) {
                char c;
                ReadChar(c);
                GetText1() += c;
            }
        }
    } catch (const CArchiveException& e) {
        // A file too short for an older header has none; it may still be a
        // text library.
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
        SetStopped(TRUE);
    }
}

BOOL KelaArchive::PreV5_IsValidDwgFileVersion() const
{
    static const BYTE kValid[][2] = {{2, 1}, {3, 0}, {3, 1}, {3, 6}, {4, 0}, {4, 1}, {4, 2}};
    for (const auto& v : kValid)
        if (IsVersion(v[0], v[1]))
            return TRUE;
    return FALSE;
}

void KelaArchive::PreV5_Setup()
{
    SetPacking(IsVersionOrBefore(3, 2) ? 1 : 2);
    SetTypeSizes(1, 2, 2, 4);
    SetSurplusSkip(TRUE);
}

BOOL KelaArchive::MapOldToNewClassName(char* name)
{
    if (name[0] != 'K' || name[1] != 'e')
        return FALSE;
    for (const char* rest : kRenamedClassRests) {
        if (std::strcmp(name + 2, rest) == 0) {
            // "Kel" + rest fits: the longest rest is far below the buffer.
            char renamed[kMaxClassNameLength + 1] = "Kel";
            std::strncat(renamed, rest, sizeof renamed - 4);
            std::strcpy(name, renamed);
            return TRUE;
        }
    }
    return FALSE;
}
