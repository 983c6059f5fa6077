/*
 * Answers questions about the primary screen and keeps one pointer number for the whole program,
 * which it shows through Qt's override cursor. Sizes in pixels are multiplied by the twips per
 * pixel, so 1920 pixels at 96 dots per inch give 28800. The pointer number is held beside Qt's
 * cursor because the mapping to Qt shapes cannot be reversed: two numbers share the size-all
 * shape.
 */
#include "platform/ui/Screen.h"

#include "platform/ui/Constants.h"
#include "platform/ui/Twips.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {
int16_t gPointer = 0;
}

double Screen::Width() {
    const QScreen *s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->geometry().width() * Twips::PerPixelX() : 0.0;
}
double Screen::Height() {
    const QScreen *s = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return s ? s->geometry().height() * Twips::PerPixelY() : 0.0;
}
double Screen::TwipsPerPixelX() {
    return Twips::PerPixelX();
}
double Screen::TwipsPerPixelY() {
    return Twips::PerPixelY();
}

int16_t Screen::MousePointer() {
    return gPointer;
}

void Screen::setMousePointer(int16_t p) {
    // Without an application the stored number stays as it was too.
    if (!qGuiApp)
        return;
    if (p == vbDefault) {
        // Qt stacks override cursors, so all are popped; one left behind would still cover the
        // controls' own cursors.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        // Replaces the top entry, so repeated calls do not deepen the stack.
        QGuiApplication::changeOverrideCursor(CursorFor(p));
    } else {
        QGuiApplication::setOverrideCursor(CursorFor(p));
    }
    gPointer = p;
}

Form *Screen::ActiveForm() {
    Form *f = Forms::ActiveForm();
    // A frame with no active child is itself the answer.
    if (auto *mdi = dynamic_cast<MDIForm *>(f))
        if (Form *child = mdi->ActiveForm())
            return child;
    return f;
}

QCursor Screen::CursorFor(int16_t p) {
    switch (p) {
    case vbCrosshair:
        return Qt::CrossCursor;
    case vbIbeam:
        return Qt::IBeamCursor;
    case vbSizePointer:
    case vbSizeAll:
        return Qt::SizeAllCursor;
    case vbSizeNESW:
        return Qt::SizeBDiagCursor;
    case vbSizeNS:
        return Qt::SizeVerCursor;
    case vbSizeNWSE:
        return Qt::SizeFDiagCursor;
    case vbSizeWE:
        return Qt::SizeHorCursor;
    case vbUpArrow:
        return Qt::UpArrowCursor;
    case vbHourglass:
        return Qt::WaitCursor;
    case vbNoDrop:
        return Qt::ForbiddenCursor;
    case vbArrowHourglass:
        return Qt::BusyCursor;
    case vbArrowQuestion:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace ui
