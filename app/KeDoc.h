// The program's drawing document: the framework's drawing, written and read
// by the file's extension and header. A ".dxf" target goes to the DXF
// writer and import; any other file is a drawing, read by the body and
// views the framework stores, or by the old-format loader for drawings
// before 4.10.
#pragma once

#include "diagcore/shell/KelDoc.h"
#include "uibase/KePoint.h"

class KelaArchive;

class KeDoc : public KelDoc {
    DECLARE_DYNCREATE(KeDoc)
public:
    KeDoc() = default;
    ~KeDoc() override;

    // How a drawing whose header was just read is read.
    enum class Reading {
        oldFormat,          ///< the old-format loader, arrows re-snapped after
        currentReSnapped,   ///< the framework's body, arrows re-snapped after
        current,            ///< the framework's body as it stands
        rejected,           ///< not at all: the open fails
    };
    static Reading ReadingOf(const KelaArchive& ar);

    // Every file the document writes or reads. Whatever cannot be read
    // (an unknown file, a rejected version, a reader that gave up) ends in
    // the archive exception, so the open fails and says so; a drawing read
    // whole has backups enabled. The serialisation-complete flag stays
    // clear when an exception passes.
    void Serialize(CArchive& ar) override;

    // The drawing as DXF, respectively a DXF file read into the drawing.
    // Until the program has its DXF writer and import, both end in the
    // archive exception: nothing is written, and a ".dxf" file never
    // reaches the drawing reader.
    void WriteDxf(KelaArchive& ar);
    void ImportDxf(KelaArchive& ar);

    // The selection of the last drawing read in the current format:
    // nothing selected, or the centre of the selection's enclosure.
    BOOL IsNothingSelected() const { return m_bNothingSelected; }
    KePoint GetSelectionCentre() const { return m_selectionCentre; }

private:
    // The drawing header, then the reader its version asks for; the
    // archive is cancelled when it cannot be read.
    void LoadDrawing(KelaArchive& ar);
    void LoadCurrent(KelaArchive& ar, BOOL reSnap);
    // Arrows back on the streams that lead them, as drawn in the first
    // view, or without one in a memory context at screen resolution with
    // new view options.
    void ReSnapAllArrows();

    BOOL m_bNothingSelected = TRUE;
    KePoint m_selectionCentre;
};
