// The program's option classes: the framework's under the class names
// drawings store, so options read by those names are the program's.
#pragma once

#include "diagcore/model/KelColors.h"
#include "diagcore/model/KelDocOptions.h"
#include "diagcore/model/KelGlobalOptions.h"
#include "diagcore/model/KelOptions.h"

class KeColors : public KelColors {
    KE_DECLARE_CLASS(KeColors)
public:
    KeColors() = default;
    ~KeColors() override;
    KeRuntimeClass* GetKeRuntimeClass() const override;
};

class KeDocOptions : public KelDocOptions {
    KE_DECLARE_CLASS(KeDocOptions)
public:
    KeDocOptions() = default;
    ~KeDocOptions() override;
    KeRuntimeClass* GetKeRuntimeClass() const override;
};

class KeOptions : public KelOptions {
    KE_DECLARE_CLASS(KeOptions)
public:
    KeOptions() = default;
    ~KeOptions() override;
    KeRuntimeClass* GetKeRuntimeClass() const override;
};

class KeGlobalOptions : public KelGlobalOptions {
    KE_DECLARE_CLASS(KeGlobalOptions)
public:
    KeGlobalOptions() = default;
    ~KeGlobalOptions() override;
    KeRuntimeClass* GetKeRuntimeClass() const override;
};
