#pragma once
// What the multi-image windows need of the icon editor while it is open: make a container the
// current one, then load a one-item .ico or .cur file into it (the editor records gFileToOpen and
// gMultiIconEntryIndex as that container's source and deletes the temporary file); and a copy of a
// container's stored alpha plane. The editor sets itself as the target while it is open; tests set
// a stand-in.
#include "platform/sys/Array2D.h"

#include <QString>

#include <cstdint>

class IIconMultiTarget {
public:
    virtual ~IIconMultiTarget() = default;
    virtual void picPanelShow_Click(int16_t inIndex) = 0;
    virtual void LoadFromMultiIcon(const QString &inFileSpec, int16_t inPanelRef) = 0;
    // Container inRef's alpha plane (indexed (x, y), top row first), or an empty array.
    virtual void copyAlphaBytes(int32_t inRef, Array2D<uint8_t> &inArray) = 0;

    static IIconMultiTarget *Current();
    static void setCurrent(IIconMultiTarget *inTarget);
};
