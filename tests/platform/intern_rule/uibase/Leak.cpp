// Reaches the layer's internals from outside it: the include rule refuses it.
#include "platform/intern/WinCore.h"
