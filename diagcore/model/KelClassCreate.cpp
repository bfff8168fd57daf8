/*
 * Keeps the factories as a chain in which the newest answers: construction puts an object in front
 * and remembers the one before, destruction brings that one back. Each Create method hands a new
 * object to its caller, and a subclass overrides one to supply its own class.
 */
#include "diagcore/model/KelClassCreate.h"

#include "diagcore/interaction/KelTaskMgr.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelGraphicArrow.h"
#include "diagcore/model/KelGraphicLine.h"
#include "diagcore/model/KelGraphicSymbol.h"
#include "diagcore/model/KelGraphicText.h"
#include "diagcore/model/KelOptions.h"

namespace {
KelClassCreate*& CurrentFactory()
{
    static KelClassCreate* factory = nullptr;
    return factory;
}
}

KelClassCreate::KelClassCreate()
    : m_pPrevious(CurrentFactory())
{
    // Registered before the global options are made, so that code run by their constructor gets
    // this object when it asks GetLibClassCreate().
    CurrentFactory() = this;
    m_pGlobalOptions = KelClassCreate::CreateGlobalOptions();
}

KelClassCreate::~KelClassCreate()
{
    delete m_pGlobalOptions;
    if (CurrentFactory() == this)
        CurrentFactory() = m_pPrevious;
}

KelGlobalOptions* KelClassCreate::CreateGlobalOptions()
{
    return new KelGlobalOptions;
}

KelDocOptions* KelClassCreate::CreateDocOptions()
{
    return new KelDocOptions;
}

KelOptions* KelClassCreate::CreateViewOptions()
{
    return new KelOptions;
}

KelTaskMgr* KelClassCreate::CreateTaskMgr()
{
    return new KelTaskMgr;
}

KelGraphicSymbol* KelClassCreate::CreateSymbol()
{
    return new KelGraphicSymbol;
}

KelGraphicLine* KelClassCreate::CreateLine()
{
    return new KelGraphicLine;
}

KelGraphicText* KelClassCreate::CreateText()
{
    return new KelGraphicText;
}

KelGraphicArrow* KelClassCreate::CreateArrow()
{
    return new KelGraphicArrow;
}

KelClassCreate* GetLibClassCreate()
{
    if (KelClassCreate* factory = CurrentFactory())
        return factory;
    // Its constructor registers it as the current factory, so later calls already return from the
    // branch above.
    static KelClassCreate framework;
    return &framework;
}
