// Where each line and each position of a text stands: the multi-line
// layout of the drawing context, measured on a DC with its selected font.
// Internal to the library.
//
// Frames: a line's offset (dx, dy) is taken in the text's own frame, from
// the origin, before turning; its start `at` is that offset turned by the
// angle (rounded as the drawing context rounds it), so a line is drawn at
// origin + at. Logical units throughout.
#pragma once

#include "platform/wingdi.h"

#include <string_view>
#include <vector>

namespace txe {

struct Line {
    size_t start = 0;     ///< offset of its first character
    size_t length = 0;    ///< characters before its line end (or the end)
    LONG width = 0;       ///< measured on the DC
    LONG dx = 0, dy = 0;  ///< offset from the origin, unturned
    POINT at{0, 0};       ///< offset from the origin, turned
};

// A point in double precision, for turning and un-turning.
struct Vec {
    double x = 0, y = 0;
};

class Layout {
public:
    // A null text lays out as an empty one: one empty line.
    Layout(HDC dc, std::string_view text, WORD hAlign, WORD vAlign, int angle);
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    const std::vector<Line>& Lines() const { return m_lines; }
    LONG LineHeight() const { return m_height; }
    LONG Widest() const { return m_widest; }
    std::string_view Text() const { return m_text; }

    // The line holding a position (past the end: the last line).
    size_t LineOf(size_t pos) const;
    // A position past the end is the end.
    size_t Clamp(size_t pos) const { return pos < m_text.size() ? pos : m_text.size(); }

    // Width of the first k characters of a line.
    LONG PrefixWidth(const Line& line, size_t k) const;
    // The character boundary of a line nearest u along it (its start at
    // 0), the lower one on a tie; 0 to the line's length.
    size_t NearestInLine(const Line& line, double u) const;

    // A position's offset from the origin along its line, unturned.
    LONG OffsetAlong(size_t pos) const;
    // The top of the caret bar of a position, from the origin, turned.
    POINT CaretPoint(size_t pos) const;
    // The position nearest a point given from the origin, turned.
    size_t PositionAt(Vec fromOrigin) const;
    // The aligned extent in the text's frame, from the origin: [left,
    // right) by [top, bottom).
    RECT AlignedExtent() const;

    // The text's own frame and back; angle degrees counter-clockwise on a
    // screen whose y runs down.
    Vec Turn(Vec v) const;
    Vec Unturn(Vec v) const;

private:
    HDC m_dc;
    std::string_view m_text;
    WORD m_hAlign;
    double m_sin = 0, m_cos = 1;
    LONG m_height = 0;
    LONG m_widest = 0;
    std::vector<Line> m_lines;
};

// The offset (dx, dy) turned by angle about (0, 0) and rounded, by the
// drawing context's own rule.
POINT TurnOffset(LONG dx, LONG dy, int angle);

} // namespace txe
