// The vertices of one graphic or primitive, which owns them: it deletes
// them with DeleteAll, and they are read owned (a vertex claimed by two
// lists in one file is badIndex). Copying copies the pointers, so the
// vertices are then shared; an owner that copies a graphic copies its
// vertices one by one instead.
//
// Stored form: a DWORD count, then each vertex as an object reference.
#pragma once

#include "diagcore/model/KeObjList.h"
#include "diagcore/model/KelGrLineVertx.h"

class KelGrLineVertxList : public KeObjList<KelGrLineVertx> {
public:
    KelGrLineVertxList() = default;
    KelGrLineVertxList(const KelGrLineVertxList& other) = default;
    KelGrLineVertxList& operator=(const KelGrLineVertxList& other) = default;

    // The vertex operation on every vertex, in order.
    void Move(const KePoint& offset);
    void Size(Kel2Draw* draw, const KePoint& origin, const float& sx, const float& sy);
    void Rotate(Kel2Draw* draw, const KePoint& centre, short degrees);
    void Flip(Kel2Draw* draw, KePoint& a, KePoint& b);

    void Load(KeArchive& ar) { LoadOwned(ar); }
    using KeObjList<KelGrLineVertx>::Store;
};
