// The digital-photo window's lists: the entries of a folder, their order and ticks, the preview,
// the EXIF view with its photo list, the list file and the sort of the entry texts.
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "files/photo/frmQvDigiPhoto.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

constexpr int32_t kMaxFiles = 9999;
// Ten characters, like a real date, so the tab and the name keep their places in the entry. The
// leading asterisk marks an undated photo for lisEntries_Click and sorts before any digit, which
// puts undated photos first in the order by date.
const QString kNoDate = QStringLiteral("*-00/00/00");
const QString kNoEXIF = QStringLiteral("(No EXIF data)");

// Makes a folder ready for joining with a name: "C:/a" becomes "C:/a/", and a path that already
// ends with a slash stays the same.
QString WithSlash(QString p) {
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return p;
}

// The file name of an entry text: the text less its first eleven characters, trimmed.
QString EntryName(const QString &entry) {
    return entry.mid(11).trimmed();
}

} // namespace

// Callers must look at outTooLarge as well as at the result. Null with the flag set means that the
// size stated in the file was refused without loading; null without it means that loading failed;
// a picture can also come back with the flag set, when its real size turned out to be over the
// limits.
gdi::PicturePtr frmQvDigiPhoto::LoadPhotoPicture(const QString &inPath, int32_t &outW, int32_t &outH,
                                                 bool &outTooLarge) {
    outW = outH = 0;
    outTooLarge = false;
    // Checking the stated size first avoids decoding a huge image just to reject it. A file that
    // states no valid size goes on to the load and is measured afterwards.
    const QSize declared = ui::Pictures::StatedSize(inPath);
    if (declared.isValid() && ExceedsPhotoLimits(declared.width(), declared.height())) {
        outW = declared.width();
        outH = declared.height();
        outTooLarge = true;
        return nullptr;
    }
    gdi::PicturePtr pic = ui::Pictures::LoadPicture(inPath, kPictureLimit);
    if (!pic)
        return nullptr;
    const QSize s = ui::Pictures::SizeOf(pic.get());
    outW = s.width();
    outH = s.height();
    outTooLarge = ExceedsPhotoLimits(outW, outH);
    return pic;
}

// Builds the text that the other methods take apart by position: "2019:05:12 14:30:05" and
// "P1.JPG" give "2019:05:12", a tab and "P1.JPG". A stamp of any length other than 19, the empty
// one included, gets the undated mark.
QString frmQvDigiPhoto::EntryText(const QString &inDateTime, const QString &inName) {
    const QString date = inDateTime.size() == 19 ? inDateTime.left(10) : kNoDate;
    return date + QLatin1Char('\t') + inName.trimmed();
}

// Serves both folder lists. Index 0 reads the EXIF date of every file and builds the entry texts
// in two orders; index 1 refreshes its file list and clears the EXIF view, since nothing is
// selected there yet.
void frmQvDigiPhoto::FolList_Change(int16_t Index) {
    if (Busy || (Index != 0 && Index != 1))
        return;
    ResetExceptionsReport(false);
    setMousePointer(ui::vbHourglass);
    ui::FileListBox &files = filList(Index);
    files.setPattern(cboPattern->ListCount() > 0 ? cboPattern->List(0)
                                                 : QStringLiteral("*.JPG;*.JPEG;*.JPE"));
    files.setPath(folList(Index).Path());
    files.Refresh();
    ui::DoEvents();
    Entries.clear();
    EntriesByDate.clear();
    lisEntries->Clear();
    if (Index == 1) {
        lisEXIF->Clear();
        imgThumbnail->setPicture(nullptr);
        lblSize2->setCaption(QString());
        lblDateStamp2->setCaption(QString());
        setMousePointer(ui::vbDefault);
        return;
    }
    const int32_t n = files.ListCount();
    if (n == 0) {
        cmdUp->setEnabled(false);
        cmdDown->setEnabled(false);
        picSample->Cls();
        lblDateStamp->setCaption(QString());
        lblSize->setCaption(QString());
        // A single "X" marks the list as unavailable, which cboSort_Click tests. It cannot be
        // mistaken for a real entry, because those have at least the ten date characters and the
        // tab.
        Entries = {QStringLiteral("X")};
        EntriesByDate = {QStringLiteral("X")};
    } else if (n > kMaxFiles) {
        Entries = {QStringLiteral("X")};
        EntriesByDate = {QStringLiteral("X")};
        ui::MsgBox(QStringLiteral("No. of files in a single folder exceeded 9999."), ui::vbOKOnly);
        setMousePointer(ui::vbDefault);
        return;
    } else {
        // Busy keeps the other handlers out while cEXIF goes through the files one by one. It has
        // to be released before cboSort_Click below, which would otherwise return without filling
        // the list.
        Busy = true;
        const QString folder = WithSlash(folList(0).Path());
        Entries.reserve(n);
        for (int32_t i = 0; i < n; ++i) {
            const QString name = files.List(i).trimmed();
            ReadResult = cEXIF->ReadEXITInfo(folder + name);
            QString stamp;
            // A file without readable EXIF data keeps an empty stamp and is still listed, as
            // undated.
            if (ReadResult == QLatin1String("0")) {
                cEXIF->ListDate();
                stamp = cEXIF->DateTimeStamp();
            }
            Entries << EntryText(stamp, name);
        }
        // Entries keeps the order of the file list and EntriesByDate is a sorted copy, so changing
        // the sort later needs no second reading of the files. Sorting as text works because the
        // date leads, from year to day with fixed widths; photos of one day follow by name.
        EntriesByDate = Entries;
        SortEntryTexts(EntriesByDate, 0, int32_t(EntriesByDate.size()) - 1);
        Busy = false;
        cboSort_Click();
    }
    lblFileCount->setCaption(QStringLiteral("Files:  ") + QString::number(lisEntries->ListCount()));
    setMousePointer(ui::vbDefault);
}

