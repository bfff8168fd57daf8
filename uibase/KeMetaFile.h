// The header object of an archive. The framework always writes null here;
// a file that supplies one gives an object of this class only, owned and
// freed by the archive that read it.
#pragma once

#include "uibase/KeRuntimeClass.h"

class KeMetaFile : public CObject {
    KE_DECLARE_CLASS(KeMetaFile)
public:
    virtual KeRuntimeClass* GetKeRuntimeClass() const;
    virtual void Load(KeArchive& ar);
    virtual void Store(KeArchive& ar);
};
