// The shades panel: emboss, engrave, raise and shadow edges round the opaque shape, the cast relief
// with its three channel values and scroll bar, grayscale and invert, each previewed at 1:1 from
// the editing planes into the temporary planes and applied on Proceed.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

int clientW(ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int clientH(ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// A plane's pixels, indexed x * h + y.
std::vector<uint32_t> plane(ui::PictureBox &b, int w, int h) {
    // The stride is the height, so a plane 32 high keeps (5, 5) at 5 * 32 + 5 = 165. The mask to
    // 24 bits lets callers compare a pixel exactly with 0 and 0xFFFFFF.
    std::vector<uint32_t> v(size_t(w) * size_t(h));
    const gdi::HDC dc = b.hDC();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            v[size_t(x) * size_t(h) + size_t(y)] = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
    return v;
}

// v must be ordered as plane() orders it and hold w * h entries for the same w and h, as h is the
// stride of the index.
void writePlane(ui::PictureBox &b, const std::vector<uint32_t> &v, int w, int h) {
    const gdi::HDC dc = b.hDC();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            gdi::SetPixelV(dc, x, y, v[size_t(x) * size_t(h) + size_t(y)]);
}

// k is 0 for red, 1 for green and 2 for blue, red being the low byte: for 0x123456 channel 0 is
// 0x56 and channel 2 is 0x12.
int channel(uint32_t c, int k) {
    return int((c >> (8 * k)) & 0xFF);
}

// Each argument must already lie in 0..255. Nothing is masked here, so 256 in r would spill into
// green; callers cap their values first.
uint32_t fromChannels(int r, int g, int b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

} // namespace

void frmQvIconEdit::buildShadesPanel() {
    ui::Frame &f = panelFrame(14);
    lblEffectsSample.setBackStyle(1);
    lblEffectsSample.setBackColor(0xE0E0E0);
    lblEffectsSample.Move(45 * 15, 110 * 15, 134 * 15, 134 * 15);
    picEffectsSample.ZOrder(0);
    ui::Label &ends = lblCast.Add(0, f);
    ends.setCaption(QStringLiteral("-                    +"));
    ends.Move(10 * 15, 64 * 15, 205 * 15, 14 * 15);
    ui::Label &names = lblCast.Add(1, f);
    names.setCaption(QStringLiteral("     Red                Greeen            Blue"));
    names.Move(10 * 15, 24 * 15, 205 * 15, 14 * 15);
    hsrCast.setSmallChange(1);
    hsrCast.setLargeChange(17);
    hsrCast.Move(10 * 15, 80 * 15, 170 * 15, 16 * 15);
    cmdCastRestore.setToolTipText(QStringLiteral("Restore to original"));
    DrawnPictures::ShowOn(cmdCastRestore, DrawnPictures::Image(18, 18, [](QPainter &p) {
                              DrawnPictures::TurnArrow(p, QRectF(0, 0, 18, 18), true, DrawnPictures::kBlue);
                          }));
    cmdCastRestore.Move(185 * 15, 76 * 15, 24 * 15, 24 * 15);
    // Has to follow the two lblCast.Add calls above, since it reaches both labels by index.
    ShowCastControls(false);
    ckbUseSelectedColor.Click.connect([this] { ckbUseSelectedColor_Click(); });
    hsrCast.Change.connect([this] { hsrCast_Change(); });
    cboCast.connect(&ui::Control::Click, [this](int16_t i) { cboCast_Click(i); });
    cmdCastRestore.Click.connect([this] { cmdCastRestore_Click(); });
}

void frmQvIconEdit::ShowCastControls(bool visible) {
    hsrCast.setVisible(visible);
    for (int16_t i = 0; i <= 1; ++i)
        lblCast(i).setVisible(visible);
    for (int16_t i = 0; i <= 2; ++i)
        cboCast(i).setVisible(visible);
    cmdCastRestore.setVisible(visible);
}

// Modes 1 to 4 share one routine because they differ just in edge colours and in whether the
// up-left pass runs. An unknown mode leaves the temporary planes as they were.
void frmQvIconEdit::RunShadePreview() {
    switch (ShadeMode) {
    case 1:
    case 2:
    case 3:
    case 4:
        PreviewShadeEffect();
        break;
    case 5:
        PreviewCast();
        break;
    case 6:
        PreviewGrayscale();
        break;
    case 7:
        PreviewInvert();
        break;
    default:
        break;
    }
}

void frmQvIconEdit::PreviewShadeEffect() {
    // The colour switch below takes its default for the shadow, so a mode outside 1..4 has to be
    // turned away here.
    if (ShadeMode < 1 || ShadeMode > 4)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    PrepareSamplePicture(picEffectsSample, lblEffectsSample);
    const int w = clientW(picImage), h = clientH(picImage);
    const std::vector<uint32_t> img = plane(picImage, w, h), msk = plane(picMask, w, h);
    // The result starts as plain transparent, black under a white mask, and the passes below add
    // opaque pixels to it. A transparent pixel with a colour of its own is not carried over and
    // ends plain unless an edge lands on it.
    std::vector<uint32_t> outImg(img.size(), 0), outMsk(img.size(), 0xFFFFFF);
    auto at = [h](int x, int y) { return size_t(x) * size_t(h) + size_t(y); };
    auto opaque = [&](int x, int y) { return msk[at(x, y)] == 0; };
    uint32_t upLeft = 0, downRight = 0;
    switch (ShadeMode) {
    case 1:
        upLeft = 0xFFFFFF;
        downRight = 0x808080;
        break;
    case 2:
        upLeft = 0x808080;
        downRight = 0xFFFFFF;
        break;
    case 3:
        upLeft = 0xFFFFFF;
        downRight = 0;
        break;
    default:
        // Mode 4 sets no upLeft, as the second pass is skipped for it. Without the tick the shadow
        // is black.
        downRight = ckbUseSelectedColor.Value() == 1 ? uint32_t(ColorToUse) & 0xFFFFFF : 0;
        break;
    }
    // Opacity is read from the untouched msk, not from outMsk, so an edge pixel never casts a
    // further edge. An opaque dot at (5, 5) marks (6, 6); one in the last row or column marks
    // nothing.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (opaque(x, y) && x + 1 <= w - 1 && y + 1 <= h - 1) {
                outImg[at(x + 1, y + 1)] = downRight;
                outMsk[at(x + 1, y + 1)] = 0;
            }
    // Runs after the down-right pass and so wins where both meet: with opaque pixels at (5, 5) and
    // (7, 7) and a gap between them, (6, 6) ends in upLeft.
    if (ShadeMode <= 3)
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                if (opaque(x, y) && x >= 1 && y >= 1) {
                    outImg[at(x - 1, y - 1)] = upLeft;
                    outMsk[at(x - 1, y - 1)] = 0;
                }
    // The shape goes on last, covering whatever edges fell inside it, so that they show just round
    // its outline.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (opaque(x, y)) {
                outImg[at(x, y)] = img[at(x, y)];
                outMsk[at(x, y)] = 0;
            }
    writePlane(picImageTemp, outImg, w, h);
    writePlane(picMaskTemp, outMsk, w, h);
    DrawIconOnSample(picEffectsSample);
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvIconEdit::PreviewCast() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    PrepareSamplePicture(picEffectsSample, lblEffectsSample);
    const int w = clientW(picImage), h = clientH(picImage);
    // The amounts come from the entries' text while the handlers below calculate with ListIndex,
    // so entry n of each list has to read n. Text that is no number counts as 0.
    const int cast[3] = {cboCast(0).Text().toInt(), cboCast(1).Text().toInt(), cboCast(2).Text().toInt()};
    CopyPictureBoxImage(picImage, picImageTemp);
    CopyPictureBoxImage(picMask, picMaskTemp);
    const std::vector<uint32_t> img = plane(picImage, w, h), msk = plane(picMask, w, h);
    std::vector<uint32_t> out = img;
    auto at = [h](int x, int y) { return size_t(x) * size_t(h) + size_t(y); };
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const uint32_t p = img[at(x, y)];
            // Plain transparent pixels are left out; given the cast they would take on a colour
            // under a white mask and no longer be plain.
            if (p == 0 && msk[at(x, y)] == 0xFFFFFF)
                continue;
            // The neighbour is read from img, not from out, so results do not feed into later
            // pixels. Past the last row or column it counts as black.
            const uint32_t q = x + 1 <= w - 1 && y + 1 <= h - 1 ? img[at(x + 1, y + 1)] : 0;
            int c[3];
            // The absolute value folds negative sums back, so only the upper end needs a cap. With
            // 100 here, 200 in the neighbour and a cast of 50 the result is |100 - 200 + 50| = 50;
            // 255 against 0 with a cast of 127 makes 382, capped to 255.
            for (int k = 0; k < 3; ++k)
                c[k] = std::min(255, std::abs(channel(p, k) - channel(q, k) + cast[k]));
            out[at(x, y)] = fromChannels(c[0], c[1], c[2]);
        }
    writePlane(picImageTemp, out, w, h);
    DrawIconOnSample(picEffectsSample);
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvIconEdit::PreviewGrayscale() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    PrepareSamplePicture(picEffectsSample, lblEffectsSample);
    const int w = clientW(picImage), h = clientH(picImage);
    CopyPictureBoxImage(picImage, picImageTemp);
    CopyPictureBoxImage(picMask, picMaskTemp);
    const std::vector<uint32_t> img = plane(picImage, w, h), msk = plane(picMask, w, h);
    std::vector<uint32_t> out = img;
    for (size_t i = 0; i < img.size(); ++i) {
        const uint32_t p = img[i];
        if (p == 0 && msk[i] == 0xFFFFFF)
            continue;
        // The weights add up to 1, so a grey pixel keeps its level. Pure red gives 76.245, rounded
        // to 76; the cap below keeps a floating-point excess over 255 out of fromChannels.
        double y = 0.299 * channel(p, 0);
        y += 0.587 * channel(p, 1);
        y += 0.114 * channel(p, 2);
        const int g = int(std::nearbyint(std::min(y, 255.0)));
        out[i] = fromChannels(g, g, g);
    }
    writePlane(picImageTemp, out, w, h);
    DrawIconOnSample(picEffectsSample);
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvIconEdit::PreviewInvert() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    PrepareSamplePicture(picEffectsSample, lblEffectsSample);
    const int w = clientW(picImage), h = clientH(picImage);
    CopyPictureBoxImage(picImage, picImageTemp);
    CopyPictureBoxImage(picMask, picMaskTemp);
    const std::vector<uint32_t> img = plane(picImage, w, h), msk = plane(picMask, w, h);
    std::vector<uint32_t> out = img;
    // Opaque black passes through the second condition and becomes white, while plain transparent
    // fails both and stays. The mask copied above is not altered.
    for (size_t i = 0; i < img.size(); ++i)
        if (img[i] != 0 || msk[i] == 0)
            out[i] = img[i] ^ 0xFFFFFF;
    writePlane(picImageTemp, out, w, h);
    DrawIconOnSample(picEffectsSample);
    ui::Screen::setMousePointer(ui::vbDefault);
}

