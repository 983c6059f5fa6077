// The Resize panel: the whole animation scaled by a percentage of the sides or of the area, or the
// background alone enlarged with the old picture at chosen offsets; the preview of every frame's
// size and place; cutting pixels off the background's edges (the edge dialog, by name); one Undo
// back to the panel's opening. Both operations reload the animation through an intermediate file,
// so that the reader rebuilds masks and palette copies.
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

#include <cmath>
#include <unordered_map>

namespace {

// The scale of the percentage p for a W x H background: p / 100 in single precision, or in "Area"
// mode the side factor that gives p % of the area; the new background by truncation.
struct ResizeScale {
    // The float is deliberate to the result: the value nearest 0.9 lies just under it, so 90 % of
    // a side of 100 truncates to 89, where double would give 90. The preview and the resize both
    // get their numbers from here and must go on sharing them.
    float s = 1.0f;
    int32_t newW = 0, newH = 0;
};

// Works out one side factor for both directions, so the proportions stay the same apart from
// truncation. An empty background skips the area branch, which would otherwise divide by zero.
ResizeScale ScaleFor(double inPercent, bool inArea, int32_t W, int32_t H) {
    ResizeScale r;
    r.s = float(inPercent / 100.0);
    if (inArea && W > 0 && H > 0) {
        const double wh = double(W) * double(H);
        // The wanted area is rounded to whole pixels before the root is taken. For 50 % of 200 x
        // 100, N is 10000 and the factor sqrt(10000 / 20000), about 0.7071, which gives a
        // background of 141 x 70.
        const double N = std::nearbyint(double(r.s) * wh);
        r.s = float(std::sqrt(N / wh));
    }
    r.newW = int32_t(std::trunc(double(W) * double(r.s)));
    r.newH = int32_t(std::trunc(double(H) * double(r.s)));
    return r;
}

// A frame's position and size on the new background. Width and height are at least 1, because
// bitmaps of exactly this size are created from them.
struct Placed {
    int32_t left = 0, top = 0, width = 1, height = 1;
};

// A frame of w x h at (L, T) after the resize: kept or scaled, moved by the offsets, clipped to
// end on column newW or row newH at the latest.
Placed PlaceFrame(const ResizeScale &sc, bool inKeep, int32_t offX, int32_t offY, int32_t w, int32_t h,
                  int32_t L, int32_t T) {
    // Size and position are truncated separately, each from its own original value. At 50 % a
    // frame 25 wide at left 11 becomes 12 wide at left 5.
    int32_t c = inKeep ? w : int32_t(std::trunc(double(w) * double(sc.s)));
    int32_t d = inKeep ? h : int32_t(std::trunc(double(h) * double(sc.s)));
    const int32_t f = inKeep ? L : int32_t(std::trunc(double(L) * double(sc.s)));
    const int32_t e = inKeep ? T : int32_t(std::trunc(double(T) * double(sc.s)));
    if (offX + f + c - 1 > sc.newW)
        c = sc.newW - offX - f + 1;
    if (offY + e + d - 1 > sc.newH)
        d = sc.newH - offY - e + 1;
    // Each axis falls back on its own when nothing is left of it: one pixel at position 0, not at
    // the scaled position. At 50 % a frame 1 wide at left 60 has c = 0 and so ends at left 0 with
    // width 1, while its vertical values stay as computed.
    Placed p;
    p.left = c > 0 ? offX + f : 0;
    p.top = d > 0 ? offY + e : 0;
    p.width = c > 0 ? c : 1;
    p.height = d > 0 ? d : 1;
    return p;
}

// The selected list entry wins over the text field, which counts only when nothing is selected.
// Text that is not a number converts to 0, so the offset is then 0.
int32_t ListValue(const ui::ComboBox &c) {
    const QString t = c.ListIndex() >= 0 ? c.List(c.ListIndex()) : c.Text();
    return int32_t(std::nearbyint(t.trimmed().toDouble()));
}

} // namespace