// Refills the visible list from one of the two prepared orders, ticks everything and shows the
// first photo. Index 1 of the sort box means by date, any other index the order of the file list.
void frmQvDigiPhoto::cboSort_Click() {
    if (Busy)
        return;
    ResetExceptionsReport(false);
    if (filList(0).ListCount() == 0 || gDialogMode < 2 || gDialogMode > 4)
        return;
    lisEntries->Clear();
    const bool byDate = cboSort->ListIndex() == 1;
    const bool unavailable = byDate ? (EntriesByDate.size() == 1 && EntriesByDate[0] == QLatin1String("X"))
                                    : (Entries.size() == 1 && Entries[0] == QLatin1String("X"));
    if (unavailable || (byDate ? EntriesByDate.isEmpty() : Entries.isEmpty())) {
        if (byDate)
            ui::MsgBox(QStringLiteral("Sort by EXIF date unavaiable for this session"), ui::vbOKOnly);
        return;
    }
    // While the list is rebuilt, click handlers triggered by it return at once, so no preview is
    // loaded for half-filled contents.
    Busy = true;
    setMousePointer(ui::vbHourglass);
    cboSort->setEnabled(false);
    lisEntries->setRedraw(false);
    for (const QString &e : byDate ? EntriesByDate : Entries)
        lisEntries->AddItem(e);
    lisEntries->setRedraw(true);
    ckbTickUntick->setValue(ui::vbChecked);
    SetAllTicks(true);
    // SetAllTicks has just cleared Busy at its end, so it is set again for the selection of the
    // first entry. It is cleared once more before the explicit lisEntries_Click, which then loads
    // the preview a single time.
    Busy = true;
    lisEntries->setListIndex(0);
    cboSort->setEnabled(true);
    setMousePointer(ui::vbDefault);
    Busy = false;
    lisEntries_Click();
}

void frmQvDigiPhoto::ckbTickUntick_Click() {
    if (Busy || lisEntries->ListCount() == 0)
        return;
    SetAllTicks(ckbTickUntick->Value() == ui::vbChecked);
}

// Ticks or unticks every entry without moving the view: the top line and the highlighted entry are
// noted before the loop and put back after it. It ends with Busy off whatever it was before, so a
// caller that needs it on must set it again.
void frmQvDigiPhoto::SetAllTicks(bool inTick) {
    if (lisEntries->ListCount() == 0)
        return;
    Busy = true;
    lisEntries->setRedraw(false);
    const int32_t top = lisEntries->TopIndex(), highlighted = lisEntries->ListIndex();
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i)
        lisEntries->setSelected(i, inTick);
    lisEntries->setTopIndex(top);
    if (highlighted >= 0)
        lisEntries->setListIndex(highlighted);
    lisEntries->setRedraw(true);
    Busy = false;
}

