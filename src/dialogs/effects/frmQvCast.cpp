// The cast, emboss and engrave window.
#include "dialogs/effects/frmQvCast.h"

#include "app/basQvMainProState.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr int32_t kClientWidth = 560, kClientHeight = 370;
constexpr int32_t kFrameSide = 258;
constexpr int32_t kSampleLeft = 284, kSampleTop = 12;
// Start value of the three lists and the bar. The lists run from 0 to 255, so a level is also its
// own list index.
constexpr int16_t kMidLevel = 128;

} // namespace

frmQvCast::frmQvCast()
    : SampleDialog(QStringLiteral("frmQvCast"), QStringLiteral("Cast"), kClientWidth, kClientHeight),
      fraPanel(*this, QStringLiteral("fraPanel")), cboOperation(fraPanel, QStringLiteral("cboOperation"), 2),
      hsbAllElements(fraPanel, QStringLiteral("hsbAllElements")),
      cmdRestore(fraPanel, QStringLiteral("cmdRestore")), ucProgress1(*this, QStringLiteral("ucProgress1")) {
    fraPanel.Move(10, 8, 262, 262);
    // Inside the frame places are in twips.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Takes pixels and scales them: at 15 twips a pixel, 12 becomes 180.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    place(cboOperation, 12, 20, 150, 21);
    const char *names[3] = {"Red", "Green", "Blue"};
    for (int16_t k = 0; k < 3; ++k) {
        const int y = 60 + 34 * k;
        // Labels 0 and 1 are the signs at the ends of the bar, so the colour names take 2 to 4.
        ui::Label &name = lblCast.Add(int16_t(k + 2), fraPanel);
        place(name, 12, y + 3, 46, 17);
        name.setCaption(QString::fromLatin1(names[k]));
        place(cboElement.Add(k, fraPanel, int16_t(2)), 62, y, 70, 21);
        for (int16_t s = 0; s < 2; ++s) {
            // Index 2 * k + s: even buttons raise channel k, odd ones lower it, so 3 lowers green.
            // cmdAdjElement_Click takes the index apart the same way.
            ui::CommandButton &b = cmdAdjElement.Add(int16_t(2 * k + s), fraPanel);
            place(b, 140 + 28 * s, y, 24, 21);
            b.setStyle(1);
            b.setPicture(StepPicture(s == 0));
        }
    }
    ui::Label &minus = lblCast.Add(0, fraPanel);
    place(minus, 12, 166, 12, 17);
    minus.setCaption(QStringLiteral("-"));
    place(hsbAllElements, 28, 166, 196, 17);
    hsbAllElements.setMin(0);
    hsbAllElements.setMax(255);
    hsbAllElements.setSmallChange(1);
    hsbAllElements.setLargeChange(16);
    ui::Label &plus = lblCast.Add(1, fraPanel);
    place(plus, 230, 166, 12, 17);
    plus.setCaption(QStringLiteral("+"));
    place(cmdRestore, 12, 210, 90, 28);
    cmdRestore.setCaption(QStringLiteral("Restore"));

    // The filter's progress shows in ucProgress1, in place of the drawn strip.
    picProgressContainer.setVisible(false);
    ucProgress1.Move(10, kClientHeight - 40, kClientWidth - 20, 14);
    ucProgress1.setMax(100);

    // Connected last, so the settings made above do not run the handlers.
    cboOperation.Click.connect([this] { cboOperation_Click(); });
    cboElement.connect(&ui::Control::Click, [this](int16_t i) { cboElement_Click(i); });
    cmdAdjElement.connect(&ui::Control::Click, [this](int16_t i) { cmdAdjElement_Click(i); });
    hsbAllElements.Change.connect([this] { hsbAllElements_Change(); });
    cmdRestore.Click.connect([this] { cmdRestore_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
}

// The level is read from the list's text; text that is not a number gives 0.
int16_t frmQvCast::Level(int16_t k) const {
    return int16_t(cboElement(k).Text().trimmed().toInt());
}

void frmQvCast::Form_Load() {
    // While busy_ is set the list and bar handlers return at once, so filling the controls starts
    // no preview.
    busy_ = true;
    cancelPending_ = false;
    fullSize_ = false;
    gCancelFlag = 0;
    hsbAllElements.setMin(0);
    hsbAllElements.setMax(255);
    cboOperation.Clear();
    // RunOperation chooses by position, so the order here ties each entry to its filter.
    for (const char *item : {"  Cast", "  Emboas", "  Engrave"})
        cboOperation.AddItem(QString::fromLatin1(item));
    cboOperation.setListIndex(0);
    Filtertemp = std::make_unique<clsDIBFilter>();
    // The callbacks hold this window's pointer; the filter belongs to the window and is released
    // in Form_Unload.
    Filtertemp->onProgress = [this](int32_t p) { Filtertemp_Progress(p); };
    Filtertemp->onProgressEnd = [this] { Filtertemp_ProgressEnd(); };
    // Centres the window and fills the sample from the document's image.
    PrepareSample(kSampleLeft, kSampleTop, kFrameSide);
    busy_ = false;
    FillLevelLists();
}

void frmQvCast::Form_Activate() {
    PreviewCastEmboss();
}

void frmQvCast::Form_Unload(int16_t &) {
    ReleaseSample();
    Filtertemp.reset();
}

// Leaves busy_ cleared whatever it was before, so the handlers that call this check it first.
void frmQvCast::FillLevelLists() {
    busy_ = true;
    for (int16_t k = 0; k < 3; ++k) {
        ui::ComboBox &list = cboElement(k);
        list.Clear();
        for (int32_t v = 0; v <= 255; ++v)
            list.AddItem(QString::number(v));
        list.setListIndex(kMidLevel);
    }
    hsbAllElements.setMin(0);
    hsbAllElements.setMax(255);
    hsbAllElements.setValue(kMidLevel);
    // The next move of the bar is measured from this value, so it must follow the bar.
    allValue_ = kMidLevel;
    for (int16_t i = 0; i < 6; ++i)
        cmdAdjElement(i).setEnabled(true);
    busy_ = false;
}

void frmQvCast::RunOperation(clsDIB &ioImage, int16_t inR, int16_t inG, int16_t inB) {
    // The filter exists only between Form_Load and Form_Unload.
    if (!Filtertemp)
        return;
    switch (cboOperation.ListIndex()) {
    case 0:
        Filtertemp->Cast(ioImage, inR, inG, inB);
        break;
    case 1:
        Filtertemp->Emboss(ioImage, 1.0f, inR, inG, inB);
        break;
    default:
        Filtertemp->Engrave(ioImage, 1.0f, inR, inG, inB);
        break;
    }
}

void frmQvCast::PreviewCastEmboss() {
    if (!BeginRun())
        return;
    const int16_t r = Level(0), g = Level(1), b = Level(2);
    // The sample is taken afresh from the image each time, as the filter works in place and would
    // otherwise act on its own earlier result.
    if (RestretchSample()) {
        RunOperation(sample_, r, g, b);
        ShowPreview(sample_);
    }
    EndRun();
}

// At level 255 the raising button is disabled, at 0 the lowering one.
void frmQvCast::SetStepButtons(int16_t k) {
    ui::ComboBox &list = cboElement(k);
    cmdAdjElement(int16_t(2 * k)).setEnabled(list.ListIndex() < list.ListCount() - 1);
    cmdAdjElement(int16_t(2 * k + 1)).setEnabled(list.ListIndex() > 0);
}

// Puts the bar at the mean of the levels: 128, 128 and 130 give 128.67, so 129. Callers hold
// busy_, or setting the bar would run hsbAllElements_Change and move the levels again.
void frmQvCast::SettleBar() {
    allValue_ = int16_t(num::CLng((Level(0) + Level(1) + Level(2)) / 3.0));
    hsbAllElements.setValue(allValue_);
}

void frmQvCast::hsbAllElements_Change() {
    if (busy_)
        return;
    // The levels move by the bar's change and keep their distances until one is clamped. With 120,
    // 128 and 250 the bar is at 166; moved to 176 it gives 130, 138 and 255, and settles at 174,
    // their new mean.
    const int32_t d = hsbAllElements.Value() - allValue_;
    int32_t levels[3];
    for (int16_t k = 0; k < 3; ++k)
        levels[k] = std::clamp(Level(k) + d, 0, 255);
    busy_ = true;
    for (int16_t k = 0; k < 3; ++k) {
        cboElement(k).setListIndex(levels[k]);
        SetStepButtons(k);
    }
    SettleBar();
    busy_ = false;
    PreviewCastEmboss();
}

void frmQvCast::cboElement_Click(int16_t Index) {
    if (busy_)
        return;
    SetStepButtons(Index);
    busy_ = true;
    SettleBar();
    busy_ = false;
    PreviewCastEmboss();
}

void frmQvCast::cmdAdjElement_Click(int16_t Index) {
    if (busy_)
        return;
    StepListIndex(cboElement(int16_t(Index / 2)), Index % 2 == 0);
    cmdProceed.SetFocus();
}

void frmQvCast::cboOperation_Click() {
    if (busy_)
        return;
    // Another operation starts from the middle levels again; the amounts chosen before are
    // dropped.
    FillLevelLists();
    PreviewCastEmboss();
}

void frmQvCast::cmdRestore_Click() {
    if (busy_)
        return;
    FillLevelLists();
    PreviewCastEmboss();
}

void frmQvCast::ShowProgressNow() {
    // repaint draws at once, without waiting for the event loop, which the running filter holds
    // up.
    if (QWidget *w = ucProgress1.widget(); w && w->isVisible())
        w->repaint();
}

void frmQvCast::Filtertemp_Progress(int32_t inPercent) {
    ucProgress1.setValue(inPercent);
    // Only the full-size run forces a repaint, and only when the percentage has changed, so
    // repeated values cost nothing.
    if (fullSize_ && inPercent != shownValue_) {
        shownValue_ = inPercent;
        ShowProgressNow();
    }
}

void frmQvCast::Filtertemp_ProgressEnd() {
    ucProgress1.setValue(0);
    if (fullSize_) {
        shownValue_ = 0;
        ShowProgressNow();
    }
}

void frmQvCast::cmdProceed_Click() {
    if (!BeginRun())
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    cmdProceed.setEnabled(false);
    const int16_t r = Level(0), g = Level(1), b = Level(2);
    clsDIB *doc = HostDIB();
    // Without an image, or without memory for the full-size work copy, nothing changes: Cancel.
    bool done = doc && MakeWorkCopy(*doc);
    if (done) {
        fullSize_ = true;
        // No percentage equals -1, so the first report is drawn even if it is 0.
        shownValue_ = -1;
        RunOperation(sample_, r, g, b);
        fullSize_ = false;
        // Cancel is looked at after the filter and before the copy back: until then only sample_
        // has been changed, so the document keeps its pixels.
        done = !CancelRequested();
        if (done)
            doc->PaintFromDIBtoDIB(sample_, *doc);
    }
    // sample_ serves as the full-size work copy here, and its memory is released whether or not
    // the run succeeded.
    sample_.ClearUp();
    ui::Screen::setMousePointer(ui::vbDefault);
    busy_ = false;
    Finish(done);
}