// Creates the panel's controls and connects their clicks. The handlers rely on the indices given
// here: percentage 0 is the number and 1 the choice between sides and area, offset 0 is left and 1
// is top.
void frmQvGIFani::buildResizeControls() {
    ui::PictureBox &p = *picResize;
    const char *labels[3] = {"Resize %:", "in terms of", "Position orig bkgd to [Left, top]"};
    const int lx[3] = {2, 130, 2}, ly[3] = {5, 5, 53}, lw[3] = {60, 66, 190};
    for (int16_t i = 0; i < 3; ++i) {
        ui::Label &l = lblResize.Add(i, p);
        l.Move(lx[i], ly[i], lw[i], 16);
        l.setCaption(QString::fromLatin1(labels[i]));
    }
    cboResizePercent.Add(0, p, int16_t(2)).Move(64, 2, 60, 22);
    cboResizePercent.Add(1, p, int16_t(2)).Move(198, 2, 110, 22);
    ckbResizeBgdOnly = std::make_unique<ui::CheckBox>(p, QStringLiteral("ckbResizeBgdOnly"));
    ckbResizeBgdOnly->Move(2, 28, 220, 20);
    ckbResizeBgdOnly->setCaption(QStringLiteral("Extend background size only"));
    for (int16_t i = 0; i < 2; ++i)
        cboResizeOffset.Add(i, p, int16_t(2)).Move(196 + 64 * i, 50, 60, 22);
    lblNewSize = std::make_unique<ui::Label>(p, QStringLiteral("lblNewSize"));
    lblNewSize->Move(330, 5, 136, 16);
    cboResizeData = std::make_unique<ui::ComboBox>(p, QStringLiteral("cboResizeData"), int16_t(2));
    cboResizeData->Move(2, 78, 360, 22);
    cmdCutBkgd = std::make_unique<ui::CommandButton>(p, QStringLiteral("cmdCutBkgd"));
    cmdCutBkgd->Move(370, 76, 40, 26);
    cmdCutBkgd->setCaption(QStringLiteral("Cut"));
    cmdCutBkgd->setToolTipText(QStringLiteral("Cut background edge(s)"));
    const char *captions[5] = {"Proceed", "Animate", "Stop", "Undo", "Close"};
    for (int16_t i = 0; i < 5; ++i) {
        ui::CommandButton &b = cmdResize.Add(i, p);
        // Animate and Stop share one place, since just one of them is meant to be seen at a time.
        // Indices 0 to 4 get slots 0, 1, 1, 2, 3, so their tops are 2, 30, 30, 58 and 86.
        const int16_t slot = i == 2 ? 1 : (i > 2 ? int16_t(i - 1) : i);
        b.Move(470, 2 + 28 * slot, 84, 26);
        b.setCaption(QString::fromLatin1(captions[i]));
    }
    cmdResize(0).setToolTipText(QStringLiteral("Proceed to resize"));
    cmdResize(2).setVisible(false);

    cboResizePercent.connect(&ui::Control::Click, [this](int16_t i) { cboResizePercent_Click(i); });
    ckbResizeBgdOnly->Click.connect([this] { ckbResizeBgdOnly_Click(); });
    cboResizeOffset.connect(&ui::Control::Click, [this](int16_t i) { cboResizeOffset_Click(i); });
    cboResizeData->Click.connect([this] { cboResizeData_Click(); });
    cmdCutBkgd->Click.connect([this] { cmdCutBkgd_Click(); });
}

