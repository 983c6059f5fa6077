// The Rotate menu: exact flips and quarter turns of the floating region or of the whole icon
// (colour, mask and alpha), the rotation engine for any whole angle (backward sampling, optional
// four-pixel blend, centring) and the "Rotate image" panel with its live 1:1 preview and alpha
// cut-off.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <exception>
#include <vector>

namespace {

// The size is whole pixels only while the box uses pixel scale mode; the loops below take it as a
// pixel count.
int clientWidth(ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int clientHeight(ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// The pixels of a picture box, row by row.
std::vector<uint32_t> readPixels(ui::PictureBox &b, int w, int h) {
    // Pixel (x, y) lands at index y * w + x. Clearing the top byte lets the values be compared
    // directly with plain colours such as 0xFFFFFF. The result is a copy, so callers may overwrite
    // the box they have just read.
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    const gdi::HDC dc = b.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
    return px;
}

// Emptied and filled with one colour at w x h.
void fillBox(ui::PictureBox &b, int w, int h, int32_t color) {
    // The old picture is dropped before resizing, and the filled box includes both corners, hence
    // w - 1 and h - 1.
    b.setPicture(nullptr);
    SizePictureBoxClient(b, w, h);
    b.Line(0, 0, w - 1, h - 1, color, ui::Canvas::LineKind::BoxFill);
}

// Under the default rounding mode halves go to the even neighbour: 7.5 becomes 8 and 2.5 becomes
// 2. The centring offsets depend on this, so std::round would shift some results by one pixel.
int nearestInt(double v) {
    return int(std::nearbyint(v));
}

} // namespace

void frmQvIconEdit::buildRotateMenu() {
    mnuRotate.setCaption(QStringLiteral("&Rotate"));
    // The position in this list is the menu index that mnuRotate_Click and mnuRotateSub_Click test
    // for. Entry 4 is the separator, so inserting or moving a caption means changing both.
    static const char *caps[6] = {"Flip &Horizontal  (Region Or Whole)",
                                  "Flip &Verical  (Region Or Whole)",
                                  "Rotate &Left 90 Degree  (Region Or Whole)",
                                  "Rotate &Right 90 Degree  (Region Or Whole)",
                                  "-",
                                  "Rotate At Any &Selected Angle ...."};
    for (int16_t i = 0; i <= 5; ++i)
        mnuRotateSub.Add(i, mnuRotate).setCaption(QString::fromLatin1(caps[i]));

    // The "Rotate image" panel.
    ui::Frame &f = panelFrame(4);
    hsrRotateImageAngle.Move(10 * 15, 20 * 15, 205 * 15, 16 * 15);
    hsrRotateImageAngle.setSmallChange(1);
    hsrRotateImageAngle.setLargeChange(15);
    // The gap in this caption is where the angle list sits: the label starts at 10 and the list
    // covers 30 to 100 on the same row.
    ui::Label &at = lblRotateImageSample.Add(1, f);
    at.setCaption(QStringLiteral("At                       degrees "));
    at.Move(10 * 15, 44 * 15, 200 * 15, 16 * 15);
    cboRotateImageAngle.Move(30 * 15, 40 * 15, 70 * 15, 22 * 15);
    // Code 0xB0 is the degree sign in Latin-1, which is why the captions go through fromLatin1.
    // Their order must match the list positions in cmdRotateImage_Click.
    static const char *btn[3] = {"45 \xB0", "- 45 \xB0", "0"};
    for (int16_t i = 0; i <= 2; ++i) {
        ui::CommandButton &b = cmdRotateImage.Add(i, f);
        b.setCaption(QString::fromLatin1(btn[i]));
        // The buttons start at 10, 80 and 150 and are 62 wide, which leaves a gap of 8.
        b.Move((10 + 70 * i) * 15, 68 * 15, 62 * 15, 22 * 15);
    }
    ckbRotateImageAntiAlias.setCaption(QStringLiteral("Antialias"));
    ckbRotateImageAntiAlias.Move(10 * 15, 96 * 15, 200 * 15, 18 * 15);
    ckbRotateImageAntiAlias.setValue(1);
    ckbRotateImageCenterImage.setCaption(
        QStringLiteral("Center image on canvas (otherwise pivot at original center point)"));
    ckbRotateImageCenterImage.Move(10 * 15, 116 * 15, 205 * 15, 30 * 15);
    ckbRotateImageCenterImage.setValue(1);
    ckbRotateApplyCutOff.Move(10 * 15, 150 * 15, 130 * 15, 18 * 15);
    cboRotateAlphaCutoff.Move(145 * 15, 148 * 15, 60 * 15, 22 * 15);
    // Label 0 is the light backdrop of the preview; OpenRotatePanel centres the sample picture
    // within it.
    ui::Label &box = lblRotateImageSample.Add(0, f);
    box.setBackStyle(1);
    box.setBackColor(0xE0E0E0);
    box.Move(45 * 15, 172 * 15, 134 * 15, 134 * 15);
    picRotateImageSample.setScaleMode(ui::vbPixels);
    // AutoRedraw gives the box a lasting bitmap. DrawRotatePreview draws through hDC and then
    // reads Image, and both need it.
    picRotateImageSample.setAutoRedraw(true);
    picRotateImageSample.setBorderStyle(0);
    picRotateImageSample.setBackColor(kGrey);
    // Brings the sample in front of its backdrop label, which would otherwise cover it.
    picRotateImageSample.ZOrder(0);
}

// The buttons set the angle list, the list sets the scroll bar, and the scroll bar's Change
// handler redraws the preview. Every way of choosing an angle therefore ends in
// hsrRotateImageAngle_Change.
void frmQvIconEdit::connectRotateHandlers() {
    mnuRotate.Click.connect([this] { mnuRotate_Click(); });
    mnuRotateSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuRotateSub_Click(i); });
    cmdRotateImage.connect(&ui::Control::Click, [this](int16_t i) { cmdRotateImage_Click(i); });
    cboRotateImageAngle.Click.connect([this] { cboRotateImageAngle_Click(); });
    hsrRotateImageAngle.Change.connect([this] { hsrRotateImageAngle_Change(); });
    hsrRotateImageAngle.Scroll.connect([this] { hsrRotateImageAngle_Scroll(); });
}