// Shows the highlighted photo with its size and EXIF date, and in mode 4 also moves the year,
// month and day boxes to that date. Busy is held meanwhile, so the changes made to the controls
// here do not start the handler again.
void frmQvDigiPhoto::lisEntries_Click() {
    if (Busy || lisEntries->ListCount() == 0)
        return;
    Busy = true;
    ResetExceptionsReport(false);
    const int32_t at = lisEntries->ListIndex();
    // Up needs an entry above and Down one below. With nothing highlighted, at is -1 and both
    // buttons are switched off.
    auto finish = [&] {
        cmdUp->setEnabled(at > 0);
        cmdDown->setEnabled(at >= 0 && at < lisEntries->ListCount() - 1);
        Busy = false;
    };
    if (at < 0) {
        finish();
        return;
    }
    const QString text = lisEntries->List(at);
    // The date part matters in mode 4 alone; in other modes it stays empty and the date boxes are
    // left as they are.
    const QString datePart = gDialogMode == 4 ? text.left(10) : QString();
    const QString path = PhotoFolder() + text.mid(11).trimmed();
    auto clearPreview = [&] {
        picSample->Cls();
        lblDateStamp->setCaption(QString());
        lblSize->setCaption(QString());
    };
    if (!FileExists(path)) {
        clearPreview();
        ui::MsgBox(QStringLiteral("File not found"), ui::vbOKOnly);
    } else {
        int32_t W = 0, H = 0;
        bool tooLarge = false;
        gdi::PicturePtr pic = LoadPhotoPicture(path, W, H, tooLarge);
        // Tested before the null check, because a photo refused by its stated size also comes back
        // as null and would be reported as a failed load.
        if (tooLarge) {
            ui::MsgBox(QStringLiteral("Incoming image exceeds max size allowed."), ui::vbOKOnly);
            Busy = false;
            return;
        }
        if (!pic) {
            ui::MsgBox(QStringLiteral("Failed to load this file."), ui::vbOKOnly);
            Busy = false;
            return;
        }
        if (!cDIB->CreateBlankDIB(W, H, 32, 0xFFFFFF, false) || !cDIB->CreateDIBFromPic(pic.get(), true)) {
            Busy = false;
            clearPreview();
            cDIB->ClearUp();
            ui::MsgBox(QStringLiteral("Error occurred in loading this file"), ui::vbOKOnly);
            return;
        }
        pic.reset();
        int32_t x = 0, y = 0, w = 0, h = 0;
        // Computes the largest size that fits the preview area; the box is then shaped to that
        // size, so the picture fills it without a border.
        cDIB->GetBestFitPointAndSize(SampleMaxWidth, SampleMaxHeight, x, y, w, h, false);
        SizePictureBoxClient(*picSample, w, h);
        // Centres the box in its base, one unit up and left: a base of 400 and a box of 300 give
        // (400 - 300) / 2 - 1 = 49.
        picSample->Move((picSampleBase->ScaleWidth() - picSample->Width()) / 2 - 1,
                        (picSampleBase->ScaleHeight() - picSample->Height()) / 2 - 1);
        picSample->Cls();
        cDIB->StretchPaintFromDIBToPic(*cDIB, picSample.get(), true);
        picSample->setPicture(picSample->Image());
        lblSize->setCaption(QString::number(W) + QStringLiteral(" x ") + QString::number(H));
        if (cEXIF->IsFromDigitalCamera(path)) {
            const QString d = cEXIF->DateTimeStamp().trimmed();
            // Fewer than eleven characters cannot hold a date followed by a time, so it is shown
            // as having no EXIF data.
            lblDateStamp->setCaption(d.size() < 11 ? kNoEXIF : d.left(10));
        } else {
            lblDateStamp->setCaption(kNoEXIF);
        }
        cDIB->ClearUp();
    }
    // An undated entry, which starts with an asterisk, leaves the date boxes at their former
    // choice.
    if (gDialogMode == 4 && !datePart.startsWith(QLatin1Char('*')) && cboYMD(0).ListCount() > 0) {
        bool okY = false, okM = false, okD = false;
        const int year = datePart.mid(0, 4).toInt(&okY), month = datePart.mid(5, 2).toInt(&okM),
                  day = datePart.mid(8, 2).toInt(&okD);
        const int first = cboYMD(0).List(0).toInt(), last = cboYMD(0).List(cboYMD(0).ListCount() - 1).toInt();
        if (okY && year >= first && year <= last) {
            // The index is the distance from the first year, which relies on a year list without
            // gaps: with 1990 as its first year, 2019 is index 29.
            cboYMD(0).setListIndex(year - first);
            FillDayChoices();
            if (okM && month >= 1 && month <= cboYMD(1).ListCount()) {
                cboYMD(1).setListIndex(month - 1);
                // The day list must fit the new month before a day is chosen. The day comes last
                // because FillDayChoices selects today's day each time; an earlier choice would be
                // overwritten.
                FillDayChoices();
                if (okD && day >= 1 && day <= cboYMD(2).ListCount())
                    cboYMD(2).setListIndex(day - 1);
            }
        }
    }
    finish();
}

