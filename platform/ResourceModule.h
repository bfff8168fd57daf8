// The registry of compiled resource modules. Each deliverable's generated
// resource source holds one ResourceModuleRegistration, so the deliverable
// registers its module when it is loaded and withdraws it when unloaded.
//
// The lookup chain runs by role (program, framework, libraries, uibase),
// and within a role in the order of registration; the first module holding
// a resource wins, which lets the program override the framework's texts.
#pragma once

#include "platform/ResourceFormat.h"
#include "platform/WinHandles.h"

#include <cstddef>

class ResourceModuleRegistration {
public:
    ResourceModuleRegistration(const char* module, rcformat::Role role,
                               const rcformat::Entry* entries, size_t count);
    ~ResourceModuleRegistration();
    ResourceModuleRegistration(const ResourceModuleRegistration&) = delete;
    ResourceModuleRegistration& operator=(const ResourceModuleRegistration&) = delete;

    HINSTANCE Handle() const { return m_handle; }

private:
    HINSTANCE m_handle;   ///< never reused after the module goes
};

// For tests: while one lives, the module is out of every look-up, as if it
// were not loaded.
class ResourceModuleWithdrawal {
public:
    explicit ResourceModuleWithdrawal(HINSTANCE module);
    ~ResourceModuleWithdrawal();
    ResourceModuleWithdrawal(const ResourceModuleWithdrawal&) = delete;
    ResourceModuleWithdrawal& operator=(const ResourceModuleWithdrawal&) = delete;

private:
    HINSTANCE m_module;
};

// One resource's bytes, valid while its module stays loaded.
struct ResourceBytes {
    const unsigned char* data = nullptr;
    DWORD size = 0;
    HINSTANCE module = nullptr;   ///< the module that held it
};

// Looks a resource up by number (MAKEINTRESOURCE) or by name, case-blind,
// in one module or, for a null module, along the chain.
BOOL AfxFindResourceBytes(HINSTANCE module, WORD type, LPCSTR name, ResourceBytes& out);