// ---- the menu -------------------------------------------------------------------------------------------

void frmQvIconEdit::mnuRotate_Click() {
    const bool e = Containers[size_t(CurrentContainer)].InEditingArea;
    // Entry 4 is left out because it is the separator.
    for (int16_t i : {0, 1, 2, 3, 5})
        mnuRotateSub(i).setEnabled(e);
}

void frmQvIconEdit::mnuRotateSub_Click(int16_t Index) {
    if (!Containers[size_t(CurrentContainer)].InEditingArea)
        return;
    // With the Region tool chosen a floating region is turned by itself; any other tool is let go
    // first, which ends the region, so the operation works on the whole icon.
    if (CurrentTool() != kToolRegion)
        DeselectAllTools();
    // The panel is shown first and then prepared. Nothing is rotated yet; that happens in
    // RotateAnyAngle.
    if (Index == 5) {
        ShowPanel(4);
        OpenRotatePanel();
        return;
    }
    // The direct operations run with panel 0 showing, so another open panel is swapped out before
    // any pixel changes.
    if (!fraPanel(0).Visible())
        ShowPanel(0);
    switch (Index) {
    case 0:
        RotateFlipHoriz();
        break;
    case 1:
        RotateFlipVertical();
        break;
    case 2:
        RotateLeft();
        break;
    case 3:
        RotateRight();
        break;
    default:
        break;
    }
}

// ---- flips and quarter turns -----------------------------------------------------------------------------

void frmQvIconEdit::TransformPlane(ui::PictureBox &inSource, ui::PictureBox &ioTarget, int16_t kind) {
    const int w = clientWidth(inSource), h = clientHeight(inSource);
    // All pixels are read before the target is touched, so source and target may be the same box,
    // as TransformRegion uses it for mirrors.
    const std::vector<uint32_t> px = readPixels(inSource, w, h);
    // Kind 0 mirrors left to right, 1 mirrors top to bottom, 2 turns left and anything else turns
    // right. Only the turns swap width and height.
    const bool turn = kind >= 2;
    const int tw = turn ? h : w, th = turn ? w : h;
    ioTarget.setPicture(nullptr);
    if (clientWidth(ioTarget) != tw || clientHeight(ioTarget) != th)
        SizePictureBoxClient(ioTarget, tw, th);
    const gdi::HDC dc = ioTarget.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int dx = x, dy = y;
            switch (kind) {
            case 0:
                dx = w - 1 - x;
                break;
            case 1:
                dy = h - 1 - y;
                break;
            // Left turn of a 3x2 picture: the top right pixel (2, 0) goes to (0, 3 - 1 - 2) = (0,
            // 0), the top left corner of the 2x3 result.
            case 2:
                dx = y;
                dy = w - 1 - x;
                break;
            // Right turn of the same 3x2 picture: the top left pixel (0, 0) goes to (2 - 1 - 0, 0)
            // = (1, 0), the top right corner.
            default:
                dx = h - 1 - y;
                dy = x;
                break;
            }
            gdi::SetPixelV(dc, dx, dy, px[size_t(y) * size_t(w) + size_t(x)]);
        }
    // Makes the drawn pixels the box's picture, so that code working from Picture sees them too.
    ioTarget.setPicture(ioTarget.Image());
}

