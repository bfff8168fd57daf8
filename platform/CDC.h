// The platform's device-context class. A CDC holds two DCs, one unless set
// apart (print preview): it draws on the output DC (m_hDC), converts and
// measures with the attribute DC (m_hAttribDC), and sets state on both.
// Coordinates are logical units of the DC's mapping; rectangles are
// half-open. A CDC that made or attached its DC deletes it when destroyed.
#pragma once

#include "platform/CGdiObject.h"
#include "platform/CString.h"

// Wraps the platform's drawing calls around the two handles at the bottom of the class. The
// overloads that take a POINT, SIZE, RECT or CString mostly unpack it and forward to the form with
// plain numbers, so a change belongs in that form. The calls that replace or release one handle
// and those that change the viewport are virtual, so a derived class can step in there; the window
// origin and extent calls are not. State set on the DC stays until it is changed back, so callers
// save what they alter or bracket it with SaveDC and RestoreDC.
class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    // Not copyable: two objects with the same handles would both delete the DC when destroyed.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A wrapper for a DC no CDC owns lives until the next DeleteTempMap.
    static CDC* FromHandle(HDC dc);
    // Ends the life of the temporary wrappers, so a pointer FromHandle gave for an unowned DC must
    // not be kept across this call.
    static void DeleteTempMap();

    // ---- The two DCs
    operator HDC() const { return m_hDC; }
    // Null for a CDC that has no DC yet. The CDC pointer it is called through must not itself be
    // null.
    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC dc);          // both DCs
    // Since the destructor deletes an attached DC, one that has to be released in another way must
    // be detached first; the caller then answers for it.
    HDC Detach();
    virtual void SetAttribDC(HDC dc);
    virtual void SetOutputDC(HDC dc);
    virtual void ReleaseAttribDC();
    virtual void ReleaseOutputDC();
    BOOL CreateCompatibleDC(CDC* dc);   // null: the screen
    BOOL DeleteDC();
    int SaveDC();
    BOOL RestoreDC(int saved);
    int GetDeviceCaps(int index) const;
    // Reports the stored flag and asks the DC nothing, so it is only as right as the code that
    // sets m_bPrinting.
    BOOL IsPrinting() const { return m_bPrinting; }

    // ---- Objects (the previous one is returned)
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // The exception in this group: the result is an int, not the previous object, so there is
    // nothing to select back afterwards.
    int SelectObject(CRgn* rgn);
    // The overload is chosen by the pointer's static type: a pen held as CGdiObject* comes here
    // and returns a CGdiObject*. A bare nullptr fits several overloads and does not compile.
    CGdiObject* SelectObject(CGdiObject* object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // ---- Mapping
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint GetWindowOrg() const;
    CPoint OffsetWindowOrg(int dx, int dy);
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize GetWindowExt() const;
    CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    virtual CPoint SetViewportOrg(int x, int y);
    // Calls the virtual (x, y) form, so an override of that one serves this call too. Such an
    // override hides this overload in the derived class unless it is brought back with a using
    // declaration.
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    virtual CPoint OffsetViewportOrg(int dx, int dy);
    virtual CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CSize GetViewportExt() const;
    virtual CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    void LPtoDP(LPPOINT points, int count = 1) const;
    // Reads the RECT as two POINTs, (left, top) and (right, bottom), converted in place. With a
    // scale of 2 and an offset of 10, {0, 0, 5, 5} becomes {10, 10, 20, 20}. If the y axis points
    // up, a rectangle with top less than bottom comes out with top greater than bottom.
    void LPtoDP(LPRECT r) const { LPtoDP(reinterpret_cast<LPPOINT>(r), 2); }
    void LPtoDP(LPSIZE size) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    // Results are whole units, so LPtoDP followed by DPtoLP need not give back the same rectangle.
    void DPtoLP(LPRECT r) const { DPtoLP(reinterpret_cast<LPPOINT>(r), 2); }
    void DPtoLP(LPSIZE size) const;

    // ---- Attributes
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    int SetROP2(int rop);
    int GetROP2() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const;

    // ---- Lines and shapes
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    CPoint GetCurrentPosition() const;
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count);
    // Joins the last point to the first and fills the inside; Polyline does neither.
    BOOL Polygon(const POINT* points, int count);
    // In pixels, Rectangle(0, 0, 10, 5) covers columns 0 to 9 and rows 0 to 4.
    BOOL Rectangle(int left, int top, int right, int bottom);
    // Reads the edges through r unchecked, so r must not be null. The other inline overloads that
    // take a const RECT* have the same precondition.
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(const RECT* r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    // The start and end points only give directions from the centre of the ellipse; they need not
    // lie on it.
    BOOL Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    BOOL Arc(const RECT* r, POINT start, POINT end)
    {
        return Arc(r->left, r->top, r->right, r->bottom, start.x, start.y, end.x, end.y);
    }
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF SetPixel(POINT p, COLORREF colour) { return SetPixel(p.x, p.y, colour); }
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }

    // ---- Fills and block transfers
    void FillRect(const RECT* r, CBrush* brush);
    // As the platform's: sets the background colour to colour, and leaves it so.
    void FillSolidRect(const RECT* r, COLORREF colour);
    // Takes a width and a height, unlike Rectangle: (10, 20, 5, 5) fills the RECT {10, 20, 15,
    // 25}.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void InvertRect(const RECT* r);
    // Drawn by XOR: a second call with the same rectangle removes it, so calls must come in pairs.
    void DrawFocusRect(const RECT* r);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);

    // ---- Clipping
    int SelectClipRgn(CRgn* rgn);
    // Can only narrow the clip. To get the wider area back, put SaveDC and RestoreDC around it or
    // select another region.
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(const RECT* r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int GetClipBox(LPRECT box) const;
    BOOL PtVisible(int x, int y) const;
    BOOL PtVisible(POINT p) const { return PtVisible(p.x, p.y); }
    BOOL RectVisible(const RECT* r) const;

    // ---- Paths
    BOOL BeginPath();
    // Closes the bracket BeginPath opened; the path can be filled or stroked only after this.
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL FillPath();
    BOOL StrokePath();
    // Needed when both are wanted: FillPath and StrokePath each use the path up, so calling one
    // after the other leaves the second without a path.
    BOOL StrokeAndFillPath();

    // ---- Text (bytes in the Windows-1252 code page)
    BOOL TextOut(int x, int y, LPCSTR text, int length);
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* r, LPCSTR text, UINT length, const INT* dx);
    // r is not const: with DT_CALCRECT the measured size is written into it and nothing is drawn.
    int DrawText(LPCSTR text, int length, LPRECT r, UINT format);
    int DrawText(const CString& text, LPRECT r, UINT format) { return DrawText(text, text.GetLength(), r, format); }
    CSize GetTextExtent(LPCSTR text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    CSize GetOutputTextExtent(LPCSTR text, int length) const;
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC metrics) const;
    int GetTextFace(int size, LPSTR name) const;

    // Assigning this directly changes one handle of the two; Attach keeps them together.
    HDC m_hDC = nullptr;          ///< output
    HDC m_hAttribDC = nullptr;    ///< conversions, measures, queries
    BOOL m_bPrinting = FALSE;
};
