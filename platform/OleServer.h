// What is left of the embedding server's registration here: no other
// program can connect to ours, so these calls do nothing but succeed, and
// each is recorded so that a start can be checked for what it asked.
#pragma once

#include "platform/CString.h"
#include "platform/windef.h"

#include <vector>

class CDocTemplate;

struct CLSID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

enum OLE_APPTYPE { OAT_INPLACE_SERVER = 0, OAT_SERVER = 1, OAT_CONTAINER = 2, OAT_DISPATCH_OBJECT = 3 };

// TRUE: there is nothing to start.
BOOL AfxOleInit();

class COleTemplateServer {
public:
    void ConnectTemplate(const CLSID& clsid, CDocTemplate* docTemplate, BOOL multiInstance);
    // The system registry is not written: there is no OLE here.
    void UpdateRegistry(OLE_APPTYPE type = OAT_INPLACE_SERVER);
    static BOOL RegisterAll();

    CDocTemplate* GetTemplate() const { return m_pTemplate; }

private:
    CDocTemplate* m_pTemplate = nullptr;
};

// The calls made, in order: "AfxOleInit", "ConnectTemplate {clsid} multi",
// "RegisterAll", "UpdateRegistry 0".
const std::vector<CString>& OleServerRequests();
void OleServerClearRequests();