// Acts for the file list of the EXIF view, index 1, alone. The thumbnail and both captions are
// emptied first, so that nothing of the previous photo remains if the new one has no data or
// cannot be loaded.
void frmQvDigiPhoto::FilList_Click(int16_t Index) {
    if (Index != 1 || filList(1).ListCount() == 0)
        return;
    const QString name = filList(1).FileName();
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("No highlighted item yet."), ui::vbOKOnly);
        return;
    }
    const QString path = WithSlash(folList(1).Path()) + name;
    if (!FileExists(path))
        return;
    imgThumbnail->setPicture(nullptr);
    lblSize2->setCaption(QString());
    lblDateStamp2->setCaption(QString());
    ShowEXIFOf(path, false);
    cmdEXIFReadingOK->SetFocus();
}

// Fills the EXIF list, the captions and the thumbnail for one file and keeps the tag text in
// EXIFText for the clipboard. If inThumbnailOnlyWhenRead is set, a file without EXIF data gets no
// thumbnail; otherwise the picture is shown in either case.
void frmQvDigiPhoto::ShowEXIFOf(const QString &inFile, bool inThumbnailOnlyWhenRead) {
    ReadResult = cEXIF->ReadEXITInfo(inFile);
    lisEXIF->Clear();
    const bool read = ReadResult == QLatin1String("0");
    if (read) {
        lisEXIF->AddItem(QStringLiteral("EXIF INFORMATION:"));
        lisEXIF->AddItem(QStringLiteral("(Data length: ") + QString::number(cEXIF->LengthEXIF()) +
                         QStringLiteral(" bytes.   Ending pos ") + QString::number(cEXIF->EndPosEXIF()) +
                         QStringLiteral(" byte)"));
        lisEXIF->AddItem(QStringLiteral(" "));
        EXIFText = cEXIF->ListInfoTags();
        QStringList lines = EXIFText.split(QStringLiteral("\r\n"));
        lisEXIF->setRedraw(false);
        for (const QString &l : lines)
            lisEXIF->AddItem(l);
        lisEXIF->setRedraw(true);
        // Must run before the date, width and height are read below, as it prepares them from the
        // data loaded by ReadEXITInfo.
        cEXIF->ListDateAndSize();
        const QString d = cEXIF->DateTimeStamp().trimmed();
        if (d.size() < 11) {
            lblDateStamp2->setCaption(kNoEXIF);
        } else {
            lblSize2->setCaption(cEXIF->Width() + QStringLiteral(" x ") + cEXIF->Height());
            lblDateStamp2->setCaption(d.left(10));
        }
    } else {
        EXIFText = kNoEXIF;
        lisEXIF->AddItem(kNoEXIF);
        lblDateStamp2->setCaption(kNoEXIF);
    }
    lblFileSpecData->setCaption(inFile);
    if (read || !inThumbnailOnlyWhenRead) {
        int32_t w = 0, h = 0;
        bool tooLarge = false;
        gdi::PicturePtr pic = LoadPhotoPicture(inFile, w, h, tooLarge);
        // A picture can be present and still be over the limits, so both conditions are needed. In
        // the other cases the image control is not changed here, which is why the callers empty it
        // beforehand.
        if (pic && !tooLarge) {
            imgThumbnail->setPicture(pic);
            FitThumbnailInBase(*imgThumbnail, *picThumbnailBase);
        }
    }
}

void frmQvDigiPhoto::ShowPhotoEXIF(const QString &inFile) {
    imgThumbnail->setPicture(nullptr);
    lblSize2->setCaption(QString());
    lblDateStamp2->setCaption(QString());
    lisEXIF->Clear();
    EXIFText.clear();
    ShowEXIFOf(inFile, false);
}

