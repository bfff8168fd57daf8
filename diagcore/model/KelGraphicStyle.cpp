/*
 * Supplies the neutral answers of the style protocol: colours, masks and the type are 0,
 * comparison fails and changes do nothing, so a subclass overrides what it supports. Assignment,
 * which both copy constructors go through, carries over the name and one flag bit.
 * KelReadUsedAndBaseStyle settles who owns a pair of styles before its caller sees either pointer.
 */
#include "diagcore/model/KelGraphicStyle.h"
#include "diagcore/model/KelaArchive.h"

#include "diagcore/model/KeArchiveOperators.h"

#include "uibase/KeArchive.h"

KE_IMPLEMENT_CLASS(KelGraphicStyle, "KelGraphicStyle")

KelGraphicStyle::KelGraphicStyle(const KelGraphicStyle* other)
{
    *this = *other;
}

// CObject cannot be copied, so it is default constructed; m_flags is then 0 before the assignment
// merges the marked bit into it.
KelGraphicStyle::KelGraphicStyle(const KelGraphicStyle& other) : CObject()
{
    *this = other;
}

KelGraphicStyle& KelGraphicStyle::operator=(const KelGraphicStyle& other)
{
    m_name = other.m_name;
    // Bit 0 comes from other and the remaining bits stay: 0x06 assigned from 0x01 gives 0x07.
    m_flags = BYTE((m_flags & ~kMarked) | (other.m_flags & kMarked));
    return *this;
}

KelGraphicStyle::~KelGraphicStyle() = default;

KelGraphicStyle* KelGraphicStyle::Clone() const
{
    return nullptr;
}

void KelGraphicStyle::Load(KeArchive& ar)
{
    m_name.Load(ar);
}

void KelGraphicStyle::Store(KeArchive& ar) const
{
    m_name.Store(ar);
}

void KelGraphicStyle::SetColor(COLORREF) {}

COLORREF KelGraphicStyle::GetColor() const
{
    return 0;
}

void KelGraphicStyle::SetFillColor(COLORREF) {}

COLORREF KelGraphicStyle::GetFillColor() const
{
    return 0;
}

BOOL KelGraphicStyle::IsEqualAttrib(const KelGraphicStyle*, DWORD) const
{
    return FALSE;
}

DWORD KelGraphicStyle::GetChkBits_Fill() const
{
    return 0;
}

DWORD KelGraphicStyle::GetChkBits_LineAttrib() const
{
    return 0;
}

void KelGraphicStyle::ChangeStyleAttrib(const KelGraphicStyle*, DWORD) {}

DWORD KelGraphicStyle::GetType() const
{
    return 0;
}

void KelGraphicStyle::SetMarked_UsedStyles() {}

void KelGraphicStyle::SetMarked(BOOL marked)
{
    m_flags = BYTE(marked ? m_flags | kMarked : m_flags & ~kMarked);
}

void KelGraphicStyle::SetMarked(DWORD id, BOOL marked)
{
    if (!marked)
        m_marks.Remove(id);
    else if (!m_marks.Find(id))
        m_marks.Add(id);
}

namespace {
bool IsSharedStylesFirst(const KeArchive& ar)
{
    // An archive of another class counts as not having its shared styles first, which switches off
    // both ownership checks below.
    const auto* framework = dynamic_cast<const KelaArchive*>(&ar);
    return framework && framework->IsSharedStylesFirst();
}
} // namespace

void KelReadUsedAndBaseStyle(KeArchive& ar, KelGraphicStyle*& used, KelGraphicStyle*& base)
{
    // Cleared first, so a throw leaves the caller with two nulls.
    used = base = nullptr;
    BOOL usedNew = FALSE;
    KelGraphicStyle* readUsed = KeReadObjectAs<KelGraphicStyle>(ar, FALSE, &usedNew);
    KelGraphicStyle* readBase = nullptr;
    try {
        BOOL baseNew = FALSE;
        readBase = KeReadObjectAs<KelGraphicStyle>(ar, FALSE, &baseNew);
        // With shared styles first, a base has to be known to the archive by now; one created here
        // has no manager to own it.
        if (baseNew && readBase && IsSharedStylesFirst(ar)) {
            ar.ForgetObject(readBase);
            delete readBase;
            AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        }
    } catch (...) {
        // Nothing else can hold a style that was new here: the read ends.
        if (usedNew) {
            ar.ForgetObject(readUsed);
            delete readUsed;
        }
        throw;
    }
    // The base was then a second reference to the same object, so baseNew stayed FALSE and the
    // check above let it through.
    if (usedNew && readUsed == readBase && IsSharedStylesFirst(ar)) {
        // A shared style first met here: nobody would own it.
        ar.ForgetObject(readUsed);
        delete readUsed;
        AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
    }
    if (readUsed && readUsed != readBase) {
        // A private copy is the reader's alone.
        if (!usedNew)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFilePath());
        ar.ForgetObject(readUsed);
    }
    used = readUsed;
    base = readBase;
}
