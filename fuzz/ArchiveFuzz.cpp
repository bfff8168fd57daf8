// Reads any bytes as an archive: the header, then references to objects of
// a small test class with a value, a string, a font and a link. Every input
// must end in an archive exception or a clean read, never a fault or leak.
#include "uibase/KeArchive.h"
#include "uibase/KeLogFont.h"
#include "uibase/KeRect.h"

#include <memory>
#include <vector>

namespace {

class FuzzItem : public CObject {
    KE_DECLARE_CLASS(FuzzItem)
public:
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    void Load(KeArchive& ar)
    {
        m_rect.Load(ar);
        m_text.Load(ar);
        m_font.Load(ar);
        int sized = 0;
        ar.ReadSizedInt(sized);
        CObject* link = nullptr;
        if (ar.ReadObject(link)) {
            std::unique_ptr<CObject> owned(link);
            auto* item = dynamic_cast<FuzzItem*>(link);
            if (!item) {
                ar.ForgetObject(link);
                AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
            }
            ar.ClaimObject(item);
            item->Load(ar);
            m_owned = std::move(owned);
        } else if (link && !dynamic_cast<FuzzItem*>(link)) {
            AfxThrowArchiveException(CArchiveException::badClass, ar.GetFilePath());
        }
    }
    KeRect m_rect;
    KeString m_text;
    KeLogFont m_font;
    std::unique_ptr<CObject> m_owned;   ///< a link read as new is ours
};
KE_IMPLEMENT_CLASS(FuzzItem, "FuzzItem")

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load);
    KeArchive ka(&ar);
    std::vector<std::unique_ptr<CObject>> roots;
    try {
        ka.ReadHeader();
        if (ka.IsStopped()) {
            ka.SetStopped(FALSE);   // as detection does, then read raw records
            ka.SetTypeSizes(1, 2, BYTE(size ? data[0] : 2), 4);
            ka.SetPacking(BYTE(size > 1 ? data[1] : 1));
            POINT p;
            ka.Read_tagPOINT(p, 0);
        }
        for (int i = 0; i < 64; ++i) {
            CObject* o = nullptr;
            if (!ka.ReadObject(o))
                continue;
            std::unique_ptr<CObject> owned(o);
            auto* item = dynamic_cast<FuzzItem*>(o);
            if (!item) {
                ka.ForgetObject(o);
                break;
            }
            item->Load(ka);
            roots.push_back(std::move(owned));
        }
    } catch (const CException&) {
    }
    return 0;
}
