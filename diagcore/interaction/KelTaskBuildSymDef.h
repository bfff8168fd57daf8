// Turns the selection (with its leaders' associates) into a symbol
// definition and puts one symbol of it where the sources were, at the
// reference point, as one undo step: the sources go, the symbol comes.
// The definition joins a library (a new one for 32850, the one of index
// id - 60 for 60 to 79) and the draw layer, where it becomes the active
// definition; 32853 gives the one selected symbol's definition the new
// primitives instead. Libraries are not under undo: what a library gains
// stays, and the library is marked modified.
//
// Graphics of kinds a definition cannot hold stay in the drawing.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KelSLPrimitive;
class KelSymDef;
class KelSymbolLibrary;

class KelTaskBuildSymDef : public KelTask {
public:
    // "Build a new symbol in a new library", "Recreate the symbol using
    // the selection(s)"; 60 to 79 name a library of the program's list.
    static constexpr UINT kIdNewLibrary = 32850;
    static constexpr UINT kIdRebuild = 32853;
    static constexpr UINT kFirstLibraryId = 60;
    static constexpr UINT kLastLibraryId = 79;
    static constexpr UINT kIdsTitle = 165;
    static constexpr UINT kIdsDefaultName = 163;
    static constexpr UINT kIdsEmptyName = 117;
    static constexpr UINT kIdsNameTaken = 162;
    // The built-in pen style of arrow heads made primitives.
    static constexpr int kArrowLineStyle = 13;

    KelTaskBuildSymDef(KelView* view, UINT id);
    void DoTask() override;

    // The primitives of the graphics of list, relative to origin, into
    // def; what cannot be converted leaves list.
    static void ConvertGraphics(KelGraphicList& list, const KePoint& origin, KelSymDef& def, KelOptions* options);

private:
    // The library and the name; FALSE when the build goes no further.
    BOOL ChooseLibraryAndName(KelSymDef* def);
    // The program's library holding def, else the drawing's own.
    KelSymbolLibrary* FindLibrary(const KelSymDef* def) const;
    // Gives up with a beep: nothing changed.
    void Refuse();

    UINT m_id;
    KelSymbolLibrary* m_pLibrary = nullptr;   ///< the manager's
    KePoint m_origin{0, 0};
    BOOL m_bRebuild;
    BOOL m_bNewLibrary;
};
