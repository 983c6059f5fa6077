// The digital-photo window's batches: date and text stamping, EXIF erase and file-time
// synchronisation, with the date choice's day list. Every output goes into the target folder, which
// may not be the photo folder, and replaces an existing file only once it is written whole; a listed
// photo or an earlier output of the run is never written to.
#include "app/basQvMainProState.h"
#include "core/ProgramText.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "files/conversion/OutputGuard.h"
#include "files/conversion/ConversionSource.h"
#include "files/photo/frmQvDigiPhoto.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileTimes.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

// The output name: the target folder, the name without extension, the suffix, the extension.
QString SuffixedName(const QString &folder, const QString &photo, const QString &suffix) {
    // Nothing is added between the parts, so the folder must end with its slash and part 6 must
    // bring its own dot. With the suffix "_S", P1.JPG becomes P1_S.JPG in the target folder.
    return folder + ParseFilePath(photo, 5) + suffix + ParseFilePath(photo, 6);
}

// The font of the stamp at the screen's resolution, selected into a context; 0 when none.
gdi::HFONT StampFont(const QString &face, double points) {
    gdi::LOGFONT lf;
    // There are 1440 twips to an inch, so 15 twips per pixel give 96 dpi. A 12-point font then
    // gets 12 * 96 / 72 = 16 pixels, passed as -16 because a negative height asks GDI for the
    // character height instead of the cell height.
    const double dpi = 1440.0 / ui::Screen::TwipsPerPixelY();
    lf.lfHeight = -int32_t(std::lround(points * dpi / 72.0));
    lf.lfWeight = gdi::FW_NORMAL;
    lf.lfQuality = 3; // no smoothing: the mask and the colour picture carry the same glyph pixels
    lf.lfFaceName = face;
    // The caller owns the font: it must select it out of its context and then delete it.
    return gdi::CreateFontIndirect(lf);
}

} // namespace

// Turns a position code into the top left corner of the text block: 0 is lower left, 1 lower
// right, 3 upper right, and 2 or any other value upper left. With W 4000, H 3000, TW 200, LH 40
// and both distances 50, code 1 gives X = 4000 - 200 - 50 = 3750 and Y = 3000 - 50 - 40 = 2910.
void frmQvDigiPhoto::StampPosition(int16_t inPosition, int32_t W, int32_t H, int32_t TW, int32_t LH,
                                   int32_t DH, int32_t DV, int32_t &X, int32_t &Y) {
    const bool right = inPosition == 1 || inPosition == 3, lower = inPosition == 0 || inPosition == 1;
    X = right ? W - TW - DH : DH;
    Y = lower ? int32_t(std::nearbyint(double(H) - DV - LH)) : DV;
}

// Measures the text with the font now chosen in the window, so the result holds for StampIntoDIB
// as long as face and size stay the same. The 1 by 1 bitmap serves just for its context. An early
// failure leaves the three outputs untouched.
bool frmQvDigiPhoto::MeasureStampText(const QString &inText, int32_t &outTW, int32_t &outTH, int32_t &outLH) {
    clsDIB probe;
    if (!probe.CreateBlankDIB(1, 1, 32))
        return false;
    const gdi::HFONT font = StampFont(cboFontName->Text().trimmed(), cboFontSize->Text().toDouble());
    if (!font)
        return false;
    const gdi::HGDIOBJ old = gdi::SelectObject(probe.DIBhDC(), font);
    gdi::SIZE text{}, line{};
    // The second measurement, of a fixed text, gives the height of one line for StampPosition,
    // without the padding that goes into TH.
    const bool ok = gdi::GetTextExtentPoint32(probe.DIBhDC(), inText, &text) &&
                    gdi::GetTextExtentPoint32(probe.DIBhDC(), QStringLiteral("XX"), &line);
    // The old object goes back first, since GDI does not delete a font that is still selected into
    // a context.
    gdi::SelectObject(probe.DIBhDC(), old);
    gdi::DeleteObject(font);
    // Two pixels more in each direction, because StampIntoDIB draws at (1, 1): the glyphs keep one
    // pixel of margin on every side.
    outTW = text.cx + 2;
    outTH = text.cy + 2;
    outLH = line.cy;
    return ok;
}

