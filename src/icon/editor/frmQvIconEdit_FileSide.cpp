// The icon editor's file side beyond opening and single-file saves: the controls of the "Save as
// cursor" and "Print" panels and of the icons-list panel, the Export, Import and Extract menus,
// the Proceed and Close buttons of the two panels, importing a picture region as an icon and the
// Extract menu with the icons that the extraction windows hand back.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/editor/frmQvIconImport.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

namespace {

// A file directly inside the private temporary folder (never a link or a folder).
bool insideTempFolder(const QString &path) {
    const QFileInfo fi(path);
    // Resolving both folders to canonical form lets a path that reaches the temporary folder
    // through a linked directory still match. Only the parent folder is resolved, so a link in the
    // last part of the path is caught by the isSymLink test instead.
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    const QString temp = QFileInfo(ProgramTempFolder()).canonicalFilePath();
    // A folder that does not exist has an empty canonical path, so without the two isEmpty tests a
    // missing folder and a missing temporary folder would compare equal and count as a match.
    return !dir.isEmpty() && !temp.isEmpty() && dir == temp && !fi.isSymLink() && !fi.isDir();
}

} // namespace

// ---- controls ------------------------------------------------------------------------------------------

void frmQvIconEdit::buildFileSide() {
    // Inside a frame positions are in twips.
    const auto tw = [](int px) { return px * 15; };

    // "Save as cursor".
    ui::Frame &cur = fraPanel(2);
    ui::Label &l0 = lblHotSpot.Add(0, cur);
    l0.setCaption(
        QStringLiteral("Click on icon,  or select x and y from below for the hotspot  (0-based): "));
    l0.setWordWrap(true);
    l0.Move(tw(10), tw(16), tw(206), tw(34));
    ui::Label &l1 = lblHotSpot.Add(1, cur);
    l1.setCaption(QStringLiteral("x            y"));
    l1.Move(tw(26), tw(52), tw(190), tw(15));
    // The two boxes are 80 pixels wide and start 100 apart: i = 0 gives tw(20) = 300 twips and i =
    // 1 gives tw(120) = 1800.
    for (int16_t i = 0; i <= 1; ++i)
        cboCursorHotSpot(i).Move(tw(20 + 100 * i), tw(70), tw(80), tw(22));
    cmdShowHotspot.Move(tw(20), tw(104), tw(120), tw(24));
    cmdShowHotspot.setToolTipText(QStringLiteral("Reveal hotspot"));
    cmdAddToCurFile = std::make_unique<ui::CommandButton>(cur, QStringLiteral("cmdAddToCurFile"));
    cmdAddToCurFile->setCaption(QStringLiteral("Add to CUR file"));
    cmdAddToCurFile->setToolTipText(
        QStringLiteral("Add finished cursor to another CUR file (multi-cursor file)"));
    cmdAddToCurFile->Move(tw(20), tw(140), tw(120), tw(24));
    cmdAddToCurFile->Click.connect([this] { cmdAddToCurFile_Click(); });

    // "Print".
    ui::Frame &pr = fraPanel(3);
    picPrintSizeContainer = std::make_unique<ui::PictureBox>(pr, QStringLiteral("picPrintSizeContainer"));
    // With this scale mode the children of the picture box are placed in pixels, which is why the
    // size options below use plain numbers while everything placed directly in a frame goes
    // through tw.
    picPrintSizeContainer->setScaleMode(ui::vbPixels);
    picPrintSizeContainer->setBorderStyle(0);
    picPrintSizeContainer->Move(tw(8), tw(18), tw(210), tw(84));
    static const char *sizeCaptions[3] = {"Size at (%):", "Original icon size", "Fit to paper"};
    for (int16_t i = 0; i <= 2; ++i) {
        ui::OptionButton &o = OptPrintSize.Add(i, *picPrintSizeContainer);
        o.setCaption(QString::fromLatin1(sizeCaptions[i]));
        // The rows land at y = 4, 30 and 56 pixels, all inside the container's height of 84.
        o.Move(4, 4 + 26 * i, 120, 20);
    }
    cboPrintSize.Move(tw(136), tw(20), tw(70), tw(22));
    static const char *marginCaptions[2] = {"Set margin (inch):", "Center"};
    for (int16_t i = 0; i <= 1; ++i) {
        ui::OptionButton &o = OptPrintMargin.Add(i, pr);
        o.setCaption(QString::fromLatin1(marginCaptions[i]));
        // The two margin options sit at y = 112 and 188 pixels; the gap holds the Left/Top label
        // at 136 and the two margin boxes at 154.
        o.Move(tw(12), tw(112 + 76 * i), tw(150), tw(20));
    }
    lblMargin = std::make_unique<ui::Label>(pr, QStringLiteral("lblMargin"));
    lblMargin->setCaption(QStringLiteral("Left                 Top"));
    lblMargin->Move(tw(30), tw(136), tw(180), tw(15));
    cboLeftMargin.Move(tw(30), tw(154), tw(70), tw(22));
    cboTopMargin.Move(tw(120), tw(154), tw(70), tw(22));
    // The defaults are set before the Click handlers below are connected, so these two calls
    // cannot run those handlers while the panel is still being built.
    OptPrintSize(0).setValue(true);
    OptPrintMargin(0).setValue(true);
    // One choice in each group.
    OptPrintSize.connect(&ui::Control::Click, [this](int16_t i) {
        // The other options are cleared before OptPrintSize_Click runs, so the handler does not
        // find an earlier choice still set beside the new one.
        for (int16_t k = 0; k <= 2; ++k)
            if (k != i)
                OptPrintSize(k).setValue(false);
        OptPrintSize_Click(i);
    });
    // 1 - i names the other button of the pair, 0 for 1 and 1 for 0. This holds for exactly two
    // options; a third would need a loop like the one for the sizes.
    OptPrintMargin.connect(&ui::Control::Click,
                           [this](int16_t i) { OptPrintMargin(int16_t(1 - i)).setValue(false); });

    // The two panels' Proceed and Close buttons (made with the other panels' buttons).
    for (int16_t i = 2; i <= 3; ++i) {
        // The buttons are looked up by index and not added here, so this function has to run after
        // the panels and their buttons exist. The same goes for the File menu items used as
        // parents below.
        ui::CommandButton &p = cmdProceed(i);
        p.setCaption(QStringLiteral("Procee&d"));
        p.setToolTipText(QStringLiteral("Proceed"));
        p.Move(tw(20), tw(290), tw(90), tw(26));
        ui::CommandButton &c = cmdCancel(i);
        c.setCaption(QStringLiteral("Close"));
        c.setToolTipText(QStringLiteral("Close/cancel"));
        c.Move(tw(120), tw(290), tw(90), tw(26));
    }

    // File > Import and Export.
    mnuFileSubImportSub.Add(0, mnuFileSub(4)).setCaption(QStringLiteral("&Allow Crop Image ...."));
    mnuFileSubImportSub(0).setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuFileSubImportSub.Add(1, mnuFileSub(4)).setCaption(QStringLiteral("&Import Whole Image  ...."));
    // The index passes unchanged through mnuFileSubImportSub_Click and ImportImageRegion into
    // gDialogMode, 0 for the crop item and 1 for the whole image, so reordering the items changes
    // the mode each one sets.
    mnuFileSubImportSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileSubImportSub_Click(i); });
    // The position in this table is the index that mnuFileExportSub_Click receives. The "-" entry
    // takes up index 3, so JPG is 4 and GIF is 5, and removing it would shift both.
    static const char *exports[6] = {"Export To &PNG  (Upto 32-BPP) ....",
                                     "Export To &TIF  (Upto 32-BPP) ....",
                                     "Export To TG&A  (Upto 32-BPP) ....",
                                     "-",
                                     "Export To &JPG ....",
                                     "Export To &GIF  ...."};
    for (int16_t i = 0; i <= 5; ++i)
        mnuFileExportSub.Add(i, mnuFileSub(18)).setCaption(QString::fromLatin1(exports[i]));
    mnuFileExportSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileExportSub_Click(i); });
    mnuFileSubPrintSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuFileSubPrintSub_Click(i); });

    // Extract.
    mnuExtract = std::make_unique<ui::Menu>(*this, QStringLiteral("mnuExtract"));
    mnuExtract->setCaption(QStringLiteral("E&xtract"));
    // The positions must agree with the case labels in mnuExtractSub_Click, which handles 0, 1, 3,
    // 5 and 6; the "-" entries hold 2 and 4. The test for an already open icons list relies on 5
    // and 6 as well.
    static const char *extracts[7] = {"&Extract Group/Individual Icons From Resource File (DLL/EXE) ....",
                                      "E&xtract Individual Icons In Any File ....",
                                      "-",
                                      "Extract Cursors From &ANI (Animated Cursor) File ....",
                                      "-",
                                      "Extract Icons Associated With Any &File Type ....",
                                      "Extract User &Desktop Icons...."};
    for (int16_t i = 0; i <= 6; ++i)
        mnuExtractSub.Add(i, *mnuExtract).setCaption(QString::fromLatin1(extracts[i]));
    mnuExtractSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuExtractSub_Click(i); });

    buildIconsListPanel();
}

