// The base of every named style a graphic refers to: line styles, text
// styles and symbol definitions (the "style" of a placed symbol). Owned by
// its manager, or privately by the one graphic that changed an attribute
// of its base style (a private copy has an empty name).
//
// Its virtual operations are the protocol by which graphics copy, compare
// and change the attributes of their styles without knowing their kind;
// the attribute masks are those of the subclass that uses them. The base
// does nothing with them, and its Clone gives null: every caller that
// clones a style treats null as failure. A file may name the plain base,
// so a reader that needs a concrete style reads it through that style's
// checked operator (KeArchiveOperators.h), which refuses the base.
//
// Stored record: the name (a KeString). The marked bit and the marks are
// neither stored nor read; subclasses write this record first.
#pragma once

#include "diagcore/model/KelMarkArray.h"
#include "uibase/KeRuntimeClass.h"
#include "uibase/KeString.h"

class KelGraphicStyle : public CObject {
    KE_DECLARE_CLASS(KelGraphicStyle)
public:
    // Style type codes of GetType.
    enum : DWORD { typeSymDef = 1 };

    KelGraphicStyle() = default;
    // Default construction, then assignment: the other's marks stay behind.
    explicit KelGraphicStyle(const KelGraphicStyle* other);
    KelGraphicStyle(const KelGraphicStyle& other);
    // The name and the marked bit; the marks of this style are kept.
    KelGraphicStyle& operator=(const KelGraphicStyle& other);

    // The common protocol, in slot order.
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    ~KelGraphicStyle() override;
    // A new deep copy of the style, name included; null from the base.
    virtual KelGraphicStyle* Clone() const;
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;
    virtual void SetColor(COLORREF color);
    virtual COLORREF GetColor() const;
    virtual void SetFillColor(COLORREF color);
    virtual COLORREF GetFillColor() const;
    virtual BOOL IsEqualAttrib(const KelGraphicStyle* other, DWORD mask) const;
    virtual DWORD GetChkBits_Fill() const;
    virtual DWORD GetChkBits_LineAttrib() const;
    // Takes the attributes in mask from source.
    virtual void ChangeStyleAttrib(const KelGraphicStyle* source, DWORD mask);
    virtual DWORD GetType() const;
    // Marks the further styles this one uses.
    virtual void SetMarked_UsedStyles();

    const KeString& GetName() const { return m_name; }
    void SetName(const char* name) { m_name = name; }

    // The marked bit of the managers' consolidation passes.
    BOOL IsMarked() const { return (m_flags & kMarked) != 0; }
    void SetMarked(BOOL marked);
    // Mark ids: an id is held once.
    BOOL IsMarked(DWORD id) const { return m_marks.Find(id); }
    void SetMarked(DWORD id, BOOL marked);

    BOOL IsType(DWORD mask) const { return (mask & GetType()) != 0; }
    static DWORD GetTypeAll() { return 0xFFFFFFFF; }

private:
    static constexpr BYTE kMarked = 0x01;

    KeString m_name;        ///< unique within its manager; empty for a private copy
    BYTE m_flags = 0;       ///< bit 0 marked; not stored
    KelMarkArray m_marks;   ///< ids of the tasks that tagged the style; not stored
};

// Reads the used style and the base style of a graphic or primitive, in
// that order. A used style other than the base is a private copy: it must
// be new at this reference, and the archive then forgets it so no later
// reference reaches it (badIndex otherwise). Either may be null; the
// caller checks their kinds.
void KelReadUsedAndBaseStyle(KeArchive& ar, KelGraphicStyle*& used, KelGraphicStyle*& base);

// A private copy of a graphic's base style made by the style's own Clone,
// so that a program's own style class survives; null when there is no base
// or it is not a T.
template <class T> T* KelClonePrivateStyle(const KelGraphicStyle* base)
{
    KelGraphicStyle* copy = base ? base->Clone() : nullptr;
    if (auto* typed = dynamic_cast<T*>(copy))
        return typed;
    delete copy;
    return nullptr;
}
