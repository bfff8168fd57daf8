// The platform's simple mail call, over the desktop's xdg-email: the
// message becomes a mailto address (RFC 6068) handed to the program by
// full path, as one argument, without a shell.
#pragma once

#include "platform/windef.h"

typedef ULONG_PTR LHANDLE;
typedef ULONG FLAGS;

#define SUCCESS_SUCCESS 0u
#define MAPI_USER_ABORT 1u
#define MAPI_E_FAILURE 2u
#define MAPI_E_LOGIN_FAILURE 3u
#define MAPI_LOGON_UI 0x00000001u
#define MAPI_DIALOG 0x00000008u
#define MAPI_ORIG 0u
#define MAPI_TO 1u
#define MAPI_CC 2u
#define MAPI_BCC 3u

struct MapiRecipDesc {
    ULONG ulReserved = 0;
    ULONG ulRecipClass = MAPI_TO;
    const char* lpszName = nullptr;
    const char* lpszAddress = nullptr;   ///< "SMTP:" and the address
    ULONG ulEIDSize = 0;
    void* lpEntryID = nullptr;
};

struct MapiMessage {
    ULONG ulReserved = 0;
    const char* lpszSubject = nullptr;
    const char* lpszNoteText = nullptr;
    const char* lpszMessageType = nullptr;
    const char* lpszDateReceived = nullptr;
    const char* lpszConversationID = nullptr;
    FLAGS flFlags = 0;
    MapiRecipDesc* lpOriginator = nullptr;
    ULONG nRecipCount = 0;
    MapiRecipDesc* lpRecips = nullptr;
    ULONG nFileCount = 0;
    void* lpFiles = nullptr;
};

typedef ULONG (*LPMAPISENDMAIL)(LHANDLE session, ULONG_PTR uiParam, MapiMessage* message, FLAGS flags,
                                ULONG reserved);

// SUCCESS_SUCCESS when the program took the message; MAPI_E_FAILURE when it
// could not be run or said no.
ULONG MAPISendMail(LHANDLE session, ULONG_PTR uiParam, MapiMessage* message, FLAGS flags, ULONG reserved);

// The mailto address for message: the "to" recipients, subject and body.
const char* MapiMailtoFor(const MapiMessage* message);
// The program mail goes through (by full path); tests put their own.
void MapiSetMailProgram(const char* path);
const char* MapiMailProgram();