// ---- importing a picture region
// ----------------------------------------------------------------------------

void frmQvIconEdit::mnuFileSubImportSub_Click(int16_t Index) {
    // The question has to come first, because ImportImageRegion overwrites the current container's
    // record without asking.
    if (CurrentIconIsModified()) {
        const int16_t a = AskSaveCurrentIcon(QString());
        if (a == 0 || a == 1)
            return;
    }
    if (!fraPanel(0).Visible())
        ShowPanel(0);
    ImportImageRegion(Index);
}

// Runs the import window and turns its result into the current container's icon. The result comes
// back through shared state: two work pictures, the size as text in gDialogString, an optional
// gAlphaPlane and gCancelFlag. All of it is cleared before the window opens, so leftovers of an
// earlier dialog cannot pass for a new result.
void frmQvIconEdit::ImportImageRegion(int16_t inMode) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    gDialogMode = inMode;
    gAlphaPlane.redim(0, 0, 0, 0);
    gDialogString.clear();
    gCancelFlag = 0;
    picTemp.setPicture(nullptr);
    picTemp2.setPicture(nullptr);
    if (auto form = WindowRegistry::NewForm(QStringLiteral("frmQvIconImport"))) {
        // The import window draws the icon into the editor's two work pictures.
        if (auto *imp = dynamic_cast<frmQvIconImport *>(form.get())) {
            // The window only borrows these picture boxes; they stay members of the editor and are
            // read here after the modal Show has returned and the form is gone.
            imp->EditorPicTemp = &picTemp;
            imp->EditorPicTemp2 = &picTemp2;
        }
        form->Show(ui::vbModal);
        // The window may already have unloaded itself when the modal Show returns, so it is
        // unloaded only if it is still there.
        if (form->IsLoaded())
            form->Unload();
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::DoEvents();
    if (!picTemp.Picture() || gDialogString.isEmpty() || gCancelFlag != 0)
        return;
    // The text has the form width/height: "48/32" gives w = 48 and h = 32. A missing or
    // non-numeric part becomes 0 through value() and toInt(), so malformed text reaches the size
    // check as a number and does not cause an out-of-range read.
    const QStringList parts = gDialogString.split(QLatin1Char('/'));
    const int32_t w = parts.value(0).trimmed().toInt(), h = parts.value(1).trimmed().toInt();
    if (IsIconSizeInvalid(w, h)) {
        ui::MsgBox(QStringLiteral("Failed to load this file, probably it is too big for import or invalid "
                                  "image format.\r\n"),
                   ui::vbOKOnly, kTitle);
        return;
    }
    // From here on the editor's icon is replaced. The returns above come before this point, so a
    // cancelled or refused import leaves the container's record as it was.
    ResetContainerPictures(w, h);
    SetEditingSize(w, h);
    CopyPictureBoxImage(picTemp, picImage);
    CopyPictureBoxImage(picTemp2, picMask);
    // The plane counts as alpha only if its bounds fit the icon exactly: for 32 x 32 both lower
    // bounds must be 0 and both upper bounds 31. The loop below indexes it by x and y without
    // further checks and depends on this.
    const bool alpha = gAlphaPlane.dimensioned() && gAlphaPlane.lbound(1) == 0 &&
                       gAlphaPlane.lbound(2) == 0 && gAlphaPlane.ubound(1) == w - 1 &&
                       gAlphaPlane.ubound(2) == h - 1;
    // An icon with alpha is recorded as 32 bits with a colour count of -1, the count that 24-bit
    // and 32-bit icons carry. Otherwise the colours in the picture are counted and the depth
    // follows from that count.
    const int32_t c = alpha ? -1 : ICO.GetColorBitCount_Image(picImage);
    const int16_t bpp = alpha ? int16_t(32) : ColorCountToBPP(c);
    IconContainer &r = Containers[size_t(CurrentContainer)];
    // Position is the one field carried over the reset. The others fall back to their defaults
    // unless set below, so cursor, hotspot or multi-item marks of the previous icon do not
    // survive.
    const int16_t pos = r.Position;
    r = IconContainer{};
    r.Position = pos;
    r.Occupied = true;
    r.Source = QStringLiteral("Imported");
    r.IconWidth = int16_t(w);
    r.IconHeight = int16_t(h);
    r.ColorCount = r.HeaderColorCount = c;
    r.BPP = r.HeaderBPP = bpp;
    r.HasAlpha = alpha;
    r.InEditingArea = true;
    r.FileSpec = QStringLiteral("(Imported)");
    r.Unsaved = true;
    InitAlphaArrays();
    if (alpha) {
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) {
                // The reference changes gAlphaPlane in place, so the loop must finish before the
                // plane is copied to the container. Values from 0 to 25 end as 255 and the rest
                // stay: 10 becomes 0 and then 255, while 26 remains 26.
                uint8_t &v = gAlphaPlane(x, y);
                if (v <= 25)
                    v = 0;
                if (v == 0)
                    v = 255;
            }
        CopyGlobalAlphaToContainer();
    }
    lblStatusPanel(3).setCaption(QStringLiteral("%1 x %2").arg(w).arg(h));
    picTemp.setPicture(nullptr);
    picTemp2.setPicture(nullptr);
    // The imported icon has no file behind it, and its FileSpec is a label rather than a path, so
    // the name of the last file must not linger.
    LastIconFile.clear();
    ChoosePaletteForIcon();
    StoreEditingToContainer();
    ComposeIcon();
    SetEditingContainer();
    if (alpha)
        RemindIconHasAlpha();
    else
        RemindTransparentAreaIfBitmap();
}

