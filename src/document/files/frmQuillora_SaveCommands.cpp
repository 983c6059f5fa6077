// The save commands' frame on the document window (DocumentSaveHost): name, dialog, saving notice,
// the writer, and after a successful write only, the restart of the undo history, the recent-file
// entry and the offer to load the file back. A file that holds the whole picture as it is counts as
// saving it; a fitted, icon, cursor or region save leaves the picture changed, so that the exit and
// the next replacement still ask.
#include "document/files/frmQuillora_Save.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "codecs/clsEXIF.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

// Each filter is a label and its patterns parted by "|"; several patterns for one format are
// parted by ";", as in the JPEG filter.
const QString kFilterBMP = QStringLiteral("(*.bmp)|*.bmp|");
const QString kFilterTGA = QStringLiteral("(*.tga)|*.tga|");
const QString kFilterPCX = QStringLiteral("(*.pcx)|*.pcx|");
const QString kFilterJPG = QStringLiteral("(*.jpg, *.jpeg, *.jpe)|*.jpg;*.jpeg;*.jpe|");
const QString kFilterGIF = QStringLiteral("(*.gif)|*.gif");
const QString kFilterPNG = QStringLiteral("(png/apng)|*.png;*.apng|");
const QString kFilterTIFF = QStringLiteral("(*.tif;*.tiff)|*.tif;*.tiff|");

// Joins folder and name with no separator, so ProgramTempFolder() has to end with one. The names
// are fixed, which means each save of a kind reuses the same temporary path.
QString Temp(const char *inName) {
    return ProgramTempFolder() + QString::fromLatin1(inName);
}

} // namespace

// Keeps a reference to the host, which must outlive the saver, and owns the two palette objects
// that are lent to the writers and emptied after each save.
clsDocumentSaver::clsDocumentSaver(DocumentSaveHost &inHost)
    : m_Host(inHost), m_Pal(new clsPal), m_PalDither(new clsPalDither) {
    // The result is kept so that the destructor stops the graphics library only when this object's
    // own start succeeded.
    m_GdipStarted = GdiplusStartForHolder(m_GdipToken);
}

clsDocumentSaver::~clsDocumentSaver() {
    if (m_GdipStarted)
        GdiplusStop(m_GdipToken);
    delete m_Pal;
    delete m_PalDither;
}

// Opens a BMP, TGA, PCX or JPEG save. On false nothing was started and the caller just returns. On
// true the busy cursor and the saving notice are on, so the caller must end in Succeeded or
// Failed, which both take them down. GIF, PNG and TIFF have steps of their own around the dialog
// and repeat the parts they need.
bool clsDocumentSaver::Begin(const QString &inSuffix, const QString &inFilter, const QString &inExt,
                             QString &outPath) {
    if (m_Host.SaveImage().DIBhDIB() == 0)
        return false;
    outPath = m_Host.ShowSaveDialog(DefaultSaveName(m_Host.SaveFileSpec(), inSuffix), inFilter, inExt);
    if (outPath.isEmpty())
        return false;
    // Lets pending events run, such as repainting the area the dialog covered, before the save
    // keeps the thread busy.
    ui::DoEvents();
    m_Host.SetBusyCursor(true);
    m_Host.ShowSavingStatus();
    m_Host.ReleaseTools();
    return true;
}

// Closes a save whose file is complete. The copy and palettes are released first, and the notice
// and busy cursor are gone before OfferReloadSavedFile may put up its question.
void clsDocumentSaver::Succeeded(const QString &inPath, SavedContent inContent) {
    m_Host.SaveCopy().ClearUp();
    m_Pal->ClearUp();
    m_PalDither->ClearUp();
    // The saved state becomes the base of Undo All only now that the file exists.
    m_Host.RestartUndoHistory();
    m_Host.AddToFileHistory(inPath);
    m_Host.ClearSavingStatus();
    m_Host.SetBusyCursor(false);
    OfferReloadSavedFile(inPath, inContent);
}

