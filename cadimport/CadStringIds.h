// Identifiers of the library's resources (resources/cadimport/).
#pragma once

#include "platform/windef.h"

// CadFindString gives null for an id above 0xFFFF, so the value of a string id has to fit a WORD.
constexpr UINT IDS_CAD_NO_MEMORY = 501;
constexpr UINT IDS_CAD_NO_ACCESS = 502;
constexpr UINT IDS_CAD_NO_STRING = 503;
constexpr UINT IDS_CAD_OPEN_FAILED = 504;
constexpr UINT IDS_CAD_READ_FAILED = 601;
constexpr UINT IDS_CAD_WRITE_FAILED = 602;
constexpr UINT IDS_CAD_WIN_FAILURE = 851;
constexpr UINT IDS_CAD_WIN_FAILURE_CAPTION = 852;
constexpr UINT IDS_CAD_MESSAGES_CAPTION = 1251;
constexpr UINT IDS_CAD_WARNING_COUNT = 1301;
constexpr UINT IDS_CAD_BAD_GROUP_CODE = 1303;
constexpr UINT IDS_CAD_LOG_HEADER = 1304;
constexpr UINT IDS_CAD_UNEXPECTED_EOF = 1316;
// AddLayer logs this itself before it takes a slot; the next two reach the log through
// AppendNamed. Each means that its list already holds kCadMaxNames entries.
constexpr UINT IDS_CAD_TOO_MANY_LAYERS = 1335;
constexpr UINT IDS_CAD_TOO_MANY_LINE_TYPES = 1336;
constexpr UINT IDS_CAD_TOO_MANY_TEXT_STYLES = 1337;
constexpr UINT IDS_CAD_IMPORTING = 1350;
constexpr UINT IDS_CAD_PLEASE_WAIT = 1351;

// The progress dialog and its controls (resources/cadimport/dialogs.rc).
constexpr UINT IDD_CAD_PROGRESS = 1008;
constexpr int IDC_CAD_STATUS = 513;
constexpr int IDC_CAD_PERCENT = 514;
constexpr int IDC_CAD_COMPLETE = 515;
