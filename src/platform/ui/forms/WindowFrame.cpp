/*
 * Measures the title bar and border round a window and remembers the last frame a window manager
 * gave, in one value shared by all windows. FrameOf falls back on it for a window that shows no
 * frame yet, and MoveFrameTo relies on that. SetKnownFrame sets or clears the memory directly.
 */
#include "platform/ui/forms/WindowFrame.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ui {

namespace {
QMargins gKnownFrame;

bool WithoutFrame(const QWidget *w) {
    const Qt::WindowType type = w->windowType();
    return (w->windowFlags() & Qt::FramelessWindowHint) || type == Qt::Popup || type == Qt::ToolTip ||
           type == Qt::SplashScreen || type == Qt::Desktop;
}

bool Nonnegative(const QMargins &m) {
    return m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
}
} // namespace

QMargins FrameOf(const QWidget *w) {
    if (!w)
        return QMargins();
    // A sub-window of an MDI area draws its frame inside its own widget, as contents margins.
    if (auto *sub = qobject_cast<const QMdiSubWindow *>(w))
        return sub->contentsMargins();
    if (!w->isWindow() || w->isFullScreen() || WithoutFrame(w))
        return QMargins();
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    const QMargins shown(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (!shown.isNull()) {
        // (Only a window manager's frame is learnt: the offscreen platform's margins come with the
        // show itself, so no window there is ever measured before its frame.)
        static const bool real = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                                 QGuiApplication::platformName() != QLatin1String("minimal");
        if (real && Nonnegative(shown))
            gKnownFrame = shown;
        return shown;
    }
    // No frame measured yet: the last known one stands in, which is empty until one is learnt or
    // set.
    return gKnownFrame;
}

void SetKnownFrame(QMargins frame) {
    gKnownFrame = frame;
}

// Splits the total extra width and height into four sides, the bottom as thick as the left side,
// at least 1, within the height. 10 x 40 gives left 5, top 35, right 5, bottom 5.
void SetKnownFrame(QSize room) {
    if (room.isNull()) {
        gKnownFrame = QMargins();
        return;
    }
    const int side = room.width() / 2;
    const int bottom = room.height() > 0 ? std::min(side > 0 ? side : 1, room.height()) : 0;
    gKnownFrame = QMargins(side, room.height() - bottom, room.width() - side, bottom);
}

void MoveFrameTo(QWidget &w, const QPoint &p) {
    // A visible window whose frame equals its client has no measured frame yet, so the known one
    // is added: with left 5 and top 35, p (100, 100) becomes (105, 135).
    const bool awaitingFrame = w.isVisible() && w.frameGeometry() == w.geometry();
    const QMargins m = awaitingFrame ? FrameOf(&w) : QMargins();
    w.move(p + QPoint(m.left(), m.top()));
}

} // namespace ui
