/*
 * Keeps one unowned provider pointer, null until setCurrent gives it one.
 */
#include "icon/anicursor/IAniFrameServices.h"

namespace {
IAniFrameServices *gServices = nullptr;
}

IAniFrameServices *IAniFrameServices::Current() {
    return gServices;
}
void IAniFrameServices::setCurrent(IAniFrameServices *inServices) {
    gServices = inServices;
}