// Turns colour, mask and alpha by way of the scratch pictures. Mirrors and turns of a square icon
// keep every size; only a quarter turn of a non-square icon also rebuilds record, arrays and
// history.
void frmQvIconEdit::TransformWholeIcon(int16_t kind) {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    const int w = clientWidth(picImage), h = clientHeight(picImage);
    const bool reshape = kind >= 2 && w != h;
    const int nw = kind >= 2 ? h : w, nh = kind >= 2 ? w : h;
    // Both planes must be turned before SetEditingSize runs, while the editing pictures still have
    // the old size and pixels.
    TransformPlane(picImage, picImageTemp, kind);
    TransformPlane(picMask, picMaskTemp, kind);
    if (reshape) {
        // A quarter turn of a non-square icon makes it h x w: record, planes, container
        // pictures and canvas take the turned size.
        r.IconWidth = int16_t(nw);
        r.IconHeight = int16_t(nh);
        SetEditingSize(nw, nh);
    }
    CopyPictureBoxImage(picImageTemp, picImage);
    CopyPictureBoxImage(picMaskTemp, picMask);
    ComposeIcon();
    if (!reshape)
        MagnifyIcon();
    // Alpha borrows picImageTemp, so it has to wait until the turned colour has been copied out of
    // it.
    if (r.HasAlpha) {
        TransformPlane(picAlpha, picImageTemp, kind);
        if (reshape) {
            SizePictureBoxClient(picAlpha, nw, nh);
            // Bounds are inclusive: a 48x32 icon turned gives nw = 32 and nh = 48, so the array
            // runs 0 to 31 by 0 to 47. It has to fit before AlphaPlaneToArray works with the
            // turned plane.
            WorkingAlpha[size_t(CurrentContainer)].redim(0, nw - 1, 0, nh - 1);
        }
        CopyPictureBoxImage(picImageTemp, picAlpha);
        AlphaPlaneToArray();
        if (reshape)
            StoredAlpha[size_t(CurrentContainer)] = WorkingAlpha[size_t(CurrentContainer)];
    }
    r.Changed = true;
    if (reshape) {
        // As after a resize, the history starts again with the turned icon.
        ResetContainerPictures(nw, nh);
        // The container takes the turned icon before the history is cleared. TransformRegionOrIcon
        // then saves a snapshot, which becomes the first entry of the new history.
        StoreEditingToContainer();
        SetEditingContainer();
        RefreshCanvas();
        ClearUndoHistory();
    }
}

