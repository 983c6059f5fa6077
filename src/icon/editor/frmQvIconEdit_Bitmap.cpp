// The icon as a bitmap: drawn over a background colour (for the BMP of the icon on white, the
// hand-over to a paint document and the other renderers), and written as a BMP at the smallest depth
// that holds its colours, or at 32 bits with the icon's alpha. The writers below replace the target
// only when the whole file was written. A bitmap is a copy of the icon in another form (on white, its
// mask alone, or without the mask's own plane), never the icon itself: it leaves the container's
// change mark as it was, so that leaving the icon still asks.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

namespace {

int32_t clientW(const ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int32_t clientH(const ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

uint32_t px(ui::PictureBox &b, int x, int y) {
    return gdi::GetPixel(b.hDC(), x, y) & 0xFFFFFF;
}

void reportFailedFile(const QString &inFileSpec) {
    ui::MsgBox(sys::SaveFailedMessage(QStringLiteral("Failed to save this file."), inFileSpec), ui::vbOKOnly,
               kTitle);
}

} // namespace

bool frmQvIconEdit::RenderIconOnColor(ui::PictureBox &inBox, int32_t inColor) {
    const int32_t w = clientW(PicIcon), h = clientH(PicIcon);
    inBox.setPicture(nullptr);
    SizePictureBoxClient(inBox, w, h);
    inBox.Cls();
    const size_t c = size_t(CurrentContainer);
    const IconContainer &r = Containers[c];
    if (r.HasAlpha) {
        const Array2D<uint8_t> &a = WorkingAlpha[c];
        if (!a.dimensioned() || a.lbound(1) != 0 || a.lbound(2) != 0 || a.ubound(1) + 1 != w ||
            a.ubound(2) + 1 != h)
            return false;
        CopyPictureBoxImage(picMask, picMaskRegion);
        CopyPictureBoxImage(picImage, picImageRegion);
        int32_t r0 = 0, g0 = 0, b0 = 0;
        SplitRGB(inColor, r0, g0, b0);
        inBox.Line(0, 0, w, h, inColor, ui::Canvas::LineKind::BoxFill);
        const gdi::HDC dc = inBox.hDC();
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) {
                if (px(picMaskRegion, x, y) != 0)
                    continue;
                const int32_t p = int32_t(a(x, y) / 255.0 * 100);
                int32_t rr = 0, gg = 0, bb = 0;
                SplitRGB(int32_t(px(picImageRegion, x, y)), rr, gg, bb);
                const auto mix = [p](int32_t bg, int32_t fg) { return ((100 - p) * bg + p * fg) / 100; };
                gdi::SetPixelV(dc, x, y, uint32_t(mix(r0, rr) | mix(g0, gg) << 8 | mix(b0, bb) << 16));
            }
    } else {
        gdi::BitBlt(inBox.hDC(), 0, 0, w, h, PicIcon.hDC(), 0, 0, gdi::SRCCOPY);
    }
    const gdi::HDC dc = inBox.hDC();
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            if (px(picMask, x, y) == 0xFFFFFF)
                gdi::SetPixelV(dc, x, y, uint32_t(inColor));
    inBox.setPicture(inBox.Image());
    return true;
}

bool frmQvIconEdit::SaveAsBitmap(ui::PictureBox &inBox, const QString &inFileSpec, bool in32BPP) {
    const int32_t w = clientW(inBox), h = clientH(inBox);
    const size_t c = size_t(CurrentContainer);
    const IconContainer &r = Containers[c];
    if (!in32BPP || !r.HasAlpha || r.AlphaReplaced) {
        const int32_t colors = ICO.GetColorBitCount_Image(inBox);
        if (colors != 2 && colors != 16 && colors != 256) {
            const gdi::PicturePtr pic = inBox.Image();
            if (!ui::Pictures::SavePicture(pic.get(), inFileSpec)) {
                reportFailedFile(inFileSpec);
                return false;
            }
            return true;
        }
        const int16_t pointer = ui::Screen::MousePointer();
        ui::Screen::setMousePointer(ui::vbHourglass);
        clsDIB dib;
        clsPal pal;
        clsPalDither dither;
        const gdi::PicturePtr pic = inBox.Image();
        bool ok = dib.CreateDIBFromPic(pic.get(), true);
        int32_t bpp = 8;
        if (ok) {
            if (colors == 256) {
                pal.CreateOptimal(dib, 256, 8);
                ok = dither.DitherToPalette256(dib, pal, true);
            } else if (colors == 16) {
                pal.CreateOptimal(dib, 16, 8);
                ok = dither.DitherToPalette16(dib, pal, true);
                bpp = 4;
            } else {
                pal.CreatePalette2();
                ok = dither.DitherToPalette01(dib, pal);
                bpp = 1;
            }
        }
        ok = ok && dib.Save_DIB_To_File_Paletted(inFileSpec, dib, pal, dither, bpp);
        ui::Screen::setMousePointer(pointer);
        if (!ok) {
            reportFailedFile(inFileSpec);
            return false;
        }
        return true;
    }
    // 32 bits with alpha: transparent pixels white with alpha 0.
    const Array2D<uint8_t> &wa = WorkingAlpha[c];
    if (!wa.dimensioned() || wa.lbound(1) != 0 || wa.lbound(2) != 0 || wa.ubound(1) + 1 != w ||
        wa.ubound(2) + 1 != h) {
        reportFailedFile(inFileSpec);
        return false;
    }
    Array2D<uint8_t> alpha;
    alpha.redim(0, w - 1, 0, h - 1);
    CopyPictureBoxImage(inBox, picTemp2);
    const gdi::HDC tdc = picTemp2.hDC();
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            const bool clear = px(picMask, x, y) == 0xFFFFFF;
            alpha(x, y) = clear ? uint8_t(0) : wa(x, y);
            if (clear)
                gdi::SetPixelV(tdc, x, y, 0xFFFFFF);
        }
    // Bottom-up rows of blue, green, red and alpha behind a 40-byte information header.
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t v = px(picTemp2, x, y);
            uint8_t *q = &bytes[(size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4];
            q[0] = uint8_t(v >> 16);
            q[1] = uint8_t(v >> 8);
            q[2] = uint8_t(v);
            q[3] = alpha(x, y);
        }
    clsDIB dib;
    const bool ok = dib.Save_Bytes_To_32BPP_BMP(inFileSpec, w, h, bytes);
    picTemp2.setPicture(nullptr);
    if (!ok) {
        // The write's result counts: a failed write keeps the change mark and says so.
        reportFailedFile(inFileSpec);
        return false;
    }
    return true;
}
