// The drop-shadow window.
#include "dialogs/effects/frmQvAddShadow.h"

#include "app/basQvMainProState.h"
#include "dialogs/ButtonPictures.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"

namespace {

// The position in this list is itself the value passed to AddShadow and remembered between
// showings, so reordering the names would change what a choice does.
const char *const kLocations[] = {"Lower Right", "Lower Left", "Upper Right", "Upper Left"};
const char *const kWeights[] = {"Light", "Medium", "Dark", "Very Dark"};

// Selects the stored index, or the default (stored then) when it lies outside the list.
template <class T> void SelectStored(ui::ComboBox &list, T &stored, int32_t def) {
    // Catches the -1 of "nothing stored" as well as an index past the end. The list must be filled
    // beforehand, as an empty one would reject every stored value.
    if (stored < 0 || stored > list.ListCount() - 1)
        stored = T(def);
    // Selecting an entry raises the list's Click, so the caller has to hold busy_ while it
    // restores the lists.
    list.setListIndex(int32_t(stored));
}

} // namespace

// Builds the controls and connects their events. The lists stay empty until Form_Activate fills
// them and restores the stored choices.
frmQvAddShadow::frmQvAddShadow()
    : SampleDialog(QStringLiteral("frmQvAddShadow"), QStringLiteral("Add shadow"), 560, 420),
      fraRegionOp(*this, QStringLiteral("fraRegionOp")),
      picTranspColor(*this, QStringLiteral("picTranspColor")),
      ucProgress1(*this, QStringLiteral("ucProgress1")) {
    setControlBox(false);
    // The window's own progress bar stands where the shared strip would.
    picProgressContainer.setVisible(false);
    ucProgress1.Move(0, 420 - 40, 554, 14);
    fraRegionOp.Move(10, 12, 270, 200);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Controls inside the frame are placed in twips, those directly on the window in pixels. This
    // helper takes pixels for both axes and converts them, so that the two sets of numbers can be
    // read alike.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    const char *const captions[] = {"Location", "Shadow darkness", "Depth", "Distance"};
    // Captions, list pointers and names are parallel arrays: entry i of each belongs to the same
    // row.
    std::unique_ptr<ui::ComboBox> *lists[] = {&cboLocation, &cboWeight, &cboDepth, &cboDistance};
    const char *const names[] = {"cboLocation", "cboWeight", "cboDepth", "cboDistance"};
    // Rows are 36 pixels apart, so Depth (i = 2) stands at 20 + 72 = 92, level with the step
    // buttons. The first two lists hold words and are wider than the two that hold numbers.
    for (int i = 0; i < 4; ++i) {
        ui::Label &l = lblLists.Add(int16_t(i), fraRegionOp);
        place(l, 12, 22 + i * 36, 110, 20);
        l.setCaption(QString::fromLatin1(captions[i]));
        *lists[i] = std::make_unique<ui::ComboBox>(fraRegionOp, QString::fromLatin1(names[i]), 2);
        place(**lists[i], 130, 20 + i * 36, i < 2 ? 120 : 60, 22);
    }
    const char *const tips[] = {"Increase both Depth and Distance", "Decrease both Depth and Distance"};
    // Index 0 is the plus button and 1 the minus button, which cmdIncDec_Click relies on. The
    // handler captures i by value, since the loop variable is gone by the time of a click.
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdIncDec.Add(i, fraRegionOp);
        place(b, 200 + i * 30, 92, 26, 26);
        b.setStyle(1);
        b.setPicture(ButtonPictures::Make(i == 0 ? ButtonPictures::Kind::Plus : ButtonPictures::Kind::Minus));
        b.setToolTipText(QString::fromLatin1(tips[i]));
        b.Click.connect([this, i] { cmdIncDec_Click(i); });
    }
    cmdRefresh = std::make_unique<ui::CommandButton>(fraRegionOp, QStringLiteral("cmdRefresh"));
    place(*cmdRefresh, 215, 160, 30, 30);
    cmdRefresh->setStyle(1);
    cmdRefresh->setPicture(ButtonPictures::Make(ButtonPictures::Kind::Refresh));
    cmdRefresh->setToolTipText(QStringLiteral("Refresh image to reflect setting"));

    ui::Label &bg = lblBackground.Add(0, *this);
    bg.Move(10, 222, 200, 18);
    bg.setCaption(QStringLiteral("Background color"));
    ui::Label &bg2 = lblBackground.Add(1, *this);
    bg2.Move(10, 240, 200, 18);
    bg2.setCaption(QStringLiteral("(Right click on image to change) :"));
    picTranspColor.Move(214, 226, 40, 28);
    picTranspColor.setBackColor(0xFFFFFF);
    ui::Label &note = lblAddShadow.Add(0, *this);
    note.Move(10, 262, 280, 110);
    note.setWordWrap(true);
    note.setCaption(QStringLiteral(
        "Notes:   (1) To ensure the color treated as background color is applicable throughout, BMP file is "
        "preferrable.  (2)  To test that the areas are in fact of the background color, you may select Fill "
        "tool, select the color,  and then click the area(s).   (3) If to add drop shadow to a region, use "
        "Region tool instead."));

    // Sets the bar when the percentage differs from the one shown, which spares a long run from
    // updating it over and over with the same value.
    Filtertemp.onProgress = [this](int32_t p) {
        if (p == shownPercent_)
            return;
        shownPercent_ = p;
        ucProgress1.setValue(p);
    };
    Filtertemp.onProgressEnd = [this] {
        // -1 matches no percentage, so the first report of the next run gets through even if it is
        // 0.
        shownPercent_ = -1;
        ucProgress1.setValue(0);
    };
    cboLocation->Click.connect([this] { cboLocation_Click(); });
    cboWeight->Click.connect([this] { cboWeight_Click(); });
    cboDepth->Click.connect([this] { cboDepth_Click(); });
    cboDistance->Click.connect([this] { cboDistance_Click(); });
    cmdRefresh->Click.connect([this] { cmdRefresh_Click(); });
    picSample.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picSample_MouseUp(b, s, x, y); });
    picTranspColor.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picTranspColor_MouseMove(b, s, x, y); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
}

