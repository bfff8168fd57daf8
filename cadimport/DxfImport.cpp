/*
 * Runs one DXF import from an open descriptor to a scaled drawing. LoadMyDXFFile refuses a nested
 * run, clears the tables and hands a reading context to RunImport, which fills the tables, mirrors
 * them, measures them and scales them in place. Measuring must come before scaling, since
 * MaxPaperScale expects extents still in DXF units and applies the unit factor itself. The result
 * in g_setup outlives the run, for LastDrawingSetup.
 */
#include "cadimport/DxfImport.h"

#include "cadimport/CadBlock.h"
#include "cadimport/CadLibrary.h"
#include "cadimport/CadMessages.h"
#include "cadimport/CadProgress.h"
#include "cadimport/CadStringIds.h"
#include "cadimport/CadTables.h"
#include "cadimport/CadText.h"
#include "cadimport/CadTransfer.h"
#include "cadimport/Cadimport.h"
#include "cadimport/DxfEntities.h"
#include "cadimport/DxfSections.h"
#include "platform/CWinApp.h"
#include "platform/WinUser.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <new>

namespace {

// Far above the starting scale of 1, so the comparison in RunImport reduces nothing.
constexpr double kNoFitScale = 1e36;

struct Paper {
    double width, height;   ///< tenths of a millimetre
};
// The first row of each series: the fit always takes the largest paper.
constexpr Paper kMetricFirst = {8410, 11890};   // A0
constexpr Paper kInchFirst = {9144, 10668};     // E

CadDrawingSetup g_setup;
BOOL g_running = FALSE;

void ScaleAll(double f, BOOL scaleArrows)
{
    ScaleDrawing(f, scaleArrows);
    ScaleBlockLibrary(f);
}

// Ends the run whatever way it leaves.
struct RunningMark {
    RunningMark() { g_running = TRUE; }
    ~RunningMark() { g_running = FALSE; }
};

} // namespace

double MaxPaperScale(const CadExtents& extents, double unitsFactor, BOOL metric)
{
    const CadExtents e = extents.Scaled(unitsFactor);
    const double dx = e.maxX - e.minX;
    const double dy = e.maxY - e.minY;
    // Extents that overflowed tell nothing: the scale stays.
    if (e.IsAllZero() || !e.IsWithin(DBL_MAX) || !std::isfinite(dx) || !std::isfinite(dy))
        return kNoFitScale;
    double longSide = dx > dy ? dx : dy;
    double shortSide = dx > dy ? dy : dx;
    if (longSide == 0)
        longSide = shortSide;
    // A horizontal or vertical line counts as a square of its length: 1000 units at factor 10 are
    // held to the short side of A0, 8409 / 10000.
    if (shortSide == 0)
        shortSide = longSide;
    const Paper paper = metric ? kMetricFirst : kInchFirst;
    const double paperShort = paper.width < paper.height ? paper.width : paper.height;
    const double paperLong = paper.width < paper.height ? paper.height : paper.width;
    // One unit of each paper side stays spare. A metric drawing of 2000 by 1000 DXF units is 20000
    // by 10000 tenths: 8409 / 10000 = 0.8409 by the short side, 11889 / 20000 = 0.59445 by the
    // long one. The smaller is taken, as it keeps both sides on the paper.
    const double byShort = (paperShort - 1.0) / shortSide;
    const double byLong = (paperLong - 1.0) / longSide;
    return byShort < byLong ? byShort : byLong;
}

CadExtents DimensionPass()
{
    CWaitCursor wait;
    CadExtentsWalk walk;
    CadExtents e;
    DWORD leftOut = 0;
    for (BOOL (*step)(CadExtents*, DWORD*) : {SymbolExtents, StreamExtents, ArrowExtents, TextExtents})
        if (step(&e, &leftOut))
            walk.Add(e);
    if (leftOut)
        LogMessage(IDS_CAD_EXTENTS_LEFT_OUT, leftOut);
    return walk.extents;
}

INT RunImport(DxfContext& ctx)
{
    if (!InitMessages())
        return 0;
    ProgressStart(ctx.path, ctx.fd);
    SetLogHeader(IDS_CAD_LOG_HEADER, FALSE, ctx.path.GetString());
    if (!ReadSections(ctx)) {
        ProgressClose();
        return 0;
    }
    ProgressShowCancel(FALSE);
    ProgressSetStatus(IDS_CAD_PLEASE_WAIT);

    MirrorDrawing();
    MirrorBlockLibrary();
    // A failed pass does not end the run: the drawing is still measured and scaled, and the 0 is
    // returned at the end.
    const INT result = ComputeBlockExtents() ? 1 : 0;
    if (DrawingIsEmpty() && BlockCount(CadState().blockHeaders) == 0) {
        MessageBoxById(IDS_CAD_NO_CONTENT);
        ProgressClose();
        return 0;
    }
    ProgressClose();

    g_setup = CadDrawingSetup();
    g_setup.extents = DimensionPass();
    const double maxScale = MaxPaperScale(g_setup.extents, g_setup.unitsFactor, g_setup.metric);
    if (g_setup.scale > maxScale)
        g_setup.scale = maxScale;
    // Units first, then the paper fit: at factor 10 and scale 0.5 a length of 3 becomes 30, then
    // 15 tenths.
    ScaleAll(g_setup.unitsFactor, FALSE);
    ScaleAll(g_setup.scale, TRUE);
    ShowWarningCount();
    return result;
}

const CadDrawingSetup& LastDrawingSetup() { return g_setup; }

BOOL ImportRunning() { return g_running; }

BOOL LoadMyDXFFile(int fd, HWND owner, HINSTANCE, char* path)
{
    // The progress step lets the owner's messages run while the tables are
    // half filled: a second import must not start on them.
    if (g_running)
        return FALSE;
    RunningMark running;
    SetImportOwner(owner);
    // Nothing of the owner may act on the half-filled tables meanwhile.
    const BOOL reenable = owner && !EnableWindow(owner, FALSE);
    // An import that was not cleaned up leaves its tables: start afresh.
    CadFreeTables();
    ResetSymbolIds();
    // Reset here so that an import which fails while reading leaves the defaults, not the figures
    // of the one before.
    g_setup = CadDrawingSetup();
    INT result = 0;
    HoldLogOpen();
    try {
        DxfContext ctx(fd, path ? path : "");
        CadMeasureOpen(owner);
        result = RunImport(ctx);
    } catch (const std::bad_alloc&) {
        // Running out of memory ends as an ordinary failure, so that the steps below still release
        // the log and enable the owner.
        LogMessage(IDS_CAD_NO_MEMORY);
        ProgressClose();
        result = 0;
    }
    ReleaseLog();
    CadMeasureClose();
    // EnableWindow gives nonzero for a window that was disabled already; such an owner stays
    // disabled.
    if (reenable)
        EnableWindow(owner, TRUE);
    return result != 0;
}