// ---- the Extract menu
// ---------------------------------------------------------------------------------------

void frmQvIconEdit::mnuExtractSub_Click(int16_t Index) {
    if (!TerminateAniPanel())
        return;
    // This has to be tested while the icons list is still showing, before ShowPanel(0) below
    // switches panels. Only the same kind of list is stopped: choosing the desktop icons while the
    // list holds source 1 goes ahead.
    if (fraPanel(1).Visible() &&
        ((Index == 5 && IconsListSource == 1) || (Index == 6 && IconsListSource == 2))) {
        const QString item = Index == 5 ? QStringLiteral("Extract Icons Associated With Any File Type")
                                        : QStringLiteral("Extract Desktop Icons");
        ui::MsgBox(QStringLiteral("You are already in \"") + item + QStringLiteral("\" session.\r\n"));
        return;
    }
    if (!fraPanel(0).Visible())
        ShowPanel(0);
    switch (Index) {
    case 0:
        WindowRegistry::ShowModal(QStringLiteral("frmQvIconLibExt"));
        // LoadFromExtract does not choose a palette itself, so it is done here once the window has
        // closed. LoadFromAniExtract makes this call on its own after a successful load.
        ChoosePaletteForIcon();
        break;
    case 1:
        WindowRegistry::ShowModal(QStringLiteral("frmQvIconExtract"));
        ChoosePaletteForIcon();
        break;
    case 3:
        LoadFromAniExtract();
        break;
    case 5:
        ExtractAssociatedIcons();
        break;
    case 6:
        ExtractDesktopIcons();
        break;
    default:
        break;
    }
}

