// The progress bar.
#include "controls/ucProgress.h"

#include <cmath>

// Keeps the bar as two filled rectangles and redraws as little as it can. computeFilled turns
// value, Max and the current inner width into filled_; paintBar then draws the whole bar and
// records that width in remembered_. setValue compares the two and recolours just the strip
// between them. Code that changes the inner width must therefore run computeFilled and then
// paintBar, as the resize handler, setBorderStyle and ReadProperties do.
ucProgress::ucProgress(ui::Container &parent, const QString &name) : ui::PictureBox(parent, name) {
    setAutoRedraw(true);
    setScaleMode(ui::vbPixels);
    applyFrameStyle();
    ui::PictureBox::setBackColor(backColor_);
    MouseMove.connect([this](int16_t, int16_t, float, float) {
        if (notify_)
            NotifyProgressMouseMove();
    });
    Resize.connect([this] {
        computeFilled();
        paintBar();
    });
}

int32_t ucProgress::innerWidth() const {
    return clientWidthPx();
}

void ucProgress::computeFilled() {
    // Multiplies in double because width times value can exceed 32 bits, then truncates: width
    // 150, value 99 and Max 100 give 148.5, so 148.
    const double product = std::nearbyint(double(innerWidth()) * double(value_));
    const double w = std::trunc(product / double(max_));
    filled_ = w > 2147483647.0 ? 2147483647 : (w < -2147483647.0 ? -2147483647 : int32_t(w));
}

void ucProgress::paintBar() {
    ++paints_;
    // What is on screen now is the current filled width: a later value is compared with it.
    remembered_ = filled_;
    const int32_t w = innerWidth(), h = clientHeightPx();
    // Only the drawing is limited to the bar; filled_ keeps the raw result. Value 250 with Max 100
    // on 120 pixels leaves 300 in filled_ and draws 120.
    const int32_t f = filled_ < 0 ? 0 : (filled_ > w ? w : filled_);
    if (f > 0)
        Line(0, 0, f - 1, h - 1, foreColor_, LineKind::BoxFill);
    if (f < w)
        Line(f, 0, w - 1, h - 1, backColor_, LineKind::BoxFill);
    Refresh();
}

void ucProgress::applyFrameStyle() {
    switch (borderStyle_) {
    case 0:
        ui::PictureBox::setBorderStyle(0);
        break;
    case 1: // thin sunken edge: one pixel
        ui::PictureBox::setAppearance(0);
        ui::PictureBox::setBorderStyle(1);
        break;
    case 2: // sunken three-dimensional edge: two pixels
        ui::PictureBox::setAppearance(1);
        ui::PictureBox::setBorderStyle(1);
        break;
    default:
        break;
    }
}

void ucProgress::setBorderStyle(int32_t New_BorderStyle) {
    borderStyle_ = New_BorderStyle;
    applyFrameStyle();
    computeFilled();
    paintBar();
}

void ucProgress::setBackColor(int32_t New_BackColor) {
    backColor_ = New_BackColor;
    ui::PictureBox::setBackColor(New_BackColor);
    paintBar();
}

void ucProgress::setForeColor(int32_t New_ForeColor) {
    foreColor_ = New_ForeColor;
    ui::PictureBox::setForeColor(New_ForeColor);
    paintBar();
}

void ucProgress::setMax(int32_t New_Max) {
    // The floor of 1 keeps computeFilled from dividing by zero. The new scale shows once something
    // recomputes the width, such as the next setValue.
    max_ = New_Max < 1 ? 1 : New_Max;
}

void ucProgress::setValue(int32_t New_Value) {
    value_ = New_Value;
    computeFilled();
    if (filled_ == remembered_)
        return;
    // Only the columns between the width on screen and the new one change colour.
    ++paints_;
    const int32_t w = innerWidth(), h = clientHeightPx();
    const int32_t from = remembered_ < 0 ? 0 : (remembered_ > w ? w : remembered_);
    // Both ends are column counts, while Line takes inclusive corners, hence the - 1 below: going
    // from 100 to 75 recolours columns 75 to 99.
    const int32_t to = filled_ < 0 ? 0 : (filled_ > w ? w : filled_);
    remembered_ = filled_;
    if (to > from)
        Line(from, 0, to - 1, h - 1, foreColor_, LineKind::BoxFill);
    else if (to < from)
        Line(to, 0, from - 1, h - 1, backColor_, LineKind::BoxFill);
    Refresh();
}

void ucProgress::WriteProperties(PropertyBag &bag) const {
    const auto put = [&bag](const char *key, int32_t v, int32_t def) {
        if (v != def)
            bag[QString::fromLatin1(key)] = v;
    };
    // These defaults must match those in ReadProperties, because a key left out here is read back
    // as its default.
    put("BorderStyle", borderStyle_, 1);
    put("BackColor", backColor_, 0xC0C0C0);
    put("ForeColor", foreColor_, 0x0000C0);
    put("Enabled", Enabled() ? -1 : 0, -1);
    put("Max", max_, 100);
}

void ucProgress::ReadProperties(const PropertyBag &bag) {
    const auto get = [&bag](const char *key, int32_t def) {
        const auto it = bag.find(QString::fromLatin1(key));
        return it == bag.end() ? def : it->second;
    };
    borderStyle_ = get("BorderStyle", 1);
    backColor_ = get("BackColor", 0xC0C0C0);
    foreColor_ = get("ForeColor", 0x0000C0);
    setEnabled(get("Enabled", -1) != 0);
    max_ = get("Max", 100) < 1 ? 1 : get("Max", 100);
    ui::PictureBox::setBackColor(backColor_);
    ui::PictureBox::setForeColor(foreColor_);
    // The frame comes first because it changes the inner width that computeFilled reads.
    applyFrameStyle();
    computeFilled();
    paintBar();
}
