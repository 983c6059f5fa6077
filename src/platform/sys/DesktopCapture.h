#pragma once
// The picture of the whole primary screen, as it shows now (the desktop capture and the screen
// colour picker freeze it). On X11 the screen's root window is grabbed; where the platform gives
// no picture (offscreen, Wayland) the result is a null image and the callers take their failure
// path.
#include <QImage>

#include <functional>

namespace sys {

QImage GrabDesktop();

// Puts a picture source in the platform's place (tests); an empty function gives the platform back.
void setDesktopGrabber(std::function<QImage()> inGrabber);

} // namespace sys