// Prepares the panel only once there are frames and a backup on disk; if either is lacking, it
// returns before the panel is shown. The backup file serves Undo and also the recovery from a
// failed resize or cut, so it has to hold the state from before any operation.
void frmQvGIFani::OpenResizePanel() {
    StopAnimation();
    if (mFrameCount == 0)
        return;
    // The backup comes first: without it the panel's Undo would reload a stale file.
    ui::Screen::setMousePointer(ui::vbHourglass);
    if (!SaveWhole(mRestoreFile)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to save backup for undo; operation cancelled."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    ShowOperationPanel(4);
    cmdResize(1).setVisible(true);
    cmdResize(2).setVisible(false);
    ui::DoEvents();
    ResetResizePanel(true);
    FillResizePreview();
    UpdateResizeOffsetEnabling();
    cboResizePercent_Click(0);
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Puts the panel into one of two states: true for a fresh choice with Undo off, false after a
// finished operation with Undo on. Whether Undo is enabled is later read by Close as the sign that
// there is a change to commit, so it must not be switched for other reasons.
void frmQvGIFani::ResetResizePanel(bool inEnabled) {
    mBusy = true;
    // Position 90 is treated as the 100 % entry here, while the other methods compare the text
    // with 100. If the list of percentages changes, this index has to move with it.
    cboResizePercent(0).setListIndex(90);
    cboResizePercent(0).setEnabled(inEnabled);
    cboResizePercent(1).setEnabled(inEnabled);
    ckbResizeBgdOnly->setValue(0);
    ckbResizeBgdOnly->setEnabled(inEnabled);
    cmdResize(0).setEnabled(cboResizePercent(0).ListIndex() != 90);
    cmdResize(3).setEnabled(!inEnabled);
    if (ckbResizeBgdOnly->Enabled()) {
        cboResizeOffset(0).setEnabled(inEnabled);
        cboResizeOffset(1).setEnabled(inEnabled);
    }
    cmdCutBkgd->setEnabled(inEnabled);
    // The flag is lowered first, because the click handler returns at once while it is set. That
    // handler then has the last word on Proceed, the checkbox, the offsets and Cut; at 100 % it
    // enables Cut even when inEnabled is false.
    mBusy = false;
    cboResizePercent_Click(0);
}

void frmQvGIFani::UpdateResizeOffsetEnabling() {
    const bool on = ckbResizeBgdOnly->Value() == 1;
    cboResizeOffset(0).setEnabled(on);
    cboResizeOffset(1).setEnabled(on);
}

// Fills both lists with 0 up to half of the present background side, so a width of 100 gives 0 to
// 50, and leaves them disabled at 0. Used for percentages up to 100, where the old picture cannot
// be placed on a larger background.
void frmQvGIFani::ResetResizeOffsets() {
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    for (int16_t k = 0; k < 2; ++k) {
        ui::ComboBox &c = cboResizeOffset(k);
        c.Clear();
        const int32_t last = (k == 0 ? W : H) / 2;
        for (int32_t i = 0; i <= last; ++i)
            c.AddItem(QString::number(i));
        c.setListIndex(0);
        c.setEnabled(false);
    }
}

// Offers each offset at which the old background still lies wholly inside the new one. From 100 to
// 150 wide there are 50 spare columns, so the list runs from 0 to 50 and starts at 25, which
// centres the picture.
void frmQvGIFani::FillResizeOffsetsForEnlarging() {
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    const ResizeScale sc =
        ScaleFor(cboResizePercent(0).Text().toDouble(), cboResizePercent(1).ListIndex() == 1, W, H);
    const int32_t extra[2] = {std::max(0, sc.newW - W), std::max(0, sc.newH - H)};
    for (int16_t k = 0; k < 2; ++k) {
        ui::ComboBox &c = cboResizeOffset(k);
        c.Clear();
        for (int32_t i = 0; i <= extra[k]; ++i)
            c.AddItem(QString::number(i));
        // An odd surplus has no exact middle; with the default rounding mode a half goes to the
        // even number, so 5 spare pixels give 2 and 7 give 4.
        c.setListIndex(int32_t(std::nearbyint(extra[k] / 2.0)));
        c.setEnabled(true);
    }
}

// Brings the dependent controls in line with the percentage, then redraws the preview. The
// controls come first because the preview reads the tick and the offsets.
void frmQvGIFani::cboResizePercent_Click(int16_t Index) {
    if (mBusy || cboFrame.ListCount() == 0)
        return;
    const double p = cboResizePercent(0).Text().toDouble();
    if (Index == 0) {
        cmdResize(0).setEnabled(p != 100);
        // Ticking the box or selecting an offset from code can reach the click handlers of this
        // panel; with mBusy set they return at once instead of filling the preview from
        // half-updated lists.
        mBusy = true;
        if (p > 100) {
            ckbResizeBgdOnly->setEnabled(true);
            FillResizeOffsetsForEnlarging();
        } else {
            // Extending the background alone needs more than 100 %, so the tick is removed as well
            // as disabled; a tick left behind would still be read by the preview and the resize.
            ckbResizeBgdOnly->setValue(0);
            ckbResizeBgdOnly->setEnabled(false);
            ResetResizeOffsets();
        }
        mBusy = false;
    }
    // Cutting works on the animation at its present size, so it is offered only while no other
    // percentage is chosen.
    cmdCutBkgd->setEnabled(p == 100);
    mBusy = true;
    FillResizePreview();
    mBusy = false;
}

void frmQvGIFani::ckbResizeBgdOnly_Click() {
    if (mBusy || cboFrame.ListCount() == 0)
        return;
    mBusy = true;
    FillResizePreview();
    UpdateResizeOffsetEnabling();
    mBusy = false;
}

void frmQvGIFani::cboResizeOffset_Click(int16_t) {
    if (mBusy || cboFrame.ListCount() == 0)
        return;
    if (ckbResizeBgdOnly->Value() == 1 && cboResizePercent(0).Text().toDouble() != 100) {
        mBusy = true;
        FillResizePreview();
        mBusy = false;
    }
}

void frmQvGIFani::cboResizeData_Click() {
    if (mBusy || cboFrame.ListCount() == 0)
        return;
    // Rows and frames correspond only when the counts agree. At 100 % the preview list is empty,
    // and a selection taken from it would not name a frame.
    if (cboResizeData->ListCount() == cboFrame.ListCount())
        cboFrame.setListIndex(cboResizeData->ListIndex());
}

// Shows what Proceed would do without touching the animation, through the same ScaleFor and
// PlaceFrame calls as ResizeAnimation. A change to the inputs in one of the two has to be made in
// the other, or the list no longer tells the truth.
void frmQvGIFani::FillResizePreview() {
    cboResizeData->Clear();
    lblNewSize->setCaption(QString());
    if (mFrameCount < 1)
        return;
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    const double p = cboResizePercent(0).Text().toDouble();
    if (p == 100) {
        lblNewSize->setCaption(QStringLiteral("Bgd size  ") + QString::number(W) + QStringLiteral(" x ") +
                               QString::number(H));
        return;
    }
    const ResizeScale sc = ScaleFor(p, cboResizePercent(1).ListIndex() == 1, W, H);
    const bool ticked = ckbResizeBgdOnly->Value() == 1;
    // Frames keep their pixels only for a real enlargement with the box ticked; otherwise they are
    // scaled with the background.
    const bool keep = ticked && p / 100 > 1;
    // The offsets count only where the resize uses them: with the background alone extended.
    const int32_t offX = ticked ? ListValue(cboResizeOffset(0)) : 0;
    const int32_t offY = ticked ? ListValue(cboResizeOffset(1)) : 0;
    for (int16_t n = 1; n <= mFrameCount; ++n) {
        const Placed r = PlaceFrame(sc, keep, offX, offY, cGIF.FrameWidth(n), cGIF.FrameHeight(n),
                                    cGIF.FrameLeft(n), cGIF.FrameTop(n));
        cboResizeData->AddItem(QString::number(n) + QStringLiteral("     ") + QString::number(r.width) +
                               QStringLiteral(" x ") + QString::number(r.height) + QStringLiteral("    [") +
                               QString::number(r.left) + QStringLiteral(", ") + QString::number(r.top) +
                               QStringLiteral("]"));
    }
    lblNewSize->setCaption(QStringLiteral("Bgd size  ") + QString::number(sc.newW) + QStringLiteral(" x ") +
                           QString::number(sc.newH));
    if (cboFrame.ListIndex() >= 0 && cboFrame.ListIndex() < cboResizeData->ListCount())
        cboResizeData->setListIndex(cboFrame.ListIndex());
}

// Handles the panel's five buttons. Playing and stopping return early; the other three change,
// restore or leave the animation.
void frmQvGIFani::cmdResize_Click(int16_t Index) {
    if (Index == 1 || Index == 2) {
        PanelPlay(cmdResize, 1, 2, Index == 1);
        return;
    }
    // A visible Stop button is taken as a running playback. It is stopped through this same method
    // before frames are replaced or the panel closes.
    if (cmdResize(2).Visible())
        cmdResize_Click(2);
    auto showBgdInfo = [this] {
        lblBgdInfo.setCaption(QStringLiteral("Current Bgd: ") + QString::number(cGIF.BgdWidth()) +
                              QStringLiteral(" x ") + QString::number(cGIF.BgdHeight()) +
                              QStringLiteral("   ") + mGlobalPaletteText);
    };
    switch (Index) {
    case 0: {
        const int32_t p = int32_t(std::nearbyint(cboResizePercent(0).Text().toDouble()));
        if (p == 100) {
            ui::MsgBox(QStringLiteral("Please select a size other than 100%"), ui::vbOKOnly, kTitle);
            return;
        }
        if (p < 100 && ckbResizeBgdOnly->Value() == 1) {
            ui::MsgBox(
                QStringLiteral("Cannot resize background only, when smaller than original background size."),
                ui::vbOKOnly, kTitle);
            return;
        }
        // A refusal, a failure or a window closed during the work ends here, before any display
        // buffer or control is brought up to date for an animation that may be gone.
        if (!ResizeAnimation() || !IsLoaded())
            return;
        PrepareDisplayBuffers();
        // Returns the choice to 100 % and enables Undo. The percentage applied to the old size, so
        // leaving it selected would preview a second resize on top of the first.
        ResetResizePanel(false);
        mBusy = true;
        FillResizePreview();
        mBusy = false;
        showBgdInfo();
        mPanelChanged = true;
        break;
    }
    case 3:
        // The selected frame and the film strip position are noted before the reload, since they
        // are read from controls that belong to the animation being replaced.
        mRememberedFrame = ListFrame();
        mRememberedFilmTop = int16_t(vsbFilm.Value());
        if (!FileExists(mRestoreFile)) {
            ui::MsgBox(QStringLiteral("Temporary file for restore missing."), ui::vbExclamation, kTitle);
            return;
        }
        if (ui::MsgBox(QStringLiteral("Restore to original size?"), ui::vbQuestion | ui::vbYesNo, kTitle) ==
            ui::vbNo)
            return;
        ReloadAnimation(mRestoreFile, true);
        RestoreFrameSelection();
        PrepareDisplayBuffers();
        showBgdInfo();
        ResetResizePanel(true);
        mBusy = true;
        FillResizePreview();
        mBusy = false;
        ShowFrameCountInfo();
        mPanelChanged = false;
        cmdPaletteBrightenDarken(2).setEnabled(false);
        break;
    case 4:
        // Undo is enabled only after a finished operation that has not been taken back. Without
        // one, closing just hides the panel and commits nothing.
        if (cmdResize(3).Enabled()) {
            ShowCurrentFileSize();
            SnapshotPalettes();
            CommitChanges();
        }
        ShowOperationPanel(0);
        break;
    default:
        break;
    }
}

// Turns the 32-bit picture in DIBwork into palette indices in the frame's colour bitmap. Both must
// already exist: DIBwork with four bytes per pixel, the frame's bitmap with one, normally at the
// same size.
bool frmQvGIFani::MapWorkImageToFramePalette(int16_t inFrame) {
    const bool local = cGIF.LocalPaletteUsed(inFrame) || !cGIF.GlobalPaletteExists();
    const uint8_t *pal = local ? cGIF.LocalPalettePtr(inFrame) : cGIF.GlobalPalettePtr();
    int32_t entries = local ? cGIF.LocalPaletteEntries(inFrame) : cGIF.GlobalPaletteEntries();
    // An index has to fit in one byte, so a count that is unusable or too large becomes 256.
    if (entries <= 0 || entries > 256)
        entries = 256;
    // The first entry of each colour, found once: entries are blue, green, red, 0.
    std::unordered_map<uint32_t, uint8_t> first;
    first.reserve(size_t(entries) * 2);
    // Running backwards lets the lowest index overwrite the later ones. If entries 0 and 5 are
    // both black, 5 is stored first and then replaced by 0, so black pixels get index 0.
    for (int32_t i = entries - 1; i >= 0; --i) {
        const uint32_t bgr =
            uint32_t(pal[4 * i]) | uint32_t(pal[4 * i + 1]) << 8 | uint32_t(pal[4 * i + 2]) << 16;
        first[bgr] = uint8_t(i);
    }
    clsDIB &img = cGIF.FrameDIBXOR(inFrame);
    const int32_t w = std::min(img.DIBWidth(), DIBwork.DIBWidth()),
                  h = std::min(img.DIBHeight(), DIBwork.DIBHeight());
    // Colours here have 24 bits, so this start value equals none of them and the first pixel is
    // always looked up. After that, runs of one colour cost one lookup.
    uint32_t lastColour = 0xFFFFFFFFu;
    uint8_t lastIndex = 0;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *src = clsGIF::PixelRow(DIBwork, y);
        uint8_t *dst = clsGIF::PixelRow(img, y);
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c =
                uint32_t(src[4 * x]) | uint32_t(src[4 * x + 1]) << 8 | uint32_t(src[4 * x + 2]) << 16;
            if (c != lastColour) {
                const auto it = first.find(c);
                lastColour = c;
                // A colour that the palette lacks becomes index 0; no nearest colour is searched
                // for.
                lastIndex = it == first.end() ? 0 : it->second;
            }
            dst[x] = lastIndex;
        }
    }
    return true;
}