// Draws the text into the picture held by cDIB through two small bitmaps of TW by TH: a mask with
// black text on white and a colour picture with coloured text on black. Both are complete before
// cDIB is touched, so a missing bitmap or font leaves the photo unstamped but whole.
bool frmQvDigiPhoto::StampIntoDIB(const QString &inText, int32_t X, int32_t Y, int32_t TW, int32_t TH) {
    clsDIB mask, colour;
    if (!mask.CreateBlankDIB(TW, TH, 32, 0xFFFFFF) || !colour.CreateBlankDIB(TW, TH, 32, 0x000000))
        return false;
    const QString face = cboFontName->Text().trimmed();
    const double points = cboFontSize->Text().toDouble();
    bool ok = true;
    // Both passes use the same font, offset and text, so the glyph pixels coincide; a difference
    // between the two would leave black or wrongly mixed pixels around the letters.
    for (clsDIB *d : {&mask, &colour}) {
        const gdi::HFONT font = StampFont(face, points);
        if (!font)
            return false;
        const gdi::HGDIOBJ old = gdi::SelectObject(d->DIBhDC(), font);
        gdi::SetBkMode(d->DIBhDC(), gdi::TRANSPARENT);
        // A GDI colour has 24 bits, so the top byte of the button's colour is cut off. The mask
        // takes black for its text.
        gdi::SetTextColor(d->DIBhDC(), d == &mask ? 0 : uint32_t(cmdColor->BackColor()) & 0xFFFFFF);
        ok = gdi::TextOut(d->DIBhDC(), 1, 1, inText) && ok;
        gdi::SelectObject(d->DIBhDC(), old);
        gdi::DeleteObject(font);
    }
    // The AND must come before the XOR. Under a glyph it turns a pixel 0x336699 into 0, and the
    // XOR then puts the pure text colour there; elsewhere AND with white and XOR with black both
    // leave 0x336699 as it is.
    ok = gdi::BitBlt(cDIB->DIBhDC(), X, Y, TW, TH, mask.DIBhDC(), 0, 0, gdi::SRCAND) && ok;
    ok = gdi::BitBlt(cDIB->DIBhDC(), X, Y, TW, TH, colour.DIBhDC(), 0, 0, gdi::SRCINVERT) && ok;
    return ok;
}

// Encodes whatever cDIB holds at the moment, by GDI+ where it is available and otherwise by cJPG,
// which samples the bitmap's context. The file gets pixels alone; the photo's EXIF data is put
// back later by the caller.
bool frmQvDigiPhoto::SaveStampedJPEG(const QString &inFile, int32_t inQuality) {
    if (!cDIB || cDIB->DIBhDIB() == 0)
        return false;
    if (gGdiPlusAvailable)
        return GdipSaveDIBAsJPEG(*cDIB, inFile, 2, inQuality);
    cJPG->setQuality(inQuality);
    if (!cJPG->SampleHDC(cDIB->DIBhDC(), cDIB->DIBWidth(), cDIB->DIBHeight(), 0, 0))
        return false;
    return cJPG->SaveJPG(inFile);
}

// Common end of the three batches. inDone starts with a blank and has no full stop, since the
// count goes before it and the ending after it: 3 and " EXIF erased" give "3 EXIF erased." or "3
// EXIF erased, see Exceptions Report!".
void frmQvDigiPhoto::EndOfBatch(int32_t inCount, const QString &inDone) {
    // Busy is released before the message box, and on the path where the window closes as well, so
    // no exit leaves the handlers locked.
    Busy = false;
    setMousePointer(ui::vbDefault);
    if (BatchEnds())
        return; // the window goes: no count and no report for it
    // A batch adds one line for each ticked photo it skips, so the number of lines is the number
    // of exceptions.
    const int32_t lines = lisUnprocessed->ListCount();
    if (lines == 0) {
        ui::MsgBox(QString::number(inCount) + inDone + QStringLiteral("."), ui::vbOKOnly);
        return;
    }
    lblNoStampFileCount->setCaption(QStringLiteral("Exceptions Report: (") + QString::number(lines) +
                                    QStringLiteral(" of ticked files):"));
    lblNoStampFileCount->setVisible(true);
    lisUnprocessed->setVisible(true);
    ui::MsgBox(QString::number(inCount) + inDone + QStringLiteral(", see Exceptions Report!"), ui::vbOKOnly);
}

