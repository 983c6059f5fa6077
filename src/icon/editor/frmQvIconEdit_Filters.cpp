// The brightness panel (multiplicative steps, overall and per channel, on opaque pixels of a
// working copy) and the sharpen / soften panel (up-left sharpening and cross averages filtered in
// place from a channel snapshot); Proceed of both goes through CommitPanelImage.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <vector>

namespace {

// ScaleWidth is expressed in the box's own scale units, so the result is a pixel count only while
// that scale mode is pixels; the loops below rely on it as one.
int clientW(ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int clientH(ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

} // namespace

void frmQvIconEdit::buildFilterPanels() {
    ui::Frame &f = panelFrame(12);
    lblBrightness(0).setBackStyle(1);
    lblBrightness(0).setBackColor(0xE0E0E0);
    lblBrightness(0).Move(45 * 15, 150 * 15, 133 * 15, 133 * 15);
    lblBrightness(1).setCaption(
        QStringLiteral("(After each adj is made to this displayed image, the setting returns to 0)"));
    lblBrightness(1).Move(10 * 15, 110 * 15, 205 * 15, 30 * 15);
    lblBrightness(2).setCaption(QStringLiteral("+ is brighter -- is darker"));
    lblBrightness(2).Move(10 * 15, 20 * 15, 120 * 15, 16 * 15);
    ui::Label &names = lblBrightness.Add(4, f);
    names.setCaption(QStringLiteral("Red(+/- %)      Green(+/- %)     Blue(+/-%)"));
    names.Move(10 * 15, 66 * 15, 205 * 15, 16 * 15);
    cboBrightnessOverall.Move(10 * 15, 38 * 15, 70 * 15, 22 * 15);
    for (int16_t i = 0; i <= 2; ++i) {
        // The index doubles as the colour channel: cboBrightness_Click hands it to
        // AdjustBrightness, where 0 is red, 1 green and 2 blue, so the boxes must stay in the
        // order of the caption above them.
        cboBrightness(i).Move((10 + 70 * i) * 15, 84 * 15, 60 * 15, 22 * 15);
        ui::CommandButton &b = cmdBrightness.Add(i, f);
        // Both tables are indexed like the cases of cmdBrightness_Click; the blank caption of
        // button 0 is filled in after the loop.
        static const char *caps[3] = {"", "+", "-"};
        static const char *tips[3] = {"Restore to original", "Brighten", "Darken"};
        b.setCaption(QString::fromLatin1(caps[i]));
        b.setToolTipText(QString::fromLatin1(tips[i]));
    }
    cmdBrightness(2).Move(90 * 15, 38 * 15, 30 * 15, 22 * 15);
    cmdBrightness(1).Move(125 * 15, 38 * 15, 30 * 15, 22 * 15);
    cmdBrightness(0).Move(170 * 15, 38 * 15, 44 * 15, 22 * 15);
    cmdBrightness(0).setCaption(QStringLiteral("Restore"));
    picBrightness.ZOrder(0);
    lblSharpenSoften.setBackStyle(1);
    lblSharpenSoften.setBackColor(0xE0E0E0);
    picSharpenSoften.ZOrder(0);
    cboSharpenSoften.Move(10 * 15, 40 * 15, 150 * 15, 22 * 15);

    cboBrightnessOverall.Click.connect([this] { cboBrightnessOverall_Click(); });
    cmdBrightness.connect(&ui::Control::Click, [this](int16_t i) { cmdBrightness_Click(i); });
    cboBrightness.connect(&ui::Control::Click, [this](int16_t i) { cboBrightness_Click(i); });
    cboSharpenSoften.Click.connect([this] { cboSharpenSoften_Click(); });
}

// ---- brightness ----------------------------------------------------------------------------------

void frmQvIconEdit::AdjustBrightness(ui::PictureBox &box, float factor, int16_t channel) {
    // Scales the opaque pixels of the box by factor, for one channel or, when channel is negative,
    // for all three. The result replaces the box's own pixels, so successive calls compound: 200
    // goes to 220 at 1.1 and then to 198 at 0.9, not back to 200.
    const int16_t pointer = ui::Screen::MousePointer();
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int w = clientW(box), h = clientH(box);
    const int mw = clientW(picMask), mh = clientH(picMask);
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    const gdi::HDC dc = box.hDC(), mdc = picMask.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Only a pure black mask pixel counts as opaque here, and pixels beyond the mask's
            // size are passed over. Skipped pixels keep the value read above and are still written
            // back below.
            if (x >= mw || y >= mh || (gdi::GetPixel(mdc, x, y) & 0xFFFFFF) != 0)
                continue;
            uint32_t &p = px[size_t(y) * size_t(w) + size_t(x)];
            // Pixels are 0x00BBGGRR, so the low byte is red and k runs red, green, blue.
            int16_t c[3] = {int16_t(p & 0xFF), int16_t((p >> 8) & 0xFF), int16_t((p >> 16) & 0xFF)};
            for (int k = 0; k < 3; ++k)
                if (channel < 0 || channel == k) {
                    // The product must stay in single precision because floor follows: 10 * 0.9f
                    // rounds to exactly 9 as a float, while in double it would be just under 9 and
                    // floor to 8.
                    const float product = factor * float(c[k]);
                    // The cap keeps the value inside int16_t before the conversion; bringing it
                    // down to a colour value is left to ClampRGB.
                    c[k] = int16_t(std::min(std::floor(product), 32767.0f));
                }
            ClampRGB(c[0], c[1], c[2]);
            p = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
        }
    // Cls wipes the box, so every pixel, the skipped ones included, has to be in px by now to be
    // put back.
    box.Cls();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            gdi::SetPixelV(dc, x, y, px[size_t(y) * size_t(w) + size_t(x)]);
    box.setPicture(box.Image());
    ui::Screen::setMousePointer(pointer);
}

void frmQvIconEdit::AdjustBrightnessOverall(ui::PictureBox &box, float factor) {
    AdjustBrightness(box, factor, -1);
}

void frmQvIconEdit::cboBrightnessOverall_Click() {
    // Putting the list back to entry 18 can raise Click again; PanelBusy stops that nested call,
    // and a text that is zero or not a number ends here as no change.
    if (PanelBusy || cboBrightnessOverall.Text().toDouble() == 0)
        return;
    PanelBusy = true;
    // The entry is a percentage added to 100: -90 gives a factor of 0.1, and 5 gives 1.05.
    const float f = float((cboBrightnessOverall.Text().toDouble() + 100) / 100);
    AdjustBrightnessOverall(picBrightness, f);
    cboBrightnessOverall.setListIndex(18);
    // Any non-empty mark tells Proceed that the working copy differs from the icon; Restore clears
    // it, after which Proceed answers that no change was made.
    gDialogString = QStringLiteral("X");
    PanelBusy = false;
}

void frmQvIconEdit::cmdBrightness_Click(int16_t Index) {
    if (PanelBusy)
        return;
    PanelBusy = true;
    switch (Index) {
    case 0:
        gDialogString.clear();
        picBrightness.setPicture(nullptr);
        // Restoring copies the icon again instead of applying an inverse factor, since flooring
        // and clamping lose values that no later step could recover.
        CopyPictureBoxImage(PicIcon, picBrightness);
        break;
    case 1:
        AdjustBrightnessOverall(picBrightness, 1.1f);
        gDialogString = QStringLiteral("X");
        break;
    case 2:
        AdjustBrightnessOverall(picBrightness, 0.9f);
        gDialogString = QStringLiteral("X");
        break;
    default:
        break;
    }
    PanelBusy = false;
}

void frmQvIconEdit::cboBrightness_Click(int16_t Index) {
    // The index is checked before it selects a box, and the zero test keeps the reset to entry 18
    // from counting as a change.
    if (PanelBusy || Index < 0 || Index > 2 || cboBrightness(Index).Text().toDouble() == 0)
        return;
    PanelBusy = true;
    const float f = float((cboBrightness(Index).Text().toDouble() + 100) / 100);
    AdjustBrightness(picBrightness, f, Index);
    cboBrightness(Index).setListIndex(18);
    gDialogString = QStringLiteral("X");
    PanelBusy = false;
}

// ---- sharpen and soften ----------------------------------------------------------------------------

void frmQvIconEdit::cboSharpenSoften_Click() {
    if (PanelBusy)
        return;
    const int16_t i = int16_t(cboSharpenSoften.ListIndex());
    // Entry 2 is the original image: it reloads the working copy and drops the filters applied so
    // far. The other entries filter what the box already shows, so choosing one after another
    // accumulates.
    if (i == 2) {
        picSharpenSoften.setPicture(nullptr);
        CopyPictureBoxImage(PicIcon, picSharpenSoften);
        return;
    }
    PreviewSharpenSoften(i);
}

void frmQvIconEdit::PreviewSharpenSoften(int16_t mode) {
    // Refuses entry 2 and an empty selection (-1), neither of which is a filter.
    if (mode != 0 && mode != 1 && mode != 3 && mode != 4)
        return;
    const int16_t pointer = ui::Screen::MousePointer();
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int w = clientW(PicIcon), h = clientH(PicIcon);
    const gdi::HDC dc = picSharpenSoften.hDC(), mdc = picMask.hDC();
    // The channel snapshot, [x][y][channel].
    std::vector<float> snap(size_t(w) * size_t(h) * 3);
    auto at = [h](int x, int y, int k) { return (size_t(x) * size_t(h) + size_t(y)) * 3 + size_t(k); };
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            int32_t r, g, b;
            SplitRGB(int32_t(gdi::GetPixel(dc, x, y) & 0xFFFFFF), r, g, b);
            snap[at(x, y, 0)] = float(r);
            snap[at(x, y, 1)] = float(g);
            snap[at(x, y, 2)] = float(b);
        }
    // Transparent pixels are not rewritten, but their displayed colour is in the snapshot and
    // still counts as a neighbour of the opaque pixels beside them.
    auto opaque = [&](int x, int y) { return (gdi::GetPixel(mdc, x, y) & 0xFFFFFF) != 0xFFFFFF; };
    if (mode <= 1) {
        const float k = mode == 0 ? 0.4f : 0.2f;
        // Only the up-left neighbour is needed, so the first column and row are left alone while
        // the last ones are filtered.
        for (int x = 1; x <= w - 1; ++x)
            for (int y = 1; y <= h - 1; ++y) {
                if (!opaque(x, y))
                    continue;
                int16_t c[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const float C = snap[at(x, y, ch)], UL = snap[at(x - 1, y - 1, ch)];
                    // Pushes the value away from its up-left neighbour by the fraction k: at 0.2,
                    // 200 beside 0 becomes 240, and 10 beside 100 becomes -8, which is why the
                    // clamp follows.
                    c[ch] = int16_t(std::nearbyint(C + k * (C - UL)));
                }
                ClampRGB(c[0], c[1], c[2]);
                gdi::SetPixelV(dc, x, y, uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16);
            }
    } else {
        // The cross needs a neighbour on all four sides, so the whole one-pixel border keeps its
        // values.
        for (int x = 1; x <= w - 2; ++x)
            for (int y = 1; y <= h - 2; ++y) {
                if (!opaque(x, y))
                    continue;
                int c[3];
                for (int ch = 0; ch < 3; ++ch) {
                    const double C = snap[at(x, y, ch)];
                    const double S = C + snap[at(x - 1, y, ch)] + snap[at(x, y - 1, ch)] +
                                     snap[at(x, y + 1, ch)] + snap[at(x + 1, y, ch)];
                    // S already contains C, so mode 3 weighs the centre 13/25 and each neighbour
                    // 3/25, and mode 4 weighs all five equally. A lone 100 among zeros becomes 52
                    // or 20. The weights add up to 1, so an even area is unchanged and no clamp is
                    // needed.
                    c[ch] = int(std::nearbyint(mode == 3 ? (10 * C + 3 * S) / 25 : S / 5));
                }
                gdi::SetPixelV(dc, x, y, uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16);
            }
    }
    picSharpenSoften.setPicture(picSharpenSoften.Image());
    ui::Screen::setMousePointer(pointer);
}
