// Gradient fills of drawn rectangles, ovals and polygons: the gradient window makes the finished box
// in picTemp, and the document blends it into the image with the shape kind's opacity.
#include "document/frmQuillora.h"

#include "app/IMainWindowHost.h"
#include "app/MainWindowControls.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "platform/gdi/gdi.h"

#include <cmath>

namespace {
// Turns a box drawn on the canvas into a gradient blended into the document's image. The three
// viewport handlers differ only in the kind they pass to GradientFill, and that kind picks the
// opacity list and the viewport property and is handed to the window as gDialogMode. Size, colours
// and list position go to the modal window through globals, and the finished box comes back in
// picTemp. It is then copied straight in or mixed pixel by pixel in DIBtemp. A cancelled fill only
// repaints.
enum GradientKind : int16_t { kRectangle = 1, kOval = 2, kPolygon = 3 };
}

void frmQuillora::Viewport_NotifyToGetGradientRectangle(int32_t inX1, int32_t inY1, int32_t inX2,
                                                        int32_t inY2) {
    GradientFill(kRectangle, inX1, inY1, inX2, inY2);
}

void frmQuillora::Viewport_NotifyToGetGradientOval(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2) {
    GradientFill(kOval, inX1, inY1, inX2, inY2);
}

void frmQuillora::Viewport_NotifyToGetGradientPolygon(int32_t inX1, int32_t inY1, int32_t inX2,
                                                      int32_t inY2) {
    GradientFill(kPolygon, inX1, inY1, inX2, inY2);
}

void frmQuillora::GradientFill(int16_t inKind, int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2) {
    // Both corners belong to the box, so 10 to 13 is 4 pixels, the smallest size accepted. The
    // 64-bit sums cannot overflow for corners far apart, and reversed corners give zero or less
    // and are refused.
    const int64_t w64 = int64_t(inX2) - inX1 + 1, h64 = int64_t(inY2) - inY1 + 1;
    if (w64 < 4 || h64 < 4 || !Viewport.DIB.DIBhDIB())
        return;
    const int32_t w = int32_t(w64), h = int32_t(h64);
    MainWindowControls *mc = MainWindowHost().Controls();
    ui::ComboBox *list = nullptr;
    if (mc)
        list = inKind == kRectangle ? mc->cboRectangleOpacity
               : inKind == kOval    ? mc->cboOvalOpacity
                                    : mc->cboPolygonOpacity;
    auto opacity = [&]() -> int16_t {
        return inKind == kRectangle ? Viewport.RectangleOpacity()
               : inKind == kOval    ? Viewport.OvalOpacity()
                                    : Viewport.PolygonOpacity();
    };
    auto setOpacity = [&](int16_t v) {
        if (inKind == kRectangle)
            Viewport.setRectangleOpacity(v);
        else if (inKind == kOval)
            Viewport.setOvalOpacity(v);
        else
            Viewport.setPolygonOpacity(v);
    };
    // Read once before the window opens: the same answer decides whether the list position is sent
    // and whether a choice is taken back.
    const bool listEnabled = list && list->Enabled();

    gDialogMode = inKind;
    gDialogString = QStringLiteral("0");
    gDialogString2 = listEnabled ? QString::number(list->ListIndex()) : QString();
    if (mc && mc->picColorToUse) {
        gGradientColor1 = (*mc->picColorToUse)(0).BackColor();
        gGradientColor2 = (*mc->picColorToUse)(1).BackColor();
    } else {
        gGradientColor1 = Viewport.ColorToUse();
        gGradientColor2 = Viewport.SecondColor();
    }
    gImageWidth = w;
    gImageHeight = h;
    gCancelFlag = -1; // without a gradient window nothing is filled
    ShowOwnModal(QStringLiteral("frmQvGradient"));

    // The copy and the loop below read the whole box from picTemp, so a picture of another size
    // counts as no result.
    if (gCancelFlag == -1 || picTemp.clientWidthPx() != gImageWidth ||
        picTemp.clientHeightPx() != gImageHeight) {
        Viewport.ViewportPicPaint();
        return;
    }
    if (listEnabled) {
        bool ok = false;
        const int32_t chosen = gDialogString2.trimmed().toInt(&ok);
        // Text that is no number, or a position of -1 for no selection, leaves the opacity as it
        // was.
        if (ok && chosen >= 0 && chosen < list->ListCount()) {
            DocBusy = true;
            list->setListIndex(chosen);
            setOpacity(int16_t(list->Text().trimmed().toInt()));
            DocBusy = false;
        }
    }
    const int16_t P = opacity();
    const gdi::HDC src = picTemp.hDC();
    if (P == 100) {
        gdi::BitBlt(Viewport.DIB.DIBhDC(), inX1, inY1, w, h, src, 0, 0, gdi::SRCCOPY);
    } else if (DIBtemp.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        // The two weights add up to 1. With P at 30, an image value of 200 and a gradient value of
        // 100 give 200 * 0.7 + 100 * 0.3 = 170.
        const float f = float(P) / 100.0f;
        const float g = 1.0f - f;
        // The present pixels go in first, so those the mask skips return unchanged when the box is
        // copied back.
        gdi::BitBlt(DIBtemp.DIBhDC(), 0, 0, w, h, Viewport.DIB.DIBhDC(), inX1, inY1, gdi::SRCCOPY);
        const bool maskLimited = inKind == kPolygon && Viewport.DIBmask.DIBhDIB();
        uint8_t *bits = DIBtemp.DIBBitsPtr();
        const int32_t stride = DIBtemp.BytesPerScanline();
        for (int32_t y = 0; y < h; ++y) {
            // In a bottom-up picture the top row lies last in memory: with h at 10, y 0 is row 9.
            uint8_t *row = bits + size_t(DIBtemp.BottomUp() ? h - 1 - y : y) * size_t(stride);
            for (int32_t x = 0; x < w; ++x) {
                // The mask is read from its own corner, not the image's; white in it is outside
                // the polygon.
                if (maskLimited && (gdi::GetPixel(Viewport.DIBmask.DIBhDC(), x, y) & 0xFFFFFF) == 0xFFFFFF)
                    continue;
                const uint32_t c = gdi::GetPixel(src, x, y);
                // A COLORREF keeps red in its low byte, so the parts are taken in the order blue,
                // green, red to match px.
                const double parts[3] = {double((c >> 16) & 0xFF), double((c >> 8) & 0xFF), double(c & 0xFF)};
                uint8_t *px = row + size_t(x) * 4; // blue, green, red, alpha
                for (int k = 0; k < 3; ++k)
                    px[k] = uint8_t(std::nearbyint(double(px[k]) * double(g) + parts[k] * double(f)));
            }
        }
        gdi::BitBlt(Viewport.DIB.DIBhDC(), inX1, inY1, w, h, DIBtemp.DIBhDC(), 0, 0, gdi::SRCCOPY);
        picTemp.setPicture(nullptr);
        DIBtemp.ClearUp();
    }
    Viewport.ViewportResize();
    MarkDirty(true);
    prepareRedo();
}