// Returns true, after telling the user, when the target is the photo folder. It also stores the
// typed folder in SaveToFolder, from which the batches build their output names, so each batch has
// to call it before anything else.
bool frmQvDigiPhoto::RefusePhotoFolderTarget() {
    SaveToFolder = ConversionSource::TypedDestinationFolder(txbSaveToFolder->Text());
    const QString folder = PhotoFolder();
    // The same folder by its spelling, or through "./", a link or another spelling of it.
    const QString canonical = QFileInfo(SaveToFolder).canonicalFilePath();
    // Any one match is enough to refuse. The upper-case comparison catches "d:/photos/" against
    // "D:/Photos/". Qt returns an empty canonical path for a folder that does not exist, hence the
    // test for empty: two missing folders would otherwise count as equal.
    if (SaveToFolder.toUpper() != folder.toUpper() && !sys::SameFolder(SaveToFolder, folder) &&
        (canonical.isEmpty() || canonical != QFileInfo(folder).canonicalFilePath()))
        return false;
    ui::MsgBox(QStringLiteral("Please select a folder other than original file folder."), ui::vbOKOnly);
    return true;
}

// Builds the guard from all listed photos, ticked or not, so that an output cannot land on a photo
// that merely stands in the list.
OutputGuard frmQvDigiPhoto::ListedPhotosGuard() const {
    const QString folder = PhotoFolder();
    QStringList photos;
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i) {
        const QString entry = lisEntries->List(i).trimmed();
        // An entry is ten characters of date, a tab and the name, so the name starts at index 11:
        // "2019:05:12", tab, "P1.JPG" yields P1.JPG. A text of eleven characters or fewer has no
        // name to protect.
        if (entry.size() > 11)
            photos << folder + entry.mid(11).trimmed();
    }
    return OutputGuard(photos);
}

