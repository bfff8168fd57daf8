// The Grid Spacing dialog: the spacing in the drawing's user units (cm or
// in). Its opener gives the view's spacing in logical units and the
// drawing's size, and after OK gives the new spacing to the view's options
// and updates the views. Text is formatted and read in the C locale, so
// the decimal point is '.' whatever the user's locale; text that is not a
// number, zero, or a spacing beyond the drawing is refused with a message
// and the dialog stays open.
#pragma once

#include "uibase/KelDialog.h"

class KelGridSpacingDlg : public KelDialog {
public:
    enum { IDD = 140, IDC_UNIT = 1176, IDC_SPACING = 1179 };

    // width and height: the drawing's size in logical units.
    KelGridSpacingDlg(CWnd* parent, double spacing, BOOL metric, int width, int height);

    // Logical units; the new spacing after OK.
    double GetGridSpacing() const { return m_spacing; }

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The logical units of text in user units: digits with at most one '.'
    // and at least one digit, blanks around them; FALSE for anything else.
    static BOOL ParseSpacing(const char* text, double factor, double& spacing);
    // The spacing in user units, six decimals.
    static CString FormatSpacing(double spacing, double factor);

private:
    double Factor() const { return m_bMetric ? 100.0 : 254.0; }

    double m_spacing;
    BOOL m_bMetric;
    int m_width;
    int m_height;
};
