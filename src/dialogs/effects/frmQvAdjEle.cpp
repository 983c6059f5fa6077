// The adjust-elements window.
#include "dialogs/effects/frmQvAdjEle.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/DIBViews.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <array>

namespace {

// Shifts the three colour channels through lookup tables, first on a small sample and at the end
// on the whole image. A new amount, tick or picked colour leads to UpdateAdjustPreview, which
// stretches sample_ afresh from the document and runs AdjustChannels on it. Proceed uses sample_
// for a full-size work copy and paints that back if no Cancel came. Because progress lets events
// through, busy_ and previewing_ keep the two apart: a change during a preview is redrawn after
// it, and a Proceed waits for its end. filling_ silences the handlers while code sets the lists.
constexpr int32_t kClientWidth = 790, kClientHeight = 380;
constexpr int32_t kFrameSide = 242;
constexpr int32_t kMiniatureLeft = 272, kSampleLeft = 528, kPreviewTop = 12;
// The index is the amount plus 100: -100 is entry 0 and 100 is entry 200.
constexpr int16_t kZeroEntry = 100; // "0" in a list of "-100" .. "100"

void PixelBox(ui::PictureBox &box, int32_t back) {
    box.setBorderStyle(0);
    box.setScaleMode(ui::vbPixels);
    box.setAutoRedraw(true);
    box.setBackColor(back);
}

// The byte each value of one channel becomes.
std::array<uint8_t, 256> ShiftTable(int32_t inOffset) {
    // The clamp must come before the narrowing to a byte: with an offset of 77, 200 gives 277 and
    // becomes 255, where the bare cast would wrap it to 21. With -51, 30 becomes 0.
    std::array<uint8_t, 256> t{};
    for (int32_t v = 0; v < 256; ++v)
        t[size_t(v)] = uint8_t(std::clamp(v + inOffset, 0, 255));
    return t;
}

} // namespace

