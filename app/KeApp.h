// The program's application: it names the product and starts the
// framework's application in the program's order.
#pragma once

#include "diagcore/shell/KelApp.h"
#include "platform/OleServer.h"

class KeApp : public KelApp {
public:
    KeApp();
    ~KeApp() override;
    BOOL InitInstance() override;

    void OnAppAbout();

protected:
    COleTemplateServer m_server;

    DECLARE_MESSAGE_MAP()
};
