// A drawing as the document reads one: the shared styles, then the
// graphics, each list owning its elements. With a sentinel after them, a
// load also shows that every record read exactly its own bytes.
#pragma once

#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelGraphicList.h"
#include "diagcore/model/KelGraphicStyle.h"

#include "GraphicFixtures.h"

#include <gtest/gtest.h>

#include <functional>

template <bool kWithSentinel = false> struct RecordDrawing {
    static constexpr DWORD kSentinel = 0x5EA1ED01;

    KeObjList<KelGraphicStyle> styles;
    KelGraphicList graphics;

    ~RecordDrawing()
    {
        graphics.DeleteAll();
        styles.DeleteAll();
    }
    void Load(KeArchive& ar)
    {
        styles.LoadOwned(ar);
        graphics.LoadOwned(ar);
        if (kWithSentinel) {
            DWORD sentinel = 0;
            ar.ReadDWord(sentinel);
            EXPECT_EQ(sentinel, kSentinel);
        }
    }
    void Store(KeArchive& ar) const
    {
        styles.Store(ar);
        graphics.Store(ar);
        if (kWithSentinel)
            ar.WriteDWord(kSentinel);
    }

    // The bytes of a drawing made by build.
    static ByteVec Stored(const std::function<void(RecordDrawing&)>& build)
    {
        RecordDrawing d;
        build(d);
        return StoreWith([&](KeArchive& ar) { d.Store(ar); });
    }
};
