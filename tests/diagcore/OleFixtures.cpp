#include "OleFixtures.h"

#include "platform/CFile.h"

namespace ole_test {

Bytes& ItemRecord(Bytes& b, const ItemFields& f)
{
    const std::vector<BYTE> record = WriteItemRecord(f);
    return b.raw(record.data(), record.size());
}

Bytes& NewOleGraphicHead(Bytes& b, LONG x, LONG y)
{
    b.u8(0x80).className("KelGraphicOle");
    GraphicRecord r;
    r.x = x;
    r.y = y;
    GraphicHead(b, r);
    return b.u8(0x00).u8(0x00);   // used and base style: none
}

KelContainer* ItemFromRecord(COleDocument& document, const ItemFields& f)
{
    Bytes b;
    ItemRecord(b, f);
    CMemFile file(b.v.data(), UINT(b.v.size()));
    CArchive ar(&file, CArchive::load);
    auto* item = new KelContainer(&document);
    item->Serialize(ar);
    return item;
}

} // namespace ole_test
