#pragma once
// Test support of the document's brush, pattern and stamp commands and their loader window: the
// main window's side with real holder picture boxes.
#include "app/IMainWindowHost.h"
#include "app/basQvMainProUI.h"
#include "document/frmQuillora_testkit.h"
#include "platform/ui/Constants.h"

namespace doctest {

// The main window's side with real holders of the custom brush, pattern and stamp.
class HolderHost : public QuietMainWindowHost {
public:
    HolderHost() {
        for (ui::PictureBox *p : {&brush, &brushMask, &pattern, &stamp, &stampMask}) {
            p->setBorderStyle(0);
            p->setScaleMode(ui::vbPixels);
            p->setAutoRedraw(true);
            p->setBackColor(0xFFFFFF);
        }
        SizePictureBoxClient(brush, 32, 32);
        SizePictureBoxClient(brushMask, 32, 32);
        SizePictureBoxClient(pattern, 32, 32);
        SizePictureBoxClient(stamp, 96, 96);
        SizePictureBoxClient(stampMask, 96, 96);
    }
    ui::PictureBox *Holder(HolderKind k) override {
        switch (k) {
        case HolderKind::CustomBrush:
            return &brush;
        case HolderKind::CustomBrushMask:
            return &brushMask;
        case HolderKind::CustomPattern:
            return &pattern;
        case HolderKind::Stamp:
            return &stamp;
        case HolderKind::StampMask:
            return &stampMask;
        }
        return nullptr;
    }
    // The holders stand in a pixel-scaled container, as in the main window's tool palette.
    ui::Form form{QStringLiteral("holders")};
    ui::PictureBox brush{form, QStringLiteral("picCustomBrush")},
        brushMask{form, QStringLiteral("picCustomBrushMask")},
        pattern{form, QStringLiteral("picCustomPattern")}, stamp{form, QStringLiteral("picStamp")},
        stampMask{form, QStringLiteral("picStampMask")};
};

// Paints a rectangle into a box and makes the result its picture.
inline void paint(ui::PictureBox &box, int32_t color, int x, int y, int w, int h) {
    FillRectColor(box.hDC(), color, x, y, w, h);
    box.setPicture(box.Image());
}

} // namespace doctest
