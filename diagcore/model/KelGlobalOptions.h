// The program-wide part of the options: the text-style, line-style and
// symbol-library managers every drawing shares, and the switches of
// symbol generation, saved in and restored from the profile.
//
// Stored form: the text-style, line-style and symbol-library managers,
// each as an object reference, in this order.
//
// Copy kind 0 owns the managers (a copy of that kind makes new empty ones);
// a copy of another kind refers to those of the options it was copied from.
#pragma once

#include "platform/CObject.h"
#include "uibase/KeRuntimeClass.h"

class KeArchive;
class KelLineStyleMgr;
class KelSymLibMgr;
class KelTextStyleMgr;

class KelGlobalOptions : public CObject {
    KE_DECLARE_CLASS(KelGlobalOptions)
public:
    KelGlobalOptions();
    KelGlobalOptions(const KelGlobalOptions& source, const KelGlobalOptions&, int kind);
    KelGlobalOptions(const KelGlobalOptions&) = delete;
    KelGlobalOptions& operator=(const KelGlobalOptions&) = delete;
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    virtual ~KelGlobalOptions();

    // The three managers read replace the held ones (deleted when owned)
    // and are owned from then on; a failed read keeps the held ones.
    void Load(KeArchive& ar);
    void Store(KeArchive& ar) const;

    int GetCopyKind() const { return m_copyKind; }
    // The three switches and the three manager pointers.
    void SimpleCopy(const KelGlobalOptions& other);
    void SimpleCopy_NoPtrs(const KelGlobalOptions& other);
    // New empty managers, not deleting any held.
    void CreateManagers();

    KelSymLibMgr* GetSymLibMgr() const { return m_pSymLibMgr; }
    KelTextStyleMgr* GetTextStyleMgr() const { return m_pTextStyleMgr; }
    KelLineStyleMgr* GetLineStyleMgr() const { return m_pLineStyleMgr; }

    BOOL IsSymGenMode() const { return m_bSymGenMode; }
    void SetSymGenMode(BOOL on) { m_bSymGenMode = on; }
    BOOL IsNeedSymGenInit() const { return m_bNeedSymGenInit; }
    // Clearing also writes 0 to "SymGenInit" under "Layout\SymGen".
    void SetNeedSymGenInit(BOOL need);
    BOOL IsFormalSymGen() const { return m_bFormalSymGen; }
    void SetFormalSymGen(BOOL formal) { m_bFormalSymGen = formal; }
    void SetEnableSaveGlobalOptions(BOOL enable) { m_bEnableSave = enable; }
    BOOL IsEnableSaveGlobalOptions() const { return m_bEnableSave; }

    // The profile of the running application; without one nothing is read
    // or written and the switches keep their values.
    void LoadGlobalSettings();
    void SaveGlobalSettings();
    // The main frame's bar layout of the current mode, under
    // "Layout\SymGen\Bars" or "Layout\Drawing\Bars"; after a restore the
    // program's extra bar (32911) is hidden.
    void SaveCurrentModeState();
    void RestoreCurrentModeState();

private:
    void DeleteManagers();

    int m_copyKind = 0;
    KelSymLibMgr* m_pSymLibMgr = nullptr;        ///< owned for kind 0
    KelTextStyleMgr* m_pTextStyleMgr = nullptr;  ///< owned for kind 0
    KelLineStyleMgr* m_pLineStyleMgr = nullptr;  ///< owned for kind 0
    BOOL m_bSymGenMode = FALSE;
    BOOL m_bNeedSymGenInit = FALSE;
    BOOL m_bFormalSymGen = FALSE;
    BOOL m_bEnableSave = TRUE;
};

// The program-wide global options, those of the factory.
KelGlobalOptions* GetLibGlobalOptions();

// The program's "Extra" bar, hidden whenever a bar layout is restored.
inline constexpr UINT kKelIdExtraBar = 32911;
