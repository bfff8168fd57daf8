#include "app/KeOptionClasses.h"

KE_IMPLEMENT_CLASS(KeColors, "KeColors")
KeColors::~KeColors() = default;

KE_IMPLEMENT_CLASS(KeDocOptions, "KeDocOptions")
KeDocOptions::~KeDocOptions() = default;

KE_IMPLEMENT_CLASS(KeOptions, "KeOptions")
KeOptions::~KeOptions() = default;

KE_IMPLEMENT_CLASS(KeGlobalOptions, "KeGlobalOptions")
KeGlobalOptions::~KeGlobalOptions() = default;
