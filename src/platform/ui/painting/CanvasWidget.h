#pragma once
// The widget that shows a drawing surface (the client area of a picture box or a form) and holds
// the controls placed on it.
#include <QWidget>

#include <functional>

namespace ui {

class Canvas;

class CanvasWidget : public QWidget {
public:
    CanvasWidget(Canvas *canvas, QWidget *parent);
    // Runs after the surface followed a change of the widget's size.
    std::function<void()> onResized;
    // Runs on every show of the widget.
    std::function<void()> onShown;
    void detach() { canvas_ = nullptr; }
    // Brings the surface to the widget's size now (a hidden widget gets its resize event only when
    // it is shown): raises onResized and the surface's Paint when the size changed.
    void syncSize();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    Canvas *canvas_;
};

} // namespace ui
