#pragma once
// The progress bar: the part from the left edge to value / Max of the width in ForeColor, the rest
// in BackColor, inside an optional frame (BorderStyle 0 none, 1 thin sunken edge, 2 sunken 3-D
// edge; other values are kept and change nothing). value is the control's default member. A change
// of value that leaves the filled width in pixels as it was paints nothing. While
// ToNotifyProgressMouseMove is on, every mouse move over the bar raises NotifyProgressMouseMove.
//
// The filled width is always computed from the current inner width, so a resize or a frame change
// followed by a value that fills as many pixels as before still shows the right bar.
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <map>

class ucProgress : public ui::PictureBox {
public:
    ucProgress(ui::Container &parent, const QString &name);

    int32_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int32_t New_BorderStyle);
    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t New_BackColor) override;
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t New_ForeColor) override;
    bool Enabled() const { return ui::PictureBox::Enabled(); }
    void setEnabled(bool New_Enabled) override { ui::PictureBox::setEnabled(New_Enabled); }
    int32_t Max() const { return max_; }
    void setMax(int32_t New_Max);
    int32_t value() const { return value_; }
    void setValue(int32_t New_Value);
    void setToNotifyProgressMouseMove(bool inVal) { notify_ = inVal; }

    ui::Event<> NotifyProgressMouseMove;

    // The host form's property store: the five stored keys, each left out when it holds its default.
    using PropertyBag = std::map<QString, int32_t>;
    void WriteProperties(PropertyBag &bag) const;
    void ReadProperties(const PropertyBag &bag);

    // The filled width in pixels of the last computation, and how often the bar was painted.
    int32_t FilledWidth() const { return filled_; }
    int32_t PaintCount() const { return paints_; }

private:
    void applyFrameStyle();
    void computeFilled();
    void paintBar();
    int32_t innerWidth() const;

    int32_t borderStyle_ = 1;
    int32_t backColor_ = 0xC0C0C0;
    int32_t foreColor_ = 0x0000C0;
    int32_t max_ = 100;
    int32_t value_ = 0;
    bool notify_ = false;
    int32_t filled_ = 0;
    int32_t remembered_ = 0;
    int32_t paints_ = 0;
};
