// The custom brush, custom fill pattern and stamp of the document's canvas: the commands that fill
// the main window's holders through the loader window (or the text window for a text stamp) and
// build this canvas's 32-bit bitmaps from them.
#include "document/frmQuillora.h"

#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

const QString kLoader = QStringLiteral("frmQvStampOrBrush");

struct Bounds {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

// The smallest rectangle around the holder's pixels that are not pure white.
Bounds contentOf(ui::PictureBox &box) {
    int16_t l = 0, t = 0, r = 0, b = 0;
    GetContentBounds(box, l, t, r, b, 0xFFFFFF);
    return {l, t, r - l + 1, b - t + 1};
}

bool holds(ui::PictureBox *box) {
    return box && box->Picture();
}

// Empties a box and gives it an inner size, ready to be drawn into. Its old picture goes first:
// clearing alone would lay it down again under what is drawn next.
void emptyAt(ui::PictureBox &box, int32_t w, int32_t h) {
    box.setPicture(nullptr);
    SizePictureBoxClient(box, w, h);
    box.Cls();
}

// Shows the loader window in a mode, with its result cleared first.
void runLoader(int16_t mode) {
    UnloadToolWindows();
    gDialogString.clear();
    gDialogMode = mode;
    WindowRegistry::ShowModal(kLoader);
    ui::DoEvents();
}

} // namespace

void frmQuillora::buildMaskedResource(HolderKind inPicture, HolderKind inMask, clsDIB &outImage,
                                      clsDIB &outMask, int32_t inLeft, int32_t inTop, int32_t inWidth,
                                      int32_t inHeight) {
    ui::PictureBox *pic = MainWindowHost().Holder(inPicture);
    ui::PictureBox *mask = MainWindowHost().Holder(inMask);
    if (!pic || !mask || inWidth < 1 || inHeight < 1)
        return;
    emptyAt(picTempMask, inWidth, inHeight);
    gdi::BitBlt(picTempMask.hDC(), 0, 0, inWidth, inHeight, mask->hDC(), inLeft, inTop, gdi::SRCCOPY);
    picTempMask.setPicture(picTempMask.Image());
    emptyAt(picTemp, inWidth, inHeight);
    gdi::BitBlt(picTemp.hDC(), 0, 0, inWidth, inHeight, pic->hDC(), inLeft, inTop, gdi::SRCCOPY);
    picTemp.setPicture(picTemp.Image());
    // The picture is pure black wherever the mask is not, so that it is laid down by AND with the
    // mask and then OR with the picture.
    for (int32_t i = 0; i < inWidth; ++i)
        for (int32_t j = 0; j < inHeight; ++j)
            if ((gdi::GetPixel(picTempMask.hDC(), i, j) & 0xFFFFFF) != 0)
                gdi::SetPixelV(picTemp.hDC(), i, j, 0);
    ui::DoEvents();
    picTemp.setPicture(picTemp.Image());
    if (outImage.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF))
        outImage.CreateDIBFromPic(picTemp.Picture().get(), true);
    if (outMask.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF))
        outMask.CreateDIBFromPic(picTempMask.Picture().get(), true);
    picTemp.setPicture(nullptr);
    picTempMask.setPicture(nullptr);
}

void frmQuillora::BuildCustomBrushDIB(int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight) {
    buildMaskedResource(HolderKind::CustomBrush, HolderKind::CustomBrushMask, Viewport.DIBCustomBrush,
                        Viewport.DIBCustomBrushMask, inLeft, inTop, inWidth, inHeight);
}

void frmQuillora::BuildStampDIB(int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight) {
    buildMaskedResource(HolderKind::Stamp, HolderKind::StampMask, Viewport.DIBStamp, Viewport.DIBStampMask,
                        inLeft, inTop, inWidth, inHeight);
}

void frmQuillora::BuildCustomPatternDIB(int32_t inLeft, int32_t inTop, int32_t inWidth, int32_t inHeight) {
    ui::PictureBox *pic = MainWindowHost().Holder(HolderKind::CustomPattern);
    // A holder without a pattern pixel gives no rectangle: the pattern bitmap is left empty.
    if (!pic || inWidth < 1 || inHeight < 1 ||
        !Viewport.DIBCustomPattern.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF)) {
        Viewport.DIBCustomPattern.ClearUp();
        return;
    }
    gdi::BitBlt(Viewport.DIBCustomPattern.DIBhDC(), 0, 0, inWidth, inHeight, pic->hDC(), inLeft, inTop,
                gdi::SRCCOPY);
}

