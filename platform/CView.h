// A view: a child window that shows its document and takes the commands
// first. Painting prepares the DC (OnPrepareDC, mapping and origin) and
// draws (OnDraw); a view is made with new and deletes itself when its
// window goes.
#pragma once

#include "platform/CWnd.h"

class CDocument;
class CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnInitialUpdate();
    // WM_INITIALUPDATE, sent by a frame made without a creation context.
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    // The default repaints the whole view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    // Joins the view to a document (the frame's creation does it).
    void SetDocument(CDocument* document);

    void OnPaint();
    void OnDestroy();

protected:
    CDocument* m_pDocument = nullptr;

    DECLARE_MESSAGE_MAP()

    friend class CDocument;
};
