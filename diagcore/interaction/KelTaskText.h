// What typing a text in place shares, new or edited: the text-editing
// library's buffer with the insertion position and the preferred offset
// that Up and Down keep, the caret, the keys, the task's font made from
// the text's style, the text graphic being typed and the rectangle of
// every extent it had. A new text typed while one stream or symbol is
// selected is placed on it, marked by a blinking dotted box, and
// associated with it.
//
// Every call into the library passes the task's context, the buffer, the
// text's position as origin, the used style's alignment and the text's
// orientation, in the drawing's text-edit colour. Warnings beep only with
// the drawing's beep warnings on.
//
// The task owns the buffer, the font and the text graphic until the
// drawing takes it; the timer goes with it.
#pragma once

#include "diagcore/interaction/KelTask.h"

class KeFont;
class KelGraphicText;

class KelTaskText : public KelTask {
public:
    // The marker's blink.
    static constexpr UINT kMarkerTimer = 100;
    static constexpr UINT kMarkerPeriod = 500;

    ~KelTaskText() override;

    BOOL IsOkToDoKbrdCursorCtrl() override { return FALSE; }
    void OnLButtonUp(UINT flags, KePoint& point) override = 0;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    void OnChar(UINT ch, UINT repeat, UINT flags) override;
    // The I-beam.
    void UpdateCursor(KePoint point) override;
    // The text with the buffer's string, and the marker where it shows.
    void Draw() override;
    BOOL IsToolTask() override { return TRUE; }
    void OnSetFocus() override;
    void OnKillFocus() override;
    void PauseTask() override;
    void ResumeTask() override;
    void OnChangeDCAttrib() override;
    BOOL IsAffectedByTextStyleChange() override { return TRUE; }
    void ChangeTextStyle(KelTextStyle* base, KelTextStyle* used) override;
    void SetLogFont(const KeLogFont& font) override;
    void GetLogFont(KeLogFont& font) override;
    DWORD GetTextColor() override;
    void SetTextColor(DWORD color) override;
    WORD GetTextAlignment() override;
    void SetTextAlignment(WORD alignment) override;
    BOOL GetStyles(KelGraphicStyle*& base, KelGraphicStyle*& used) override;
    BOOL IsUsingStylesForGrType(DWORD types) override;
    void OnTimer(UINT id) override;
    // The blink starts.
    void SetupUIFeedback() override;
    // The marker off the screen.
    void RemoveUIFeedback() override;
    void UpdateUIFeedback() override {}

    // ---- For the tests and the task manager
    const char* GetBuffer() const { return m_buf; }
    WORD GetInsertionPos() const { return m_pos; }
    int GetPreferredOffset() const { return m_prefX; }
    BOOL IsInsertMode() const { return (m_flags & flagInsert) != 0; }
    BOOL IsTransparent() const { return (m_flags & flagTransparent) != 0; }
    // Null once the drawing took it.
    KelGraphicText* GetText() const { return m_pText; }
    KelGraphic* GetLeader() const { return m_pLeader; }
    const KeRect& GetMarkerBox() const { return m_markerBox; }
    const KeRect& GetChangedRect() const { return m_changed; }
    BOOL IsAutoCentre() const { return m_bAutoCentre; }

protected:
    enum : WORD { flagInsert = 0x1, flagTransparent = 0x2 };

    explicit KelTaskText(KelView* view);

    // The buffer starts with text (null: empty); FALSE when the library
    // could not make one.
    BOOL InitBuffer(const char* text);
    void SetTextGraphic(KelGraphicText* text) { m_pText = text; }
    KelGraphicText* ReleaseText();
    // The task's font again from the text's used style, selected.
    void MakeFont();
    // The text's string from the buffer, its enclosure measured and taken
    // into the changed rectangle.
    void RefreshText();
    void AddToChangedRect(const KeRect& r);
    // The text drawn with the buffer's string, or erased.
    void DrawText(BOOL erase);
    // Ending without a change: the caret gone, the text off the screen
    // (with redraw), every extent it had scheduled for the repaint.
    void TakeTextOff(BOOL redraw);
    // After the drawing took the change: the selection's enclosure, the
    // reference point maintained and drawn.
    void ShowSelection();
    // A new text begins: the leader chosen, the start point (point, else
    // the leader's, else the view's centre), everything deselected, the
    // caret made.
    void StartTyping(const KePoint* point);
    void SetLeader(KelGraphic* leader) { m_pLeader = leader; }
    void SetAutoCentre(BOOL on) { m_bAutoCentre = on; }

    // ---- The library's calls with the task's arguments
    POINT Origin() const;
    WORD HAlign() const;
    WORD VAlign() const;
    int Angle() const;
    DWORD Colour() const;
    HDC Dc() const;
    void CreateCaret();
    void DestroyCaret();
    void HideCaret();
    void ShowCaret();
    void SetCaret();
    // The preferred offset taken at the position.
    void TakeOffset();
    // The position nearest point, its offset taken.
    void PositionAt(const KePoint& point);
    // A click: TRUE on the text, the caret moved there.
    BOOL ClickOnText(const KePoint& point);
    // The library's beep, when the drawing asks for warnings.
    void Warn();
    BOOL IsViewFocused() const;
    KeRect ClientRectLP() const;

private:
    // The one box (and line to the target) of the marker, inverted.
    void DrawMarker();
    void ChooseLeader();
    void KillMarkerTimer();
    // A style change while typing: the text off, changed, on again.
    template <class Change> void Restyle(Change change, BOOL fontChanged);

    KeFont* m_pFont = nullptr;          ///< owned
    char* m_buf = nullptr;              ///< the library's; owned
    WORD m_pos = 0;
    int m_prefX = 0;
    WORD m_flags = flagInsert;
    KelGraphicText* m_pText = nullptr;  ///< owned until the drawing takes it
    KeRect m_changed{0, 0, 0, 0};
    BOOL m_bAutoCentre = TRUE;
    KelGraphic* m_pLeader = nullptr;    ///< the drawing's
    KeRect m_markerBox{0, 0, 0, 0};
    KePoint m_start{0, 0};
    KePoint m_target{0, 0};
};