void frmQvDigiPhoto::lisThumbnail_Click() {
    if (Busy)
        return;
    // With fewer than two photos there is nothing to step through: the buttons go off and the EXIF
    // view is left to cmdEXIFdata_Click, which fills it itself.
    if (lisThumbnail->ListCount() < 2) {
        cmdUpData->setEnabled(false);
        cmdDownData->setEnabled(false);
        return;
    }
    Busy = true;
    const int32_t at = lisThumbnail->ListIndex();
    if (at >= 0)
        ShowPhotoEXIF(ListFolder + lisThumbnail->List(at));
    cmdUpData->setEnabled(at > 0);
    cmdDownData->setEnabled(at >= 0 && at < lisThumbnail->ListCount() - 1);
    Busy = false;
}

void frmQvDigiPhoto::cmdUpData_Click() {
    const int32_t at = lisThumbnail->ListIndex();
    if (at > 0)
        lisThumbnail->setListIndex(at - 1);
}

void frmQvDigiPhoto::cmdDownData_Click() {
    const int32_t at = lisThumbnail->ListIndex();
    // With nothing selected, at is -1 and the first photo is chosen; in an empty list -1 is not
    // below -1 and nothing happens.
    if (at < lisThumbnail->ListCount() - 1)
        lisThumbnail->setListIndex(at + 1);
}

void frmQvDigiPhoto::cmdCopyToClipboard_Click() {
    // The length tells real tag text from the short "(No EXIF data)" note, which also stands in
    // EXIFText but has just 14 characters.
    if (EXIFText.size() >= 100) {
        if (QClipboard *c = QGuiApplication::clipboard()) {
            c->clear();
            c->setText(EXIFText);
        }
        ui::MsgBox(QStringLiteral("Info copied to clipboard."), ui::vbOKOnly);
    } else {
        ui::MsgBox(QStringLiteral("No EXIF data available from this picture."), ui::vbOKOnly);
    }
}

// Scales a size to the maximum area with its proportions kept, small pictures being enlarged. 4000
// by 3000 in 400 by 400 first becomes 533 by 400, which is too wide, and then 400 by 300. 100 by
// 50 is enlarged to 400 by 200, and 50 by 100 to 200 by 400.
void frmQvDigiPhoto::FitThumbnailSize(double W, double H, double MW, double MH, double &outW, double &outH) {
    outW = W;
    outH = H;
    // A picture without a size is handed back unchanged, which also avoids the division by zero
    // below.
    if (W <= 0 || H <= 0)
        return;
    const double r = W / H;
    if (W > MW && H > MH) {
        outH = MH;
        outW = MH * r;
        if (outW > MW) {
            outW = MW;
            outH = MW / r;
        }
    }
    if (r > 1) {
        if (outW < MW) {
            outW = MW;
            outH = MW / r;
        }
    } else if (outH < MH) {
        outH = MH;
        outW = MH * r;
    }
}

void frmQvDigiPhoto::FitThumbnailInBase(ui::Image &inImage, ui::PictureBox &inBase) {
    const QSize s = ui::Pictures::SizeOf(inImage.Picture().get());
    double w = 0, h = 0;
    FitThumbnailSize(s.width(), s.height(), SampleMaxWidth, SampleMaxHeight, w, h);
    inImage.Move((inBase.ScaleWidth() - w) / 2 - 1, (inBase.ScaleHeight() - h) / 2 - 1, w, h);
}

// Opens the EXIF view on the highlighted entry, with a list of photos to step through made of the
// ticked entries and the highlighted one, even if that is not ticked.
void frmQvDigiPhoto::cmdEXIFdata_Click() {
    if (Busy)
        return;
    ResetExceptionsReport(false);
    if (lisEntries->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No file on list yet"), ui::vbOKOnly);
        return;
    }
    const int32_t at = lisEntries->ListIndex();
    if (at < 0) {
        ui::MsgBox(QStringLiteral("Please select an item on list first"), ui::vbOKOnly);
        return;
    }
    // Kept in a member because the photo list holds bare names, and lisThumbnail_Click joins them
    // with this folder later.
    ListFolder = PhotoFolder();
    Busy = true;
    lisThumbnail->Clear();
    int32_t position = 0;
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i) {
        // Taken before the entry is added, so the count equals the index it is about to get. With
        // entries 1 and 3 ticked and 2 highlighted, the list holds 1, 2, 3 and the position is 1.
        if (i == at)
            position = lisThumbnail->ListCount();
        if (i == at || lisEntries->Selected(i))
            lisThumbnail->AddItem(EntryName(lisEntries->List(i)));
    }
    Busy = false;
    lisThumbnail->setListIndex(position);
    // For a single photo this call does nothing but switch off the two step buttons.
    if (lisThumbnail->ListCount() < 2)
        lisThumbnail_Click();
    fraThumbnail(1).setVisible(true);
    fraThumbnail(0).setVisible(false);
    ShowPhotoEXIF(ListFolder + lisThumbnail->List(position));
    picContainer(0).setVisible(true);
    picContainer(1).setVisible(false);
}

