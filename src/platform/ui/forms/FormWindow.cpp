/*
 * Stacks one menu bar above the client widget and passes window events on to the form. Showing a
 * bar and resizing the window both end in relayout(), which places the two. Handlers test the form
 * pointer first, because detach() clears it.
 */
#include "platform/ui/forms/FormWindow.h"

#include "platform/ui/forms/Control.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/CanvasWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>

namespace ui {

FormWindow::FormWindow(Form *form, QWidget *client) : QWidget(nullptr), form_(form), client_(client) {
    client_->setParent(this);
}

void FormWindow::showMenuBar(QMenuBar *bar) {
    if (shown_ == bar) {
        relayout();
        return;
    }
    // A bar that has since moved to another parent is left as it is.
    if (shown_ && shown_->parentWidget() == this)
        shown_->hide();
    shown_ = bar;
    if (bar) {
        if (bar->parentWidget() != this)
            bar->setParent(this);
        // setParent() hides a widget, so a bar just adopted needs this to appear.
        bar->show();
        bar->raise();
    }
    relayout();
}

void FormWindow::relayout() {
    int top = 0;
    if (shown_ && shown_->parentWidget() == this && !shown_->isHidden()) {
        top = shown_->heightForWidth(width());
        if (top <= 0)
            top = shown_->sizeHint().height();
        shown_->setGeometry(0, 0, width(), top);
    }
    // With height 20 and a bar of 24, the client gets height 0, not -4.
    client_->setGeometry(0, top, width(), std::max(0, height() - top));
    if (auto *cw = dynamic_cast<CanvasWidget *>(client_))
        cw->syncSize();
}

bool FormWindow::event(QEvent *e) {
    // Qt also sends WindowActivate to child widgets; isWindow() drops it when this one is
    // embedded.
    if (e->type() == QEvent::WindowActivate && isWindow() && form_ && form_->IsLoaded() && isVisible())
        form_->activate();
    return QWidget::event(e);
}

void FormWindow::closeEvent(QCloseEvent *e) {
    // Ignoring the event keeps Qt from hiding the window; closing is left to the form.
    e->ignore();
    if (form_)
        form_->closeRequested();
}

void FormWindow::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    relayout();
}

void FormWindow::changeEvent(QEvent *e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange && form_)
        form_->windowStateChanged();
}

void FormWindow::keyPressEvent(QKeyEvent *e) {
    if (form_ && form_->handleFormKey(e))
        return;
    QWidget::keyPressEvent(e);
}

void FormWindow::keyReleaseEvent(QKeyEvent *e) {
    if (form_ && form_->handleFormKey(e))
        return;
    QWidget::keyReleaseEvent(e);
}

} // namespace ui
