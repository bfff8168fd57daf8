/*
 * Only registers the class; its behaviour comes from KelGraphicLine.
 */
#include "diagcore/model/KelGraphicSymLine.h"

KE_IMPLEMENT_CLASS(KelGraphicSymLine, "KelGraphicSymLine")