void frmQuillora::Do_cmdCustomBrushClick() {
    runLoader(1);
    if (gDialogString != QLatin1String("1"))
        return;
    IMainWindowHost &mw = MainWindowHost();
    ui::PictureBox *pic = mw.Holder(HolderKind::CustomBrush), *mask = mw.Holder(HolderKind::CustomBrushMask);
    if (!holds(pic) || !holds(mask))
        return;
    const Bounds b = contentOf(*mask);
    if (b.width < 2 || b.height < 2)
        return;
    mw.SelectCustomBrushStyle();
    BuildCustomBrushDIB(b.left, b.top, b.width, b.height);
    Viewport.setBrushStyle(8);
}

void frmQuillora::Do_cmdCustomPatternClick() {
    runLoader(2);
    if (gDialogString != QLatin1String("1"))
        return;
    IMainWindowHost &mw = MainWindowHost();
    ui::PictureBox *pic = mw.Holder(HolderKind::CustomPattern);
    if (!holds(pic))
        return;
    mw.SelectCustomFillPattern();
    const Bounds b = contentOf(*pic);
    BuildCustomPatternDIB(b.left, b.top, b.width, b.height);
    Viewport.setFillPattern(9);
}

void frmQuillora::Do_cmdStampLoadClick(int16_t inIndex) {
    IMainWindowHost &mw = MainWindowHost();
    ui::PictureBox *stamp = mw.Holder(HolderKind::Stamp), *stampMask = mw.Holder(HolderKind::StampMask);
    if (inIndex != 0) {
        runLoader(3);
        if (gDialogString == QLatin1String("1") && (!holds(stamp) || !holds(stampMask)))
            return;
    } else {
        ui::Screen::setMousePointer(ui::vbHourglass);
        gImageWidth = Viewport.DIB.DIBWidth();
        gImageHeight = Viewport.DIB.DIBHeight();
        gTextWriteStyle = 0;
        gTextAllowTranslucency = 0;
        gDialogMode = 0;
        gCancelFlag = -1;
        UnloadToolWindows();
        WindowRegistry::ShowModal(QStringLiteral("frmQvTextPro"));
        ui::Screen::setMousePointer(ui::vbDefault);
        if (gCancelFlag != 0 || !picTemp.Picture() || !picTempMask.Picture() || !stamp || !stampMask)
            return;
        const int32_t W = num::CLng(stamp->ScaleWidth()), H = num::CLng(stamp->ScaleHeight());
        const int32_t w = num::CLng(picTemp.ScaleWidth()), h = num::CLng(picTemp.ScaleHeight());
        const int32_t x = w < W ? int32_t(std::nearbyint((W - w) / 2.0)) : 0;
        const int32_t y = h < H ? int32_t(std::nearbyint((H - h) / 2.0)) : 0;
        // A text larger than the stamp box keeps its top-left part.
        const int32_t cw = std::min(w, W - x), ch = std::min(h, H - y);
        stamp->setPicture(nullptr);
        stamp->Cls();
        gdi::BitBlt(stamp->hDC(), x, y, cw, ch, picTempMask.hDC(), 0, 0, gdi::SRCAND);
        gdi::BitBlt(stamp->hDC(), x, y, cw, ch, picTemp.hDC(), 0, 0, gdi::SRCPAINT);
        stamp->setPicture(stamp->Image());
        emptyAt(*stampMask, W, H);
        gdi::BitBlt(stampMask->hDC(), x, y, cw, ch, picTempMask.hDC(), 0, 0, gdi::SRCAND);
        stampMask->setPicture(stampMask->Image());
    }
    if (!stampMask)
        return;
    const Bounds b = contentOf(*stampMask);
    if (b.width >= 2 && b.height >= 2)
        BuildStampDIB(b.left, b.top, b.width, b.height);
}

void frmQuillora::Notify_CustomBrushShape_FromMDI() {
    if (DocBusy || Commands().BusyFlag())
        return;
    Viewport.setCustomBrushShape(MainWindowHost().CustomBrushShapeIndex());
}

void frmQuillora::Notify_CustomBrushApplyManner_FromMDI() {
    if (DocBusy || Commands().BusyFlag())
        return;
    Viewport.setCustomBrushApplyManner(MainWindowHost().CustomBrushApplyMannerIndex());
}