// Writes the changed animation to a temporary file and opens it again. Returns true only if the
// reread animation is in place; on false the caller must not treat the operation as done.
bool frmQvGIFani::ReloadThroughIntermediary() {
    const QString P = gTempFolder + QStringLiteral("tmpResizedIntermediary.tmp");
    // Copies are taken because opening the intermediate file can replace both members; they are
    // put back whether or not it succeeded.
    const QString fileSpec = mFileSpec, displayName = mDisplayName;
    bool reloaded = false;
    if (SaveWhole(P)) {
        ui::DoEvents();
        // Handling pending events can let the window close and unload the animation. Then the file
        // is removed and neither a message nor the backup is brought up.
        if (!IsLoaded()) { // unloaded meanwhile: nothing more to show
            DeleteFileIfAllowed(P);
            return false;
        }
        reloaded = OpenAnimationFile(P, 1);
    }
    // The animation keeps its own name; the intermediate file is only its way back in.
    mFileSpec = fileSpec;
    mDisplayName = displayName;
    if (FileExists(P))
        DeleteFileIfAllowed(P);
    if (!reloaded) {
        // The half-made result cannot be shown: back to the state at the panel's opening.
        if (FileExists(mRestoreFile))
            ReloadAnimation(mRestoreFile, true);
        ui::MsgBox(QStringLiteral("Failed to write or read back the intermediate file ") + P +
                       QStringLiteral("; the animation is as it was when the panel opened."),
                   ui::vbExclamation, kTitle);
    }
    return reloaded;
}