// Takes an icon or cursor file from an extraction window. The loaders fill the current container,
// while the record marked afterwards is the one at inPanelRef, so the caller must make that
// container current first.
void frmQvIconEdit::LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef) {
    // The copy is taken before DoEvents, because pending events could change the string behind the
    // caller's reference.
    const QString spec = inFileSpec;
    ui::DoEvents();
    // Bad input is ignored without a message. The length test turns away a bare ".ico", which has
    // 4 characters, and the index must lie between 0 and kContainers - 1.
    if (inPanelRef < 0 || inPanelRef > kContainers - 1 || spec.size() <= 4 || !FileExists(spec))
        return;
    bool ok;
    // The ending is compared in any letter case, and every other ending goes to the cursor loader.
    if (spec.right(3).toUpper() == QLatin1String("ICO"))
        ok = LoadIconFile(spec, false, false, 1, false);
    else
        ok = LoadCursorFile(spec, false);
    if (!ok && ReplaceRefused) {
        // The user kept the icon there: nothing failed, and the extractor's file goes.
        if (insideTempFolder(spec))
            DeleteFileIfAllowed(spec);
        return;
    }
    if (!ok) {
        // The temporary file stays for a look at what failed.
        ui::MsgBox(QStringLiteral("Failed to load selected item."), ui::vbOKOnly, kTitle);
        return;
    }
    // The loader has recorded the hand-over file as the icon's source. That file is about to be
    // removed, so labels replace the path, and the icon is marked changed and unsaved because no
    // lasting file holds it.
    IconContainer &r = Containers[size_t(inPanelRef)];
    r.Source = QStringLiteral("Extracted");
    r.FileSpec = QStringLiteral("(Extracted)");
    r.Changed = true;
    r.Unsaved = true;
    lblStatusPanel(0).setCaption(r.FileSpec);
    UpdateToolbarState();
    // Only the extractor's own hand-over file is removed, never a file of the user's.
    if (insideTempFolder(spec))
        DeleteFileIfAllowed(spec);
}