void frmQvIconEdit::TransformRegion(int16_t kind) {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const int w = clientWidth(picImageRegion), h = clientHeight(picImageRegion);
    // The alpha buffer counts as belonging to the region only when its size equals that of the
    // colour buffer.
    const bool alphaFits = clientWidth(picAlphaRegion) == w && clientHeight(picAlphaRegion) == h;
    if (kind < 2) {
        // Mirrors in place; an alpha buffer that the region does not carry stays as it is.
        if (r.HasAlpha && !RegionIsPasted && alphaFits)
            TransformPlane(picAlphaRegion, picAlphaRegion, kind);
        TransformPlane(picImageRegion, picImageRegion, kind);
        TransformPlane(picMaskRegion, picMaskRegion, kind);
    } else {
        // Turns go through the scratch pictures; the alpha buffer takes the turned size whatever
        // it holds, so it always matches the colour buffer afterwards.
        if (alphaFits) {
            // picImageTemp serves alpha first and colour afterwards, so the alpha must be copied
            // back before the colour is turned.
            TransformPlane(picAlphaRegion, picImageTemp, kind);
            SizePictureBoxClient(picAlphaRegion, h, w);
            CopyPictureBoxImage(picImageTemp, picAlphaRegion);
        } else {
            SizePictureBoxClient(picAlphaRegion, h, w);
        }
        TransformPlane(picImageRegion, picImageTemp, kind);
        TransformPlane(picMaskRegion, picMaskTemp, kind);
        // The region boxes take the swapped size before the copy back, since the scratch pictures
        // are already h x w.
        SizePictureBoxClient(picImageRegion, h, w);
        SizePictureBoxClient(picMaskRegion, h, w);
        CopyPictureBoxImage(picImageTemp, picImageRegion);
        CopyPictureBoxImage(picMaskTemp, picMaskRegion);
        // Same top-left corner, width and height swapped; a region that now reaches past the
        // icon's edge is not moved back, the planes show the part inside.
        UpdateRegionIconRect();
        // The corner is kept in icon coordinates and rounded to a whole pixel. A 10x4 region at
        // (3, 2) becomes 4x10, still at (3, 2). The drag limits are computed afterwards because
        // they depend on the new rectangle.
        SetRegionRectFromPicture(picImageRegion, std::nearbyint(IconRectX1), std::nearbyint(IconRectY1));
        ComputeRegionDragLimits();
        SetRegionStartPoint(RegionLeft, RegionTop);
    }
    // Both flags are set before PlaceRegionOnImage puts the changed buffers onto the icon.
    RegionTransformed = true;
    RegionPlaced = true;
    PlaceRegionOnImage();
}

void frmQvIconEdit::TransformRegionOrIcon(int16_t kind, const QString &inName) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    try {
        if (RegionExists)
            TransformRegion(kind);
        else
            TransformWholeIcon(kind);
        // TransformRegion does not mark the icon as changed, so it is done here for both branches.
        Containers[size_t(CurrentContainer)].Changed = true;
        // The snapshot is taken after the change and holds the new state. An exception above skips
        // it, so a failed operation adds no undo step.
        SaveUndoSnapshot();
    } catch (const std::exception &e) {
        // The pointer goes back to normal before the message appears, or the hourglass would stay
        // while the user reads it.
        ui::Screen::setMousePointer(ui::vbDefault);
        ShowErrorMessage(inName, 0, QString::fromLocal8Bit(e.what()));
        return;
    }
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvIconEdit::RotateFlipHoriz() {
    TransformRegionOrIcon(0, QStringLiteral("RotateFlipHoriz"));
}

void frmQvIconEdit::RotateFlipVertical() {
    TransformRegionOrIcon(1, QStringLiteral("RotateFlipVertical"));
}

// The number passed is the kind that TransformPlane understands, and the text names the operation
// in an error message.
void frmQvIconEdit::RotateLeft() {
    TransformRegionOrIcon(2, QStringLiteral("RotateLeft"));
}

void frmQvIconEdit::RotateRight() {
    TransformRegionOrIcon(3, QStringLiteral("RotateRight"));
}

// ---- the rotation engine ---------------------------------------------------------------------------------

int32_t frmQvIconEdit::RotateWorkSize(int32_t w, int32_t h) {
    // The diagonal plus 2 makes a square that holds the picture at any angle. For 32x32 it is
    // 45.25 + 2 = 47.25, so 47; for 48x48 it is 69.88, so 70.
    return nearestInt(std::sqrt(double(w) * w + double(h) * h) + 2);
}

