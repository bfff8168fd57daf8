// The drawing's embedded or linked object: the platform's client item,
// with the in-place editing task that edits it while it is active in
// place. The document owns it; the graphics that show it (KelGraphicOle)
// only refer to it, and copies of a graphic share it.
//
// Stored with the drawing as an object reference of class "KelContainer",
// its contents in the platform's item record. An item is read only into a
// document: one read through an archive without one would belong to
// nobody, and is refused.
#pragma once

#include "platform/COleClientItem.h"
#include "uibase/KeRuntimeClass.h"

class KeArchive;
class KelTaskEditObjectIP;

class KelContainer : public COleClientItem {
    DECLARE_SERIAL(KelContainer)
    KE_DECLARE_CLASS(KelContainer)
public:
    // Both may be null; an item made for a document joins its items.
    explicit KelContainer(COleDocument* document = nullptr, KelTaskEditObjectIP* task = nullptr);
    ~KelContainer() override;

    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    // The item's record through the platform archive under ar.
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar) const;

    KelTaskEditObjectIP* GetTask() const { return m_pTask; }
    void SetTask(KelTaskEditObjectIP* task) { m_pTask = task; }

    // ---- Overrides
    void OnChange(OLE_NOTIFICATION code, DWORD param) override;
    void Serialize(CArchive& ar) override;

private:
    KelTaskEditObjectIP* m_pTask;   ///< while edited in place, else null; not owned
};
