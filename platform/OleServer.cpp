#include "platform/OleServer.h"

#include <cstdio>

namespace {
std::vector<CString>& Requests()
{
    static std::vector<CString> requests;
    return requests;
}
}

BOOL AfxOleInit()
{
    Requests().push_back("AfxOleInit");
    return TRUE;
}

void COleTemplateServer::ConnectTemplate(const CLSID& c, CDocTemplate* docTemplate, BOOL multiInstance)
{
    m_pTemplate = docTemplate;
    char text[96];
    std::snprintf(text, sizeof text, "ConnectTemplate {%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X} %s",
                  unsigned(c.Data1), c.Data2, c.Data3, c.Data4[0], c.Data4[1], c.Data4[2], c.Data4[3],
                  c.Data4[4], c.Data4[5], c.Data4[6], c.Data4[7], multiInstance ? "multi" : "single");
    Requests().push_back(text);
}

void COleTemplateServer::UpdateRegistry(OLE_APPTYPE type)
{
    char text[32];
    std::snprintf(text, sizeof text, "UpdateRegistry %d", int(type));
    Requests().push_back(text);
}

BOOL COleTemplateServer::RegisterAll()
{
    Requests().push_back("RegisterAll");
    return TRUE;
}

const std::vector<CString>& OleServerRequests() { return Requests(); }
void OleServerClearRequests() { Requests().clear(); }