// The window returns the path of the chosen frame in gDialogString. It is emptied first, so
// closing the window without a choice leaves nothing to load.
void frmQvIconEdit::LoadFromAniExtract() {
    gDialogString.clear();
    WindowRegistry::ShowModal(QStringLiteral("frmQvIconAniExtract"));
    const QString spec = gDialogString;
    if (spec.isEmpty() || !FileExists(spec))
        return;
    if (!LoadIconFile(spec, false, false, 1, false)) {
        // A real failure shows the message and keeps the file; a refusal to replace the present
        // icon stays silent, and the file is deleted if it lies in the temporary folder.
        if (!ReplaceRefused)
            ui::MsgBox(QStringLiteral("Failed to load selected ANI frame."), ui::vbOKOnly, kTitle);
        else if (insideTempFolder(spec))
            DeleteFileIfAllowed(spec);
        return;
    }
    IconContainer &r = Containers[size_t(CurrentContainer)];
    r.Source = QStringLiteral("ANI frame");
    r.FileSpec = QStringLiteral("(Extracted from ANI)");
    r.Changed = true;
    r.Unsaved = true;
    lblStatusPanel(0).setCaption(QStringLiteral("FromAni"));
    if (insideTempFolder(spec))
        DeleteFileIfAllowed(spec);
    ChoosePaletteForIcon();
    UpdateToolbarState();
}