// Writes the entries in their present order, ticked or not, one per line with the date, a tab and
// the name.
void frmQvDigiPhoto::cmdSaveList_Click() {
    if (Busy)
        return;
    ResetExceptionsReport(false);
    if (lisEntries->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No titles on list yet"), ui::vbOKOnly);
        return;
    }
    if (!gDialog)
        return;
    const QString path = gDialog->ShowSave(int32_t(hWnd()), QString(), QStringLiteral("(*.txt)|*.txt"),
                                           QStringLiteral("txt"), true, QString(), 1, QString());
    // An empty path means that no file was chosen, so the method ends without a message.
    if (path.isEmpty())
        return;
    QByteArray text;
    // The text is in the system's local encoding; characters of a file name that this encoding
    // lacks do not survive in the saved list.
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i)
        text += lisEntries->List(i).toLocal8Bit() + "\r\n";
    // The list replaces an existing file only once it is written whole.
    if (!sys::WriteFileAtomic(path,
                              std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(text.constData()),
                                                       size_t(text.size())))) {
        ShowErrorMessage(QStringLiteral("cmdSaveList_Click"), 75, QStringLiteral("Path/File access error"));
        return;
    }
    ui::MsgBox(QStringLiteral("List saved to: ") + path, ui::vbOKOnly);
}

// Moves the highlight one entry up and loads its preview through lisEntries_Click, which also
// updates both buttons for the new place. At the first entry, or with none highlighted, nothing
// happens.
void frmQvDigiPhoto::cmdUp_Click() {
    if (Busy)
        return;
    const int32_t at = lisEntries->ListIndex();
    if (at > 0) {
        lisEntries->setListIndex(at - 1);
        lisEntries_Click();
    }
}

void frmQvDigiPhoto::cmdDown_Click() {
    if (Busy)
        return;
    const int32_t at = lisEntries->ListIndex();
    // At the last entry nothing happens; with none highlighted, -1 + 1 selects the first.
    if (at < lisEntries->ListCount() - 1) {
        lisEntries->setListIndex(at + 1);
        lisEntries_Click();
    }
}

void frmQvDigiPhoto::cmdLoadToEditThumbnail_Click() {
    if (Busy)
        return;
    if (filList(1).ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No file on list yet"), ui::vbOKOnly);
        return;
    }
    const QString name = filList(1).FileName();
    if (name.isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select an item on list first"), ui::vbOKOnly);
        return;
    }
    // The chosen path and the mode are handed over in globals, so both must be set before the
    // window unloads.
    gDialogString = WithSlash(folList(1).Path()) + name;
    gDialogMode = 2;
    Unload();
}

void frmQvDigiPhoto::txbSaveToFolder_Change() {
    txbSaveToFolder->setToolTipText(txbSaveToFolder->Text());
}

// Compares by character code, so capitals come before small letters: "B.JPG" is less than "a.JPG".
bool frmQvDigiPhoto::IsTextLess(const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Quicksort in place over lo to hi, both included. An empty list arrives with hi = -1 and returns
// at once. Equal texts may change places, which cannot be seen since they are identical.
void frmQvDigiPhoto::SortEntryTexts(QStringList &A, int32_t lo, int32_t hi) {
    if (lo >= hi)
        return;
    int32_t i = lo, j = hi;
    // The pivot is held as a copy because the swaps below can move the element it was taken from.
    const QString P = A[(lo + hi) / 2];
    while (i <= j) {
        // The comparison is strict, so a scan stops at a text equal to the pivot, and the bounds
        // keep both indexes within the range.
        while (IsTextLess(A[i], P) && i < hi)
            ++i;
        while (IsTextLess(P, A[j]) && j > lo)
            --j;
        // Equality is included so that both indexes step past a shared element; otherwise the
        // outer loop would not end. For c, a, b the pivot is a: the first swap gives a, c, b with
        // i = 1 and j = 0, and the call for 1 to 2 then yields a, b, c.
        if (i <= j) {
            A.swapItemsAt(i, j);
            ++i;
            --j;
        }
    }
    if (lo < j)
        SortEntryTexts(A, lo, j);
    if (i < hi)
        SortEntryTexts(A, i, hi);
}