// ---- the cast controls ----------------------------------------------------------------------------

void frmQvIconEdit::ResetCastControls() {
    // PanelBusy makes the change handlers return at once while the controls are set from code. No
    // preview is drawn here; the caller does that when it wants one.
    PanelBusy = true;
    for (int16_t i = 0; i <= 2; ++i)
        cboCast(i).setListIndex(127);
    CastLevel = 127;
    hsrCast.setValue(127);
    PanelBusy = false;
}

void frmQvIconEdit::hsrCast_Change() {
    if (PanelBusy)
        return;
    int16_t r = int16_t(cboCast(0).ListIndex()), g = int16_t(cboCast(1).ListIndex()),
            b = int16_t(cboCast(2).ListIndex());
    // The bar moves the three values by its distance from CastLevel, which must therefore hold the
    // bar's last settled position.
    const int d = hsrCast.Value() - CastLevel;
    r = int16_t(r + d);
    g = int16_t(g + d);
    b = int16_t(b + d);
    // The sums can leave the list at either end, so they are clamped before they serve as list
    // indexes.
    ClampRGB(r, g, b);
    PanelBusy = true;
    cboCast(0).setListIndex(r);
    cboCast(1).setListIndex(g);
    cboCast(2).setListIndex(b);
    // The level is taken anew from the clamped values and the bar is set back to it. From 255,
    // 127, 127 (level 170), a move to 180 gives 255, 137, 137 and the bar settles at 176.
    CastLevel = int16_t(std::nearbyint((r + g + b) / 3.0));
    hsrCast.setValue(CastLevel);
    PanelBusy = false;
    PreviewCast();
}