// Sets the window up once per showing. Later activations return at once, and Form_Unload clears
// activated_ so that the next showing starts afresh.
void frmQvAddShadow::Form_Activate() {
    if (activated_)
        return;
    activated_ = true;
    // Held until the lists are restored. Otherwise the Click from the first restored list would
    // reach ListChanged, which stores all four positions and would overwrite the remembered ones
    // not yet selected.
    busy_ = true;
    cancelPending_ = false;
    gCancelFlag = 0;
    bgdColor_ = 0xFFFFFF;
    picTranspColor.setBackColor(0xFFFFFF);
    cboLocation->Clear();
    for (const char *s : kLocations)
        cboLocation->AddItem(QString::fromLatin1(s));
    cboWeight->Clear();
    for (const char *s : kWeights)
        cboWeight->AddItem(QString::fromLatin1(s));
    cboDepth->Clear();
    cboDistance->Clear();
    // Index i - 1 holds the number i, so the default index 4 used for both lists below means 5.
    for (int i = 1; i <= 14; ++i) {
        cboDepth->AddItem(QString::number(i));
        cboDistance->AddItem(QString::number(i));
    }
    SelectStored(*cboLocation, gShadowLastLocation, 0);
    SelectStored(*cboWeight, gShadowLastWeight, 1);
    SelectStored(*cboDepth, gShadowLastDepth, 4);
    SelectStored(*cboDistance, gShadowLastDistance, 4);
    // The frame, centring and the fitted sample box (its contents follow from the preview).
    PrepareSample(298, 12);
    result_.ClearUp();
    mask_.ClearUp();
    // Must be cleared before PreviewShadow, which does nothing while busy_ is set.
    busy_ = false;
    ui::DoEvents();
    PreviewShadow();
}

// Copies the image into result_, derives a mask from the background colour, draws the shadow into
// the copy and stretches that into the sample. The document itself is not touched, and result_ is
// kept so that Proceed can hand it over without a second run.
void frmQvAddShadow::PreviewShadow() {
    if (busy_)
        return;
    busy_ = true;
    const int16_t location = int16_t(cboLocation->ListIndex());
    const int16_t weight = int16_t(cboWeight->ListIndex());
    // Depth and distance are passed as the numbers shown, location and weight as list positions:
    // with index 4 selected, the depth is 5.
    const int16_t depth = int16_t(cboDepth->Text().toInt());
    const int16_t distance = int16_t(cboDistance->Text().toInt());
    clsDIB *doc = HostDIB();
    // A copy of the image that covers the whole result needs no white fill first.
    const bool covered =
        doc && doc->DIBhDIB() && doc->DIBWidth() >= gImageWidth && doc->DIBHeight() >= gImageHeight;
    // An unfilled bitmap has undefined contents, so it is used just when the image overwrites all
    // of it. If the image is smaller or absent, the white fill shows wherever nothing is copied.
    const bool made = covered ? result_.CreateUnfilledDIB(gImageWidth, gImageHeight, 32, 0xFFFFFF)
                              : result_.CreateBlankDIB(gImageWidth, gImageHeight, 32, 0xFFFFFF);
    if (made) {
        if (doc)
            doc->PaintFromDIBtoDIB(*doc, result_);
        // The mask is kept between previews and made anew when the image size differs.
        if (mask_.DIBWidth() != gImageWidth || mask_.DIBHeight() != gImageHeight)
            mask_.CreateUnfilledDIB(gImageWidth, gImageHeight, 32, 0xFFFFFF);
        if (mask_.DIBhDIB()) {
            // The mask has to be taken before AddShadow runs, while result_ still holds the plain
            // image. Afterwards the shadow's own pixels would no longer match the background
            // colour.
            mask_.CreateMask_FromImage(result_, mask_, bgdColor_);
            Filtertemp.AddShadow(result_, mask_, location, weight, depth, distance);
        }
    }
    picSample.setPicture(nullptr);
    picSample.Cls();
    if (result_.DIBhDIB())
        result_.StretchPaintFromDIBToPic(result_, &picSample, true);
    picSample.Refresh();
    busy_ = false;
    previewCurrent_ = true;
    // A cancel requested during the run is carried out here, after the last use of result_ and the
    // sample, because Finish ends the window's work.
    if (CancelRequested())
        Finish(false);
}

