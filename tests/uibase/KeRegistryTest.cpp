#include "ArchiveFixtures.h"

#include "uibase/KeMetaFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Two records of one name in one module: the later registration wins.
void MakeNothing(CObject*& object) { object = nullptr; }
KeRuntimeClass g_first = {"KeDuplicateName", &MakeNothing, nullptr};
KeRuntimeClass g_second = {"KeDuplicateName", &MakeNothing, nullptr};
Diagcore_CLASSINIT g_firstInit(&g_first);
Diagcore_CLASSINIT g_secondInit(&g_second);

int PositionOf(const char* name)
{
    int i = 0;
    for (KeRuntimeClass* c = KeRuntimeClass::GetFirstRunTime(); c; c = c->m_pNextClass, ++i)
        if (std::strcmp(c->m_lpszClassName, name) == 0)
            return i;
    return -1;
}

TEST(KeRegistry, TheRecordRegisteredLastIsFoundFirst)
{
    EXPECT_EQ(KeRuntimeClass::Find("KeDuplicateName"), &g_second);
}

TEST(KeRegistry, TheClassLibraryRegistersBeforeItsUsers)
{
    // The test program's records are linked after the library's, so they
    // stand in front of them.
    const int library = PositionOf("KeMetaFile");
    const int program = PositionOf("KeTestItem");
    ASSERT_GE(library, 0);
    ASSERT_GE(program, 0);
    EXPECT_LT(program, library);
}

TEST(KeRegistry, CreatingObjects)
{
    CObject* made = KeMetaFile::classKeMetaFile.CreateObject();
    ASSERT_NE(dynamic_cast<KeMetaFile*>(made), nullptr);
    delete made;

    KeRuntimeClass bare = {"KeBare", nullptr, nullptr};
    CObject* none = nullptr;
    EXPECT_FALSE(bare.ConstructObject(none));
    EXPECT_EQ(bare.CreateObject(), nullptr);
    EXPECT_EQ(KeRuntimeClass::Find("kemetafile"), nullptr);   // names compare with case
}

TEST(KeRegistry, AClassRecordIsItsLengthAndMaskedName)
{
    const ByteVec bytes = StoreBytes([](KeArchive& ar) { KeMetaFile::classKeMetaFile.Store(ar); });
    EXPECT_EQ(bytes, Bytes().className("KeMetaFile").v);
    ASSERT_EQ(bytes.size(), 12u);
    EXPECT_EQ(bytes[2], 0xEE);   // 'K' masked
}

} // namespace
