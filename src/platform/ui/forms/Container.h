#pragma once
// What holds controls: a form, a picture box or a frame. Controls place their widgets in the
// container's client widget and give their positions and sizes in the container's scale units
// (a form's or picture box's ScaleMode; twips inside a frame).
#include <QWidget>

namespace ui {

class Form;
class Control;

class Container {
public:
    virtual ~Container() = default;

    // The widget whose children the contained controls' widgets are.
    virtual QWidget *clientWidget() const = 0;
    // The scale of the container's coordinates: units per pixel (negative for an axis that runs
    // upwards or leftwards) and the coordinate of the client's top-left pixel.
    virtual double unitsPerPixelX() const = 0;
    virtual double unitsPerPixelY() const = 0;
    virtual double originX() const { return 0.0; }
    virtual double originY() const { return 0.0; }
    // The window the container lives on.
    virtual Form *form() const = 0;
    // A control of this container changed its Align (forms lay aligned picture boxes out).
    virtual void alignedChanged(Control *) {}

    // Pixels of the client from container coordinates (positions) and lengths, and back.
    int toPixelX(double x) const;
    int toPixelY(double y) const;
    int toPixelW(double w) const;
    int toPixelH(double h) const;
    double fromPixelX(double px) const { return originX() + px * unitsPerPixelX(); }
    double fromPixelY(double py) const { return originY() + py * unitsPerPixelY(); }
    double fromPixelW(double px) const;
    double fromPixelH(double py) const;
};

} // namespace ui
