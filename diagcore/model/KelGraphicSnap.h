// A snap-point marker, placed while a symbol is drawn: a small circle of
// the snap range's radius in device pixels, with a numbered tip beside it
// on demand. The marker owns its tip; a copy never shares it (copies are
// made without one), and a clone also drops the marker's own colour.
//
// Stored record: the graphic's, nothing more; the tip, its number and the
// colour are not stored.
#pragma once

#include "diagcore/model/KelGraphic.h"

class CWnd;
class KelTextTip;

class KelGraphicSnap : public KelGraphic {
    KE_DECLARE_CLASS(KelGraphicSnap)
public:
    KelGraphicSnap() = default;
    // The graphic only: no tip, no own colour, tip number 0.
    KelGraphicSnap(const KelGraphicSnap& other);
    // The graphic only; the target's tip goes, its number and colour stay.
    KelGraphicSnap& operator=(const KelGraphicSnap& other);
    ~KelGraphicSnap() override;

    KeRuntimeClass* GetKeRuntimeClass() const override;
    void Load(KeArchive& ar) override;
    void Store(KeArchive& ar) const override;
    DWORD GetGraphicType() const override { return typeSnap; }
    KelGraphic* Clone() const override { return new KelGraphicSnap(*this); }

    // ---- Drawing and measuring
    // Nothing on a context whose attribute DC stands apart (print
    // preview): the circle's size is in the output's pixels.
    void DrawObject(Kel2Draw* draw, BOOL erase) override;
    // The circle's square in logical units, one unit to spare.
    void CalculateDisplayEnclosure(Kel2Draw* draw, KeRect& rect) override;
    COLORREF GetPenColor(Kel2Draw* draw, BOOL erase) const;

    // ---- Colour and number
    void SetColor(COLORREF color, BOOL use);
    void SetTipNum(WORD number) { m_tipNum = number; }

    // ---- The tip
    // Makes the tip when there is none; TRUE when it made one.
    BOOL CreateSnapPtTips(CWnd* window);
    // "Snap-point n", n the tip number + 1.
    void UpdateToolTips(CWnd* window, Kel2Draw* draw);
    void UpdateToolTip(CWnd* window, KelTextTip* tip, const KePoint& point, BOOL flag);
    // Made when needed.
    KelTextTip* GetTip();
    // At the marker's position, when there is a tip.
    void DrawTips(Kel2Draw* draw);
    void EraseTips(Kel2Draw* draw);
    // Showing makes and labels a missing tip, then draws it; hiding deletes
    // it.
    void ShowSnapPtTips(BOOL show, CWnd* window, Kel2Draw* draw);

private:
    KelTextTip* m_pTip = nullptr;    ///< owned; made on demand
    WORD m_tipNum = 0;               ///< from the numbering of the drawing's markers
    COLORREF m_color = 0;            ///< drawn in when m_bUseOwnColor
    BOOL m_bUseOwnColor = FALSE;
};
