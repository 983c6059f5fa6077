/*
 * Holds one process-wide pointer without owning it; it is null until setCurrent is called.
 */
#include "icon/iconfiles/IIconMultiTarget.h"

namespace {
IIconMultiTarget *gMultiTarget = nullptr;
}

IIconMultiTarget *IIconMultiTarget::Current() {
    return gMultiTarget;
}
void IIconMultiTarget::setCurrent(IIconMultiTarget *inTarget) {
    gMultiTarget = inTarget;
}
