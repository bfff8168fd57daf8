// The class factory. The framework never constructs options, task
// managers or the four graphic kinds the program specialises directly: it
// asks the one factory, which the program replaces by its own subclass so
// that drawings hold the program's classes. A factory made later stands in
// for the one before until it goes; without any, the framework's own is
// used.
#pragma once

class KelDocOptions;
class KelGlobalOptions;
class KelGraphicArrow;
class KelGraphicLine;
class KelGraphicSymbol;
class KelGraphicText;
class KelOptions;
class KelTaskMgr;

class KelClassCreate {
public:
    // Becomes the factory, then makes the program-wide global options with
    // the framework's own CreateGlobalOptions, not a subclass's.
    KelClassCreate();
    KelClassCreate(const KelClassCreate&) = delete;
    KelClassCreate& operator=(const KelClassCreate&) = delete;
    // Deletes the program-wide global options.
    virtual ~KelClassCreate();

    virtual KelGlobalOptions* CreateGlobalOptions();
    virtual KelDocOptions* CreateDocOptions();
    // Copy kind 0, the default grid.
    virtual KelOptions* CreateViewOptions();
    virtual KelTaskMgr* CreateTaskMgr();
    virtual KelGraphicSymbol* CreateSymbol();
    // A stream.
    virtual KelGraphicLine* CreateLine();
    virtual KelGraphicText* CreateText();
    virtual KelGraphicArrow* CreateArrow();

    KelGlobalOptions* GetGlobalOptions() const { return m_pGlobalOptions; }

private:
    KelGlobalOptions* m_pGlobalOptions = nullptr;   ///< owned
    KelClassCreate* m_pPrevious = nullptr;          ///< the factory this one stands in for
};

// The factory.
KelClassCreate* GetLibClassCreate();
