// The full-screen viewer's bitmap, shared by its callers and the viewer.
#include "app/FullScreenViewBitmap.h"

clsDIB &FullScreenViewBitmap() {
    static clsDIB dib;
    return dib;
}
