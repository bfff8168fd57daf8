// The one base of every storable object. Readers create objects by class
// name as CObject and down-cast them with a check, so a file naming the
// wrong class is refused rather than misread.
#pragma once

class CObject {
public:
    virtual ~CObject() = default;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