// Remembers the four choices at once, so they outlast a Cancel, and marks the preview as out of
// date without redrawing it. Proceed runs it again if it is still out of date by then.
void frmQvAddShadow::ListChanged() {
    if (busy_)
        return;
    previewCurrent_ = false;
    gShadowLastLocation = int16_t(cboLocation->ListIndex());
    gShadowLastWeight = cboWeight->ListIndex();
    gShadowLastDepth = cboDepth->ListIndex();
    gShadowLastDistance = cboDistance->ListIndex();
}

void frmQvAddShadow::cboLocation_Click() {
    ListChanged();
}
void frmQvAddShadow::cboWeight_Click() {
    ListChanged();
}
void frmQvAddShadow::cboDepth_Click() {
    ListChanged();
}
void frmQvAddShadow::cboDistance_Click() {
    ListChanged();
}

void frmQvAddShadow::cmdIncDec_Click(int16_t Index) {
    if (busy_)
        return;
    // Keeps the Clicks raised by the two steps out of ListChanged. Its work is therefore done
    // below, once for both lists: the positions are stored and the preview is marked as out of
    // date.
    busy_ = true;
    StepListIndex(*cboDepth, Index == 0);
    StepListIndex(*cboDistance, Index == 0);
    gShadowLastDepth = cboDepth->ListIndex();
    gShadowLastDistance = cboDistance->ListIndex();
    busy_ = false;
    previewCurrent_ = false;
}

// A right click picks the background colour from the sample as it is drawn, shadow included, and
// redraws straight away, unlike a change in the lists.
void frmQvAddShadow::picSample_MouseUp(int16_t Button, int16_t, float x, float y) {
    if (Button != ui::vbRightButton)
        return;
    // GetPixel returns 0xFFFFFFFF for a point outside the drawing surface. As a signed number that
    // is -1, which the range check turns away.
    const int32_t c = int32_t(gdi::GetPixel(picSample.hDC(), int(x), int(y)));
    if (c < 0 || c > 0xFFFFFF)
        return;
    bgdColor_ = c;
    picTranspColor.setBackColor(c);
    PreviewShadow();
}

// The low byte is red. For 0x336699 the text is "3368601 / h336699   RGB(153, 102, 51)"; the
// hexadecimal part has no leading zeros, so pure red reads "hFF".
QString frmQvAddShadow::ColorTipText(int32_t c) {
    return QString::number(c) + QStringLiteral(" / h") + QString::number(c, 16).toUpper() +
           QStringLiteral("   RGB(") + QString::number(c & 0xFF) + QStringLiteral(", ") +
           QString::number((c >> 8) & 0xFF) + QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
           QStringLiteral(")");
}

void frmQvAddShadow::picTranspColor_MouseMove(int16_t, int16_t, float, float) {
    // Built on each move, so the tip follows a background colour picked since the last one.
    picTranspColor.setToolTipText(ColorTipText(bgdColor_));
}

void frmQvAddShadow::cmdProceed_Click() {
    // Choices changed since the last preview are applied first, so the image receives what the
    // lists say even if the sample was not refreshed.
    if (!previewCurrent_)
        PreviewShadow();
    // While a preview is already running, the call above returns at once and this ends the click,
    // so result_ is not handed over half drawn.
    if (busy_)
        return;
    busy_ = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    cmdProceed.setEnabled(false);
    clsDIB *doc = HostDIB();
    // Without a document image or a finished result_ nothing is copied, and Finish gets false,
    // just as after a cancelled preview.
    const bool done = doc && doc->DIBhDIB() && result_.DIBhDIB();
    // The result is painted straight into the document's own bitmap, so from here on the image is
    // changed.
    if (done)
        doc->PaintFromDIBtoDIB(result_, *doc);
    result_.ClearUp();
    ui::Screen::setMousePointer(ui::vbDefault);
    busy_ = false;
    Finish(done);
}

// Releases the full-size bitmaps and the sample, and lets the next Form_Activate set the window up
// again.
void frmQvAddShadow::Form_Unload(int16_t &) {
    result_.ClearUp();
    mask_.ClearUp();
    ReleaseSample();
    activated_ = false;
}
