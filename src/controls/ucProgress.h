#pragma once
// The thin progress strip of the main window: a picture box whose filled part shows value / Max.
// While ToNotifyProgressMouseMove is on, every mouse move over it raises NotifyProgressMouseMove.
#include "platform/ui/PictureBox.h"

#include <cstdint>

class ucProgress : public ui::PictureBox {
public:
    ucProgress(ui::Container &parent, const QString &name);

    int32_t Max() const { return max_; }
    void setMax(int32_t m);
    int32_t value() const { return value_; }
    void setValue(int32_t v);
    void setToNotifyProgressMouseMove(bool on) { notify_ = on; }
    bool toNotifyProgressMouseMove() const { return notify_; }

    ui::Event<> NotifyProgressMouseMove;

private:
    void redraw();
    int32_t max_ = 100;
    int32_t value_ = 0;
    bool notify_ = false;
};
