#pragma once
// The picture box: a control with a drawing surface (its persistent picture, Picture, Image, hDC,
// the graphics methods and scale of Canvas), a border, AutoSize to its picture, Align to an edge
// of its form, and a container for other controls, which it places in its own scale.
#include "platform/ui/forms/Container.h"
#include "platform/ui/forms/Control.h"
#include "platform/ui/painting/Canvas.h"

#include <QPointer>

namespace ui {

class CanvasWidget;

class PictureBox : public Control, public Canvas, public Container {
public:
    PictureBox(Container &parent, const QString &name);
    PictureBox(const PictureBox &proto, CloneTag);
    ~PictureBox() override;

    // ---- border and size ------------------------------------------------------------------------
    int16_t BorderStyle() const { return borderStyle_; } // 0 none, 1 fixed single (default)
    void setBorderStyle(int16_t s);
    int16_t Appearance() const { return appearance_; } // 0 flat (1-pixel line), 1 3D (2 pixels)
    void setAppearance(int16_t a);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    int16_t Align() const { return align_; }
    void setAlign(int16_t a);
    // Follows a size given to its widget (by code or by the layout of aligned boxes).
    void geometryChanged() override { layoutClient(); }
    // An aligned box given a size takes its place along the container's edge again.
    void sizeSet() override;
    // Border width in pixels on each side.
    int borderPixels() const;

    // ---- properties that touch the surface ------------------------------------------------------
    void setBackColor(int32_t c) override;
    void setPicture(gdi::PicturePtr pic);
    void Refresh() override { canvasRefresh(); }

    // ---- events --------------------------------------------------------------------------------
    Event<> Paint;
    Event<> Resize;
    Event<> Change; // the picture was replaced

    // ---- Container -----------------------------------------------------------------------------
    QWidget *clientWidget() const override;
    double unitsPerPixelX() const override { return unitsPerPixelXOf(); }
    double unitsPerPixelY() const override { return unitsPerPixelYOf(); }
    double originX() const override { return ScaleLeft(); }
    double originY() const override { return ScaleTop(); }
    Form *form() const override { return Parent(); }

protected:
    int32_t canvasBackColor() const override { return BackColor(); }
    int32_t canvasForeColor() const override { return ForeColor(); }
    QFont canvasFont() const override { return Font(); }
    void canvasPaint() override { Paint(); }
    QPointF mouseUnits(const QWidget *part, QPointF pos) const override;
    bool clickOnMouseUp() const override { return true; }
    bool consumesMouse() const override { return true; }

private:
    void build(Container &parent);
    void layoutClient();
    void fitToPicture();

    // Qt deletes the client with its outer frame, which a containing box may have deleted first.
    QPointer<CanvasWidget> client_;
    int16_t borderStyle_ = 1;
    int16_t appearance_ = 1;
    bool autoSize_ = false;
    int16_t align_ = 0;
};

} // namespace ui
