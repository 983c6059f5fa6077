#pragma once
// A window that hosts an image as the paint document does, for the dialogs' tests and benchmarks:
// a child of the main frame with a real canvas, the two hand-over boxes and the two scratch bitmaps.
#include "dialogs/IDialogImageHost.h"
#include "platform/ui/Constants.h"
#include "platform/ui/forms/Form.h"
#include "viewport/ucViewport.h"

// A child window of the frame with a canvas, as a document window has.
class StandInImageHost : public ui::Form, public IDialogImageHost {
public:
    // Named as another host of the dialogs (the GIF frame image editor) where a test needs one.
    explicit StandInImageHost(const QString &inName = QStringLiteral("frmQuillora")) : ui::Form(inName) {
        setMDIChild(true);
        for (ui::PictureBox *b : {&picTemp, &picTempMask}) {
            b->setBorderStyle(0);
            b->setScaleMode(ui::vbPixels);
            b->setAutoRedraw(true);
            b->setVisible(false);
        }
    }
    ucViewport Viewport{*this, QStringLiteral("Viewport")};
    ui::PictureBox picTemp{*this, QStringLiteral("picTemp")},
        picTempMask{*this, QStringLiteral("picTempMask")};
    clsDIB DIBtemp, DIBtempMask;
    DialogImage HostImage() override { return {Viewport, picTemp, picTempMask, DIBtemp, DIBtempMask}; }
};