// Walks over every pixel of a square work area and computes which source pixel lands there, which
// leaves no holes as forward mapping would. Positive angles turn counterclockwise, in line with
// RotateLeft for 90. The result's size is that of outDest on return, so callers must read it from
// there.
void frmQvIconEdit::RotateImageEngine(ui::PictureBox &inSrc, ui::PictureBox &inSrcMask,
                                      ui::PictureBox &outDest, ui::PictureBox &outDestMask,
                                      ui::PictureBox &ioWork, ui::PictureBox &ioWorkMask, int32_t inAngle,
                                      bool inAntiAlias, bool inAlphaPlane, bool inCentre) {
    // A source without a picture leaves the outputs untouched. Callers therefore assign Image to
    // Picture first.
    if (!inSrc.Picture())
        return;
    const int w = clientWidth(inSrc), h = clientHeight(inSrc);
    const int d = RotateWorkSize(w, h);
    const std::vector<uint32_t> src = readPixels(inSrc, w, h);
    const std::vector<uint32_t> msk = readPixels(inSrcMask, w, h);
    // A mask smaller than the source counts as transparent beyond its edge.
    const int mw = std::min(w, clientWidth(inSrcMask)), mh = std::min(h, clientHeight(inSrcMask));
    auto maskAt = [&](int x, int y) -> uint32_t {
        return x < mw && y < mh ? msk[size_t(y) * size_t(w) + size_t(x)] : 0xFFFFFF;
    };

    // Undrawn pixels are white in an alpha plane and black in a colour plane, the values
    // transparent pixels have there.
    const uint32_t back = inAlphaPlane ? 0xFFFFFF : 0;
    std::vector<uint32_t> work(size_t(d) * size_t(d), back);
    // A separate flag is needed because a drawn pixel may have the same colour as the background,
    // such as opaque black.
    std::vector<uint8_t> drawn(size_t(d) * size_t(d), 0);
    const double rad = double(inAngle) * 3.14159265359 / 180.0;
    // These are floats on purpose of the arithmetic below: a change of precision can push a sample
    // across a whole number and pick another source pixel.
    const float c = float(std::cos(rad)), s = float(std::sin(rad));
    // Whole-number centres: for 48x48, cx is 24 and dc is 35, so work pixel (35, 35) samples
    // source (24, 24) at every angle.
    const int cx = w / 2, cy = h / 2, dc = d / 2;
    for (int yw = 0; yw < d; ++yw)
        for (int xw = 0; xw < d; ++xw) {
            const float dx = float(xw - dc), dy = float(yw - dc);
            const float sx = c * dx - s * dy + float(cx);
            const float sy = s * dx + c * dy + float(cy);
            const float flx = std::floor(sx), fly = std::floor(sy);
            // The floor is tested, not the raw position: -0.3 floors to -1 and is skipped, while
            // 47.7 in a 48 wide source floors to 47 and is kept.
            if (flx < 0 || flx > float(w - 1) || fly < 0 || fly > float(h - 1))
                continue;
            const int ix = int(flx), iy = int(fly);
            const float fx = sx - float(ix), fy = sy - float(iy);
            const uint32_t p00 = src[size_t(iy) * size_t(w) + size_t(ix)];
            const uint32_t m00 = maskAt(ix, iy);
            // In a colour plane only a white mask over black is transparent. A white mask over
            // another colour is drawn and comes out opaque, because the new mask is built from the
            // drawn flags. In an alpha plane a white mask alone is enough to skip.
            if (m00 == 0xFFFFFF && (inAlphaPlane || p00 == 0))
                continue;
            uint32_t out = p00;
            if (inAntiAlias) {
                // Neighbours outside the picture or not opaque are replaced by the base pixel, so
                // the blend never pulls in colour from transparent areas.
                auto sample = [&](int x, int y) -> uint32_t {
                    if (x >= 0 && x < w && y >= 0 && y < h && maskAt(x, y) == 0)
                        return src[size_t(y) * size_t(w) + size_t(x)];
                    return p00;
                };
                const uint32_t p10 = sample(ix + 1, iy), p01 = sample(ix, iy + 1),
                               p11 = sample(ix + 1, iy + 1);
                out = 0;
                // Shifts 0, 8 and 16 pick the three colour channels, each blended by itself.
                for (int sh = 0; sh <= 16; sh += 8) {
                    const float a00 = float((p00 >> sh) & 0xFF), a01 = float((p01 >> sh) & 0xFF);
                    const float a10 = float((p10 >> sh) & 0xFF), a11 = float((p11 >> sh) & 0xFF);
                    // The two columns are blended downwards first and then across, rounding each
                    // time. With 100 over 101 and fy = 0.5 the left column is 100.5, which goes to
                    // 100; with a right column of 0 and fx = 0.25 the result is 75. Rounding only
                    // once could give other values.
                    const float A = std::nearbyint((1 - fy) * a00 + fy * a01);
                    const float B = std::nearbyint((1 - fy) * a10 + fy * a11);
                    const int v = int(std::nearbyint((1 - fx) * A + fx * B));
                    out |= uint32_t(std::clamp(v, 0, 255)) << sh;
                }
            }
            work[size_t(yw) * size_t(d) + size_t(xw)] = out;
            drawn[size_t(yw) * size_t(d) + size_t(xw)] = 1;
        }

    int minX = 0, minY = 0, W = d, H = d, offX = 0, offY = 0;
    // Without centring the whole work square is handed on, with the pivot in its middle. With
    // centring this becomes true only once a drawn pixel is found.
    bool any = !inCentre;
    if (inCentre) {
        // The limits start reversed, so the first drawn pixel sets all four.
        int loX = d - 1, loY = d - 1, hiX = 0, hiY = 0;
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x)
                if (drawn[size_t(y) * size_t(d) + size_t(x)]) {
                    any = true;
                    loX = std::min(loX, x);
                    hiX = std::max(hiX, x);
                    loY = std::min(loY, y);
                    hiY = std::max(hiY, y);
                }
        if (any) {
            minX = loX;
            minY = loY;
            // Both ends count: columns 5 to 40 are 36 wide.
            W = std::abs(hiX - loX) + 1;
            H = std::abs(hiY - loY) + 1;
        }
        // The result is never narrower than the source. Content 20 wide in a 32 wide icon starts
        // at (32 - 20) / 2 = 6.
        if (W < w) {
            offX = nearestInt((w - W) / 2.0);
            W = w;
        }
        if (H < h) {
            offY = nearestInt((h - H) / 2.0);
            H = h;
        }
    }

    // The work pictures hold the drawing for the copy and are emptied afterwards.
    fillBox(ioWork, d, d, int32_t(back));
    fillBox(ioWorkMask, d, d, 0xFFFFFF);
    // The outputs start fully transparent, black under a white mask. If nothing was drawn they
    // stay like that at size d x d.
    fillBox(outDest, W, H, 0);
    fillBox(outDestMask, W, H, 0xFFFFFF);
    if (any) {
        const gdi::HDC pd = outDest.hDC(), md = outDestMask.hDC();
        // W may have been raised to the source width, so the count is cut where the work area
        // ends: with d = 47 and minX = 20 only 27 columns remain to read. Columns past the drawn
        // content are background.
        const int bw = std::min(W, d - minX), bh = std::min(H, d - minY);
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const size_t i = size_t(minY + y) * size_t(d) + size_t(minX + x);
                gdi::SetPixelV(pd, offX + x, offY + y, work[i]);
                // The new mask has only two values, black where something was drawn and white
                // elsewhere, even after blending.
                gdi::SetPixelV(md, offX + x, offY + y, drawn[i] ? 0 : 0xFFFFFF);
            }
    }
    outDest.setPicture(outDest.Image());
    outDestMask.setPicture(outDestMask.Image());
    // The work boxes are borrowed, and here they lose their contents.
    ioWork.setPicture(nullptr);
    ioWorkMask.setPicture(nullptr);
}

