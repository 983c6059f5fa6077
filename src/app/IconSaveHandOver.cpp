/*
 * Holds one callback, run afresh for each bitmap request.
 */
#include "app/IconSaveHandOver.h"

namespace {
IconSavePictureSource gIconSaveSource = nullptr;
}

// The last call wins; nullptr unregisters.
void SetIconSavePictureSource(IconSavePictureSource inSource) {
    gIconSaveSource = inSource;
}

clsDIB *IconSaveDIBtemp() {
    return gIconSaveSource ? gIconSaveSource() : nullptr;
}
