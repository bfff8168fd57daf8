// Reads any bytes as an owning list of nodes, each with a value, an owned
// list of children, its vertices and an owned style. Every input must end
// in an archive exception or a clean read, never a fault or a leak; a clean
// read, stored and read again, must store the same bytes.
#include "fuzz/RoundTripFuzz.h"
#include "diagcore/model/KeListIterator.h"
#include "diagcore/model/KelGrLineVertxList.h"
#include "diagcore/model/KelGraphicStyle.h"

#include <cstdlib>
#include <vector>

namespace {

class FuzzNode : public CObject {
    KE_DECLARE_CLASS(FuzzNode)
public:
    FuzzNode() = default;
    FuzzNode(const FuzzNode&) = delete;
    FuzzNode& operator=(const FuzzNode&) = delete;
    ~FuzzNode() override
    {
        m_children.DeleteAll();
        m_vertices.DeleteAll();
        delete m_style;
    }
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    void Load(KeArchive& ar)
    {
        ar.ReadLong(m_value);
        m_children.LoadOwned(ar);
        m_vertices.Load(ar);
        KeReadOwnedObject(ar, m_style);
    }
    void Store(KeArchive& ar) const
    {
        ar.WriteLong(m_value);
        m_children.Store(ar);
        m_vertices.Store(ar);
        ar << m_style;
    }

    LONG m_value = 0;
    KeObjList<FuzzNode> m_children;   ///< owned
    KelGrLineVertxList m_vertices;    ///< owned
    KelGraphicStyle* m_style = nullptr;   ///< owned
};
KE_IMPLEMENT_CLASS(FuzzNode, "FuzzNode")

using NodeList = KeObjList<FuzzNode>;

// Walks the tree as the model's users do: iterators, transforms, purges.
void Exercise(NodeList& list)
{
    for (KeListIterator<NodeList, FuzzNode> it(list); !it.IsAtEnd(); it++) {
        FuzzNode* node = *it;
        if (!node)
            continue;
        node->m_vertices.Move(KePoint(node->m_value, ~node->m_value));
        node->m_vertices.Rotate(nullptr, KePoint(0, 0), short(node->m_value));
        Exercise(node->m_children);
    }
    while (list.Remove(nullptr)) {
    }
}

std::vector<BYTE> StoreList(const NodeList& list)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    KeArchive ka(&ar);
    list.Store(ka);
    ar.Close();
    return file.Data();
}

void LoadList(const BYTE* data, size_t size, NodeList& list)
{
    CMemFile file(data, UINT(size));
    CArchive ar(&file, CArchive::load);
    KeArchive ka(&ar);
    list.LoadOwned(ka);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NodeList list;
    bool read = false;
    try {
        LoadList(data, size, list);
        read = true;
    } catch (const CException&) {
    }
    if (read) {
        ++FuzzReads();
        Exercise(list);
        const std::vector<BYTE> once = StoreList(list);
        NodeList again;
        try {
            LoadList(once.data(), once.size(), again);
        } catch (const CException&) {
            std::abort();   // what we wrote must read back
        }
        if (StoreList(again) != once)
            std::abort();
        again.DeleteAll();
    }
    list.DeleteAll();
    return 0;
}
