// The superimpose window's incoming image and background (Paste and Open, their limits and the key
// colour, the floating region on the canvas) and its two operations: the image painted onto the
// ticked frames, and the background added behind the animation in either variant.
#include "gifedit/editors/frmQvGIFaniSupImpOrAddBkgd.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// White in every channel: the paper colour for blank bitmaps here, and the first colour from which
// the greys of the key colour search are blended.
constexpr int32_t kWhite = 0xFFFFFF;

// The program's shared dialog object serves when there is one; otherwise a local one is made at
// the first call and kept until the program ends, so the reference handed back stays valid after
// the return.
clsQvDialog &OpenDialog() {
    static clsQvDialog own;
    return gDialog ? *gDialog : own;
}

// The figure in the text is typed by hand and must be changed together with kMaxIncomingPixels.
QString SizeMessage() {
    return QStringLiteral("Width x height of incoming image is greater than ") + QStringLiteral("3,000,000") +
           QStringLiteral(" pixels ");
}

QString NotAPicture(const QString &inPath) {
    return inPath + QStringLiteral("\n\nFailed to load this file.\n");
}

// The size a file's header gives before anything is decoded (invalid when the reader cannot tell).
QSize HeaderSize(const QString &inPath) {
    return ui::Pictures::StatedSize(inPath);
}

// The first image of a file as the picture box shows it: transparent areas over its white. The
// loader refuses a picture over the limit on the size the file states (outOver then true).
QImage DecodeOverWhite(const QString &inPath, const gdi::PixelLimit &inLimit, bool &outOver) {
    // A null image goes back unpainted, so that the caller can tell failure from success and then
    // read outOver to choose between the size message and the message about an unreadable file.
    const QImage img = ui::Pictures::ReadImage(inPath, inLimit, &outOver);
    if (img.isNull())
        return img;
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, img);
    // The painter has to finish before the image it paints on is returned.
    p.end();
    return out;
}

int32_t PixelRGB(clsDIB &inDIB, int32_t x, int32_t y) {
    // The mask keeps the 24 colour bits, so that the result can be compared with palette entries
    // and used as a key colour.
    return int32_t(gdi::GetPixel(inDIB.DIBhDC(), x, y)) & 0xFFFFFF;
}

} // namespace

// Each of the three bytes is blended by itself, with the two weights adding up to 1. For example,
// weight 51 gives 0.2 and 0.8, so channel values 200 and 100 become 40 + 80 = 120. Weight 255
// returns the first colour and weight 0 the second. The clamp keeps a weight outside 0 to 255 from
// spilling into the neighbouring channel.
int32_t frmQvGIFaniSupImpOrAddBkgd::BlendColors(int32_t inColor1, int32_t inColor2, int32_t inWeight) {
    const double a = double(inWeight) / 255.0, b = double(255 - inWeight) / 255.0;
    int32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double v = a * double((inColor1 >> shift) & 0xFF) + b * double((inColor2 >> shift) & 0xFF);
        out |= int32_t(std::clamp(std::nearbyint(v), 0.0, 255.0)) << shift;
    }
    return out;
}

// The name is joined straight onto gTempFolder, which therefore has to end in a separator. The
// file holds the paletted bitmap of one frame during a run; after a background run it also takes
// the whole rebuilt animation for the reload.
QString frmQvGIFaniSupImpOrAddBkgd::tmpBmp() const {
    return gTempFolder + QStringLiteral("tmpSuperimposeLocal.bmp");
}

// RequantiseToFrameFile writes one frame here, and FrameReplaceImage reads it back into the
// animation. The name is the same for every frame, so each pass overwrites or deletes the result
// of the one before.
QString frmQvGIFaniSupImpOrAddBkgd::tmpGif() const {
    return gTempFolder + QStringLiteral("tmpSuperimposeLocal.gif");
}

// The operations call this at the start of each frame they rebuild as well as at the end. A frame
// whose conversion fails then finds no file, instead of picking up the picture of the frame before
// it.
void frmQvGIFaniSupImpOrAddBkgd::DeleteTempFiles() {
    for (const QString &f : {tmpBmp(), tmpGif()})
        if (FileExists(f))
            DeleteFileIfAllowed(f);
}

// ---- Paste and Open -------------------------------------------------------------------------------

