/*
 * Returns the primary screen as a QImage, from the replaceable grabber when one is set, otherwise
 * from the X11 root window.
 */
#include "platform/sys/DesktopCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace sys {

namespace {
std::function<QImage()> &grabber() {
    static std::function<QImage()> g;
    return g;
}
} // namespace

QImage GrabDesktop() {
    if (grabber())
        return grabber()();
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb"))
        return QImage();
    // Window id 0 makes Qt grab the whole screen.
    return screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

void setDesktopGrabber(std::function<QImage()> inGrabber) {
    grabber() = std::move(inGrabber);
}

} // namespace sys
