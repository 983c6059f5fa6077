// The main window's controls as the document windows reach them.
#include "app/MainWindowControls.h"

namespace {
MainWindowControls *&installed() {
    static MainWindowControls *c = nullptr;
    return c;
}
} // namespace

MainWindowControls *MainControls() {
    return installed();
}

void SetMainControls(MainWindowControls *inControls) {
    installed() = inControls;
}