// Takes each ticked photo through the same steps: check it, read its EXIF date, draw the text into
// a bitmap, encode that to a temporary JPEG and join it with the photo's EXIF data in the output.
// A photo that fails one step gets a report line and the run goes on with the next.
void frmQvDigiPhoto::StampPhotosBatch() {
    if (RefusePhotoFolderTarget())
        return;
    const QString folder = PhotoFolder();
    const int32_t choice = cboTextChoice->ListIndex();
    const QString additional = txbAdditionalText->Text().trimmed();
    // Each step of the quality list is worth 10 above 75: index 0 gives 75, 1 gives 85, 2 gives
    // 95, and from 3 on the cap of 100 holds. No selection is -1 and counts as index 0.
    const int32_t quality = std::min(100, 75 + 10 * std::max<int32_t>(0, cboSaveQuality->ListIndex()));
    // Without a selection the stamp goes to position 0, the lower left corner.
    const int16_t position = int16_t(std::max<int32_t>(0, cboStampPosition->ListIndex()));
    // A distance that is not a number reads as 0, which puts the stamp at the very edge.
    const int32_t DH = int32_t(std::nearbyint(cboDistanceH->Text().toDouble()));
    const int32_t DV = int32_t(std::nearbyint(cboDistanceV->Text().toDouble()));
    if (choice == 3 && additional.isEmpty()) {
        ui::MsgBox(
            QStringLiteral("You have selected to stamp Additional Text Only, but there is no such text "
                           "entered."),
            ui::vbOKOnly);
        return;
    }
    const QString Q = QStringLiteral("\"");
    const QString question =
        QStringLiteral("Remarks:  (A) Font size and stamp position should have taken into") + kCrLf +
        QStringLiteral("consideration of the picture size/resolution.  (B) Empty destination") + kCrLf +
        QStringLiteral("folder is advisable.") + kCrLf + kCrLf + kCrLf + QStringLiteral("Save to folder: ") +
        SaveToFolder + kCrLf + kCrLf + QStringLiteral("Keep EXIF data in files") + kCrLf +
        QStringLiteral("Selected text:    ") + cboTextChoice->Text() + kCrLf +
        QStringLiteral("Stamp position:  ") + cboStampPosition->Text() + kCrLf + kCrLf +
        QStringLiteral("(i)   File names saved will have a suffix ") + Q + QStringLiteral("_S") + Q +
        QStringLiteral(" added.") + kCrLf +
        QStringLiteral("(ii)  Files not from digital camera, if any, will not be processed.  ") + kCrLf +
        kCrLf + kCrLf + QStringLiteral("Proceed to add stamp?") + kCrLf + kCrLf;
    if (ui::MsgBox(question, ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
        return;
    setMousePointer(ui::vbHourglass);
    // DoEvents below lets the user's clicks through during the run. While Busy is set, handlers
    // such as cboSort_Click and lisEntries_Click return at once, so the list and the shared cDIB
    // and cEXIF are not changed under the loop.
    Busy = true;
    ResetExceptionsReport(false);
    // One temporary file serves the whole run, as each photo is finished before the next is
    // encoded.
    const QString tmp = ProgramTempFolder() + QStringLiteral("tmpDateStamp.jpg");
    OutputGuard guard = ListedPhotosGuard();
    int32_t count = 0;
    // BatchEnds is asked before every photo, so a window closed during DoEvents stops the run at a
    // photo boundary and not in the middle of an output.
    for (int32_t i = 0; i < lisEntries->ListCount() && !BatchEnds(); ++i) {
        if (!lisEntries->Selected(i))
            continue;
        const QString entry = lisEntries->List(i).trimmed();
        auto report = [&](const QString &who, const QString &why) { lisUnprocessed->AddItem(who + why); };
        if (entry.size() <= 11) {
            report(entry, QStringLiteral("  (Not a valie file spec)"));
            continue;
        }
        const QString name = entry.mid(11).trimmed();
        const QString photo = folder + name;
        if (!FileExists(photo)) {
            report(name, QStringLiteral("  (Orig file missing)"));
            continue;
        }
        if (!cEXIF->IsFromDigitalCamera(photo)) {
            report(name, QStringLiteral("  (Not from digital camera)"));
            continue;
        }
        int32_t W = 0, H = 0;
        bool tooLarge = false;
        gdi::PicturePtr pic = LoadPhotoPicture(photo, W, H, tooLarge);
        // A null picture has two meanings: with tooLarge set the stated size was refused before
        // loading, without it the load failed. Testing both flags here keeps the two reasons apart
        // in the report.
        if (!pic && !tooLarge) {
            report(name, QStringLiteral("  (Failed to obtain image)"));
            continue;
        }
        if (tooLarge) {
            report(name, QStringLiteral("  (Size exceed max)"));
            continue;
        }
        if (W < 300 || H < 300) {
            report(name, QStringLiteral("  (Width or height too small)"));
            continue;
        }
        ReadResult = cEXIF->ReadEXITInfo(photo);
        if (ReadResult != QLatin1String("0")) {
            report(name, QStringLiteral("  (No EXIF info)"));
            continue;
        }
        // The order matters: ReadEXITInfo loads the data, with "0" for success, ListDate picks out
        // the date and DateTimeStamp then returns it.
        cEXIF->ListDate();
        const QString D = cEXIF->DateTimeStamp();
        // A full stamp such as "2019:05:12 14:30:05" has 19 characters; anything shorter is not
        // stamped, even when the chosen text is the additional text alone.
        if (D.size() < 19) {
            report(name, QStringLiteral(" (No original time stamp)"));
            continue;
        }
        QString text;
        switch (choice) {
        case 1:
            text = D;
            break;
        case 2:
            // Date without time, three blanks, then the additional text. If that is empty, the
            // trailing blanks stay and count in the measured width.
            text = D.left(10) + QStringLiteral("   ") + additional;
            break;
        case 3:
            text = additional;
            break;
        // Index 0, and also no selection, stamps the date alone.
        default:
            text = D.left(10);
        }
        int32_t TW = 0, TH = 0, LH = 0;
        // The picture must be at least 20 pixels wider than the text block, so a block of 500
        // needs a width of 520. A failed measurement ends under the same report line.
        if (!MeasureStampText(text, TW, TH, LH) || W < TW + 20) {
            report(name, QStringLiteral("  (Text to print too long)"));
            continue;
        }
        int32_t X = 0, Y = 0;
        StampPosition(position, W, H, TW, LH, DH, DV, X, Y);
        if (!cDIB->CreateBlankDIB(W, H, 32, 0xFFFFFF, false) || !cDIB->CreateDIBFromPic(pic.get(), true)) {
            report(name, QStringLiteral("  (Failed to obtain image)"));
            continue;
        }
        // From here on the pixels come from cDIB, so the loaded picture is released before the
        // encoding starts.
        pic.reset();
        StampIntoDIB(text, X, Y, TW, TH);
        const QString out = SuffixedName(SaveToFolder, photo, QStringLiteral("_S"));
        // A protected file of that name, a listed photo or an output of this run stays; anything
        // else is replaced whole by the add-back.
        if (!guard.MayWrite(out)) {
            report(name, QStringLiteral("  (File of same name exists and is Read Only)"));
            continue;
        }
        // A bitmap carries no EXIF data, so the stamped pixels go to the temporary file first and
        // AddbackEXIFData then combines them with the data of the original photo.
        if (!SaveStampedJPEG(tmp, quality)) {
            report(name, QStringLiteral("  (Failed to save to new file)"));
            continue;
        }
        if (!cEXIF->AddbackEXIFData(photo, tmp, out)) {
            report(name, QStringLiteral("  (Failed to save to new file - add EXIF)"));
            continue;
        }
        // Recorded after success alone: from now on the guard refuses this name to later photos of
        // the run, while a failed attempt does not block it.
        guard.Written(out);
        ++count;
        if (FileExists(tmp))
            QFile::remove(tmp);
        ui::DoEvents();
    }
    if (cDIB)
        cDIB->ClearUp();
    EndOfBatch(count, QStringLiteral(" date-stampings done"));
}

// Works from file to file without decoding the picture, so there is no size check and no temporary
// file. The date is not needed either; a photo has to exist and come from a digital camera.
void frmQvDigiPhoto::EraseEXIFBatch() {
    if (RefusePhotoFolderTarget())
        return;
    const QString folder = PhotoFolder();
    const QString Q = QStringLiteral("\"");
    const QString question =
        QStringLiteral("Save to folder: ") + SaveToFolder + kCrLf + kCrLf +
        QStringLiteral("(i)   File names saved will have a suffix ") + Q + QStringLiteral("_R") + Q +
        QStringLiteral(" added.") + kCrLf +
        QStringLiteral("(ii)  Files not from digital camera, if any, will not be processed.  ") + kCrLf +
        kCrLf + QStringLiteral("Empty destination folder is advisable.") + kCrLf +
        QStringLiteral("Proceed to erase EXIF data?") + kCrLf + kCrLf;
    if (ui::MsgBox(question, ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
        return;
    setMousePointer(ui::vbHourglass);
    Busy = true;
    ResetExceptionsReport(false);
    OutputGuard guard = ListedPhotosGuard();
    int32_t count = 0;
    for (int32_t i = 0; i < lisEntries->ListCount() && !BatchEnds(); ++i) {
        if (!lisEntries->Selected(i))
            continue;
        const QString entry = lisEntries->List(i).trimmed();
        if (entry.size() <= 11) {
            lisUnprocessed->AddItem(entry + QStringLiteral("  (Not a valie file spec)"));
            continue;
        }
        const QString name = entry.mid(11).trimmed();
        const QString photo = folder + name;
        const QString out = SuffixedName(SaveToFolder, photo, QStringLiteral("_R"));
        // The first test that fails names the reason, and the later ones are not run.
        // EraseEXIFData stands last because it is the step that writes.
        if (!FileExists(photo))
            lisUnprocessed->AddItem(name + QStringLiteral("  (Orig file missing)"));
        else if (!cEXIF->IsFromDigitalCamera(photo))
            lisUnprocessed->AddItem(name + QStringLiteral("  (Not from digital camera)"));
        else if (!guard.MayWrite(out))
            lisUnprocessed->AddItem(name + QStringLiteral("  (File of same name exists and is Read Only)"));
        else if (!cEXIF->EraseEXIFData(photo, out))
            lisUnprocessed->AddItem(name + QStringLiteral("  (Failed to erase EXIF)"));
        else {
            guard.Written(out);
            ++count;
            ui::DoEvents();
        }
    }
    EndOfBatch(count, QStringLiteral(" EXIF erased"));
}

// Copies each ticked photo into the target folder under its own name and sets the times on the
// copy; the original keeps its times. As there is no suffix to tell the two apart, the target has
// to be another folder.
void frmQvDigiPhoto::SyncFileTimesBatch() {
    if (RefusePhotoFolderTarget())
        return;
    const QString folder = PhotoFolder();
    const bool oneDay = ckbConfineToSelectedDate->Value() == ui::vbChecked;
    QString chosen;
    if (oneDay) {
        // The day list holds bare numbers while EXIF dates have two digits, so 5 becomes "05".
        // Year 2019, month 5 and day 12 make "2019:05:12", the form of the first ten characters of
        // a stamp.
        auto two = [](const QString &t) {
            const QString s = t.trimmed();
            return s.toInt() < 10 ? QStringLiteral("0") + s : s;
        };
        chosen = cboYMD(0).Text() + QStringLiteral(":") + two(cboYMD(1).Text()) + QStringLiteral(":") +
                 two(cboYMD(2).Text());
    }
    const QString tail = QStringLiteral("Files not from digital camera, if any, are listed, but will not be "
                                        "processed.  ") +
                         kCrLf + kCrLf + QStringLiteral("Empty destination folder is advisable.") + kCrLf +
                         QStringLiteral("Proceed to synchronize?") + kCrLf + kCrLf;
    const QString question =
        oneDay ? QStringLiteral("Synchronize file date with that of EXIF date") + kCrLf +
                     QStringLiteral("(For photos of the specified date only).") + kCrLf + kCrLf + tail
               : QStringLiteral("Synchronize file dates with that of EXIF dates") + kCrLf + kCrLf + tail;
    if (ui::MsgBox(question, ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
        return;
    setMousePointer(ui::vbHourglass);
    Busy = true;
    ResetExceptionsReport(false);
    OutputGuard guard = ListedPhotosGuard();
    int32_t count = 0;
    for (int32_t i = 0; i < lisEntries->ListCount() && !BatchEnds(); ++i) {
        if (!lisEntries->Selected(i))
            continue;
        const QString entry = lisEntries->List(i).trimmed();
        if (entry.size() <= 11) {
            lisUnprocessed->AddItem(entry + QStringLiteral("  (Not a valie file spec)"));
            continue;
        }
        const QString name = entry.mid(11).trimmed();
        const QString photo = folder + name, copy = SaveToFolder + name;
        ReadResult = cEXIF->ReadEXITInfo(photo);
        if (ReadResult != QLatin1String("0")) {
            lisUnprocessed->AddItem(name + QStringLiteral("  (No EXIF info)"));
            continue;
        }
        cEXIF->ListDate();
        const QString D = cEXIF->DateTimeStamp();
        if (D.size() < 19) {
            lisUnprocessed->AddItem(name + QStringLiteral(" (No original time stamp)"));
            continue;
        }
        // A ticked photo of another day is reported and not copied, so it counts among the
        // exceptions.
        if (oneDay && D.left(10) != chosen) {
            lisUnprocessed->AddItem(name + QStringLiteral(" (EXIF date not of specified EXIT date)"));
            continue;
        }
        // A listed photo or a copy of this run behind the copy's name (through a link) stays.
        if (guard.IsRunFile(copy) || !CopyFileBinary(photo, copy) || !FileExists(copy) ||
            QFileInfo(copy).size() <= 0) {
            lisUnprocessed->AddItem(name + QStringLiteral(" (Failed to effect file date stamp)"));
            continue;
        }
        // Recorded as soon as the copy exists, before its times are set: even if a later step
        // fails, the copy is in place and no other photo of the run may replace it.
        guard.Written(copy);
        // The protection is lifted from the copy before its times are changed; the photo itself
        // stays as it was.
        if (IsFileProtected(copy) && !ClearFileAttributes(copy)) {
            lisUnprocessed->AddItem(name + QStringLiteral(" (Failed to reset read only file)"));
            continue;
        }
        if (!SetFileTimesFromEXIF(copy, D)) {
            lisUnprocessed->AddItem(name + QStringLiteral(" (Failed to effect file date stamp)"));
            continue;
        }
        ++count;
        ui::DoEvents();
    }
    EndOfBatch(count, QStringLiteral(" file time synchronization done"));
}

// Reads the fields at fixed places of "2019:05:12 14:30:05": year at 0, month at 5, day at 8, hour
// at 11, minute at 14, second at 17. The separators are not looked at. The time is taken as local
// time.
bool frmQvDigiPhoto::SetFileTimesFromEXIF(const QString &inFile, const QString &D) {
    if (D.size() < 19)
        return false;
    bool ok[6] = {};
    const int y = D.mid(0, 4).toInt(&ok[0]), mo = D.mid(5, 2).toInt(&ok[1]), d = D.mid(8, 2).toInt(&ok[2]),
              h = D.mid(11, 2).toInt(&ok[3]), mi = D.mid(14, 2).toInt(&ok[4]), s = D.mid(17, 2).toInt(&ok[5]);
    // One field that is not a number, for instance blanks where a camera had no date, is enough to
    // leave the file times alone.
    for (bool b : ok)
        if (!b)
            return false;
    const auto t = sys::LocalTimeToEpoch(y, mo, d, h, mi, s);
    // An empty result of the conversion means that no time is set and the caller reports the
    // photo.
    return t && sys::SetAccessAndWriteTimes(inFile, *t);
}

// The number of days depends on year and month alone. A click on the day list, index 2, must not
// refill it, or the choice just made would be lost.
void frmQvDigiPhoto::cboYMD_Click(int16_t Index) {
    if (Index == 0 || Index == 1)
        FillDayChoices();
}

// Rebuilds the day list for the chosen year and month and selects today's day of the month. A
// caller that wants another day must select it after this call, as lisEntries_Click does.
void frmQvDigiPhoto::FillDayChoices() {
    ui::ComboBox &days = cboYMD(2);
    days.Clear();
    const int M = cboYMD(1).Text().toInt(), Y = cboYMD(0).Text().toInt();
    int n = 0;
    switch (M) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        n = 31;
        break;
    case 4:
    case 6:
    case 9:
    case 11:
        n = 30;
        break;
    case 2:
        n = Y % 4 == 0 ? 29 : 28; // the year list ends at 2050: no century rule
        break;
    default:
        // A month box that is empty or not a number reads as 0 and ends here: the list stays empty
        // and nothing is selected.
        n = 0;
    }
    for (int d = 1; d <= n; ++d)
        days.AddItem(QString::number(d));
    // Today's day is capped at the month's length: on the 31st, April selects day 30, which is
    // index 29.
    if (n > 0)
        days.setListIndex(std::min(QDate::currentDate().day(), n) - 1);
}
