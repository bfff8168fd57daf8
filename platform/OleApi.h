// The platform's embedding constants with their documented values: item
// types, draw aspects, verbs, notifications and close options. Values that
// reach stored files (item type, draw aspect) keep the platform's numbers.
#pragma once

#include "platform/windef.h"

// What an item is: its file linked, its bytes held, or a picture only.
enum OLE_OBJTYPE : int {
    OT_UNKNOWN = 0,
    OT_LINK = 1,
    OT_EMBEDDED = 2,
    OT_STATIC = 3,
};

// How an item is shown.
enum DVASPECT : int {
    DVASPECT_CONTENT = 1,
    DVASPECT_THUMBNAIL = 2,
    DVASPECT_ICON = 4,
    DVASPECT_DOCPRINT = 8,
};

// What an item tells its container.
enum OLE_NOTIFICATION : int {
    OLE_CHANGED = 0,
    OLE_SAVED = 1,
    OLE_CLOSED = 2,
    OLE_RENAMED = 3,
    OLE_CHANGED_STATE = 4,
    OLE_CHANGED_ASPECT = 5,
};

// How Close treats changes.
enum OLECLOSE : int {
    OLECLOSE_SAVEIFDIRTY = 0,
    OLECLOSE_NOSAVE = 1,
    OLECLOSE_PROMPTSAVE = 2,
};

// Verbs of DoVerb.
#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_OPEN (-2)
#define OLEIVERB_HIDE (-3)

// Miscellaneous status bits.
#define OLEMISC_INSIDEOUT 0x00000080
