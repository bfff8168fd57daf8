#include "uibase/KeMetaFile.h"

KE_IMPLEMENT_CLASS(KeMetaFile, "KeMetaFile")

void KeMetaFile::Load(KeArchive&) {}

void KeMetaFile::Store(KeArchive&) {}