// ---- the "Rotate image" panel
// ------------------------------------------------------------------------------

void frmQvIconEdit::OpenRotatePanel() {
    // Setting the scroll bar raises Change only if the value differs. The event is muted and the
    // handler called once by hand, so the preview is drawn in both cases.
    PanelBusy = true;
    hsrRotateImageAngle.setValue(0);
    PanelBusy = false;
    hsrRotateImageAngle_Change();
    ui::PictureBox &p = picRotateImageSample;
    const int w = clientWidth(PicIcon), h = clientHeight(PicIcon);
    p.setPicture(nullptr);
    p.setWidth(double(w) * SampleScaleX);
    p.setHeight(double(h) * SampleScaleY);
    CopyPictureBoxImage(PicIcon, p);
    ui::Label &l = lblRotateImageSample(0);
    // Half the difference in size on each side centres the sample in the backdrop label.
    p.Move(l.Left() + (l.Width() - p.Width()) / 2, l.Top() + (l.Height() - p.Height()) / 2);
}

void frmQvIconEdit::cmdRotateImage_Click(int16_t Index) {
    if (PanelBusy)
        return;
    // The list runs by whole degrees with 0 at position 360, so 45 is at 405 and -45 at 315.
    static const int32_t pos[3] = {405, 315, 360};
    if (Index >= 0 && Index <= 2)
        cboRotateImageAngle.setListIndex(pos[Index]);
}

