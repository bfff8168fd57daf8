#include "diagcore/model/KelGlobalOptions.h"

#include "diagcore/model/KelClassCreate.h"
#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelLineStyleMgr.h"
#include "diagcore/model/KelSymLibMgr.h"
#include "diagcore/model/KelTextStyleMgr.h"
#include "platform/CFrameWnd.h"
#include "platform/CToolBar.h"
#include "platform/CWinApp.h"

#include <memory>

KE_IMPLEMENT_CLASS(KelGlobalOptions, "KelGlobalOptions")

namespace {
const char kGeneral[] = "General";
const char kSymGenLayout[] = "Layout\\SymGen";
const char kSymGenBars[] = "Layout\\SymGen\\Bars";
const char kDrawingBars[] = "Layout\\Drawing\\Bars";
}

KelGlobalOptions::KelGlobalOptions()
{
    CreateManagers();
}

KelGlobalOptions::KelGlobalOptions(const KelGlobalOptions& source, const KelGlobalOptions&, int kind)
    : m_copyKind(kind)
{
    if (kind == 0) {
        // An owner of its own: sharing the source's managers would free
        // them twice.
        SimpleCopy_NoPtrs(source);
        CreateManagers();
    } else {
        SimpleCopy(source);
    }
}

KelGlobalOptions::~KelGlobalOptions()
{
    if (m_copyKind == 0)
        DeleteManagers();
}

void KelGlobalOptions::DeleteManagers()
{
    delete m_pSymLibMgr;
    delete m_pTextStyleMgr;
    delete m_pLineStyleMgr;
    m_pSymLibMgr = nullptr;
    m_pTextStyleMgr = nullptr;
    m_pLineStyleMgr = nullptr;
}

void KelGlobalOptions::CreateManagers()
{
    m_pSymLibMgr = new KelSymLibMgr;
    m_pTextStyleMgr = new KelTextStyleMgr;
    m_pLineStyleMgr = new KelLineStyleMgr;
}

void KelGlobalOptions::SimpleCopy_NoPtrs(const KelGlobalOptions& other)
{
    m_bSymGenMode = other.m_bSymGenMode;
    m_bNeedSymGenInit = other.m_bNeedSymGenInit;
    m_bFormalSymGen = other.m_bFormalSymGen;
}

void KelGlobalOptions::SimpleCopy(const KelGlobalOptions& other)
{
    SimpleCopy_NoPtrs(other);
    m_pSymLibMgr = other.m_pSymLibMgr;
    m_pTextStyleMgr = other.m_pTextStyleMgr;
    m_pLineStyleMgr = other.m_pLineStyleMgr;
}

void KelGlobalOptions::Store(KeArchive& ar) const
{
    ar << m_pTextStyleMgr;
    ar << m_pLineStyleMgr;
    ar << m_pSymLibMgr;
}

void KelGlobalOptions::Load(KeArchive& ar)
{
    // All three are read before any is replaced, so a damaged record
    // leaves the options as they were. What is read is owned here.
    KelTextStyleMgr* text = nullptr;
    KeReadOwnedObject(ar, text);
    std::unique_ptr<KelTextStyleMgr> keepText(text);
    KelLineStyleMgr* line = nullptr;
    KeReadOwnedObject(ar, line);
    std::unique_ptr<KelLineStyleMgr> keepLine(line);
    KelSymLibMgr* libs = nullptr;
    KeReadOwnedObject(ar, libs);
    std::unique_ptr<KelSymLibMgr> keepLibs(libs);

    if (m_copyKind == 0)
        DeleteManagers();
    m_copyKind = 0;
    // A null reference stands for an empty manager: every user expects one.
    m_pTextStyleMgr = text ? keepText.release() : new KelTextStyleMgr;
    m_pLineStyleMgr = line ? keepLine.release() : new KelLineStyleMgr;
    m_pSymLibMgr = libs ? keepLibs.release() : new KelSymLibMgr;
}

void KelGlobalOptions::SetNeedSymGenInit(BOOL need)
{
    m_bNeedSymGenInit = need;
    if (!need)
        if (CWinApp* app = AfxGetApp())
            app->WriteProfileInt(kSymGenLayout, "SymGenInit", 0);
}

void KelGlobalOptions::LoadGlobalSettings()
{
    if (CWinApp* app = AfxGetApp())
        m_bFormalSymGen = app->GetProfileInt(kGeneral, "FormalSymGen", 1);
    RestoreCurrentModeState();
}

void KelGlobalOptions::SaveGlobalSettings()
{
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kGeneral, "SymGen", m_bSymGenMode);
        app->WriteProfileInt(kGeneral, "FormalSymGen", m_bFormalSymGen);
    }
    SaveCurrentModeState();
}

void KelGlobalOptions::SaveCurrentModeState()
{
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        frame->SaveBarState(m_bSymGenMode ? kSymGenBars : kDrawingBars);
}

void KelGlobalOptions::RestoreCurrentModeState()
{
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    if (m_bSymGenMode) {
        if (frame)
            frame->LoadBarState(kSymGenBars);
        if (CWinApp* app = AfxGetApp(); app && app->GetProfileInt(kSymGenLayout, "SymGenInit", 1) != 0)
            m_bNeedSymGenInit = TRUE;
    } else if (frame) {
        frame->LoadBarState(kDrawingBars);
    }
    // The program's extra bar never comes back with a layout.
    if (frame)
        if (CControlBar* extra = frame->GetControlBar(kKelIdExtraBar))
            frame->ShowControlBar(extra, FALSE, FALSE);
}

KelGlobalOptions* GetLibGlobalOptions()
{
    return GetLibClassCreate()->GetGlobalOptions();
}
