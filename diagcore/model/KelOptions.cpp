#include "diagcore/model/KelOptions.h"

#include "diagcore/model/KeArchiveOperators.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelLayerMgr.h"

KE_IMPLEMENT_CLASS(KelOptions, "KelOptions")

COLORREF GetWindowEraseColor()
{
    return KelPaletteRGB(255, 255, 255);
}

KelOptions::KelOptions() = default;

KelOptions::KelOptions(const KelOptions& source, const KelOptions&, int kind)
    : m_grid(source.m_grid)
{
    // Kind 3 (a sample's own options) owns nothing and answers defaults.
    if (kind == 3)
        m_copyKind = kind;
    if (kind == 1 || kind == 2) {
        m_copyKind = kind;
        m_pDocOptions = new KelDocOptions(source.Doc(), source.Doc(), kind);
    }
}

KelOptions::~KelOptions()
{
    if (m_copyKind == 1 || m_copyKind == 2)
        delete m_pDocOptions;
}

KelDocOptions& KelOptions::Defaults() const
{
    if (!m_pDefaults)
        m_pDefaults = std::make_unique<KelDocOptions>();
    return *m_pDefaults;
}

void KelOptions::Store(KeArchive& ar) const
{
    ar << m_pDocOptions;
}

void KelOptions::Load(KeArchive& ar)
{
    if (m_copyKind == 1 || m_copyKind == 2) {
        KelDocOptions* read = nullptr;
        KeReadOwnedObject(ar, read);
        delete m_pDocOptions;
        m_pDocOptions = read;
    } else {
        // A view's options refer to drawing options read before; new ones
        // here would belong to nobody.
        BOOL wasNew = FALSE;
        KelDocOptions* read = KeReadObjectAs<KelDocOptions>(ar, FALSE, &wasNew);
        if (wasNew) {
            ar.ForgetObject(read);
            delete read;
            AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        }
        m_pDocOptions = read;
    }
}

BOOL KelOptions::IsNeedSymGenInit() const
{
    KelGlobalOptions* global = GetGlobalOptions();
    return global && global->IsNeedSymGenInit();
}

void KelOptions::SetNeedSymGenInit(BOOL need)
{
    if (KelGlobalOptions* global = GetGlobalOptions())
        global->SetNeedSymGenInit(need);
}

BOOL KelOptions::IsFormalSymGen() const
{
    KelGlobalOptions* global = GetGlobalOptions();
    return global && global->IsFormalSymGen();
}

void KelOptions::SetFormalSymGen(BOOL formal)
{
    if (KelGlobalOptions* global = GetGlobalOptions())
        global->SetFormalSymGen(formal);
}

void KelOptions::SaveCurrentModeState()
{
    if (KelGlobalOptions* global = GetGlobalOptions())
        global->SaveCurrentModeState();
}

void KelOptions::RestoreCurrentModeState()
{
    if (KelGlobalOptions* global = GetGlobalOptions())
        global->RestoreCurrentModeState();
}

KelLayerMgr* KelOptions::GetLayerMgr() const
{
    if (m_pLayerMgr)
        return m_pLayerMgr;
    return m_pDocOptions ? m_pDocOptions->GetLayerMgr() : nullptr;
}

KelLayer* KelOptions::GetDrawLayer() const
{
    KelLayerMgr* mgr = GetLayerMgr();
    return mgr ? mgr->GetDrawLayer() : nullptr;
}

KelLayerView* KelOptions::GetActiveView() const
{
    KelLayerMgr* mgr = GetLayerMgr();
    return mgr ? mgr->GetActiveView() : nullptr;
}

BOOL KelOptions::IsLayerInView(KelLayer* layer, KelLayerView* view) const
{
    KelLayerMgr* mgr = GetLayerMgr();
    return mgr && mgr->IsLayerInView(layer, view);
}

BOOL KelOptions::SetDrawLayer(KelLayer* layer)
{
    KelLayerMgr* mgr = GetLayerMgr();
    return mgr && mgr->SetDrawLayer(layer);
}
