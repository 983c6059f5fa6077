#pragma once
// The frame round a window's client, known in one place for every window of the program:
//   - a document window (a QMdiSubWindow in the MDI area): its title bar and border;
//   - a top-level window: the window manager's frame, as the window system reports it once the
//     window is framed; before that (a window not shown yet, or just shown) the frame the last
//     framed window had, so that what is placed from the frame stands the same before and after
//     the frame comes; nothing without a window manager (nothing is ever framed there), and
//     nothing for a full-screen or frameless window or a pop-up.
// Callers that need a window's outer rectangle ask the form for it (Form::OuterWidth, MoveOuter),
// never add a frame of their own.
#include <QMargins>
#include <QPoint>
#include <QSize>

class QWidget;

namespace ui {

QMargins FrameOf(const QWidget *window);
// Puts a top-level window's frame corner at P. The window system takes the place asked of a hidden
// window or of a framed one as its frame's corner, but that of a window shown and not framed yet
// (the window manager's frame still to come) as its client's: the frame it will have is then
// measured in.
void MoveFrameTo(QWidget &window, const QPoint &p);
// The frame a window not framed yet is measured with, as the last framed window had it (tests
// stand in for a window manager with it; a width and height are shared out as a window manager's
// frame is: a one-pixel border on three sides, the rest a title bar).
void SetKnownFrame(QMargins frame);
void SetKnownFrame(QSize room);

} // namespace ui
