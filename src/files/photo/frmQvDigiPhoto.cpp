// The digital-photo window: its controls, its set-up by mode, its checks and hand-back.
#include "files/photo/frmQvDigiPhoto.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/basDirDialog.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "files/conversion/ConversionSource.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDate>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

namespace {

const QString kPattern = QStringLiteral("*.JPG;*.JPEG;*.JPE");
const QString kCaptionEXIF = QStringLiteral("EXIF Data");
const QString kCaptionErase = QStringLiteral("Bulk Erase EXIF Data");
const QString kCaptionStamp = QStringLiteral("Stamp Photos With EXIF Dates (&/Or Text)");
const QString kCaptionSync = QStringLiteral("Synchronize File Time With EXIF Time / Select Photos By Date");
const QString kTipToSync = QStringLiteral("Switch to Synchronize File Time To EXIF Time");
const QString kTipToStamp = QStringLiteral("Switch to Stamp Photos");
constexpr int kFirstYear = 1995, kLastYear = 2050;

QString WithSlash(QString p) {
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// The screen fonts in the font system's order. A face the font system maps to an installed one of
// the same kind (Arial to Liberation Sans) is listed under its own name too, in its place.
QStringList ScreenFonts() {
    QStringList families = QFontDatabase::families();
    const QString arial = QStringLiteral("Arial");
    if (!families.contains(arial, Qt::CaseInsensitive)) {
        const QString mapped = QFontInfo(QFont(arial)).family();
        const QString fallback = QFontInfo(QFont(QStringLiteral("No Such Face Qv"))).family();
        if (!mapped.isEmpty() && mapped != fallback) {
            qsizetype at = 0;
            while (at < families.size() && QString::compare(families[at], arial, Qt::CaseInsensitive) < 0)
                ++at;
            families.insert(at, arial);
        }
    }
    return families;
}

} // namespace

frmQvDigiPhoto::frmQvDigiPhoto() : Form(QStringLiteral("frmQvDigiPhoto")) {
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // 10,095 x 8,610 twips of client area; the frame adds its border.
    setWidth(tx * 673 + (Width() - ScaleWidth() * tx));
    setHeight(ty * 574 + (Height() - ScaleHeight() * ty));

    // The panels and the option panels are in pixels; frames are in twips.
    auto panel = [&](int16_t i, ui::Container &parent, int x, int y, int w, int h) -> ui::PictureBox & {
        ui::PictureBox &p = picContainer.Add(i, parent);
        p.setBorderStyle(0);
        p.setScaleMode(ui::vbPixels);
        p.Move(x, y, w, h);
        return p;
    };
    auto twips = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    auto button = [](ui::Container &parent, const QString &name, const QString &caption, const QString &tip) {
        auto b = std::make_unique<ui::CommandButton>(parent, name);
        b->setCaption(caption);
        if (!tip.isEmpty())
            b->setToolTipText(tip);
        return b;
    };
    auto label = [](ui::Container &parent, const QString &name, const QString &caption) {
        auto l = std::make_unique<ui::Label>(parent, name);
        l->setCaption(caption);
        return l;
    };
    auto combo = [](ui::Container &parent, const QString &name) {
        return std::make_unique<ui::ComboBox>(parent, name, int16_t(2)); // a drop-down list
    };

    // ---- the EXIF view
    ui::PictureBox &view = panel(0, *this, 0, 0, 673, 574);
    ui::Frame &browser = fraThumbnail.Add(0, view);
    browser.Move(8, 4, 220, 336);
    ui::DriveListBox &drv1 = DrvList.Add(1, browser);
    twips(drv1, 8, 18, 204, 24);
    ui::DirListBox &fol1 = folList.Add(1, browser);
    twips(fol1, 8, 46, 204, 130);
    ui::FileListBox &fil1 = filList.Add(1, browser);
    twips(fil1, 8, 180, 204, 116);
    cmdLoadToEditThumbnail = button(browser, QStringLiteral("cmdLoadToEditThumbnail"), QStringLiteral("Load"),
                                    QStringLiteral("Load to editing screen and exit"));
    twips(*cmdLoadToEditThumbnail, 8, 302, 204, 26);
    ui::Frame &photos = fraThumbnail.Add(1, view);
    photos.Move(8, 4, 220, 336);
    lisThumbnail = std::make_unique<ui::ListBox>(photos, QStringLiteral("lisThumbnail"));
    twips(*lisThumbnail, 8, 18, 204, 280);
    cmdUpData = button(photos, QStringLiteral("cmdUpData"), QStringLiteral("^"), QStringLiteral("Previous"));
    twips(*cmdUpData, 8, 302, 100, 26);
    cmdDownData = button(photos, QStringLiteral("cmdDownData"), QStringLiteral("v"), QStringLiteral("Next"));
    twips(*cmdDownData, 112, 302, 100, 26);
    picThumbnailBase = std::make_unique<ui::PictureBox>(view, QStringLiteral("picThumbnailBase"));
    picThumbnailBase->setScaleMode(ui::vbPixels);
    picThumbnailBase->Move(12, 350, 211, 211);
    imgThumbnail = std::make_unique<ui::Image>(*picThumbnailBase, QStringLiteral("imgThumbnail"));
    imgThumbnail->setStretch(true);
    lisEXIF = std::make_unique<ui::ListBox>(view, QStringLiteral("lisEXIF"));
    lisEXIF->Move(236, 8, 429, 470);
    lblFileSpecData = label(view, QStringLiteral("lblFileSpecData"), QString());
    lblFileSpecData->Move(236, 484, 429, 20);
    lblDateStamp2 = label(view, QStringLiteral("lblDateStamp2"), QString());
    lblDateStamp2->Move(236, 508, 200, 20);
    lblSize2 = label(view, QStringLiteral("lblSize2"), QString());
    lblSize2->Move(444, 508, 220, 20);
    cmdCopyToClipboard = button(view, QStringLiteral("cmdCopyToClipboard"), QStringLiteral("Copy"),
                                QStringLiteral("Copy  to clipboard"));
    cmdCopyToClipboard->Move(236, 538, 120, 28);
    cmdEXIFReadingOK = button(view, QStringLiteral("cmdEXIFReadingOK"), QStringLiteral("OK"), QString());
    cmdEXIFReadingOK->Move(575, 538, 90, 28);

    // ---- the batch panel
    ui::PictureBox &batch = panel(1, *this, 0, 0, 673, 574);
    ui::DriveListBox &drv0 = DrvList.Add(0, batch);
    drv0.Move(8, 8, 200, 24);
    ui::DirListBox &fol0 = folList.Add(0, batch);
    fol0.Move(8, 36, 200, 200);
    ui::FileListBox &fil0 = filList.Add(0, batch);
    fil0.Move(8, 240, 200, 20);
    fil0.setVisible(false);
    cboPattern = combo(batch, QStringLiteral("cboPattern"));
    cboPattern->Move(8, 244, 200, 24);
    cboSort = combo(batch, QStringLiteral("cboSort"));
    cboSort->Move(8, 274, 200, 24);
    lisEntries = std::make_unique<ui::ListBox>(batch, QStringLiteral("lisEntries"));
    lisEntries->setStyle(ui::vbListBoxCheckbox);
    lisEntries->Move(216, 8, 232, 290);
    ckbTickUntick = std::make_unique<ui::CheckBox>(batch, QStringLiteral("ckbTickUntick"));
    ckbTickUntick->setCaption(QStringLiteral("Toggle tick/untick all"));
    ckbTickUntick->Move(216, 302, 160, 22);
    ui::PictureBox &moves = panel(4, batch, 380, 300, 68, 26);
    cmdUp = button(moves, QStringLiteral("cmdUp"), QStringLiteral("^"), QStringLiteral("Previous"));
    cmdUp->Move(0, 0, 32, 26);
    cmdDown = button(moves, QStringLiteral("cmdDown"), QStringLiteral("v"), QStringLiteral("Next"));
    cmdDown->Move(36, 0, 32, 26);
    lblFileCount = label(batch, QStringLiteral("lblFileCount"), QString());
    lblFileCount->Move(216, 328, 232, 20);
    picSampleBase = std::make_unique<ui::PictureBox>(batch, QStringLiteral("picSampleBase"));
    picSampleBase->setScaleMode(ui::vbPixels);
    picSampleBase->Move(456, 8, 211, 211);
    picSample = std::make_unique<ui::PictureBox>(*picSampleBase, QStringLiteral("picSample"));
    picSample->setScaleMode(ui::vbPixels);
    picSample->setAppearance(1);
    picSample->setAutoRedraw(true);
    picSample->Move(6, 12, 197, 185); // 2,955 x 2,775 twips
    lblSize = label(batch, QStringLiteral("lblSize"), QString());
    lblSize->Move(456, 222, 211, 20);
    lblDateStamp = label(batch, QStringLiteral("lblDateStamp"), QString());
    lblDateStamp->Move(456, 242, 211, 20);
    lblNoStampFileCount = label(batch, QStringLiteral("lblNoStampFileCount"), QString());
    lblNoStampFileCount->Move(456, 266, 211, 20);
    lisUnprocessed = std::make_unique<ui::ListBox>(batch, QStringLiteral("lisUnprocessed"));
    lisUnprocessed->Move(456, 288, 211, 190);
    ckbDispenseEXIFdata = std::make_unique<ui::CheckBox>(batch, QStringLiteral("ckbDispenseEXIFdata"));
    ckbDispenseEXIFdata->setCaption(QStringLiteral("Dispense with EXIF data in file"));
    ckbDispenseEXIFdata->Move(216, 350, 232, 20);
    ckbDispenseEXIFdata->setVisible(false);

    // The stamp options.
    ui::PictureBox &stamp = panel(2, batch, 8, 350, 440, 128);
    cboTextChoice = combo(stamp, QStringLiteral("cboTextChoice"));
    cboTextChoice->Move(0, 0, 150, 24);
    auto addl = label(stamp, QStringLiteral("lblAdditionalText"), QStringLiteral("Add'l text, if any"));
    addl->Move(158, 4, 100, 20);
    txbAdditionalText = std::make_unique<ui::TextBox>(stamp, QStringLiteral("txbAdditionalText"));
    txbAdditionalText->Move(260, 0, 180, 24);
    cboFontName = combo(stamp, QStringLiteral("cboFontName"));
    cboFontName->Move(0, 30, 200, 24);
    cboFontSize = combo(stamp, QStringLiteral("cboFontSize"));
    cboFontSize->Move(206, 30, 56, 24);
    auto colorLabel = label(stamp, QStringLiteral("lblColor"), QStringLiteral("Color"));
    colorLabel->Move(270, 34, 40, 20);
    cmdColor = button(stamp, QStringLiteral("cmdColor"), QString(), QStringLiteral("Click to change color"));
    cmdColor->setStyle(1);
    cmdColor->setBackColor(0xFFFFFF);
    cmdColor->Move(312, 30, 40, 24);
    auto posLabel = label(stamp, QStringLiteral("lblPosition"), QStringLiteral("Position at"));
    posLabel->Move(0, 64, 70, 20);
    cboStampPosition = combo(stamp, QStringLiteral("cboStampPosition"));
    cboStampPosition->setToolTipText(QStringLiteral("Stamp position on photo"));
    cboStampPosition->Move(72, 60, 120, 24);
    auto qtyLabel = label(stamp, QStringLiteral("lblQuality"), QStringLiteral("Qty/Comp"));
    qtyLabel->Move(206, 64, 60, 20);
    cboSaveQuality = combo(stamp, QStringLiteral("cboSaveQuality"));
    cboSaveQuality->setToolTipText(QStringLiteral("Balance compression and quality"));
    cboSaveQuality->Move(268, 60, 70, 24);
    auto distLabel =
        label(stamp, QStringLiteral("lblDistanceH"), QStringLiteral("Distance from edge:   Horiz"));
    distLabel->Move(0, 98, 160, 20);
    cboDistanceH = combo(stamp, QStringLiteral("cboDistanceH"));
    cboDistanceH->Move(162, 94, 56, 24);
    auto vLabel = label(stamp, QStringLiteral("lblDistanceV"), QStringLiteral("Vertical"));
    vLabel->Move(226, 98, 50, 20);
    cboDistanceV = combo(stamp, QStringLiteral("cboDistanceV"));
    cboDistanceV->Move(278, 94, 56, 24);
    for (auto *l :
         {addl.get(), colorLabel.get(), posLabel.get(), qtyLabel.get(), distLabel.get(), vLabel.get()})
        l->setBackStyle(0);
    for (auto *l : {&addl, &colorLabel, &posLabel, &qtyLabel, &distLabel, &vLabel})
        stampLabels_.push_back(std::move(*l));

    // The date choice.
    ui::PictureBox &date = panel(3, batch, 8, 350, 440, 128);
    ckbConfineToSelectedDate =
        std::make_unique<ui::CheckBox>(date, QStringLiteral("ckbConfineToSelectedDate"));
    ckbConfineToSelectedDate->setCaption(QStringLiteral("Confine to EXIF date specified below only"));
    ckbConfineToSelectedDate->Move(0, 0, 330, 24);
    for (int16_t i = 0; i < 3; ++i) {
        ui::ComboBox &c = cboYMD.Add(i, date, int16_t(2));
        c.Move(i == 0 ? 0 : 80 + 60 * (i - 1), 32, i == 0 ? 74 : 54, 24);
    }
    auto hint = label(date, QStringLiteral("lblDateHint"), QStringLiteral("e.g.  2003  12  25"));
    hint->Move(206, 36, 140, 20);
    stampLabels_.push_back(std::move(hint));

    auto saveLabel = label(batch, QStringLiteral("lblSaveToFolder"), QStringLiteral("Save to folder:"));
    saveLabel->Move(8, 488, 90, 20);
    stampLabels_.push_back(std::move(saveLabel));
    txbSaveToFolder = std::make_unique<ui::TextBox>(batch, QStringLiteral("txbSaveToFolder"));
    // A folder typed into the box counts as much as one chosen with the button.
    txbSaveToFolder->Move(100, 484, 520, 24);
    cmdSaveToFolder = button(batch, QStringLiteral("cmdSaveToFolder"), QStringLiteral("..."),
                             QStringLiteral("Select folder to save to"));
    cmdSaveToFolder->Move(626, 484, 40, 24);
    lblReminder =
        label(batch, QStringLiteral("lblReminder"),
              QStringLiteral("NB:   When you enter a folder name in \"Save to folder\" box,  you must "
                             "have full rightsr to that folder."));
    lblReminder->Move(8, 512, 658, 20);
    cmdEXIFdata =
        button(batch, QStringLiteral("cmdEXIFdata"), QStringLiteral("EXIF"), QStringLiteral("EXIF data"));
    cmdEXIFdata->Move(8, 538, 70, 28);
    cmdSaveList = button(batch, QStringLiteral("cmdSaveList"), QStringLiteral("List"),
                         QStringLiteral("Save list to a text file"));
    cmdSaveList->Move(84, 538, 70, 28);
    cmdSwitch = button(batch, QStringLiteral("cmdSwitch"), QStringLiteral("<"), QString());
    cmdSwitch->Move(160, 538, 40, 28);
    cmdProceed = button(batch, QStringLiteral("cmdProceed"), QStringLiteral("Proceed"), QString());
    cmdProceed->Move(480, 538, 90, 28);
    cmdExit = button(batch, QStringLiteral("cmdExit"), QStringLiteral("Exit"), QString());
    setCancelButton(cmdExit.get());
    cmdExit->Move(576, 538, 90, 28);

    // ---- events
    cmdExit->Click.connect([this] { cmdExit_Click(); });
    cmdEXIFReadingOK->Click.connect([this] { cmdEXIFReadingOK_Click(); });
    cmdProceed->Click.connect([this] { cmdProceed_Click(); });
    cmdSwitch->Click.connect([this] { cmdSwitch_Click(); });
    cmdSaveToFolder->Click.connect([this] { cmdSaveToFolder_Click(); });
    cmdColor->Click.connect([this] { cmdColor_Click(); });
    DrvList(0).Change.connect([this] { drvList_Change(0); });
    DrvList(1).Change.connect([this] { drvList_Change(1); });
    folList(0).Change.connect([this] { FolList_Change(0); });
    folList(1).Change.connect([this] { FolList_Change(1); });
    filList(1).Click.connect([this] { FilList_Click(1); });
    cboTextChoice->Click.connect([this] { cboTextChoice_Click(); });
    cboStampPosition->Click.connect([this] { cboStampPosition_Click(); });
    cboSaveQuality->Click.connect([this] { cboSaveQuality_Click(); });
    ckbDispenseEXIFdata->Click.connect([this] { ckbDispenseEXIFdata_Click(); });
    cboPattern->Click.connect([this] { cboPattern_Click(); });
    cboSort->Click.connect([this] { cboSort_Click(); });
    ckbTickUntick->Click.connect([this] { ckbTickUntick_Click(); });
    lisEntries->Click.connect([this] { lisEntries_Click(); });
    lisThumbnail->Click.connect([this] { lisThumbnail_Click(); });
    cmdUpData->Click.connect([this] { cmdUpData_Click(); });
    cmdDownData->Click.connect([this] { cmdDownData_Click(); });
    cmdCopyToClipboard->Click.connect([this] { cmdCopyToClipboard_Click(); });
    cmdEXIFdata->Click.connect([this] { cmdEXIFdata_Click(); });
    cmdSaveList->Click.connect([this] { cmdSaveList_Click(); });
    cmdUp->Click.connect([this] { cmdUp_Click(); });
    cmdDown->Click.connect([this] { cmdDown_Click(); });
    cmdLoadToEditThumbnail->Click.connect([this] { cmdLoadToEditThumbnail_Click(); });
    txbSaveToFolder->Change.connect([this] { txbSaveToFolder_Change(); });
    cboYMD.connect(&ui::ComboBox::Click, [this](int16_t i) { cboYMD_Click(i); });
}

frmQvDigiPhoto::~frmQvDigiPhoto() = default;

void frmQvDigiPhoto::SetCaptionByMode() {
    switch (gDialogMode) {
    case 0:
    case 1:
        setCaption(kCaptionEXIF);
        break;
    case 2:
        setCaption(kCaptionErase);
        break;
    case 3:
        setCaption(kCaptionStamp);
        break;
    default:
        setCaption(kCaptionSync);
    }
}

QString frmQvDigiPhoto::PhotoFolder() const {
    return WithSlash(folList(0).Path());
}

void frmQvDigiPhoto::Form_Load() {
    FirstActivation = true;
    Busy = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    SetCaptionByMode();
    lblFileSpecData->setCaption(QString());
    picContainer(0).setVisible(gDialogMode == 0 || gDialogMode == 1);
    picContainer(1).setVisible(gDialogMode >= 2 && gDialogMode <= 4);
    SampleMaxWidth = int16_t(picSample->ScaleWidth());
    SampleMaxHeight = int16_t(picSample->ScaleHeight());
    cboPattern->Clear();
    cboPattern->AddItem(kPattern);
    cboPattern->setListIndex(0);
    cboPattern->setEnabled(false);
    for (int16_t i = 0; i < 2; ++i) {
        folList(i).setPath(GetUserPicturesFolder());
        filList(i).setPattern(kPattern);
    }
    cEXIF = std::make_unique<clsEXIF>();
    cJPG = std::make_unique<clsJPG>();
    cDIB = std::make_unique<clsDIB>();
    gdipStarted_ = GdiplusStartForHolder(gdipToken_);
    Busy = false;
}

void frmQvDigiPhoto::Form_Activate() {
    if (!FirstActivation)
        return;
    FirstActivation = false;
    EXIFText.clear();
    Entries = {QStringLiteral("X")};
    EntriesByDate = {QStringLiteral("X")};
    Busy = true;
    lisEntries->Clear();
    const int16_t mode = gDialogMode;
    if (mode >= 2 && mode <= 4) {
        cboFontName->Clear();
        const QStringList families = ScreenFonts();
        for (const QString &f : families)
            cboFontName->AddItem(f);
        const int32_t arial = int32_t(families.indexOf(QStringLiteral("Arial")));
        if (cboFontName->ListCount() > 0)
            cboFontName->setListIndex(arial >= 0 ? arial : 0);
        cboFontSize->Clear();
        for (int s = 8; s <= 64; ++s)
            cboFontSize->AddItem(QString::number(s));
        cboFontSize->setListIndex(12 - 8);
        ckbDispenseEXIFdata->setVisible(false);
        const bool stampOrSync = mode == 3 || mode == 4;
        cmdEXIFdata->setVisible(stampOrSync);
        cmdSaveList->setVisible(stampOrSync);
        cmdSwitch->setVisible(stampOrSync);
        cmdSwitch->setToolTipText(mode == 3 ? kTipToSync : kTipToStamp);
        cboSort->setVisible(true);
        cboSort->Clear();
        cboSort->AddItem(QStringLiteral("Original Order"));
        cboSort->AddItem(QStringLiteral("Sort by EXIF date"));
        cboSort->setListIndex(0);
        txbSaveToFolder->setText(QString());
        lblSize->setCaption(QString());
        lblDateStamp->setCaption(QString());
        picContainer(2).setVisible(mode == 3);
        picContainer(3).setVisible(mode == 4);
        SetCaptionByMode();
        if (stampOrSync) {
            txbAdditionalText->setText(QString());
            auto fill = [](ui::ComboBox &c, const QStringList &items, int32_t chosen) {
                c.Clear();
                for (const QString &s : items)
                    c.AddItem(s);
                c.setListIndex(chosen);
            };
            fill(*cboTextChoice,
                 {QStringLiteral("Date only"), QStringLiteral("Date and time"),
                  QStringLiteral("Date & add'l text"), QStringLiteral("Add'l text only")},
                 0);
            fill(*cboSaveQuality, {QStringLiteral("75%"), QStringLiteral("85%"), QStringLiteral("95%")}, 1);
            fill(*cboStampPosition,
                 {QStringLiteral("Lower Left"), QStringLiteral("Lower Right"), QStringLiteral("Upper Left"),
                  QStringLiteral("Upper Right")},
                 0);
            QStringList distances, years, months;
            for (int d = 10; d <= 80; ++d)
                distances << QString::number(d);
            fill(*cboDistanceH, distances, 20 - 10);
            fill(*cboDistanceV, distances, 22 - 10);
            for (int y = kFirstYear; y <= kLastYear; ++y)
                years << QString::number(y);
            for (int m = 1; m <= 12; ++m)
                months << QString::number(m);
            const QDate today = QDate::currentDate();
            // A current year outside the list takes the nearest year of the list.
            const int year = std::clamp(today.year(), kFirstYear, kLastYear);
            fill(cboYMD(0), years, year - kFirstYear);
            fill(cboYMD(1), months, today.month() - 1);
            FillDayChoices();
        }
        ResetExceptionsReport(false);
    } else {
        fraThumbnail(0).setVisible(mode == 1);
        fraThumbnail(1).setVisible(false);
        lblSize2->setCaption(QString());
        lblDateStamp2->setCaption(QString());
        if (!gFileToOpen.isEmpty() && FileExists(gFileToOpen)) {
            if (mode == 1)
                folList(1).setPath(ParseFilePath(gFileToOpen, 3));
            ShowEXIFOf(gFileToOpen, true);
            cmdEXIFReadingOK->SetFocus();
        }
    }
    Busy = false;
    if (mode == 1) {
        FolList_Change(1);
        if (!gFileToOpen.isEmpty() && FileExists(gFileToOpen) && filList(1).ListCount() > 0) {
            const QString name = ParseFilePath(gFileToOpen, 4).toUpper();
            for (int32_t i = 0; i < filList(1).ListCount(); ++i)
                if (filList(1).List(i).toUpper() == name) {
                    filList(1).setListIndex(i);
                    break;
                }
        }
    } else if (mode >= 2 && mode <= 4) {
        FolList_Change(0);
        ckbTickUntick_Click();
        if (lisEntries->ListCount() > 0) {
            lisEntries->setListIndex(0);
            lisEntries_Click();
        }
        lblFileCount->setCaption(QStringLiteral("Files:  ") + QString::number(filList(0).ListCount()));
    }
}

void frmQvDigiPhoto::Form_Unload(int16_t &) {
    Entries.clear();
    EntriesByDate.clear();
    cEXIF.reset();
    cJPG.reset();
    cDIB.reset();
    if (gdipStarted_)
        GdiplusStop(gdipToken_);
    gdipStarted_ = false;
}

void frmQvDigiPhoto::cmdExit_Click() {
    if (Busy)
        return;
    gDialogMode = 1;
    Unload();
}

void frmQvDigiPhoto::cmdEXIFReadingOK_Click() {
    if (gDialogMode == 0 || gDialogMode == 1) {
        Unload();
        return;
    }
    lisEXIF->Clear();
    picContainer(0).setVisible(false);
    picContainer(1).setVisible(true);
}

void frmQvDigiPhoto::cmdProceed_Click() {
    txbSaveToFolder->SetFocus();
    if (Busy)
        return;
    ResetExceptionsReport(false);
    if (lisEntries->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No file on list yet."), ui::vbOKOnly);
        return;
    }
    if (lisEntries->SelCount() == 0) {
        ui::MsgBox(QStringLiteral("No file with tick yet."), ui::vbOKOnly);
        return;
    }
    SaveToFolder = ConversionSource::TypedDestinationFolder(txbSaveToFolder->Text());
    if (SaveToFolder.isEmpty()) {
        ui::MsgBox(QStringLiteral("Folder to save to not selected yet."), ui::vbOKOnly);
        txbSaveToFolder->SetFocus();
        return;
    }
    if (!DirExists(SaveToFolder)) {
        ui::MsgBox(QStringLiteral("Folder to save to not found."), ui::vbOKOnly);
        txbSaveToFolder->SetFocus();
        return;
    }
    if (gDialogMode == 2)
        EraseEXIFBatch();
    else if (gDialogMode == 4)
        SyncFileTimesBatch();
    else if (gDialogMode == 3)
        StampPhotosBatch();
}

void frmQvDigiPhoto::cmdSwitch_Click() {
    txbSaveToFolder->SetFocus();
    const bool toSync = gDialogMode == 3;
    const QString q = toSync ? QStringLiteral("Switch to Synchronize File Time?\r\n")
                             : QStringLiteral("Switch to Stamp Photos?\r\n");
    if (ui::MsgBox(q, ui::vbQuestion | ui::vbYesNo) == ui::vbNo)
        return;
    if (Busy)
        return;
    ResetExceptionsReport(false);
    if (toSync) {
        gDialogMode = 4;
        setCaption(kCaptionSync);
        cmdSwitch->setToolTipText(kTipToStamp);
    } else {
        gDialogMode = 3;
        setCaption(kCaptionStamp);
        cmdSwitch->setToolTipText(kTipToSync);
    }
    picContainer(2).setVisible(gDialogMode == 3);
    picContainer(3).setVisible(gDialogMode == 4);
}

void frmQvDigiPhoto::cmdSaveToFolder_Click() {
    if (Busy)
        return;
    QString chosen = BrowseForFolder(int32_t(hWnd()), QString(), UserStartFolder(QDir::currentPath()), false);
    if (chosen.isEmpty())
        return;
    chosen = WithSlash(chosen);
    SaveToFolder = chosen;
    txbSaveToFolder->setText(chosen);
}

void frmQvDigiPhoto::cmdColor_Click() {
    if (Busy)
        return;
    ResetExceptionsReport(false);
    if (!gDialog)
        return;
    int32_t color = 0; // the dialog always starts at black
    if (gDialog->ShowColor(int32_t(hWnd()), color, true, 0) < 0)
        return;
    cmdColor->setBackColor(color);
    cmdProceed->SetFocus();
}

void frmQvDigiPhoto::drvList_Change(int16_t Index) {
    if (Busy || (Index != 0 && Index != 1))
        return;
    if (!folList(Index).setPath(DrvList(Index).Drive())) {
        DrvList(Index).setDrive(folList(Index).Path());
        ui::MsgBox(QStringLiteral("Failed to change."), ui::vbCritical, QStringLiteral("Error"));
    }
}

void frmQvDigiPhoto::cboTextChoice_Click() {
    if (Busy)
        return;
    ResetExceptionsReport(false);
}

void frmQvDigiPhoto::cboStampPosition_Click() {
    if (Busy)
        return;
    ResetExceptionsReport(false);
    if (cmdProceed->Visible())
        cmdProceed->SetFocus();
}

void frmQvDigiPhoto::cboSaveQuality_Click() {
    cboStampPosition_Click();
}

void frmQvDigiPhoto::ckbDispenseEXIFdata_Click() {
    ResetExceptionsReport(false);
}

void frmQvDigiPhoto::ResetExceptionsReport(bool inVisible) {
    lisUnprocessed->Clear();
    lisUnprocessed->setVisible(inVisible);
    lblNoStampFileCount->setVisible(inVisible);
}