// Closes a save that wrote no file. The undo history, the recent files and the changed flag are
// left alone, so the picture still counts as unsaved. Cursor and notice are reset before the
// message box, which waits for the user.
void clsDocumentSaver::Failed(const QString &inMessage, int32_t inIcon) {
    m_Host.SaveCopy().ClearUp();
    m_Pal->ClearUp();
    m_PalDither->ClearUp();
    m_Host.SetBusyCursor(false);
    m_Host.ClearSavingStatus();
    ui::MsgBox(inMessage, ui::vbOKOnly | inIcon);
}

// The result is false when the file does not exist or no document is open, and otherwise true
// unless a requested load fails. True therefore does not mean that the file was loaded: declining
// the question returns true as well.
bool clsDocumentSaver::OfferReloadSavedFile(const QString &inPath, SavedContent inContent) {
    if (!FileExists(inPath) || !m_Host.AnyDocumentOpen())
        return false;
    // Only a file that holds the whole picture as it is saves it: after any other, the picture's
    // changes are still nowhere but in the window.
    if (inContent == SavedContent::WholePicture)
        m_Host.MarkDirty(false);
    // With the file browser loaded the question is skipped, but the changed flag has already been
    // settled above, as it also is when the user answers No.
    if (m_Host.IsFormLoaded(QStringLiteral("frmQvFileBrowser")))
        return true;
    // Succeeded has already reset the cursor; SaveAsIconOrCursor calls this method directly,
    // without passing through there.
    m_Host.SetBusyCursor(false);
    if (ui::MsgBox(savetext::LoadSavedQuestion(inPath), ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return true;
    return m_Host.LoadOpenFile(inPath, 1, true);
}

// ---- BMP, TGA, PCX ----------------------------------------------------------------------------------

void clsDocumentSaver::mnuFileSaveBMPSubSub_Click(int16_t Index) {
    QString path;
    if (!Begin(QStringLiteral(".bmp"), kFilterBMP, QStringLiteral("bmp"), path))
        return;
    int32_t w = 0, h = 0;
    m_Host.DisplayedSize(w, h);
    clsDIB &copy = m_Host.SaveCopy();
    // Read once and used for both the copy and SaveCopyContent, so the changed flag is decided by
    // the same rule that built the file.
    const bool fitted = m_Host.SaveFitted();
    // BMP goes through the copy even at full size, because the writer may reduce the colours of
    // what it is given and the open picture must keep its own.
    const bool built = BuildSaveCopy(m_Host.SaveImage(), fitted, w, h, copy);
    const bool ok = built && WriteBMPFile(path, copy, Index, *m_Pal, *m_PalDither);
    if (ok)
        Succeeded(path, SaveCopyContent(m_Host.SaveImage(), fitted, w, h));
    else
        Failed(built ? sys::SaveFailedMessage(savetext::FailedThisFile(), path) : savetext::FailedThisFile());
}

void clsDocumentSaver::SaveAsTGA() {
    QString path;
    if (!Begin(QStringLiteral(".tga"), kFilterTGA, QStringLiteral("tga"), path))
        return;
    int32_t w = 0, h = 0;
    m_Host.DisplayedSize(w, h);
    const bool fitted = m_Host.SaveFitted();
    // At full size the picture is written directly and no copy is made. When fitted, the && keeps
    // the writer from running on a copy that could not be built.
    const bool ok = !fitted ? WriteTGAImage(path, m_Host.SaveImage())
                            : BuildSaveCopy(m_Host.SaveImage(), true, w, h, m_Host.SaveCopy()) &&
                                  WriteTGAImage(path, m_Host.SaveCopy());
    if (ok)
        Succeeded(path, SaveCopyContent(m_Host.SaveImage(), fitted, w, h));
    else
        Failed(sys::SaveFailedMessage(savetext::FailedToFile(), path));
}

void clsDocumentSaver::SaveAsPCX() {
    QString path;
    if (!Begin(QStringLiteral(".pcx"), kFilterPCX, QStringLiteral("pcx"), path))
        return;
    int32_t w = 0, h = 0;
    m_Host.DisplayedSize(w, h);
    const bool fitted = m_Host.SaveFitted();
    // Same two routes as TGA, except that the fitted copy starts from a 24-bit blank instead of
    // the default 32.
    const bool ok = !fitted ? WritePCXImage(path, m_Host.SaveImage())
                            : BuildSaveCopy(m_Host.SaveImage(), true, w, h, m_Host.SaveCopy(), 24) &&
                                  WritePCXImage(path, m_Host.SaveCopy());
    if (ok)
        Succeeded(path, SaveCopyContent(m_Host.SaveImage(), fitted, w, h));
    else
        Failed(sys::SaveFailedMessage(savetext::FailedToFile(), path));
}

// ---- JPEG -----------------------------------------------------------------------------------------

void clsDocumentSaver::mnuFileSaveJPGSub_Click(int16_t Index) {
    const QString x = m_Host.SaveFileSpec().trimmed();
    clsEXIF exif;
    // The tests run from left to right, so the file is examined for camera data only when the
    // option is checked and the file exists. A picture with an untitled path never gets EXIF added
    // back.
    const bool addBack =
        m_Host.AddBackEXIFChecked() && FileExists(x) && exif.IsFromDigitalCamera(x) && !IsUntitledFileSpec(x);
    // Index 0 gives quality 55, index 2 gives 75 and index 4 gives 95.
    SaveAsJPG(55 + 10 * Index, addBack);
}

void clsDocumentSaver::SaveAsJPG(int32_t inQuality, bool inAddBack) {
    // Begin makes the same test again, after DoEvents has let other events run.
    if (m_Host.SaveImage().DIBhDIB() == 0)
        return;
    ui::DoEvents();
    QString path;
    if (!Begin(QStringLiteral(".jpg"), kFilterJPG, QStringLiteral("jpg"), path))
        return;
    int32_t w = 0, h = 0;
    m_Host.DisplayedSize(w, h);
    const bool fitted = m_Host.SaveFitted();
    clsDIB &copy = m_Host.SaveCopy();
    bool built;
    // Without the graphics library a fitted copy is made here, by the antialiasing stretch onto a
    // white 24-bit blank. All other cases go through BuildSaveCopy.
    if (fitted && !gGdiPlusAvailable) {
        built = copy.CreateBlankDIB(w, h, 24, 0xFFFFFF);
        if (built)
            copy.StretchPaintFromDIBtoDIB_Antialias_NativeVB(m_Host.SaveImage(), copy);
    } else {
        built = BuildSaveCopy(m_Host.SaveImage(), fitted, w, h, copy, fitted ? 24 : 32);
    }
    bool exifFailed = false;
    // The EXIF block comes from the document's own file, not from the picture in memory. An empty
    // source name switches the add-back off.
    const bool ok = built && WriteJPEGImage(path, copy, inQuality,
                                            inAddBack ? m_Host.SaveFileSpec().trimmed() : QString(),
                                            Temp("tmpnoexif.jpg"), &exifFailed);
    ui::DoEvents();
    if (ok)
        Succeeded(path, SaveCopyContent(m_Host.SaveImage(), fitted, w, h));
    else if (!built)
        Failed(savetext::FailedJPEG());
    else
        Failed(sys::SaveFailedMessage(exifFailed ? savetext::FailedEXIF() : savetext::FailedJPEG(), path));
}

// ---- GIF -----------------------------------------------------------------------------------------

void clsDocumentSaver::mnuFileSaveGIFSub_Click(int16_t Index) {
    // Clears the pixel picked in an earlier save, so the transparent colour is taken from (0, 0)
    // unless the panel sets another pixel.
    gPickedPixelX = 0;
    gPickedPixelY = 0;
    SaveGIF(Index);
}

// Index 0 builds the copy first, because the panel is given its size, and takes name and options
// from the panel. Any other index asks for the name first and saves with 256 colours, neither
// transparent nor interlaced. Both routes leave the target in gFileToOpen and meet again at
// WriteGIFImage.
void clsDocumentSaver::SaveGIF(int16_t Index) {
    ui::DoEvents();
    if (m_Host.SaveImage().DIBhDIB() == 0)
        return;
    const bool animated = m_Host.OpenedAnimatedGIF();
    // An opened animation gets the "_x" ending, which steers the suggested name away from the
    // animation itself, since the file written here holds one image.
    const QString defName =
        DefaultSaveName(m_Host.SaveFileSpec(), animated ? QStringLiteral("_x.gif") : QStringLiteral(".gif"));
    bool transparent = false, interlaced = false;
    int32_t colors = 256;
    if (Index != 0) {
        if (animated)
            ui::MsgBox(savetext::AnimatedGIFReminder(), ui::vbOKOnly);
        gFileToOpen = m_Host.ShowSaveDialog(defName, kFilterGIF, QStringLiteral("gif"));
        if (gFileToOpen.isEmpty())
            return;
        ui::DoEvents();
    }
    m_Host.SetBusyCursor(true);
    m_Host.ShowSavingStatus();
    m_Host.ReleaseTools();
    int32_t w = 0, h = 0;
    m_Host.DisplayedSize(w, h);
    clsDIB &copy = m_Host.SaveCopy();
    const bool fitted = m_Host.SaveFitted();
    // Settled together with the copy, before the panel opens, so it describes the picture and view
    // the copy was really made from.
    const SavedContent content = SaveCopyContent(m_Host.SaveImage(), fitted, w, h);
    if (!BuildSaveCopy(m_Host.SaveImage(), fitted, w, h, copy)) {
        Failed(savetext::FailedThisFile());
        return;
    }
    if (Index == 0) {
        // The panel waits for the user, so cursor and notice are reset now and set again once the
        // options are in. The early returns in between then have nothing to undo.
        m_Host.SetBusyCursor(false);
        m_Host.ClearSavingStatus();
        // These globals are the panel's input: suggested name, size, mode and the animation mark.
        // gDialogString is emptied so that a panel closed without a choice fails the option test
        // below.
        gFileToOpen = defName;
        gImageWidth = copy.DIBWidth();
        gImageHeight = copy.DIBHeight();
        gDialogMode = 0;
        m_Host.UnloadToolWindows();
        gDialogFlag = animated ? -1 : 0;
        gDialogString.clear();
        if (!m_Host.ShowWindowModal(QStringLiteral("frmQvFileSaveGIForPNG")))
            return;
        ui::DoEvents();
        const QString opt = gDialogString;
        if (!(opt == "0" || opt == "1" || opt == "2" || opt == "3") || gFileToOpen.isEmpty())
            return;
        // The option codes combine two switches: "0" neither, "1" transparent, "2" interlaced, "3"
        // both.
        transparent = opt == "1" || opt == "3";
        interlaced = opt == "2" || opt == "3";
        colors = gDialogString2.toInt();
        // toInt() gives 0 for text that is not a number, so an empty or unreadable count becomes
        // 256, as does 1; "16" stays 16.
        if (colors < 2)
            colors = 256;
        m_Host.SetBusyCursor(true);
        m_Host.ShowSavingStatus();
    }
    int32_t tcolor = -1;
    // The writer reduces the copy's colours in place and looks up the picked pixel afterwards, so
    // tcolor is a colour of the reduced image and may differ from the one in the picture.
    const bool ok =
        WriteGIFImage(gFileToOpen, copy, colors, gPickedColor, transparent, gPickedPixelX, gPickedPixelY,
                      interlaced, Temp("xxGIF256.bmp"), *m_Pal, *m_PalDither, &tcolor);
    if (transparent)
        gDesignatedColor = tcolor;
    if (ok)
        Succeeded(gFileToOpen, content);
    else
        Failed(sys::SaveFailedMessage(savetext::FailedThisFile(), gFileToOpen));
}

// ---- PNG -----------------------------------------------------------------------------------------

void clsDocumentSaver::mnuFileSavePNGSub_Click(int16_t Index) {
    // The two routes need different libraries: direct saving (2) the graphics library, the panel
    // zlib. Each message points to the other route if that one can still work.
    if (Index == 2 && !gGdiPlusAvailable) {
        ui::MsgBox(QStringLiteral("GDIplus.dll not found.  Please select to save with Options Panel.\r\n"),
                   ui::vbOKOnly);
        return;
    }
    if (Index != 2 && !gZlibAvailable) {
        if (gGdiPlusAvailable)
            ui::MsgBox(QStringLiteral("zLIB.dll missing in Quillora program folder or incorrect version.\r\n"
                                      "Please select to save without Options Panel.\r\n"),
                       ui::vbOKOnly);
        else
            ui::MsgBox(QStringLiteral("(1) zLIB.dll missing in program folder or incorrect version and (2) "
                                      "GDIplus.dll not found.\r\nHence cannot proceed to save PNG file.\r\n"),
                       ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    clsDIB &image = m_Host.SaveImage();
    if (image.DIBhDIB() == 0)
        return;
    if (Index != 2) {
        // A picture that fits in 8 bits or fewer asks for the paletted mode 3, a deeper one for
        // true colour, mode 2.
        SavePNGWithPanel(image.BPPperActualDIB(image, false) <= 8 ? 3 : 2);
        return;
    }
    const QString path = m_Host.ShowSaveDialog(DefaultSaveName(m_Host.SaveFileSpec(), QStringLiteral(".png")),
                                               kFilterPNG, QStringLiteral("png"));
    if (path.isEmpty())
        return;
    m_Host.SetBusyCursor(true);
    m_Host.ReleaseTools();
    const int32_t d = image.BPPperActualDIB(image, true);
    int32_t w = 0, h = 0;
    m_Host.DisplayedSize(w, h);
    clsDIB &copy = m_Host.SaveCopy();
    const bool fitted = m_Host.SaveFitted();
    // The measured depth picks the blank: at 4 or 8 bits the copy is 32 bits deep, at 24 it is 24.
    // The same depth tells WritePNGDirect whether to write a palette.
    const bool ok = BuildSaveCopy(image, fitted, w, h, copy, d <= 8 ? 32 : 24) &&
                    WritePNGDirect(path, copy, d, Temp("tmpGDIsavePNG.bmp"), *m_Pal, *m_PalDither);
    if (ok)
        Succeeded(path, SaveCopyContent(image, fitted, w, h));
    else
        Failed(sys::SaveFailedMessage(savetext::FailedToFile(), path));
}

// Unlike the GIF panel, which only returns options, this window writes the file itself. The method
// prepares the copy and the globals, then reads the outcome from them.
void clsDocumentSaver::SavePNGWithPanel(int16_t inMode) {
    m_Host.SetBusyCursor(true);
    m_Host.UnloadToolWindows();
    m_Host.ReleaseTools();
    int32_t w = 0, h = 0;
    m_Host.DisplayedSize(w, h);
    clsDIB &copy = m_Host.SaveCopy();
    const bool fitted = m_Host.SaveFitted();
    const SavedContent content = SaveCopyContent(m_Host.SaveImage(), fitted, w, h);
    const bool built = BuildSaveCopy(m_Host.SaveImage(), fitted, w, h, copy);
    m_Host.SetBusyCursor(false);
    if (!built) {
        Failed(savetext::FailedToFile());
        return;
    }
    gFileToOpen = DefaultSaveName(m_Host.SaveFileSpec(), QStringLiteral(".png"));
    gImageWidth = copy.DIBWidth();
    gImageHeight = copy.DIBHeight();
    gDialogMode = inMode;
    // Drops any alpha plane left from earlier use before the window opens.
    gAlphaPlane.redim(0, 0, 0, 0);
    gDialogFlag = 0;
    gDialogString.clear();
    const bool shown = m_Host.ShowWindowModal(QStringLiteral("frmQvFileSaveGIForPNG"));
    copy.ClearUp();
    // A flag still at the 0 set above means that the user gave up. With the flag set, an empty
    // gFileToOpen means the write failed, and any other value is the file written.
    if (!shown || gDialogFlag == 0)
        return; // aborted: nothing written, the history as it was
    if (gFileToOpen.isEmpty()) {
        // The window hands back the file it could not write.
        Failed(gDialogString.isEmpty() ? savetext::FailedToFile()
                                       : sys::SaveFailedMessage(savetext::FailedToFile(), gDialogString));
        return;
    }
    Succeeded(gFileToOpen, content);
}

// ---- TIFF ----------------------------------------------------------------------------------------

void clsDocumentSaver::mnuFileSaveTIFFSub_Click(int16_t Index) {
    if (!gGdiPlusAvailable) {
        ReportGdiplusMissing(QString());
        return;
    }
    clsDIB &image = m_Host.SaveImage();
    if (image.DIBhDIB() == 0)
        return;
    const QString x = m_Host.SaveFileSpec().trimmed();
    // Four characters cover both endings: "scan.tif" gives ".TIF" and "scan.tiff" gives "TIFF".
    const QString tail = x.right(4).toUpper();
    if (x.size() > 4 && (tail == ".TIF" || tail == "TIFF") && m_Host.OpenedMultiPageTIFF())
        ui::MsgBox(savetext::MultiPageTIFFReminder(), ui::vbOKOnly);
    const QString path =
        m_Host.ShowSaveDialog(DefaultSaveName(x, QStringLiteral(".tif")), kFilterTIFF, QStringLiteral("tif"));
    if (path.isEmpty())
        return;
    ui::DoEvents();
    int32_t w = 0, h = 0;
    m_Host.DisplayedSize(w, h);
    const bool fitted = m_Host.SaveFitted();
    clsDIB &copy = m_Host.SaveCopy();
    m_Host.SetBusyCursor(true);
    m_Host.ReleaseTools();
    // ok has no starting value; each branch below either sets it or returns.
    bool tempFailed = false, ok;
    if (Index == 0) {
        m_Host.ShowSavingStatus();
        ok = BuildSaveCopy(image, fitted, w, h, copy, fitted ? 24 : 32, true) &&
             WriteTIFFAutoDepth(path, copy, Temp("xxBPP08.bmp"), *m_Pal, *m_PalDither, nullptr, &tempFailed);
    } else {
        // Resampled without smoothing, so a black-and-white image stays black and white.
        if (!BuildSaveCopy(image, fitted, w, h, copy, fitted ? 24 : 32, false)) {
            Failed(savetext::FailedToFileNoDot());
            return;
        }
        // The copy is tested, not the picture, because the copy is what gets written.
        if (copy.BPPperActualDIB(copy, false) != 1) {
            m_Host.SetBusyCursor(false);
            if (ui::MsgBox(savetext::ConvertTo1BPPQuestion(), ui::vbYesNo | ui::vbQuestion) != ui::vbYes) {
                // Declining ends the command with nothing written and the history untouched. The
                // cursor is already back to normal and the saving notice has not been shown yet.
                copy.ClearUp();
                return;
            }
            m_Host.SetBusyCursor(true);
        }
        m_Host.ShowSavingStatus();
        ok = WriteTIFF1BPP(path, copy, Temp("xxBPP01.bmp"), *m_Pal, *m_PalDither, &tempFailed);
    }
    if (ok)
        Succeeded(path, SaveCopyContent(image, fitted, w, h));
    else
        Failed(tempFailed ? savetext::FailedTempFile()
                          : sys::SaveFailedMessage(savetext::FailedToFileNoDot(), path));
}

// ---- icon and cursor ----------------------------------------------------------------------------------

void clsDocumentSaver::mnuFileSaveAsOthersSub_Click(int16_t Index) {
    if (Index == 0 || Index == 1)
        SaveAsIconOrCursor(Index);
}

// Paints the picture, or the floating region, into the save window's own picture; that window then
// writes the file. The kind is passed on as text in gDialogString, "0" for an icon and "1" for a
// cursor.
void clsDocumentSaver::SaveAsIconOrCursor(int16_t inKind) {
    clsDIB &image = m_Host.SaveImage();
    if (image.DIBhDIB() == 0)
        return;
    clsDIB *target = m_Host.IconSavePicture();
    if (!target) {
        // The icon editor's save window is not part of this build: the user hears so, nothing is written.
        WindowRegistry::ReportNotAvailable(QStringLiteral("frmQvFileSaveICOorCUR"));
        return;
    }
    bool region = false;
    if (m_Host.RegionMoveReady())
        region = ui::MsgBox(savetext::ImportRegionQuestion(), ui::vbYesNo | ui::vbQuestion) == ui::vbYes;
    if (region) {
        clsDIB &pic = m_Host.RegionPicture();
        if (!target->CreateBlankDIB(pic.DIBWidth(), pic.DIBHeight(), 32, 0xFFFFFF))
            return;
        if (m_Host.RectangleRegionToolPressed()) {
            pic.PaintFromDIBtoDIB(pic, *target);
        } else {
            clsDIB &mask = m_Host.RegionMask();
            // The order matters. Where the mask is black, AND turns the white ground to 0 and the
            // OR below puts the picture there: 0 OR 0x3366CC is 0x3366CC. Where the mask is white,
            // the ground stays 0xFFFFFF and the OR cannot change it. With the two swapped, OR onto
            // white would lose the picture.
            mask.PaintFromDIBtoDIB(mask, *target, 0, 0, -1, -1, 0, 0, gdi::SRCAND);
            pic.PaintFromDIBtoDIB(pic, *target, 0, 0, -1, -1, 0, 0, gdi::SRCPAINT);
        }
    } else {
        if (!target->CreateBlankDIB(image.DIBWidth(), image.DIBHeight(), 32, 0xFFFFFF))
            return;
        image.PaintFromDIBtoDIB(image, *target);
    }
    QString suffix = QStringLiteral(".cur");
    // An icon taken from an opened multi-image ICO is offered as "_x.ico", so that the suggestion
    // differs from the file holding the whole set.
    if (inKind == 0)
        suffix = (m_Host.SaveMultiImage() && m_Host.SaveExtension().trimmed().toUpper() == "ICO")
                     ? QStringLiteral("_x.ico")
                     : QStringLiteral(".ico");
    gDialogMode = 0;
    gDialogFlag = m_Host.SaveMultiImage() ? -1 : 0;
    gDialogString = QString::number(inKind);
    gFileToOpen = DefaultSaveName(m_Host.SaveFileSpec(), suffix);
    m_Host.UnloadToolWindows();
    m_Host.ShowWindowModal(QStringLiteral("frmQvFileSaveICOorCUR"));
    ui::DoEvents();
    // Done after the window, unlike in the other saves: the pressed tool and the region are read
    // above, and releasing sets the canvas to no tool.
    m_Host.ReleaseTools();
    // The outcome is read from gFileToOpen, not from ShowWindowModal. With an empty name, or a
    // file that is not on disk, the history and the changed flag stay as they are.
    if (!gFileToOpen.isEmpty() && FileExists(gFileToOpen)) {
        // Written: the history restarts from the saved state; not added to the recent files. The
        // file holds the picture (or its region) fitted into an icon or a cursor, which does not
        // save the picture itself.
        m_Host.RestartUndoHistory();
        OfferReloadSavedFile(gFileToOpen, SavedContent::Derived);
    }
}