// Checks the size, asks, then changes the frames one by one, the background last, and reloads.
// Nothing is altered before the user has agreed, so the refusals above that point need no
// recovery.
bool frmQvGIFani::ResizeAnimation() {
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    const bool ticked = ckbResizeBgdOnly->Value() == 1;
    const int32_t offX = ticked ? ListValue(cboResizeOffset(0)) : 0;
    const int32_t offY = ticked ? ListValue(cboResizeOffset(1)) : 0;
    const double p = cboResizePercent(0).Text().toDouble();
    const ResizeScale sc = ScaleFor(p, cboResizePercent(1).ListIndex() == 1, W, H);
    // The new background must lie within 8 to 800 by 8 to 600. These limits also keep the later
    // conversions of size and position to int16_t within range.
    if (sc.newW < 8 || sc.newH < 8) {
        ui::MsgBox(
            QStringLiteral("Will result in background width or height smaller than 8 pixels, not allowed."),
            ui::vbOKOnly, kTitle);
        return false;
    }
    if (sc.newW > 800) {
        ui::MsgBox(QStringLiteral("Will result in background width greater then 800not allowed."),
                   ui::vbOKOnly, kTitle);
        return false;
    }
    if (sc.newH > 600) {
        ui::MsgBox(QStringLiteral("Will result in background height greater then 600not allowed."),
                   ui::vbOKOnly, kTitle);
        return false;
    }
    if (ui::MsgBox(ticked ? QStringLiteral("Resize background/screen only?")
                          : QStringLiteral("Proceed to resize frame series?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return false;
    const bool keep = ticked && p / 100 > 1;
    ui::Screen::setMousePointer(ui::vbHourglass);
    mBusy = true;
    lblFileSpec.setVisible(false);
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    // The background takes its new size after the frames: until then each frame's transparent
    // backdrop covers the whole of the old background, wherever the frame lies in it.
    for (int16_t n = 1; n <= mFrameCount; ++n) {
        const int32_t w = cGIF.FrameWidth(n), h = cGIF.FrameHeight(n), L = cGIF.FrameLeft(n),
                      T = cGIF.FrameTop(n);
        const Placed r = PlaceFrame(sc, keep, offX, offY, w, h, L, T);
        // When only the background grows, the pixels stay as they are and just the positions move:
        // offset 25 takes a frame from left 10 to left 35. With both offsets 0 there is nothing to
        // write.
        if (keep) {
            if (offX != 0 || offY != 0) {
                cGIF.setFrameLeft(n, int16_t(r.left));
                cGIF.setFrameTop(n, int16_t(r.top));
            }
        } else {
            // The frame opaque at its own size, its transparent pixels in its transparent colour,
            // stretched by whole pixels so that no colour appears that the frame lacks.
            if (DIBwork2.CreateBlankDIB(w, h, 32, 0xFFFFFF) &&
                DIBwork.CreateBlankDIB(r.width, r.height, 32, 0xFFFFFF)) {
                // The negative offsets cancel the frame's own position, so its top left corner
                // falls on 0, 0 of a bitmap no larger than the frame. The draw must come before
                // the frame's bitmaps are replaced and its position is changed below, as it needs
                // the old ones.
                cGIF.FrameDraw(DIBwork2.DIBhDC(), n, int16_t(-L), int16_t(-T), true, true);
                const int previous = gdi::SetStretchBltMode(DIBwork.DIBhDC(), gdi::COLORONCOLOR);
                gdi::StretchBlt(DIBwork.DIBhDC(), 0, 0, r.width, r.height, DIBwork2.DIBhDC(), 0, 0, w, h,
                                gdi::SRCCOPY);
                if (previous != 0)
                    gdi::SetStretchBltMode(DIBwork.DIBhDC(), previous);
                // The stretched picture is already in DIBwork, so the frame's old bitmaps can be
                // given up for blank ones of the new size. The mapping that follows fills in the
                // colour indices; the mask stays blank until the reload.
                cGIF.FrameDIBXOR(n).CreateBlankDIB(r.width, r.height, 8, 0xFFFFFF, true);
                cGIF.FrameDIBAND(n).CreateBlankDIB(r.width, r.height, 1, 0xFFFFFF, true);
                MapWorkImageToFramePalette(n);
            }
            cGIF.setFrameLeft(n, int16_t(r.left));
            cGIF.setFrameTop(n, int16_t(r.top));
        }
        UpdateProgressBar(picProgressContainer, picProgress, int32_t(std::nearbyint(n * 100.0 / mFrameCount)),
                          true);
        if (WorkStopped()) {
            // A close came while the frames were resized: the half-made result is not kept.
            DIBwork.ClearUp();
            DIBwork2.ClearUp();
            ResetProgressBar(picProgressContainer, picProgress, false, true);
            lblFileSpec.setVisible(true);
            ui::Screen::setMousePointer(ui::vbDefault);
            AbandonPanelWork();
            return false;
        }
    }
    cGIF.BgdChangeSize(int16_t(sc.newW), int16_t(sc.newH));
    DIBwork.ClearUp();
    DIBwork2.ClearUp();
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    lblFileSpec.setVisible(true);
    // Drawing and progress are finished, so the panel's handlers may react again during the save
    // and reload.
    mBusy = false;
    ui::Screen::setMousePointer(ui::vbDefault);
    if (!ReloadThroughIntermediary())
        return false;
    if (!WorkStopped()) // (a close waiting now closes the window after the finished resize)
        ui::MsgBox(QStringLiteral("Resize operation completed."), ui::vbOKOnly, kTitle);
    return true;
}

// Asks for edges and an amount, works out every frame's remaining piece, and only then cuts. The
// dialog gets the background size through the global variables and answers in gDialogString as
// side/amount.
void frmQvGIFani::cmdCutBkgd_Click() {
    const int32_t W = cGIF.BgdWidth(), H = cGIF.BgdHeight();
    gImageWidth = W;
    gImageHeight = H;
    gDialogMode = 2;
    gDialogString.clear();
    gCancelFlag = 0;
    WindowRegistry::ShowModal(QStringLiteral("frmQvAdjustEdge"));
    // Everything that is not a usable answer leaves the animation as it is: a cancel, an empty
    // string, other than two parts, text that is not a number, or an amount of 0.
    if (gCancelFlag == -1 || gDialogString.isEmpty())
        return;
    const QStringList parts = gDialogString.split(QLatin1Char('/'));
    if (parts.size() != 2)
        return;
    bool okSide = false, okAmount = false;
    const int32_t side = parts[0].trimmed().toInt(&okSide), amount = parts[1].trimmed().toInt(&okAmount);
    if (!okSide || !okAmount || amount == 0)
        return;
    // The sign of the amount does not matter; -10 cuts as much as 10.
    const int32_t g = std::abs(amount);
    // One choice of edges. The flags say whether the left or top edge loses g pixels; whatever
    // else dw and dh take off comes from the right or bottom.
    struct Cut {
        int8_t dw, dh; // multiples of g taken off the width and the height
        bool left, top;
    };
    // The order follows the side numbers: left, right, top, bottom, left and top, right and top,
    // right and bottom, left and bottom, top and bottom, left and right, all four. The answer 4/10
    // on 200 x 100 gives 190 x 90, with 10 pixels gone at the left and at the top.
    static const Cut cuts[11] = {{1, 0, true, false},  {1, 0, false, false}, {0, 1, false, true},
                                 {0, 1, false, false}, {1, 1, true, true},   {1, 1, false, true},
                                 {1, 1, false, false}, {1, 1, true, false},  {0, 2, false, true},
                                 {2, 0, true, false},  {2, 2, true, true}};
    // A side number outside 0 to 9 selects the last entry, which cuts all four edges.
    const Cut &c = cuts[side >= 0 && side <= 9 ? side : 10];
    const int32_t newW = W - c.dw * g, newH = H - c.dh * g;
    const int32_t cutL = c.left ? g : 0, cutT = c.top ? g : 0;
    if (newW < 8 || newH < 8) {
        ui::MsgBox(QStringLiteral("New background width or height cannot be less than 8 pixels."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    // What is left of one frame: its source corner in old background coordinates, its size a x b,
    // and its position on the new background.
    struct Piece {
        int32_t sx, sy, a, b, left, top;
    };
    // All pieces are computed before the first frame is touched, so that a frame which would
    // vanish stops the cut while the animation is still whole.
    std::vector<Piece> pieces(size_t(std::max<int16_t>(mFrameCount, 0)));
    for (int16_t i = 1; i <= mFrameCount; ++i) {
        const int32_t w = cGIF.FrameWidth(i), h = cGIF.FrameHeight(i), L = cGIF.FrameLeft(i),
                      T = cGIF.FrameTop(i);
        Piece &q = pieces[size_t(i - 1)];
        // With 10 pixels off the left, a frame 20 wide at left 4 loses 6 columns: it is copied
        // from column 10, is 14 wide and now starts at 0. One that starts at 30 keeps its width
        // and moves to 20.
        q.sx = std::max(L, cutL);
        q.a = L < cutL ? w - (cutL - L) : w;
        q.sy = std::max(T, cutT);
        q.b = T < cutT ? h - (cutT - T) : h;
        q.left = std::max(0, L - cutL);
        q.top = std::max(0, T - cutT);
        // This takes care of the right edge. If the width falls from 100 to 90 by a cut on the
        // right, a frame 20 wide at left 80 keeps 10 columns.
        if (q.a + q.left > newW)
            q.a = newW - q.left;
        if (q.b + q.top > newH)
            q.b = newH - q.top;
        // A frame lying wholly in a cut strip comes out at zero or below: 5 wide at left 2 with 10
        // cut gives 5 - 8 = -3.
        if (q.a < 1 || q.b < 1) {
            ui::MsgBox(QStringLiteral("Frame ") + QString::number(i) +
                           QStringLiteral(" would be reduce to less than 1 pixel, cannot proceed."),
                       ui::vbOKOnly, kTitle);
            return;
        }
    }
    const QString leftovers[2] = {gTempFolder + QStringLiteral("tmpSuperimposeLocal.bmp"),
                                  gTempFolder + QStringLiteral("tmpSuperimposeLocal.gif")};
    auto removeLeftovers = [&] {
        for (const QString &f : leftovers)
            if (FileExists(f))
                DeleteFileIfAllowed(f);
    };
    mBusy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    lblFileSpec.setVisible(false);
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    bool reloaded = false, failed = false;
    for (int16_t i = 1; i <= mFrameCount; ++i) {
        removeLeftovers();
        const Piece &q = pieces[size_t(i - 1)];
        if (!DIBwork2.CreateBlankDIB(W, H, 32, 0xFFFFFF) || !DIBwork.CreateBlankDIB(q.a, q.b, 32, 0xFFFFFF)) {
            failed = true;
            break;
        }
        // Here the bitmap has the size of the old background and the frame is drawn at its own
        // place, which is why sx and sy can be used directly as the source corner of the copy.
        cGIF.FrameDraw(DIBwork2.DIBhDC(), i, 0, 0, true, true);
        gdi::BitBlt(DIBwork.DIBhDC(), 0, 0, q.a, q.b, DIBwork2.DIBhDC(), q.sx, q.sy, gdi::SRCCOPY);
        cGIF.FrameDIBXOR(i).CreateBlankDIB(q.a, q.b, 8, 0xFFFFFF, true);
        cGIF.FrameDIBAND(i).CreateBlankDIB(q.a, q.b, 1, 0xFFFFFF, true);
        MapWorkImageToFramePalette(i);
        cGIF.setFrameLeft(i, int16_t(q.left));
        cGIF.setFrameTop(i, int16_t(q.top));
        // The frames fill the bar to 90 %; the rest is left for the save and reload after the last
        // one.
        UpdateProgressBar(picProgressContainer, picProgress, int32_t(std::nearbyint(i * 90.0 / mFrameCount)),
                          true);
        // The background shrinks only after the last frame is cut, because each earlier pass draws
        // its frame at its old place on the old background.
        if (i == mFrameCount) {
            cGIF.BgdChangeSize(int16_t(newW), int16_t(newH));
            removeLeftovers();
            reloaded = ReloadThroughIntermediary();
            if (reloaded)
                PrepareDisplayBuffers();
        }
    }
    // Frames cut part of the way would leave a mixed animation: back to the panel's opening.
    if (failed && FileExists(mRestoreFile))
        ReloadAnimation(mRestoreFile, true);
    if (reloaded) {
        ui::MsgBox(QStringLiteral("Cut background operation completed."), ui::vbOKOnly, kTitle);
        mPanelChanged = true;
        ResetResizePanel(false);
        // Needed after the reset, whose click handler sees 100 % and switches Cut on again.
        cmdCutBkgd->setEnabled(false);
    }
    // Success and failure both pass through here, so the work bitmaps, the progress bar, the busy
    // flag and the mouse pointer are put back in either case.
    removeLeftovers();
    DIBwork.ClearUp();
    DIBwork2.ClearUp();
    UpdateProgressBar(picProgressContainer, picProgress, 100, true);
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    lblFileSpec.setVisible(true);
    mBusy = false;
    ui::Screen::setMousePointer(ui::vbDefault);
}