void frmQvIconEdit::cboCast_Click(int16_t) {
    if (PanelBusy)
        return;
    // Without the flag, setting the bar would run hsrCast_Change, which would shift the three
    // values just chosen.
    PanelBusy = true;
    CastLevel = int16_t(
        std::nearbyint((cboCast(0).ListIndex() + cboCast(1).ListIndex() + cboCast(2).ListIndex()) / 3.0));
    hsrCast.setValue(CastLevel);
    PanelBusy = false;
    PreviewCast();
}

void frmQvIconEdit::cmdCastRestore_Click() {
    if (PanelBusy)
        return;
    ResetCastControls();
    // Needed here because the handlers stayed silent during the reset.
    PreviewCast();
}

void frmQvIconEdit::ckbUseSelectedColor_Click() {
    // The selected colour plays a part in the shadow alone, so the other modes need no new
    // preview.
    if (PanelBusy || ShadeMode != 4)
        return;
    PreviewShadeEffect();
}

// Takes over whatever the last preview left in the temporary planes and computes nothing itself,
// so a preview must have run before. The alpha plane is not touched. The undo snapshot follows the
// copying and composing, one for each Proceed.
void frmQvIconEdit::ApplyShadesPanel() {
    CopyPictureBoxImage(picImageTemp, picImage);
    CopyPictureBoxImage(picMaskTemp, picMask);
    Containers[size_t(CurrentContainer)].Changed = true;
    ComposeIcon();
    MagnifyIcon();
    SaveUndoSnapshot();
    ShowPanel(0);
    ui::Screen::setMousePointer(ui::vbDefault);
}