void frmQvIconEdit::cboRotateImageAngle_Click() {
    if (PanelBusy)
        return;
    // Position minus 360 is the angle. Moving the scroll bar leads on to the preview, so nothing
    // is drawn here.
    hsrRotateImageAngle.setValue(cboRotateImageAngle.ListIndex() - 360);
}

void frmQvIconEdit::hsrRotateImageAngle_Change() {
    if (PanelBusy)
        return;
    // Selecting the list entry can raise its Click, which would set the scroll bar again. The flag
    // breaks that circle and must be cleared before the preview is drawn.
    PanelBusy = true;
    cboRotateImageAngle.setListIndex(hsrRotateImageAngle.Value() + 360);
    PanelBusy = false;
    DrawRotatePreview();
}

void frmQvIconEdit::hsrRotateImageAngle_Scroll() {
    // Scroll arrives while the thumb is being dragged, so the preview follows before the mouse is
    // released.
    hsrRotateImageAngle_Change();
}

void frmQvIconEdit::DrawRotatePreview() {
    // Text that is not a whole number gives 0, which shows the icon without rotation.
    const int32_t angle = cboRotateImageAngle.Text().toInt();
    // The engine returns at once when Picture is empty, so the pixels drawn so far are made the
    // picture first.
    picImage.setPicture(picImage.Image());
    picMask.setPicture(picMask.Image());
    RotateImageEngine(picImage, picMask, picImageTemp, picMaskTemp, picImageRegion, picMaskRegion, angle,
                      ckbRotateImageAntiAlias.Value() == 1, false, ckbRotateImageCenterImage.Value() == 1);
    ui::PictureBox &p = picRotateImageSample;
    const int sw = clientWidth(picImage), sh = clientHeight(picImage);
    if (clientWidth(p) != sw || clientHeight(p) != sh) {
        p.setWidth(double(sw) * SampleScaleX);
        p.setHeight(double(sh) * SampleScaleY);
    }
    p.setPicture(nullptr);
    const int W = clientWidth(picImageTemp), H = clientHeight(picImageTemp);
    // The result can be larger than the icon, so its middle part is shown: 70 against 48 gives an
    // offset of 11.
    const int ox = nearestInt((W - sw) / 2.0), oy = nearestInt((H - sh) / 2.0);
    // The order matters: AND with the mask keeps the background where it is white and clears it to
    // black elsewhere, then XOR puts the colour on the cleared pixels.
    gdi::BitBlt(p.hDC(), 0, 0, sw, sh, picMaskTemp.hDC(), ox, oy, gdi::SRCAND);
    gdi::BitBlt(p.hDC(), 0, 0, sw, sh, picImageTemp.hDC(), ox, oy, gdi::SRCINVERT);
    p.setPicture(p.Image());
}

