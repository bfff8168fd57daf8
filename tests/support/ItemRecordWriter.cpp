#include "ItemRecordWriter.h"

namespace {

struct Writer {
    std::vector<BYTE> v;
    Writer& u8(BYTE b) { v.push_back(b); return *this; }
    Writer& u16(WORD w) { return u8(BYTE(w)).u8(BYTE(w >> 8)); }
    Writer& u32(DWORD d) { return u16(WORD(d)).u16(WORD(d >> 16)); }
    Writer& raw(const std::vector<BYTE>& b) { v.insert(v.end(), b.begin(), b.end()); return *this; }
    Writer& block(const std::vector<BYTE>& b) { return u32(DWORD(b.size())).raw(b); }
    Writer& text(const std::string& s) { return block(std::vector<BYTE>(s.begin(), s.end())); }
};

} // namespace

std::vector<BYTE> WriteItemRecord(const ItemFields& f)
{
    Writer w;
    w.u16(f.version).u8(f.itemType).u32(f.aspect);
    w.text(f.type).text(f.name);
    w.u32(DWORD(f.cx)).u32(DWORD(f.cy));
    w.u32(f.statedDataLength.value_or(DWORD(f.data.size()))).raw(f.data);
    w.block(f.image);
    return w.v;
}