void frmQvGIFaniSupImpOrAddBkgd::cmdGetImage_Click(int16_t Index) {
    // Playing stops even when the click is then turned down. The tests that follow admit one
    // incoming picture at a time: there must be frames and a canvas to float over, no running
    // operation and no region still waiting to be fixed.
    StopAnimation();
    if (Busy)
        return;
    if (cboFrame.ListCount() == 0 || !CanvasHasImage() || Floating())
        return;
    // Only superimposing works on ticked frames. The background operation runs over the whole
    // animation, so the ticks do not matter in mode 2.
    if (Mode == 1 && TickCount() == 0) {
        ui::MsgBox(QStringLiteral("You have ticked off all items on the selection list."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    if (Index == 0) {
        if (!ClipboardHasPicture()) {
            ui::MsgBox(QStringLiteral("No image in clipboard yet."), ui::vbOKOnly, kTitle);
            return;
        }
        if (!GetIncomingImageFromClipboard())
            return;
    } else {
        const QString path =
            OpenDialog().ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("(*.gif)|*.gif|"), false, true,
                                  false, false, 1, QString(), QString(), QString(), QString(), 0);
        if (path.isEmpty())
            return;
        // Lets waiting events, such as the repainting of the area the dialog covered, run before
        // the possibly long decoding.
        ui::DoEvents();
        if (!(Mode == 1 ? GetIncomingImageFromFile(path) : GetBackgroundFromFile(path)))
            return;
    }
    // Reached only with a picture floating on the canvas. The controls that would change the frame
    // or fetch a second picture are locked from here on, because the region was prepared for the
    // present canvas.
    workDone = true;
    vsbFilm.setValue(0);
    if (Mode == 1)
        ckbTopPixelAsTransparent->setEnabled(false);
    for (ui::Control *c : {static_cast<ui::Control *>(&cboFrame), static_cast<ui::Control *>(&cmdUpDown(0)),
                           static_cast<ui::Control *>(&cmdUpDown(1)), static_cast<ui::Control *>(&picFilm)})
        c->setEnabled(false);
    cmdOperation(0).setEnabled(false);
    cmdOperation(2).setEnabled(true);
    if (Mode == 1) {
        cmdGetImage(0).setEnabled(false);
        cmdGetImage(1).setEnabled(false);
    } else {
        cmdGetImage(2).setEnabled(false);
        // AddBackgroundToFrames reads the variant from this list only when it runs, so the choice
        // is frozen as soon as the background is in.
        cboDisposalMethod->setEnabled(false);
    }
}

bool frmQvGIFaniSupImpOrAddBkgd::GetIncomingImageFromClipboard() {
    if (!PasteClipboardPicture(picAuto)) {
        ui::MsgBox(QStringLiteral("Failed to fetch image from clipboard."), ui::vbOKOnly, kTitle);
        return false;
    }
    // A paste that reports success may still leave nothing with a usable size, so the dimensions
    // are tested before anything is built from them.
    const QSize s = ui::Pictures::SizeOf(picAuto.Picture().get());
    if (s.width() <= 0 || s.height() <= 0) {
        ui::MsgBox(QStringLiteral("Failed to fetch image from clipboard."), ui::vbOKOnly, kTitle);
        return false;
    }
    // The product is taken in 64 bits: 50,000 x 50,000 is 2,500,000,000, more than an int32_t
    // holds. A picture of exactly 3,000,000 pixels, such as 2000 x 1500, is accepted. A larger one
    // is dropped from picAuto at once so that its memory is not held.
    if (int64_t(s.width()) * s.height() > kMaxIncomingPixels) {
        picAuto.setPicture(nullptr);
        ui::MsgBox(SizeMessage(), ui::vbOKOnly, kTitle);
        return false;
    }
    PlaceIncomingRegion();
    return true;
}

// Leaves the picture in picAuto and hands over to PlaceIncomingRegion, as the clipboard path does.
// On every refusal it returns false before the canvas is touched, and picAuto stays empty.
bool frmQvGIFaniSupImpOrAddBkgd::GetIncomingImageFromFile(const QString &inPath) {
    if (!FileExists(inPath))
        return false;
    picAuto.setPicture(nullptr);
    // The size is checked on the header first, so that an oversized image is never decoded.
    const QSize header = HeaderSize(inPath);
    if (header.isValid() && int64_t(header.width()) * header.height() > kMaxIncomingPixels) {
        ui::MsgBox(SizeMessage(), ui::vbOKOnly, kTitle);
        return false;
    }
    bool over = false;
    // The loader gets the limit as well, because the header test above is skipped when the reader
    // cannot state a size. The first figure bounds a side, the second the number of pixels.
    const QImage img = DecodeOverWhite(inPath, gdi::PixelLimit(32760, kMaxIncomingPixels), over);
    if (img.isNull()) {
        ui::MsgBox(over ? SizeMessage() : NotAPicture(inPath), ui::vbOKOnly, kTitle);
        return false;
    }
    if (img.width() <= 0 || img.height() <= 0) {
        ui::MsgBox(QStringLiteral("Failed to fetch image from file."), ui::vbOKOnly, kTitle);
        return false;
    }
    if (int64_t(img.width()) * img.height() > kMaxIncomingPixels) {
        ui::MsgBox(SizeMessage(), ui::vbOKOnly, kTitle);
        return false;
    }
    picAuto.setPicture(ui::Pictures::FromQImage(img));
    if (!picAuto.Picture())
        return false;
    PlaceIncomingRegion();
    return true;
}

// Builds two copies of the picture in picAuto. DIBregion, with DIBmask, is what the user sees and
// drags; dibIncoming, with dibIncomingMask, is what SuperimposeOnFrames later paints onto the
// frames. The position and the scroll values start from zero, so the region begins at the top left
// of the canvas.
void frmQvGIFaniSupImpOrAddBkgd::PlaceIncomingRegion() {
    const QSize s = ui::Pictures::SizeOf(picAuto.Picture().get());
    const int32_t W = s.width(), H = s.height();
    fixedLeft = fixedTop = 0;
    ucViewport1.SetScrollValues(0, 0);
    dibIncoming.CreateDIBFromPic(picAuto.Picture().get(), true);
    ucViewport1.DIBregion.CreateBlankDIB(W, H, 32, kWhite);
    ucViewport1.DIBregion.PaintFromDIBtoDIB(dibIncoming, ucViewport1.DIBregion);
    ucViewport1.setCanvasOp(11);
    // The choice is stored here, and SuperimposeOnFrames goes by the stored value rather than by
    // the check box.
    useKeyColor = ckbTopPixelAsTransparent->Value() == 1;
    ucViewport1.setRegionTransparent(useKeyColor);
    ucViewport1.setRegionTranslucent(false);
    ucViewport1.setPasteOn(true);
    if (useKeyColor) {
        // The colour of pixel (0, 0) is read from the picture before the calls that split it into
        // image and mask, and the same colour is used for both pairs, so that the preview and the
        // painted result have the same transparent areas.
        keyColor = PixelRGB(dibIncoming, 0, 0);
        ucViewport1.DIBmask.CreateBlankDIB(W, H, 32, kWhite);
        ucViewport1.DIBregion.Create_ImageMask_Pair(ucViewport1.DIBregion, ucViewport1.DIBmask, keyColor);
        dibIncomingMask.CreateBlankDIB(W, H, 32, kWhite);
        dibIncoming.Create_ImageMask_Pair(dibIncoming, dibIncomingMask, keyColor);
    }
    // The corners are inclusive: a picture of 100 x 50 spans 0, 0 to 99, 49.
    ucViewport1.PrepareRegionDragging(0, 0, W - 1, H - 1);
    ucViewport1.ViewportPicPaint();
    lblBgdSize.setCaption(QStringLiteral("Original bgd: ") + QString::number(origScreenWidth) +
                          QStringLiteral(" x ") + QString::number(origScreenHeight) +
                          QStringLiteral("      Incoming image (as region):  ") + QString::number(W) +
                          QStringLiteral(" x ") + QString::number(H));
}

// Here the roles are swapped: the file becomes the canvas, and the current frame floats over it as
// the region to drag. The place where it is fixed is the offset of the whole animation on the new
// background.
bool frmQvGIFaniSupImpOrAddBkgd::GetBackgroundFromFile(const QString &inPath) {
    // The path is emptied first and set only when everything has worked. After a refusal
    // AddBackgroundToFrames therefore reports that no background is selected, instead of using the
    // previous one.
    backgroundFile.clear();
    if (!FileExists(inPath))
        return false;
    picAuto.setPicture(nullptr);
    auto tooLarge = [](int32_t w, int32_t h) { return w > kMaxBackgroundWidth || h > kMaxBackgroundHeight; };
    const QString limit = QStringLiteral("Width and height cannot exceed ") +
                          QString::number(kMaxBackgroundWidth) + QStringLiteral(" x ") +
                          QString::number(kMaxBackgroundHeight);
    const QSize header = HeaderSize(inPath);
    if (header.isValid() && tooLarge(header.width(), header.height())) {
        ui::MsgBox(limit, ui::vbOKOnly, kTitle);
        return false;
    }
    // (A background within 800 pixels a side and 800 x 600 pixels is decoded; the window refuses
    // one higher than 600 below.)
    bool over = false;
    // The two limits let through some pictures that are too high: 600 x 790 has 474,000 pixels,
    // fewer than the 480,000 allowed, and no side over 800. The second call of tooLarge stops such
    // a picture when the header gave no size.
    const QImage img = DecodeOverWhite(
        inPath, gdi::PixelLimit(kMaxBackgroundWidth, int64_t(kMaxBackgroundWidth) * kMaxBackgroundHeight),
        over);
    if (img.isNull()) {
        ui::MsgBox(over ? limit : NotAPicture(inPath), ui::vbOKOnly, kTitle);
        return false;
    }
    const int32_t W = img.width(), H = img.height();
    if (W <= 0 || H <= 0) {
        ui::MsgBox(QStringLiteral("Failed to fetch image from file."), ui::vbOKOnly, kTitle);
        return false;
    }
    if (tooLarge(W, H)) {
        ui::MsgBox(limit, ui::vbOKOnly, kTitle);
        return false;
    }
    // The animation must fit on the new background. An equal size passes, and a larger one leaves
    // room to drag the region.
    if (W < cGIFWork.BgdWidth() || H < cGIFWork.BgdHeight()) {
        ui::MsgBox(QStringLiteral("Width and height of new background size must not be smaller than that of "
                                  "current animated GIF."),
                   ui::vbOKOnly);
        return false;
    }
    picAuto.setPicture(ui::Pictures::FromQImage(img));
    if (!picAuto.Picture())
        return false;
    // The key colour: the first grey, from black up, that is no entry of the current frame's palette.
    const int16_t n = int16_t(std::clamp<int32_t>(cboFrame.ListIndex() + 1, 1, cGIFWork.FramesCount()));
    // The frame's colours come from its own palette if it uses one, or if there is no global
    // palette to fall back on; the key colour has to be compared with the palette that really
    // applies.
    const bool local = cGIFWork.LocalPaletteUsed(n) || !cGIFWork.GlobalPaletteExists();
    const int32_t entries = std::clamp<int32_t>(
        local ? cGIFWork.LocalPaletteEntries(n) : cGIFWork.GlobalPaletteEntries(), 0, 256);
    std::vector<int32_t> colours;
    for (int16_t i = 0; i < entries; ++i)
        colours.push_back(local ? cGIFWork.LocalPaletteColor(n, i) : cGIFWork.GlobalPaletteColor(i));
    auto used = [&](int32_t c) { return std::find(colours.begin(), colours.end(), c) != colours.end(); };
    keyColor = -1;
    // Blending white and black with weight w gives the grey with w in each channel. If the palette
    // holds 0x000000 and 0x010101, the key becomes 0x020202. When all 256 greys are taken they
    // fill the palette, so the next loop succeeds with its first value, 0x000001.
    for (int32_t w = 0; w <= 255 && keyColor < 0; ++w) {
        const int32_t grey = BlendColors(kWhite, 0, w);
        if (!used(grey))
            keyColor = grey;
    }
    // A palette of all 256 greys: a colour off the grey line.
    for (int32_t v = 1; keyColor < 0 && v <= 256; ++v)
        if (!used(v))
            keyColor = v;
    fixedLeft = fixedTop = 0;
    ucViewport1.SetScrollValues(0, 0);
    clsDIB picture;
    picture.CreateDIBFromPic(picAuto.Picture().get(), true);
    // The canvas bitmap itself is replaced by the background, and ViewportResize has to follow
    // because its size may have changed. AddBackgroundToFrames later reads the new screen size
    // from this bitmap in one of its branches.
    ucViewport1.DIB.CreateBlankDIB(W, H, 32, kWhite);
    ucViewport1.DIB.PaintFromDIBtoDIB(picture, ucViewport1.DIB);
    ucViewport1.ViewportResize();
    dibIncoming.CreateBlankDIB(W, H, 32, kWhite);
    dibIncoming.PaintFromDIBtoDIB(ucViewport1.DIB, dibIncoming);
    const int32_t bw = cGIFWork.BgdWidth(), bh = cGIFWork.BgdHeight();
    // The region has the size of the old logical screen and starts out filled with the key colour.
    // Whatever the frame does not paint keeps that colour and becomes transparent; since the key
    // is not in the frame's palette, no painted pixel vanishes with it.
    ucViewport1.DIBregion.CreateBlankDIB(bw, bh, 32, keyColor);
    cGIFWork.FrameDraw(ucViewport1.DIBregion.DIBhDC(), n, 0, 0, false, false);
    useKeyColor = true;
    ucViewport1.setCanvasOp(11);
    ucViewport1.setRegionTransparent(true);
    ucViewport1.setRegionTranslucent(false);
    ucViewport1.setPasteOn(true);
    ucViewport1.DIBmask.CreateBlankDIB(bw, bh, 32, kWhite);
    ucViewport1.DIBregion.Create_ImageMask_Pair(ucViewport1.DIBregion, ucViewport1.DIBmask, keyColor);
    ucViewport1.PrepareRegionDragging(0, 0, bw - 1, bh - 1);
    ucViewport1.ViewportPicPaint();
    backgroundFile = inPath;
    lblBgdSize.setCaption(QStringLiteral("Original bgd: ") + QString::number(origScreenWidth) +
                          QStringLiteral(" x ") + QString::number(origScreenHeight) +
                          QStringLiteral("      Incoming image (as region):  ") + QString::number(W) +
                          QStringLiteral(" x ") + QString::number(H));
    return true;
}

// ---- the common steps of the operations -------------------------------------------------------------

bool frmQvGIFaniSupImpOrAddBkgd::RequantiseToFrameFile(clsDIB &inPicture, bool inTransparent,
                                                       int32_t inTranspColor) {
    // The picture goes through a palette of at most 256 colours made for it, dithering, a paletted
    // bitmap file and from there to tmpGif(). It ends at the first step that fails, so callers
    // must check the result or have deleted the old file beforehand. cPal, cPalDither, cGIFScratch
    // and dibScratchC are overwritten on each call.
    cPal.ClearUp();
    cPal.CreateOptimal(inPicture, 256, 8, -1);
    if (!cPalDither.DitherToPalette256(inPicture, cPal, true))
        return false;
    if (!inPicture.Save_DIB_To_File_Paletted(tmpBmp(), inPicture, cPal, cPalDither, 8))
        return false;
    // Read back with the rows as written: the GIF writer takes them in that order.
    if (!dibScratchC.CreateDIBFromFile(tmpBmp(), kPictureLimit, false, false))
        return false;
    cGIFScratch.ClearUp();
    return cGIFScratch.SaveGIFFrom_BPP8_DIB(tmpGif(), dibScratchC, cPal, inTransparent, inTranspColor, false);
}

// FrameDraw adds the offset it is given to the frame's own position. With fixedLeft 50 and a frame
// whose left is 10, the frame starts at x = 60 of the target; the operations cut it out again at
// the same sum, fixedLeft + L.
void frmQvGIFaniSupImpOrAddBkgd::DrawFrameAtPlace(clsDIB &ioTarget, int16_t inFrame) {
    cGIFWork.FrameDraw(ioTarget.DIBhDC(), inFrame, int16_t(fixedLeft), int16_t(fixedTop), false, false);
}

// The frames take up the first 90 parts of the bar, and the callers set 100 after their final
// work: frame 3 of 8 gives 33.75, shown as 34. The yield at the end lets the window repaint and
// also lets a close request arrive, so a caller has to test for a stop after each call.
void frmQvGIFaniSupImpOrAddBkgd::Progress(int32_t inFrame) {
    const int32_t p = FrameTotal > 0 ? int32_t(std::nearbyint(double(inFrame) * 90.0 / FrameTotal)) : 90;
    UpdateProgressBar(picProgressContainer, picProgress, p, true);
    ui::DoEvents();
}

// ---- superimposing -----------------------------------------------------------------------------------

bool frmQvGIFaniSupImpOrAddBkgd::KeepWorkCopy(std::vector<uint8_t> &outBytes) {
    // The whole animation is serialised with its comment, so one buffer is enough to undo changes
    // to frames, palettes, screen size and frame count.
    return cGIFWork.SaveToBytes(outBytes, 0, cGIFWork.hasComment() ? cGIFWork.CommentText() : QString());
}

// Reloading the animation is not enough: the frame count and the screen size are held in fields of
// their own, and a stopped run may have changed what they must agree with. Returns false, leaving
// those fields alone, when the window has gone or the bytes do not load.
bool frmQvGIFaniSupImpOrAddBkgd::PutBackWorkCopy(std::vector<uint8_t> &ioBytes) {
    if (!IsLoaded() || cGIFWork.LoadStream(ioBytes) != 0)
        return false;
    FrameTotal = cGIFWork.FramesCount();
    screenWidth = cGIFWork.BgdWidth();
    screenHeight = cGIFWork.BgdHeight();
    return true;
}

// Paints the picture in dibIncoming at the fixed position onto each ticked frame. Every such frame
// is drawn into a bitmap of its own size, gets the picture on top, is reduced to a new palette and
// put back at its number, so its size and place do not change. The incoming picture is released at
// the end; another run needs a new one.
void frmQvGIFaniSupImpOrAddBkgd::SuperimposeOnFrames() {
    if (Busy)
        return;
    // Set before the first yield, as a click handled inside DoEvents could otherwise start a
    // second run on the same scratch bitmaps.
    Busy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The frames as they were, for a run that a close of the window stops part way.
    std::vector<uint8_t> before;
    const bool kept = KeepWorkCopy(before);
    bool stopped = false;
    // Without a saved copy the answer is always false: a run that could not be undone is carried
    // through to its end rather than left half done. The result is also kept in stopped for the
    // code after the loop.
    auto stop = [&] { return stopped = kept && WorkStopped(); };
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    const int32_t w = dibIncoming.DIBWidth(), h = dibIncoming.DIBHeight();
    for (int16_t i = 1; i <= FrameTotal; ++i) {
        if (i - 1 < lisSelection.ListCount() && lisSelection.Selected(i - 1)) {
            DeleteTempFiles();
            const int32_t W = cGIFWork.FrameWidth(i), H = cGIFWork.FrameHeight(i);
            const int32_t L = cGIFWork.FrameLeft(i), T = cGIFWork.FrameTop(i);
            if ((fixedLeft + w >= L || fixedTop + h >= T) && W > 0 && H > 0 && dibIncoming.DIBhDIB() &&
                dibScratchB.CreateBlankDIB(W, H, 32, kWhite)) {
                // The negative offset cancels the frame's own position, so that the frame lands at
                // 0, 0 of a bitmap that is just W x H.
                cGIFWork.FrameDraw(dibScratchB.DIBhDC(), i, int16_t(-L), int16_t(-T), true, false);
                if (dibScratchA.CreateBlankDIB(W, H, 32, kWhite)) {
                    gdi::BitBlt(dibScratchA.DIBhDC(), 0, 0, W, H, dibScratchB.DIBhDC(), 0, 0, gdi::SRCCOPY);
                    // The fixed position is turned from screen into frame coordinates. A picture
                    // fixed at 20 over a frame whose left is 30 gets x = -10, so its first 10
                    // columns fall outside the frame and are cut off.
                    const int32_t x = fixedLeft - L, y = fixedTop - T;
                    if (useKeyColor && dibIncomingMask.DIBhDIB()) {
                        // The two steps rely on a mask that is white, and a picture that is black,
                        // where the key colour was. There AND with white and XOR with black leave
                        // the frame's pixel as it is; elsewhere AND with black clears it and XOR
                        // puts in the picture's colour. Swapping the two calls would spoil the
                        // result.
                        gdi::BitBlt(dibScratchA.DIBhDC(), x, y, w, h, dibIncomingMask.DIBhDC(), 0, 0,
                                    gdi::SRCAND);
                        gdi::BitBlt(dibScratchA.DIBhDC(), x, y, w, h, dibIncoming.DIBhDC(), 0, 0,
                                    gdi::SRCINVERT);
                    } else {
                        gdi::BitBlt(dibScratchA.DIBhDC(), x, y, w, h, dibIncoming.DIBhDC(), 0, 0,
                                    gdi::SRCCOPY);
                    }
                    if (dibScratchB.CreateBlankDIB(W, H, 32, kWhite)) {
                        gdi::BitBlt(dibScratchB.DIBhDC(), 0, 0, W, H, dibScratchA.DIBhDC(), 0, 0,
                                    gdi::SRCCOPY);
                        ui::DoEvents();
                        if (stop())
                            break;
                        // The transparent colour is noted as a colour, not as an index, before the
                        // frame is replaced: the new palette may hold it at another place or not
                        // at all.
                        const bool transparent = cGIFWork.FrameUseTransparentColor(i);
                        const int32_t c = transparent ? cGIFWork.FrameTransparentColor(i) : -1;
                        cGIFWork.setLocalPaletteUsed(i, true);
                        const bool rp = RequantiseToFrameFile(dibScratchB, true, c) &&
                                        cGIFWork.FrameReplaceImage(tmpGif(), i);
                        if (rp && transparent) {
                            int16_t found = -1;
                            for (int16_t k = 0; k < cGIFWork.LocalPaletteEntries(i) && found < 0; ++k)
                                if (cGIFWork.LocalPaletteColor(i, k) == c)
                                    found = k;
                            // If the colour sat at entry 5 and the new palette has it at 17, the
                            // index becomes 17 and the mask is made again from it. With the old
                            // index a different colour would turn transparent.
                            if (found >= 0) {
                                cGIFWork.setFrameTransparentColorIndex(i, uint8_t(found));
                                cGIFWork.FrameMask(i, uint8_t(found));
                            } else {
                                // The colour was merged away: no other colour becomes transparent.
                                cGIFWork.setFrameUseTransparentColor(i, false);
                                cGIFWork.setFrameTransparentColorIndex(i, 0);
                                cGIFWork.FrameMask(i, 0);
                            }
                        }
                    }
                }
            }
        }
        Progress(i);
        if (stop())
            break;
    }
    if (stopped) {
        // Nothing of the stopped run is kept: the frames as they were before it.
        PutBackWorkCopy(before);
    } else {
        // Frames that were not ticked may still draw on the global palette, so every frame is
        // switched to a local one before the global palette is dropped.
        for (int16_t i = 1; i <= FrameTotal; ++i)
            if (!cGIFWork.LocalPaletteUsed(i))
                cGIFWork.setLocalPaletteUsed(i, true);
        cGIFWork.setGlobalPaletteExists(false);
        cGIFWork.setGlobalPaletteEntries(0);
    }
    DeleteTempFiles();
    UpdateProgressBar(picProgressContainer, picProgress, 100, true);
    cGIFScratch.ClearUp();
    cPal.ClearUp();
    for (clsDIB *d : {&dibIncoming, &dibIncomingMask, &dibScratchA, &dibScratchB, &dibScratchC})
        d->ClearUp();
    ui::DoEvents();
    Busy = false;
    // The yield just before may have let the window unload, so the film strip and the list are
    // touched only after this test.
    if (!IsLoaded()) { // unloaded meanwhile: nothing more to show
        ui::Screen::setMousePointer(ui::vbDefault);
        return;
    }
    Film.FilmFirstFrame = 1;
    Film.DrawFilmStrip(1);
    // Frame 1 is shown in either case: the handler is called directly if the entry is already
    // selected, and otherwise the selection is changed to it.
    if (cboFrame.ListCount() > 0) {
        if (cboFrame.ListIndex() == 0)
            cboFrame_Click();
        else
            cboFrame.setListIndex(0);
    }
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    ui::Screen::setMousePointer(ui::vbDefault);
}

// ---- adding a background -------------------------------------------------------------------------

bool frmQvGIFaniSupImpOrAddBkgd::LoadBackgroundInto(clsDIB &outBackground, int32_t &outW, int32_t &outH) {
    // Draws the first image of the background file into outBackground and then enlarges the
    // logical screen of the work copy. The resizing comes last, so a failure leaves the animation
    // as it was, and the callers can report it without undoing anything.
    clsGIF bgd;
    if (bgd.LoadFromGIFFile(backgroundFile) != 0 || bgd.FramesCount() < 1)
        return false;
    outW = bgd.FrameWidth(1);
    outH = bgd.FrameHeight(1);
    if (outW < 1 || outH < 1 || !outBackground.CreateBlankDIB(outW, outH, 32, kWhite))
        return false;
    bgd.FrameDraw(outBackground.DIBhDC(), 1, 0, 0, true, true);
    bgd.ClearUp();
    cGIFWork.BgdChangeSize(int16_t(outW), int16_t(outH));
    return true;
}

// Rebuilds every frame so that the background shows behind it, in one of three ways. Variant 1
// bakes the background into each frame. Otherwise it depends on whether some frame stays on
// screen: if none does, the background becomes a new first frame; if one does, the background is
// baked in up to that frame, and later frames become patches over it. The result is then saved,
// loaded again and shown.
void frmQvGIFaniSupImpOrAddBkgd::AddBackgroundToFrames() {
    if (Busy)
        return;
    if (backgroundFile.isEmpty()) {
        ui::MsgBox(QStringLiteral("No background file selected yet."), ui::vbOKOnly, kTitle);
        return;
    }
    if (!FileExists(backgroundFile)) {
        ui::MsgBox(QStringLiteral("Background file not found."), ui::vbOKOnly, kTitle);
        return;
    }
    Busy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The animation as it was, for a run that a close of the window stops part way.
    std::vector<uint8_t> before;
    const bool kept = KeepWorkCopy(before);
    bool stopped = false;
    auto stop = [&] { return stopped = kept && WorkStopped(); };
    const int32_t variant = cboDisposalMethod->ListIndex();
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    QString pending;
    bool reloaded = false;
    int32_t W = 0, H = 0;
    // Deletes frame i and puts a blank one of W x H at its number, keeping the delay.
    auto renew = [&](int16_t i) {
        // The delay has to be read before the deletion, and it is the one property carried over;
        // the caller sets position, palette, transparency and disposal afterwards. If no frame
        // file was made, the blank image stays, so the number of frames does not change.
        const int16_t delay = cGIFWork.FrameDelay(i);
        cGIFWork.FrameDelete(i);
        cGIFWork.FrameInsertBlank(i, W, H);
        cGIFWork.FrameReplaceImage(tmpGif(), i);
        cGIFWork.setFrameDelay(i, delay);
    };
    bool rebuilt = true;
    if (variant == 1) {
        if (!LoadBackgroundInto(DIBFrame, W, H)) {
            pending = QStringLiteral("Failed to obtain background image");
            rebuilt = false;
        } else {
            for (int16_t i = 1; i <= FrameTotal; ++i) {
                DeleteTempFiles();
                if (dibScratchA.CreateBlankDIB(W, H, 32, kWhite)) {
                    gdi::BitBlt(dibScratchA.DIBhDC(), 0, 0, W, H, DIBFrame.DIBhDC(), 0, 0, gdi::SRCCOPY);
                    // The frame is drawn before renew deletes it. Each one is laid over a fresh
                    // copy of the background, so nothing of the earlier frames remains in it.
                    DrawFrameAtPlace(dibScratchA, i);
                    RequantiseToFrameFile(dibScratchA);
                }
                renew(i);
                cGIFWork.setFrameUseTransparentColor(i, false);
                cGIFWork.setLocalPaletteUsed(i, true);
                cGIFWork.setFrameLeft(i, 0);
                cGIFWork.setFrameTop(i, 0);
                // Disposal 2 clears the frame's area after its display. As each frame covers the
                // whole screen and brings the background with it, none needs anything from the one
                // before.
                cGIFWork.setFrameDisposalMethod(i, 2);
                Progress(i);
                if (stop())
                    break;
            }
        }
    } else {
        int16_t firstStay = 0;
        for (int16_t i = 1; i <= FrameTotal && firstStay == 0; ++i)
            if (StaysOnScreen(i))
                firstStay = i;
        if (firstStay == 0) {
            // The background becomes a frame of its own that stays on screen.
            if (!cGIFWork.FrameInsertImage(backgroundFile, 1)) {
                pending = QStringLiteral("Failed to obtain background image.");
                rebuilt = false;
            } else {
                cGIFWork.setFrameLeft(1, 0);
                cGIFWork.setFrameTop(1, 0);
                W = ucViewport1.DIB.DIBWidth();
                H = ucViewport1.DIB.DIBHeight();
                cGIFWork.BgdChangeSize(int16_t(W), int16_t(H));
                cGIFWork.setLocalPaletteUsed(1, true);
                cGIFWork.setFrameUseTransparentColor(1, false);
                cGIFWork.FrameMask(1, cGIFWork.FrameTransparentColorIndex(1));
                // The inserted frame gets a short delay and disposal 1, so it stays on screen
                // beneath everything that follows.
                cGIFWork.setFrameDelay(1, 1);
                cGIFWork.setFrameDisposalMethod(1, 1);
                // Counts the inserted frame, which moves the former frame 1 to number 2, where the
                // loop starts. If the run is stopped, PutBackWorkCopy sets the old total again.
                ++FrameTotal;
                for (int16_t i = 2; i <= FrameTotal; ++i) {
                    const int32_t w = cGIFWork.FrameWidth(i), h = cGIFWork.FrameHeight(i);
                    const int32_t L = cGIFWork.FrameLeft(i), T = cGIFWork.FrameTop(i);
                    DeleteTempFiles();
                    if (dibScratchB.CreateBlankDIB(W, H, 32, kWhite)) {
                        // Background and frame are composed at full size, and only the frame's
                        // rectangle is cut out. Its transparent pixels thus take on the background
                        // behind them, and the frame can be made opaque without covering more than
                        // before.
                        cGIFWork.FrameDraw(dibScratchB.DIBhDC(), 1, 0, 0, true, true);
                        DrawFrameAtPlace(dibScratchB, i);
                        if (dibScratchA.CreateBlankDIB(w, h, 32, kWhite)) {
                            gdi::BitBlt(dibScratchA.DIBhDC(), 0, 0, w, h, dibScratchB.DIBhDC(), fixedLeft + L,
                                        fixedTop + T, gdi::SRCCOPY);
                            if (RequantiseToFrameFile(dibScratchA))
                                cGIFWork.FrameReplaceImage(tmpGif(), i);
                        }
                    }
                    cGIFWork.setFrameUseTransparentColor(i, false);
                    cGIFWork.setLocalPaletteUsed(i, true);
                    cGIFWork.setFrameLeft(i, int16_t(fixedLeft + L));
                    cGIFWork.setFrameTop(i, int16_t(fixedTop + T));
                    // Disposal 3 puts back what was there before the frame, which is the
                    // background of frame 1, so every frame starts from a clean background.
                    cGIFWork.setFrameDisposalMethod(i, 3);
                    Progress(i);
                    if (stop())
                        break;
                }
            }
        } else if (!LoadBackgroundInto(DIBFrame, W, H)) {
            pending = QStringLiteral("Failed to obtain background image");
            rebuilt = false;
        } else {
            // The background is baked into the frames up to the first one that stays; DIBFrame
            // carries what stays on screen from then on.
            bool reached = false;
            // With disposals 2, 1, 3, 1 this goes as follows: frame 1 becomes a full-size picture
            // with disposal 2; frame 2, the first to stay, becomes full size at 0, 0; frame 3
            // becomes a patch with disposal 3; frame 4 becomes a patch that stays and is added to
            // DIBFrame for later frames.
            for (int16_t i = 1; i <= FrameTotal; ++i) {
                const int32_t w = cGIFWork.FrameWidth(i), h = cGIFWork.FrameHeight(i);
                const int32_t L = cGIFWork.FrameLeft(i), T = cGIFWork.FrameTop(i);
                // Size, place and disposal are all read before the frame is rebuilt, because renew
                // and the setters below overwrite them.
                const bool stays = StaysOnScreen(i);
                DeleteTempFiles();
                bool made = false;
                if (!reached) {
                    made = dibScratchA.CreateBlankDIB(W, H, 32, kWhite);
                    if (made) {
                        gdi::BitBlt(dibScratchA.DIBhDC(), 0, 0, W, H, DIBFrame.DIBhDC(), 0, 0, gdi::SRCCOPY);
                        DrawFrameAtPlace(dibScratchA, i);
                    }
                } else if (dibScratchB.CreateBlankDIB(W, H, 32, kWhite)) {
                    gdi::BitBlt(dibScratchB.DIBhDC(), 0, 0, W, H, DIBFrame.DIBhDC(), 0, 0, gdi::SRCCOPY);
                    DrawFrameAtPlace(dibScratchB, i);
                    made = w > 0 && h > 0 && dibScratchA.CreateBlankDIB(w, h, 32, kWhite);
                    if (made)
                        gdi::BitBlt(dibScratchA.DIBhDC(), 0, 0, w, h, dibScratchB.DIBhDC(), fixedLeft + L,
                                    fixedTop + T, gdi::SRCCOPY);
                }
                // Tested before reached is set, so that it is true for one frame only. That frame
                // was composed at full size above but takes the replacing path below, which leaves
                // its disposal unchanged.
                const bool first = stays && !reached;
                if (first)
                    reached = true;
                const bool fileMade = made && RequantiseToFrameFile(dibScratchA);
                if (reached) {
                    if (fileMade)
                        cGIFWork.FrameReplaceImage(tmpGif(), i);
                } else {
                    // A conversion that broke off may have left a file behind. Removing it lets
                    // renew leave the frame blank instead of loading something incomplete.
                    if (!fileMade)
                        DeleteTempFiles();
                    renew(i);
                }
                cGIFWork.setFrameUseTransparentColor(i, false);
                cGIFWork.setLocalPaletteUsed(i, true);
                if (stays) {
                    cGIFWork.setFrameLeft(i, int16_t(first ? 0 : fixedLeft + L));
                    cGIFWork.setFrameTop(i, int16_t(first ? 0 : fixedTop + T));
                    // The rebuilt frame, now opaque, joins what stays on screen.
                    cGIFWork.FrameMask(i, 0);
                    cGIFWork.FrameDraw(DIBFrame.DIBhDC(), i, 0, 0, false, false);
                } else if (reached) {
                    cGIFWork.setFrameLeft(i, int16_t(fixedLeft + L));
                    cGIFWork.setFrameTop(i, int16_t(fixedTop + T));
                    cGIFWork.setFrameDisposalMethod(i, 3);
                } else {
                    cGIFWork.setFrameLeft(i, 0);
                    cGIFWork.setFrameTop(i, 0);
                    cGIFWork.setFrameDisposalMethod(i, 2);
                }
                Progress(i);
                if (stop())
                    break;
            }
        }
    }
    if (stopped) {
        // Nothing of the stopped run is kept: the animation as it was before it.
        rebuilt = false;
        pending.clear();
        reloaded = PutBackWorkCopy(before);
    }
    if (rebuilt) {
        cGIFWork.setGlobalPaletteExists(false);
        cGIFWork.setGlobalPaletteEntries(0);
        screenWidth = cGIFWork.BgdWidth();
        screenHeight = cGIFWork.BgdHeight();
        const QString processed = tmpBmp();
        // The animation is written out and read in again, so that the window goes on with what the
        // file really holds. This has to happen before DeleteTempFiles, which removes the file.
        if (!cGIFWork.Save(processed, 0, QString())) {
            // The hourglass is taken away before a message box opens, since the user has to answer
            // it.
            ui::Screen::setMousePointer(ui::vbDefault);
            ui::MsgBox(QStringLiteral("Error: 001  Failed to save to temp file for processed frames"),
                       ui::vbOKOnly);
        } else {
            const int16_t code = cGIFWork.LoadFromGIFFile(processed);
            if (code != 0) {
                ui::Screen::setMousePointer(ui::vbDefault);
                cGIFWork.FlagErrMessage(
                    code, QStringLiteral("Error: 002  Failed to save to temp file for processed frames."),
                    kTitle);
            } else {
                FrameTotal = cGIFWork.FramesCount();
                if (FrameTotal >= 1) {
                    lblCurrentFrameCount.setCaption(
                        QStringLiteral("Orig Total:  ") + QString::number(originalFrameCount) +
                        QStringLiteral("    Current:  ") + QString::number(FrameTotal));
                    reloaded = true;
                } else {
                    ui::MsgBox(
                        QStringLiteral("Error: 003  Failed to save to temp file for processed frames."),
                        ui::vbOKOnly);
                }
            }
        }
    }
    if (!pending.isEmpty()) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(pending, ui::vbOKOnly, kTitle);
    }
    DeleteTempFiles();
    cGIFScratch.ClearUp();
    cPal.ClearUp();
    for (clsDIB *d : {&dibIncoming, &dibIncomingMask, &dibScratchA, &dibScratchB, &dibScratchC})
        d->ClearUp();
    // Busy is still set during this yield, so a click handled here cannot start another run on
    // bitmaps that were just released.
    ui::DoEvents();
    UpdateProgressBar(picProgressContainer, picProgress, 100, true);
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    Busy = false;
    // The views at the new logical screen, frame 1 on the canvas.
    if (reloaded && IsLoaded())
        SetUpFrameViews();
    ui::Screen::setMousePointer(ui::vbDefault);
}
