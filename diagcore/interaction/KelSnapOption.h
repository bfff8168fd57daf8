// A target that placed points snap to: lines, the snap points of symbols,
// or the grid. An option's settings are not stored: its record is its
// object tag alone, so a loaded option has its constructor's settings and
// the engine sets the range from the drawing before each use.
#pragma once

#include "platform/CObject.h"
#include "platform/windef.h"
#include "uibase/KeRuntimeClass.h"
#include "uibase/KeString.h"

class KeArchive;

class KelSnapOption : public CObject {
    KE_DECLARE_CLASS(KelSnapOption)
public:
    enum : DWORD { typeLine = 1, typeSymbol = 2, typeGrid = 4 };

    KelSnapOption() = default;
    ~KelSnapOption() override = default;

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    // A new option of the same class with the same settings; the caller owns it.
    virtual KelSnapOption* Clone() const;
    virtual void Load(KeArchive&) {}
    virtual void Store(KeArchive&) const {}
    virtual DWORD GetType() const { return 0; }

    WORD GetRange() const { return m_range; }
    void SetRange(WORD range) { m_range = range; }
    const KeString& GetName() const { return m_name; }
    void SetName(const KeString& name) { m_name = name; }
    BOOL IsFirstHitOnly() const { return m_bFirstHitOnly; }
    void SetFirstHitOnly(BOOL only) { m_bFirstHitOnly = only; }
    BOOL IsNearestOnly() const { return m_bNearestOnly; }
    void SetNearestOnly(BOOL only) { m_bNearestOnly = only; }

protected:
    void CopySettings(const KelSnapOption& other);

private:
    WORD m_range = 0;              ///< device pixels
    KeString m_name;               ///< shown in the priority dialog
    BOOL m_bFirstHitOnly = FALSE;
    BOOL m_bNearestOnly = TRUE;    ///< only the nearest action is logged
    BOOL m_bReserved = FALSE;
};

class KelLineSnapOption : public KelSnapOption {
    KE_DECLARE_CLASS(KelLineSnapOption)
public:
    KelLineSnapOption();

    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSnapOption* Clone() const override;
    DWORD GetType() const override { return typeLine; }

    BOOL IsFirstEndOnly() const { return m_bFirstEndOnly; }
    void SetFirstEndOnly(BOOL only) { m_bFirstEndOnly = only; }
    BOOL IsLastEndOnly() const { return m_bLastEndOnly; }
    void SetLastEndOnly(BOOL only) { m_bLastEndOnly = only; }
    BOOL IsProject() const { return m_bProject; }
    void SetProject(BOOL project) { m_bProject = project; }
    BOOL IsExactOrientation() const { return m_bExactOrientation; }
    void SetExactOrientation(BOOL exact) { m_bExactOrientation = exact; }
    BOOL IsEitherDirection() const { return m_bEitherDirection; }
    void SetEitherDirection(BOOL either) { m_bEitherDirection = either; }
    short GetOrientation() const { return m_orientation; }
    void SetOrientation(short degrees) { m_orientation = degrees; }
    BOOL IsMinLengthCheck() const { return m_bMinLengthCheck; }
    void SetMinLengthCheck(BOOL check) { m_bMinLengthCheck = check; }
    WORD GetMinLength() const { return m_minLength; }
    void SetMinLength(WORD length) { m_minLength = length; }

private:
    BOOL m_bFirstEndOnly = FALSE;   ///< with last end only: end vertices only
    BOOL m_bLastEndOnly = FALSE;
    BOOL m_bReserved2 = TRUE;
    BOOL m_bProject = FALSE;        ///< project onto the segment
    BOOL m_bExactOrientation = FALSE;
    BOOL m_bEitherDirection = FALSE;
    short m_orientation = 0;        ///< degrees
    BOOL m_bMinLengthCheck = FALSE;
    WORD m_minLength = 160;         ///< logical units
};

class KelSymbolSnapOption : public KelSnapOption {
    KE_DECLARE_CLASS(KelSymbolSnapOption)
public:
    KelSymbolSnapOption();

    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSnapOption* Clone() const override;
    DWORD GetType() const override { return typeSymbol; }
};

class KelGridSnapOption : public KelSnapOption {
    KE_DECLARE_CLASS(KelGridSnapOption)
public:
    KelGridSnapOption();

    KeRuntimeClass* GetKeRuntimeClass() const override;
    KelSnapOption* Clone() const override;
    DWORD GetType() const override { return typeGrid; }
};
