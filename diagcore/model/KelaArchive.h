// The archive through which the framework and the program store drawings,
// drawing templates and compiled symbol libraries: it gives the header its
// values, writes the drawing flag after a drawing's header, tells a file's
// kind when it is opened (current header, a header of the format before
// version 5, or a text symbol library), and maps class names of older
// releases to today's. The application shows the wait cursor while one
// exists.
#pragma once

#include "uibase/KeArchive.h"

// The header's kind byte, and the kind a caller asks DetectFile for.
enum KelFileKind : int {
    kKelKindDrawing = 100,       ///< drawing, also drawing template
    kKelKindSymLib = 200,        ///< compiled symbol library
    kKelKindAsciiSymLib = 201,   ///< text symbol library: no binary header
    kKelKindAnyFile = 202,       ///< accepted without reading (DXF)
};

class KelaArchive : public KeArchive {
public:
    explicit KelaArchive(CArchive* ar);
    ~KelaArchive() override;

    void RestoreWaitCursor();

    void CreateDrawingHeader();
    void CreateSymLibHeader();
    void CreateAndWriteDrawingHeader();
    void CreateAndWriteSymLibHeader();
    void ReadDrawingHeaderRemainder();
    void ReadSymLibHeaderRemainder();

    // Finds the file's kind and reads its header; TRUE when the file can be
    // read as asked. A file it cannot read leaves the archive cancelled.
    BOOL DetectFile(int kind, BOOL strict);
    // DetectFile, then a message when the file is not recognised, or a
    // question when it is of another kind (No cancels).
    BOOL DetectFileQuery(int kind);
    virtual void InvokeCorrectFileReader();

    BOOL GetDrawingFlag() const { return m_bDrawing; }
    BOOL IsOldLibrary() const { return m_bOldLibrary; }
    void SetOldLibrary(BOOL old) { m_bOldLibrary = old; }
    // The last detection read a header of the format before version 5.
    BOOL IsPreV5Header() const { return m_bPreV5Header; }
    // For files whose shared styles all stand in their managers before any
    // graphic or primitive refers to them (compiled libraries): a base
    // style met first at a reference would be owned by nobody, and is
    // refused.
    void SetSharedStylesFirst(BOOL on) { m_bSharedStylesFirst = on; }
    BOOL IsSharedStylesFirst() const { return m_bSharedStylesFirst; }

protected:
    BOOL MapOldToNewClassName(char* name) override;

private:
    void CreateHeader();
    void Try_AsciiSymLib();
    void Try_PreV5_ReadHeader();
    BOOL PreV5_IsValidDwgFileVersion() const;
    BOOL PreV5_IsValidSymLibVersion() const { return PreV5_IsValidDwgFileVersion(); }
    void PreV5_Setup();

    BOOL m_bDrawing = FALSE;     ///< the flag after a drawing's header
    BOOL m_bOldLibrary = FALSE;  ///< set by the readers of old and text libraries
    BOOL m_bPreV5Header = FALSE;
    BOOL m_bSharedStylesFirst = FALSE;
};
