#include "core/DIBViews.h"

#include "core/clsDIB.h"

void MapDIBToPixelArray(PixelArrayView &view, const clsDIB &dib) {
    // Only a 32-bit section has rows without padding that 4-byte elements can walk; over anything
    // else the view stays detached, so a loop bounded by the view's size touches nothing.
    if (dib.DIBhDIB() == 0 || dib.DIBBitsPtr() == nullptr || dib.InfoHeader().biBitCount != 32 ||
        dib.BytesPerScanline() != dib.DIBWidth() * 4) {
        view.detach();
        return;
    }
    view = PixelArrayView(dib.DIBBitsPtr(), dib.DIBWidth(), dib.DIBHeight());
}

void MapDIBBitsToByteArray(ByteArrayView &view, const clsDIB &dib) {
    if (dib.DIBhDIB() == 0 || dib.DIBBitsPtr() == nullptr) {
        view.detach();
        return;
    }
    view = ByteArrayView(dib.DIBBitsPtr(), dib.BytesPerScanline(), dib.DIBHeight());
}
