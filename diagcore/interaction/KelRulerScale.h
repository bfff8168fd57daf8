// The divisions of one ruler, worked out apart from painting them: tick
// positions and lengths level by level (the unit, then its tenths or
// halves and so on while they stay a screen millimetre apart) and the
// labels that fit. Positions are logical units along the ruler; a tick at
// v runs from the ruler's thickness t towards 0 by its length.
#pragma once

#include "platform/CString.h"
#include "platform/windef.h"

#include <vector>

class KelRulerScale {
public:
    // What the painting knows of the ruler.
    struct Setup {
        double factorLP = 100;   ///< logical units per user unit
        int base = 10;           ///< subdivision: 10 metric, 2 inch
        int thicknessX = 0;      ///< the ruler's thickness in logical units, each axis
        int thicknessY = 0;
        int mmX = 0;             ///< a screen millimetre in logical units, each axis
        int mmY = 0;
        BOOL hasMetrics = FALSE; ///< the font's metrics could be read
        LONG aveCharWidth = 0;   ///< logical units
        LONG lineHeight = 0;     ///< height plus external leading
    };
    struct Tick {
        double value;            ///< user units
        int pos;                 ///< logical units
        int length;
        int level;               ///< 0 the unit, 1 its first subdivision...
    };
    struct Label {
        double value;
        int x;                   ///< top-left corner of the text
        int y;
        CString text;
    };

    explicit KelRulerScale(const Setup& setup) : m_setup(setup) {}

    // The top ruler between from and to (user units), first ticks length
    // long; labels centred on their ticks at the top.
    void Horz(double from, double to, int length);
    // The left ruler: labels at its left edge, centred on their ticks
    // when the metrics are known.
    void Vert(double from, double to, int length);
    const std::vector<Tick>& Ticks() const { return m_ticks; }
    const std::vector<Label>& Labels() const { return m_labels; }

    // Ticks of step are drawn every skip-th: 1 once they are a screen
    // millimetre apart; 0xFFFF when a step is 2 logical units or less.
    WORD TickSkip(double step, BOOL horizontal) const;
    // Characters of the value's "%.10lf" text that a label shows: up to
    // the point, and the point with the digits to the last non-zero one.
    static int CountLabelChars(double value);
    // "%lG" whatever the locale.
    static CString LabelText(double value);
    // The width of a label of count plus pad characters; 0 at limit
    // characters or more, or without metrics.
    int LabelWidth(double value, int limit, int pad) const;
    // How many spacings a label covers.
    int LabelSpan(double value, int limit, double spacing, int pad) const;
    // Every how many spacings a label line fits; 1 without metrics.
    int LabelLineSkip(double spacing) const;

private:
    // The ticks of one level, its step and skip; false when the
    // subdivision ends there. length shortens level by level.
    bool Level(int level, BOOL horizontal, double from, double to, int& length, double& step, WORD& skip,
               std::vector<double>& values);
    // The values of one level that get a tick, in order.
    std::vector<double> LevelValues(double from, double to, double step, WORD skip, int level) const;

    Setup m_setup;
    std::vector<Tick> m_ticks;
    std::vector<Label> m_labels;
};
