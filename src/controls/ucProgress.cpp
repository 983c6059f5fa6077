// The progress strip.
#include "controls/ucProgress.h"

#include "platform/sys/Numbers.h"

ucProgress::ucProgress(ui::Container &parent, const QString &name) : ui::PictureBox(parent, name) {
    setBorderStyle(0);
    setAutoRedraw(true);
    setScaleMode(ui::vbPixels);
    MouseMove.connect([this](int16_t, int16_t, float, float) {
        if (notify_)
            NotifyProgressMouseMove();
    });
    Resize.connect([this] { redraw(); });
}

void ucProgress::setMax(int32_t m) {
    max_ = m < 1 ? 1 : m;
    redraw();
}

void ucProgress::setValue(int32_t v) {
    value_ = v < 0 ? 0 : (v > max_ ? max_ : v);
    redraw();
}

void ucProgress::redraw() {
    Cls();
    const double w = ScaleWidth() * value_ / max_;
    if (w > 0)
        Line(0, 0, w, ScaleHeight(), 0x00C08000, LineKind::BoxFill);
    Refresh();
}
