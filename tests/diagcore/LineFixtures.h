// What the line and delete task tests share: a drawing in a view at two
// logical units a pixel (y up), grid off, with square symbols whose snap
// points sit in the middle of their sides, driven by the layer's mouse,
// key and command messages.
#pragma once

#include "tests/diagcore/TaskFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class KelGraphicLine;
class KelGraphicSymbol;
class KelSymDef;
class KelTaskLine;

struct LineDrawing : TaskDrawing {
    LineDrawing();
    ~LineDrawing();

    // A box of side 2 * half centred on at: snap points left (at.x -
    // half), right, then at.y - half and at.y + half.
    KelGraphicSymbol* Box(const KePoint& at, int half = 40);

    // LP (x, y), both even, shows at DP (10 + x / 2, 200 - y / 2).
    static LPARAM At(LONG x, LONG y);
    void Run(UINT message, WPARAM w = 0, LPARAM l = 0);
    void Press(LONG x, LONG y, UINT flags = MK_LBUTTON) { Run(WM_LBUTTONDOWN, flags, At(x, y)); }
    void Release(LONG x, LONG y) { Run(WM_LBUTTONUP, 0, At(x, y)); }
    void Move(LONG x, LONG y, UINT flags = 0) { Run(WM_MOUSEMOVE, flags, At(x, y)); }
    void Click(LONG x, LONG y)
    {
        Press(x, y);
        Release(x, y);
    }
    void Key(UINT vk);
    // With Ctrl held.
    void CtrlKey(UINT vk);
    void Command(UINT id) { Run(WM_COMMAND, id, 0); }

    // The active task as a line task, or null.
    KelTaskLine* LineTask() const;
    // The streams, lines and symbol lines of the drawing, placeholders
    // left out, in list order.
    std::vector<KelGraphicLine*> Lines();
    // Every member of every association (placeholders left out) is a
    // graphic of the drawing's list.
    ::testing::AssertionResult AssociatesListed();
    // Stored as the program stores it and read into a new drawing; that
    // drawing's associations name only its own graphics.
    ::testing::AssertionResult ReadsBack();

private:
    std::vector<std::unique_ptr<KelSymDef>> m_defs;
};

// The vertices as text "x,y x,y ...".
std::string Vertices(const KelGraphicLine* line);
