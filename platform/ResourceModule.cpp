#include "platform/ResourceModule.h"

#include "platform/AfxRes.h"
#include "platform/CString.h"
#include "platform/ResourceApi.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Module {
    std::string name;          ///< lower case
    rcformat::Role role;
    HINSTANCE handle;
    std::map<std::pair<WORD, WORD>, const rcformat::Entry*> byId;
    std::map<std::pair<WORD, std::string>, const rcformat::Entry*> byName;
    int withdrawn = 0;   ///< tests take it out of the look-ups
};

struct Registry {
    std::vector<std::unique_ptr<Module>> chain;   ///< in lookup order
    ULONG_PTR nextHandle = 0x10000;
};

Registry& TheRegistry()
{
    static Registry r;
    return r;
}

std::string Lower(const char* s)
{
    std::string out = s ? s : "";
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string Upper(const char* s)
{
    std::string out = s ? s : "";
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return out;
}

Module* ByHandle(HINSTANCE h)
{
    for (auto& m : TheRegistry().chain)
        if (m->handle == h)
            return m.get();
    return nullptr;
}

Module* Program()
{
    for (auto& m : TheRegistry().chain)
        if (m->role == rcformat::roleProgram)
            return m.get();
    return nullptr;
}

const rcformat::Entry* Find(const Module& m, WORD type, LPCSTR name)
{
    if (m.withdrawn)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        auto it = m.byId.find({type, WORD(reinterpret_cast<ULONG_PTR>(name))});
        return it == m.byId.end() ? nullptr : it->second;
    }
    auto it = m.byName.find({type, Upper(name)});
    return it == m.byName.end() ? nullptr : it->second;
}

} // namespace

ResourceModuleRegistration::ResourceModuleRegistration(const char* module, rcformat::Role role,
                                                       const rcformat::Entry* entries, size_t count)
{
    Registry& r = TheRegistry();
    auto m = std::make_unique<Module>();
    m->name = Lower(module);
    m->role = role;
    m->handle = reinterpret_cast<HINSTANCE>(r.nextHandle);
    r.nextHandle += 0x10000;
    for (size_t i = 0; i < count; ++i) {
        const rcformat::Entry& e = entries[i];
        if (e.name)
            m->byName.emplace(std::make_pair(e.type, std::string(e.name)), &e);
        else
            m->byId.emplace(std::make_pair(e.type, e.id), &e);
    }
    m_handle = m->handle;
    auto at = std::find_if(r.chain.begin(), r.chain.end(),
                           [role](const std::unique_ptr<Module>& x) { return x->role > role; });
    r.chain.insert(at, std::move(m));
}

ResourceModuleRegistration::~ResourceModuleRegistration()
{
    auto& chain = TheRegistry().chain;
    chain.erase(std::remove_if(chain.begin(), chain.end(),
                               [this](const std::unique_ptr<Module>& x) { return x->handle == m_handle; }),
                chain.end());
}

ResourceModuleWithdrawal::ResourceModuleWithdrawal(HINSTANCE module) : m_module(module)
{
    if (Module* m = ByHandle(module))
        ++m->withdrawn;
}

ResourceModuleWithdrawal::~ResourceModuleWithdrawal()
{
    if (Module* m = ByHandle(m_module))
        --m->withdrawn;
}

BOOL AfxFindResourceBytes(HINSTANCE module, WORD type, LPCSTR name, ResourceBytes& out)
{
    out = ResourceBytes{};
    const rcformat::Entry* e = nullptr;
    Module* holder = nullptr;
    if (module) {
        holder = ByHandle(module);
        e = holder ? Find(*holder, type, name) : nullptr;
    } else {
        for (auto& m : TheRegistry().chain) {
            if ((e = Find(*m, type, name)) != nullptr) {
                holder = m.get();
                break;
            }
        }
    }
    if (!e)
        return FALSE;
    out.data = e->data;
    out.size = e->size;
    out.module = holder->handle;
    return TRUE;
}

HMODULE GetModuleHandle(LPCSTR moduleName)
{
    if (!moduleName) {
        Module* p = Program();
        return p ? p->handle : nullptr;
    }
    std::string want = Lower(moduleName);
    for (const char* ext : {".dll", ".exe", ".so"}) {
        size_t n = std::strlen(ext);
        if (want.size() > n && want.compare(want.size() - n, n, ext) == 0) {
            want.resize(want.size() - n);
            break;
        }
    }
    for (auto& m : TheRegistry().chain)
        if (m->name == want)
            return m->handle;
    return nullptr;
}

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax <= 0)
        return 0;
    buffer[0] = '\0';
    if (id > 0xFFFF)
        return 0;
    Module* m = module ? ByHandle(module) : Program();
    const rcformat::Entry* e = m ? Find(*m, rcformat::typeString, MAKEINTRESOURCE(WORD(id))) : nullptr;
    if (!e)
        return 0;
    int n = std::min(int(e->size), bufferMax - 1);
    std::memcpy(buffer, e->data, size_t(n));
    buffer[n] = '\0';
    return n;
}

HINSTANCE AfxGetResourceHandle()
{
    Module* p = Program();
    return p ? p->handle : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return AfxGetResourceHandle();
}

HINSTANCE AfxFindResourceHandle(LPCSTR name, LPCSTR type)
{
    if (!IS_INTRESOURCE(type))
        return nullptr;
    ResourceBytes b;
    return AfxFindResourceBytes(nullptr, WORD(reinterpret_cast<ULONG_PTR>(type)), name, b) ? b.module : nullptr;
}

BOOL AfxLoadString(UINT id, CString& text)
{
    text.Empty();
    ResourceBytes b;
    if (id > 0xFFFF || !AfxFindResourceBytes(nullptr, rcformat::typeString, MAKEINTRESOURCE(WORD(id)), b))
        return FALSE;
    text = CString(reinterpret_cast<const char*>(b.data), int(b.size));
    return TRUE;
}

BOOL CString::LoadString(UINT id)
{
    return AfxLoadString(id, *this);
}