// Members are built in the order the header declares them, not in the order of this list. fraPanel
// and picMiniatureContainer must therefore stay declared ahead of the controls that take them as
// parent.
frmQvAdjEle::frmQvAdjEle()
    : SampleDialog(QStringLiteral("frmQvAdjEle"), QStringLiteral("Adjust Elements of Pixels"), kClientWidth,
                   kClientHeight),
      fraPanel(*this, QStringLiteral("fraPanel")), lblAdj(fraPanel, QStringLiteral("lblAdj")),
      ckbExcludeWhiteBgd(fraPanel, QStringLiteral("ckbExcludeWhiteBgd")),
      picExcludeBgdColor(fraPanel, QStringLiteral("picExcludeBgdColor")),
      cmdRestore(fraPanel, QStringLiteral("cmdRestore")),
      picMiniatureContainer(*this, QStringLiteral("picMiniatureContainer")),
      picMiniature(picMiniatureContainer, QStringLiteral("picMiniature")),
      ucViewportA1(*this, QStringLiteral("ucViewportA1")),
      ckbShowFullSize(*this, QStringLiteral("ckbShowFullSize")) {
    fraPanel.Move(10, 8, 250, 300);
    // Inside the frame places are in twips.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Takes pixels and converts them; at 15 twips per pixel an x of 12 becomes 180. Controls
    // placed directly on the window are moved in pixels without it.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    place(lblAdj, 12, 20, 226, 17);
    lblAdj.setCaption(QStringLiteral("+ / - Percent of value 255"));
    const char *names[3] = {"Red", "Green", "Blue"};
    for (int16_t k = 0; k < 3; ++k) {
        const int y = 48 + 34 * k;
        ui::Label &name = lblElement.Add(k, fraPanel);
        place(name, 12, y + 3, 46, 17);
        name.setCaption(QString::fromLatin1(names[k]));
        place(cboElement.Add(k, fraPanel, int16_t(2)), 62, y, 80, 21);
        for (int16_t s = 0; s < 2; ++s) {
            // Channel k owns button 2k, which raises, and 2k + 1, which lowers: green has 2 and 3.
            // The click handlers rely on this numbering to find the list from the button and the
            // buttons from the list.
            ui::CommandButton &b = cmdAdjElement.Add(int16_t(2 * k + s), fraPanel);
            place(b, 150 + 28 * s, y, 24, 21);
            b.setStyle(1);
            b.setPicture(StepPicture(s == 0));
        }
    }
    place(ckbExcludeWhiteBgd, 12, 154, 180, 21);
    ckbExcludeWhiteBgd.setCaption(QStringLiteral("Exclude designated color"));
    place(picExcludeBgdColor, 200, 154, 32, 21);
    picExcludeBgdColor.setBackColor(0xFFFFFF);
    picExcludeBgdColor.setToolTipText(QStringLiteral("Color to exclude"));
    ui::Label &hint = lblRemarks.Add(0, fraPanel);
    place(hint, 12, 184, 226, 50);
    hint.setWordWrap(true);
    hint.setCaption(QStringLiteral("(To change, tick Show Original Canvas and right click on source image)"));
    place(cmdRestore, 12, 250, 90, 28);
    cmdRestore.setCaption(QStringLiteral("Restore"));

    PixelBox(picMiniatureContainer, 0x808080);
    picMiniatureContainer.Move(kMiniatureLeft, kPreviewTop, kFrameSide, kFrameSide);
    PixelBox(picMiniature, 0xFFFFFF);
    picMiniature.Move(0, 0, kFrameSide, kFrameSide);
    // The captions are indexed like lblRemarks, whose entry 0 is the hint in the panel; the loop
    // starts at 1 and leaves the empty string unused.
    const char *captions[3] = {"", "(Original)", "(Result)"};
    for (int16_t i = 1; i <= 2; ++i) {
        ui::Label &l = lblRemarks.Add(i, *this);
        l.Move(i == 1 ? kMiniatureLeft : kSampleLeft, kPreviewTop + kFrameSide + 4, kFrameSide, 17);
        l.setAlignment(ui::vbCenter);
        l.setCaption(QString::fromLatin1(captions[i]));
    }
    // The viewer covers the same square as the miniature, so one of the two has to be hidden at
    // any time.
    ucViewportA1.Move(kMiniatureLeft, kPreviewTop, kFrameSide, kFrameSide);
    ucViewportA1.setVisible(false);
    ckbShowFullSize.Move(kMiniatureLeft, kPreviewTop + kFrameSide + 28, 200, 21);
    ckbShowFullSize.setCaption(QStringLiteral("Show original canvas"));

    cboElement.connect(&ui::Control::Click, [this](int16_t i) { cboElement_Click(i); });
    cmdAdjElement.connect(&ui::Control::Click, [this](int16_t i) { cmdAdjElement_Click(i); });
    ckbExcludeWhiteBgd.Click.connect([this] { ckbExcludeWhiteBgd_Click(); });
    ckbShowFullSize.Click.connect([this] { ckbShowFullSize_Click(); });
    picMiniature.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMiniature_MouseUp(b, s, x, y); });
    ucViewportA1.NotifyClickData.connect([this](int32_t b, int32_t x, int32_t y, int32_t c) {
        ucViewportA1_NotifyRightClickData(b, x, y, c);
    });
    cmdRestore.Click.connect([this] { cmdRestore_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
}

int32_t frmQvAdjEle::ChannelOffset(float f) {
    // The product is taken from the float, whose small error can decide a half: 30 percent gives
    // about 76.500003 and so 77, while 90 percent gives about 229.499994 and so 229.
    return num::CLng(double(f) * 255.0);
}

int32_t frmQvAdjEle::Amount(int16_t k) const {
    // Text that is not a number counts as 0, which leaves the channel unchanged.
    return cboElement(k).Text().trimmed().toInt();
}

void frmQvAdjEle::Form_Load() {
    // Setting a list's index below raises its Click. Both flags hold until the controls and the
    // viewer are filled, so no preview starts from a half-filled window.
    busy_ = true;
    filling_ = true;
    cancelPending_ = previewing_ = previewAgain_ = proceedPending_ = false;
    gCancelFlag = 0;
    for (int16_t k = 0; k < 3; ++k) {
        ui::ComboBox &list = cboElement(k);
        // Emptied first, so loading again does not append a second set of amounts and upset the
        // index rule of kZeroEntry.
        list.Clear();
        for (int32_t p = -100; p <= 100; ++p)
            list.AddItem(QString::number(p));
        list.setListIndex(kZeroEntry);
    }
    picMiniatureContainer.Move(kMiniatureLeft, kPreviewTop, kFrameSide, kFrameSide);
    ucViewportA1.Move(kMiniatureLeft, kPreviewTop, picMiniatureContainer.Width(),
                      picMiniatureContainer.Height());
    FitPictureInFrame(picMiniatureContainer, picMiniature, gImageWidth, gImageHeight, false);
    // Centres the window and fills the sample (the miniature's size) from the document's image.
    PrepareSample(kSampleLeft, kPreviewTop, kFrameSide);
    // Clears what an earlier load painted; without a sample bitmap the miniature then stays blank.
    picMiniature.setPicture(nullptr);
    picMiniature.Cls();
    // The original has to be painted now, while sample_ still holds unchanged colours; the first
    // preview shifts them in place.
    if (sample_.DIBhDIB())
        sample_.PaintFromDIBToPic(sample_, &picMiniature, 0, 0);
    picMiniature.Refresh();

    ckbShowFullSize.setValue(0);
    picMiniatureContainer.setVisible(true);
    ucViewportA1.setVisible(false);
    ckbExcludeWhiteBgd.setValue(0);
    picExcludeBgdColor.setBackColor(0xFFFFFF);
    // The middle entry has room both ways, and the list handlers that normally set these states
    // are silenced here.
    for (int16_t i = 0; i < 6; ++i)
        cmdAdjElement(i).setEnabled(true);

    // The viewer holds the whole image at zoom 1, for picking the designated colour.
    clsDIB *doc = HostDIB();
    ucViewportA1.DIB.ClearUp();
    if (doc && doc->DIBhDIB() && ucViewportA1.DIB.CreateBlankDIB(gImageWidth, gImageHeight))
        ucViewportA1.DIB.PaintFromDIBtoDIB(*doc, ucViewportA1.DIB);
    ucViewportA1.ViewportResize();
    ucViewportA1.setToReportRightClickDataInScrollMode(true);
    filling_ = false;
    busy_ = false;
}

// The first result is drawn here, since Form_Load has cleared busy_ by now. Later activations draw
// it again.
void frmQvAdjEle::Form_Activate() {
    ProgressEnd();
    UpdateAdjustPreview();
}

// Frees the full-size copy in the viewer along with the sample; Form_Load makes both anew.
void frmQvAdjEle::Form_Unload(int16_t &) {
    ReleaseSample();
    ucViewportA1.DIB.ClearUp();
}

void frmQvAdjEle::UpdateAdjustPreview() {
    if (previewing_) {
        // A change made while the preview is drawn (its progress lets events through).
        previewAgain_ = true;
        return;
    }
    if (!BeginRun())
        return;
    previewing_ = true;
    // Each round reads the lists again, so several changes during one drawing cost a single
    // further round that shows the latest amounts.
    do {
        // Cleared before the amounts are read; clearing it after the work would lose a change that
        // came in meanwhile.
        previewAgain_ = false;
        const int32_t r = Amount(0), g = Amount(1), b = Amount(2);
        // AdjustChannels works in place, so each round needs fresh pixels: without the stretch,
        // +30 percent drawn twice would add 77 two times, 154 in all.
        if (RestretchSample()) {
            AdjustChannels(sample_, float(r) / 100.0f, float(g) / 100.0f, float(b) / 100.0f);
            ShowPreview(sample_);
        }
    } while (previewAgain_ && !CancelRequested());
    // Must be false before the waiting Proceed is called below, or that call would only mark
    // itself as waiting again.
    previewing_ = false;
    // A true result ends the matter here, and a waiting Proceed is not carried out.
    if (EndRun())
        return;
    if (proceedPending_) {
        proceedPending_ = false;
        cmdProceed_Click();
    }
}

void frmQvAdjEle::AdjustChannels(clsDIB &ioImage, float fR, float fG, float fB) {
    if (!ioImage.DIBhDIB())
        return;
    PixelArrayView view;
    MapDIBToPixelArray(view, ioImage);
    if (!view.attached())
        return;
    // Tick, colour and offsets are read once, before the rows. A change let in by ProgressRow
    // therefore waits for the next pass and cannot split the image between two settings.
    const bool exclude = ckbExcludeWhiteBgd.Value() == 1;
    const int32_t spared = picExcludeBgdColor.BackColor();
    // The colour number holds red in its low byte and blue in its third: 0x0000FF gives sR = 255
    // and sG = sB = 0.
    const uint8_t sR = uint8_t(spared & 0xFF), sG = uint8_t((spared >> 8) & 0xFF),
                  sB = uint8_t((spared >> 16) & 0xFF);
    // Each pixel depends on itself alone, so the image is changed where it lies.
    const auto tR = ShiftTable(ChannelOffset(fR)), tG = ShiftTable(ChannelOffset(fG)),
               tB = ShiftTable(ChannelOffset(fB));
    const int32_t w = view.width(), h = view.height();
    ProgressStart();
    for (int32_t y = 0; y < h; ++y) {
        BGRA *row = view.row(y);
        // Chosen per row, so the unticked case does not compare every pixel.
        if (exclude) {
            for (int32_t x = 0; x < w; ++x) {
                BGRA &p = row[x];
                // The match is exact on all three channels and ignores alpha: with white spared, a
                // pixel of 255, 255, 254 is still shifted.
                if (p.b == sB && p.g == sG && p.r == sR)
                    continue;
                p.b = tB[p.b];
                p.g = tG[p.g];
                p.r = tR[p.r];
            }
        } else {
            for (int32_t x = 0; x < w; ++x) {
                BGRA &p = row[x];
                p.b = tB[p.b];
                p.g = tG[p.g];
                p.r = tR[p.r];
            }
        }
        ProgressRow(y, h);
        // Cancel counts only within a run; a direct call with busy_ false goes through to the last
        // row. After the break the lower rows are unshifted, so Proceed checks for Cancel again
        // before it uses the result.
        if (busy_ && CancelRequested())
            break; // a copy: the rest is not wanted
    }
    // Reached after a break too, so the view is released before the caller paints from the image.
    view.detach();
    ProgressEnd();
}

void frmQvAdjEle::cboElement_Click(int16_t Index) {
    // Nothing while the window sets its lists, nor during Proceed; a choice made while a preview is
    // drawn is drawn after it.
    if (filling_ || (busy_ && !previewing_))
        return;
    ui::ComboBox &list = cboElement(Index);
    // At 100 the raising button goes off and at -100 the lowering one. For blue, Index 2, these
    // are buttons 4 and 5.
    cmdAdjElement(int16_t(2 * Index)).setEnabled(list.ListIndex() < list.ListCount() - 1);
    cmdAdjElement(int16_t(2 * Index + 1)).setEnabled(list.ListIndex() > 0);
    UpdateAdjustPreview();
}

void frmQvAdjEle::cmdAdjElement_Click(int16_t Index) {
    if (filling_ || (busy_ && !previewing_))
        return;
    // No redraw is asked for here: the new index raises the list's Click, and cboElement_Click
    // sets the buttons and the preview.
    StepListIndex(cboElement(int16_t(Index / 2)), Index % 2 == 0);
    // The step may have reached an end of the list and disabled the pressed button, so the focus
    // moves on.
    cmdProceed.SetFocus();
}

void frmQvAdjEle::cmdRestore_Click() {
    if (filling_ || (busy_ && !previewing_))
        return;
    // Silences the three Clicks, so that resetting the lists costs one redraw instead of three;
    // the buttons must then be enabled by hand below.
    filling_ = true;
    for (int16_t k = 0; k < 3; ++k)
        cboElement(k).setListIndex(kZeroEntry);
    filling_ = false;
    for (int16_t i = 0; i < 6; ++i)
        cmdAdjElement(i).setEnabled(true);
    UpdateAdjustPreview();
}

void frmQvAdjEle::ckbExcludeWhiteBgd_Click() {
    if (filling_ || (busy_ && !previewing_))
        return;
    UpdateAdjustPreview();
}

// Needs no busy test: it swaps which picture is visible and touches neither the sample nor the
// amounts.
void frmQvAdjEle::ckbShowFullSize_Click() {
    if (ckbShowFullSize.Value() == 1) {
        picMiniatureContainer.setVisible(false);
        ucViewportA1.setVisible(true);
        ucViewportA1.ViewportResize();
    } else {
        picMiniatureContainer.setVisible(true);
        ucViewportA1.setVisible(false);
    }
}

void frmQvAdjEle::picMiniature_MouseUp(int16_t Button, int16_t, float x, float y) {
    // Stricter than the viewer's handler: a pick here is ignored while a preview is drawn as well.
    if (busy_ || Button != ui::vbRightButton)
        return;
    const int32_t c = picMiniature.Point(x, y);
    // Point can give a negative number instead of a colour; that is stored as 0, black.
    picExcludeBgdColor.setBackColor(c < 0 ? 0 : c);
    if (ckbExcludeWhiteBgd.Value() == 1)
        UpdateAdjustPreview();
}

void frmQvAdjEle::ucViewportA1_NotifyRightClickData(int32_t inButton, int32_t, int32_t, int32_t inColor) {
    // During a preview the pick is accepted: the swatch changes at once, the pass under way keeps
    // the colour it has read, and the redraw follows.
    if (inButton != 2 || (busy_ && !previewing_))
        return;
    picExcludeBgdColor.setBackColor(inColor < 0 ? 0 : inColor);
    if (ckbExcludeWhiteBgd.Value() == 1)
        UpdateAdjustPreview();
}

void frmQvAdjEle::cmdProceed_Click() {
    if (previewing_) {
        // Pressed while a preview is drawn: Proceed follows its end.
        proceedPending_ = true;
        return;
    }
    if (!BeginRun())
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Events still get through while the rows are worked, so the button is disabled against a
    // second press.
    cmdProceed.setEnabled(false);
    const int32_t r = Amount(0), g = Amount(1), b = Amount(2);
    clsDIB *doc = HostDIB();
    // Without an image, or without memory for the full-size work copy, nothing changes: Cancel.
    bool done = doc && MakeWorkCopy(*doc);
    if (done) {
        AdjustChannels(sample_, float(r) / 100.0f, float(g) / 100.0f, float(b) / 100.0f);
        // A Cancel that came while it ran leaves the image as it was.
        done = !CancelRequested();
        // The document is written in this one step after all rows are done, so it never holds a
        // partly shifted image.
        if (done)
            doc->PaintFromDIBtoDIB(sample_, *doc);
    }
    // By now sample_ is the full-size copy, no longer the preview; it is freed before the window
    // finishes.
    sample_.ClearUp();
    ui::Screen::setMousePointer(ui::vbDefault);
    busy_ = false;
    // False ends like Cancel, with gCancelFlag at -1.
    Finish(done);
}