void frmQvIconEdit::RotateAnyAngle() {
    const int32_t a = cboRotateImageAngle.Text().toInt();
    // Multiples of 90 use the exact transforms, which move pixels without blending and also work
    // on a floating region. For 0 and a full turn just the panel closes.
    if (a % 90 == 0) {
        ShowPanel(0);
        switch (a) {
        case 90:
        case -270:
            RotateLeft();
            break;
        case 180:
        case -180:
            // A half turn equals both mirrors in succession. Each runs as an operation of its own
            // and saves its own undo snapshot.
            RotateFlipVertical();
            RotateFlipHoriz();
            break;
        case -90:
        case 270:
            RotateRight();
            break;
        default:
            break;
        }
        return;
    }
    IconContainer &r = Containers[size_t(CurrentContainer)];
    ui::Screen::setMousePointer(ui::vbHourglass);
    try {
        const bool aa = ckbRotateImageAntiAlias.Value() == 1, centre = ckbRotateImageCenterImage.Value() == 1;
        picImage.setPicture(picImage.Image());
        picMask.setPicture(picMask.Image());
        RotateImageEngine(picImage, picMask, picImageTemp, picMaskTemp, picImageRegion, picMaskRegion, a, aa,
                          false, centre);
        if (r.HasAlpha) {
            // Alpha goes through the same mask, angle and settings, but into the Snap pictures,
            // because the Temp pictures still hold the rotated colour and mask.
            picAlpha.setPicture(picAlpha.Image());
            RotateImageEngine(picAlpha, picMask, picImageSnap, picMaskSnap, picImageRegion, picMaskRegion, a,
                              aa, true, centre);
        }
        const int w = clientWidth(picImage), h = clientHeight(picImage);
        const int W = clientWidth(picImageTemp), H = clientHeight(picImageTemp);
        // The icon keeps its size, so the middle of the larger result is copied and corners that
        // reach past the edge are cut off.
        const int ox = nearestInt((W - w) / 2.0), oy = nearestInt((H - h) / 2.0);
        picImage.setPicture(nullptr);
        picImage.Line(0, 0, w - 1, h - 1, 0, ui::Canvas::LineKind::BoxFill);
        picMask.setPicture(nullptr);
        picMask.Line(0, 0, w - 1, h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        gdi::BitBlt(picImage.hDC(), 0, 0, w, h, picImageTemp.hDC(), ox, oy, gdi::SRCCOPY);
        gdi::BitBlt(picMask.hDC(), 0, 0, w, h, picMaskTemp.hDC(), ox, oy, gdi::SRCCOPY);
        picImage.setPicture(picImage.Image());
        picMask.setPicture(picMask.Image());
        if (r.HasAlpha) {
            // Alpha gets its own size and offset: with centring the engine trims to what it drew,
            // and the alpha pass skips every pixel under a white mask, even one that the colour
            // pass draws.
            const int AW = clientWidth(picImageSnap), AH = clientHeight(picImageSnap);
            const int ax = nearestInt((AW - w) / 2.0), ay = nearestInt((AH - h) / 2.0);
            picAlpha.setPicture(nullptr);
            SizePictureBoxClient(picAlpha, w, h);
            gdi::BitBlt(picAlpha.hDC(), 0, 0, w, h, picImageSnap.hDC(), ax, ay, gdi::SRCCOPY);
            const gdi::HDC adc = picAlpha.hDC(), mdc = picMask.hDC(), idc = picImage.hDC();
            // Padding in the engine's output is black, so alpha under the white mask is set to
            // white here to keep the rule for transparent pixels.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if ((gdi::GetPixel(mdc, x, y) & 0xFFFFFF) == 0xFFFFFF)
                        gdi::SetPixelV(adc, x, y, 0xFFFFFF);
            picAlpha.setPicture(picAlpha.Image());
            // With the plane reduced to grey, the low byte read below stands for the alpha value.
            GrayscalePictureBox(picAlpha);
            // The cut-off applies only while its controls are shown (an icon whose alpha effects
            // were replaced has them hidden, with whatever state they were left in).
            const bool cut = ckbRotateApplyCutOff.Visible() && ckbRotateApplyCutOff.Value() == 1;
            // Text that is not a number gives 0. The limit itself is included: with 10 chosen,
            // alpha 10 is cut and 11 stays.
            const int L = nearestInt(cboRotateAlphaCutoff.Text().toDouble());
            gAlphaPlane.redim(0, w - 1, 0, h - 1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const int q = int(gdi::GetPixel(adc, x, y) & 0xFF);
                    if (cut && q <= L) {
                        // A cut pixel gets the full set of values for transparency together: alpha
                        // 255, mask white and colour black. Changing just one would leave the
                        // planes in disagreement.
                        gAlphaPlane(x, y) = 255;
                        gdi::SetPixelV(mdc, x, y, 0xFFFFFF);
                        gdi::SetPixelV(idc, x, y, 0);
                    } else {
                        gAlphaPlane(x, y) = uint8_t(q);
                    }
                }
            // The cut-off may have drawn into mask and colour after they were last stored, so both
            // are stored again before ComposeIcon.
            picMask.setPicture(picMask.Image());
            picImage.setPicture(picImage.Image());
            AlphaPlaneToArray();
        }
        ComposeIcon();
        // The engine used the region pictures as work space and left them empty, so no region may
        // be taken to exist from here on.
        RegionExists = false;
        RegionPlaced = false;
        MagnifyIcon();
        r.Changed = true;
        // Saved after all planes are final. The panel closes last, so an exception on the way
        // leaves it open behind the error message.
        SaveUndoSnapshot();
        ShowPanel(0);
    } catch (const std::exception &e) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ShowErrorMessage(QString(), 0, QString::fromLocal8Bit(e.what()));
        return;
    }
    ui::Screen::setMousePointer(ui::vbDefault);
}
