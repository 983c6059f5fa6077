#pragma once
// The window of a form: its menu bar (or, for the MDI frame, the active child's) above the client
// area. It hands the close box, size and state changes, activation and the keys that no control
// took (Enter and Escape for the default and cancel buttons) to its form.
#include <QPointer>
#include <QWidget>

class QMenuBar;

namespace ui {

class Form;

class FormWindow : public QWidget {
public:
    FormWindow(Form *form, QWidget *client);
    void detach() { form_ = nullptr; }
    // The bar shown at the top (nullptr: none).
    void showMenuBar(QMenuBar *bar);
    QMenuBar *shownMenuBar() const { return shown_; }
    void relayout();
    Form *form() const { return form_; }

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    Form *form_;
    QWidget *client_;
    QPointer<QMenuBar> shown_;
};

} // namespace ui
