// The operation panels' shared frame: the Proceed and Cancel buttons of every panel, the Effects
// menu with its enable rules and checks, the 1:1 sample pictures and the commit step of the
// brightness and sharpen panels.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <initializer_list>

namespace {

// Builds the buttons that the operation panels share, fills and enables the Effects menu, and runs
// what its items and the Proceed and Cancel buttons ask for. An Effects click first returns to
// panel 0 and clears the working pictures, then shows the panel of the chosen effect with its
// presets and sample. Proceed dispatches on the panel's index; the brightness and sharpen panels
// take their sample picture as the result and end in CommitPanelImage, which cleans the image
// under the mask, redraws and records an undo state. Cancel just goes back to panel 0, so the
// leaving steps in ShowPanel decide what happens to pending work.
bool hasProceed(int16_t i) {
    return i == 2 || i == 3 || i == 4 || i == 5 || i == 7 || (i >= 8 && i <= 15) || i == 17 || i == 18;
}

} // namespace

// The button arrays are indexed by panel number, which lets cmdProceed_Click switch on its index
// alone. Index 0 is the exception: it has no Proceed, and its Cancel sits on panel 6, so no
// element 6 is created in either array. Positions are written as pixels times 15, the twips of a
// pixel at 96 DPI.
void frmQvIconEdit::buildOperationPanels() {
    // Panel 6's Close is cmdCancel(0); every other panel but 0 has the Cancel of its own index.
    for (int16_t i = 0; i <= 18; ++i) {
        if (i == 6)
            continue;
        ui::Frame &f = panelFrame(i == 0 ? int16_t(6) : i);
        const bool close = i == 0 || i == 1 || i == 5 || i == 16 || i == 18;
        if (i != 0 && hasProceed(i)) {
            ui::CommandButton &p = cmdProceed.Add(i, f);
            p.setCaption(QStringLiteral("Proceed"));
            p.Move(20 * 15, 305 * 15, 85 * 15, 24 * 15);
        }
        {
            ui::CommandButton &c = cmdCancel.Add(i, f);
            c.setCaption(close ? QStringLiteral("Close") : QStringLiteral("Cancel"));
            c.Move(120 * 15, 305 * 15, 85 * 15, 24 * 15);
        }
    }
    // The Effects menu (separators "-" at 2, 5, 8, 13, 17, 19, 21, 23).
    mnuEffects.setCaption(QStringLiteral("Effe&cts"));
    // The position in this table is the index that mnuEffectsSub_Click and mnuEffects_Click use,
    // separators included. An entry put in the middle shifts the later ones, so both methods would
    // have to change with it.
    static const char *caps[25] = {"Crea&te Circle Border ....",
                                   "Auto-Draw &Sphere ....",
                                   "-",
                                   "&Buttonize Icon ....",
                                   "Gradient &Unpainted Area ....",
                                   "-",
                                   "&Adjust Brightness Of Colors ....",
                                   "Shar&pen / Soften Image ....",
                                   "-",
                                   "Emb&ossed ....",
                                   "Engra&ved ....",
                                   "&Raised ....",
                                   "Shado&wed ....",
                                   "-",
                                   "&Cast ....",
                                   "&Grayscale ....",
                                   "&Invert / Negative ....",
                                   "-",
                                   "Image For &Disabled Button ....",
                                   "-",
                                   "Reduce Co&lors Used  (Change BPP / Color Depth)",
                                   "-",
                                   "Shift I&mage ....",
                                   "-",
                                   "Resi&ze"};
    for (int16_t i = 0; i <= 24; ++i)
        mnuEffectsSub.Add(i, mnuEffects).setCaption(QString::fromLatin1(caps[i]));
    // The doubled ampersand shows as one; a single one would mark a shortcut key. These three hang
    // under item 20, which is why a click on 20 itself does nothing in mnuEffectsSub_Click.
    static const char *sub3[3] = {"Confine Colors To &256-Color-Palette ....",
                                  "Confine Colors To &16-Color-Palette ....",
                                  "Confine To &Mono (Black && White) ...."};
    for (int16_t i = 0; i <= 2; ++i)
        mnuEffectsSub3.Add(i, mnuEffectsSub(20)).setCaption(QString::fromLatin1(sub3[i]));

    // The samples of the brightness and sharpen panels and the shades panel's sample.
    for (int16_t i = 0; i <= 2; ++i)
        lblBrightness.Add(i, panelFrame(12)).Move(20 * 15, (120 + 60 * i) * 15, 180 * 15, 150 * 15);
    lblSharpenSoften.Move(20 * 15, 80 * 15, 180 * 15, 150 * 15);
    for (ui::PictureBox *b : {&picEffectsSample, &picBrightness, &picSharpenSoften}) {
        b->setScaleMode(ui::vbPixels);
        b->setAutoRedraw(true);
        b->setBorderStyle(0);
        b->setBackColor(kGrey);
    }
    picEffectsSample.Move(60 * 15, 120 * 15, 32 * 15, 32 * 15);
    ckbUseSelectedColor.setCaption(QStringLiteral("Use currently selected color (otherwise black)"));
    ckbUseSelectedColor.Move(10 * 15, 260 * 15, 246 * 15, 20 * 15);
    // Hidden at the start, and shown just for the Shadowed effect, shade mode 4.
    ckbUseSelectedColor.setVisible(false);
    buildResizePanel();
    buildGradientPanel();
    buildShadesPanel();
    buildFilterPanels();
    buildReducePanel();
    buildDisabledButtonPanel();
    buildButtonizePanel();
    buildShiftPanel();
    buildSpherePanel();
    buildCircleBorderPanel();
}

void frmQvIconEdit::connectOperationHandlers() {
    // The arrays pass the element's index to the handler, so one connection serves a whole array.
    cmdProceed.connect(&ui::Control::Click, [this](int16_t i) { cmdProceed_Click(i); });
    cmdCancel.connect(&ui::Control::Click, [this](int16_t i) { cmdCancel_Click(i); });
    mnuEffects.Click.connect([this] { mnuEffects_Click(); });
    mnuEffectsSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuEffectsSub_Click(i); });
    mnuEffectsSub3.connect(&ui::Menu::Click, [this](int16_t i) { mnuEffectsSub3_Click(i); });
}

// ---- the Effects menu ---------------------------------------------------------------------------------

void frmQvIconEdit::mnuEffects_Click() {
    // The states are worked out anew each time the menu opens. Without an icon in the editing area
    // the width and height count as 0, so the size rules fail without tests of their own. Items 0
    // and 1 need a square icon of at least 32: 48 x 48 enables them, 24 x 24 and 32 x 48 do not.
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const bool e = r.InEditingArea;
    const int32_t w = e ? r.IconWidth : 0, h = e ? r.IconHeight : 0;
    const bool square = e && w == h;
    for (int16_t i : {0, 1})
        mnuEffectsSub(i).setEnabled(square && w >= 32);
    mnuEffectsSub(3).setEnabled(e);
    mnuEffectsSub(4).setEnabled(square);
    for (int16_t i : {6, 7, 9, 10, 11, 12, 14, 15, 16, 18, 20, 22})
        mnuEffectsSub(i).setEnabled(e);
    mnuEffectsSub(24).setEnabled(square && (w == 32 || w == 48 || w == 64 || w == 96 || w == 128));
    // Item 20 is disabled by now, so the states of its submenu can stay as they were.
    if (!e)
        return;
    // A reduction is offered only towards fewer colours. A count of 256 enables the 16-colour and
    // mono entries, 16 enables mono alone, 2 enables none, and -1 enables all three.
    const int32_t c = ICO.GetColorBitCount_Image(picImage);
    mnuEffectsSub3(0).setEnabled(c == -1);
    mnuEffectsSub3(1).setEnabled(c == 256 || c == -1);
    mnuEffectsSub3(2).setEnabled(c == 16 || c == 256 || c == -1);
}

void frmQvIconEdit::mnuEffectsSub_Click(int16_t Index) {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.InEditingArea)
        return;
    // Just a warning: the effect goes on unless the answer is No. It is asked before any panel or
    // picture is touched, so No leaves everything as it was.
    if (Index >= 9 && Index <= 12 && r.HasAlpha && r.ColorCount == -1) {
        const QString q = QStringLiteral("Current icon is with alpha channel, it is not ") +
                          QStringLiteral("suitable to run Emboss, Engrave, Raise or Shadow function for it.  "
                                         "We recommend ") +
                          QStringLiteral("that you convert it to 24-BPP first.") +
                          QStringLiteral("\r\n\r\nProceed still?");
        if (ui::MsgBox(q, ui::vbExclamation | ui::vbYesNo, kTitle) == ui::vbNo)
            return;
    }
    if (Index == 20)
        return;
    // ShowPanel returns at once when the wanted panel is already shown. Items 9 to 16 share panel
    // 14, so without this step a change from Embossed to Cast would skip the resets that ShowPanel
    // makes. It also lets panels 16 and 18 commit their edits before another effect starts.
    if (!fraPanel(0).Visible())
        ShowPanel(0);
    DeselectAllTools();
    // The effects share these pictures; emptying them keeps the remains of an earlier effect out
    // of the next one.
    for (ui::PictureBox *b :
         {&picEffectsSample, &picImageTemp, &picMaskTemp, &picImageRegion, &picMaskRegion, &picTemp})
        b->setPicture(nullptr);
    ui::DoEvents();

    // PanelBusy is up only while the index is set, so a handler that tests it can tell a preset
    // from a choice of the user. It is lowered to false, not restored, so this must not be called
    // while the flag is needed outside.
    auto select = [this](ui::ComboBox &c, int32_t i) {
        PanelBusy = true;
        c.setListIndex(i);
        PanelBusy = false;
    };
    // One panel serves seven effects, told apart by ShadeMode 1 to 7. The mode and the optional
    // controls are set after ShowPanel and before RunShadePreview, so the preview starts from the
    // state of the new effect. The colour check box is cleared on each entry to mode 4.
    auto shades = [&](const char *caption, int16_t mode) {
        fraPanel(14).setCaption(QString::fromLatin1(caption));
        ShowPanel(14);
        ShadeMode = mode;
        ckbUseSelectedColor.setVisible(mode == 4);
        if (mode == 4) {
            PanelBusy = true;
            ckbUseSelectedColor.setValue(0);
            PanelBusy = false;
        }
        ShowCastControls(mode == 5);
        if (mode == 5)
            ResetCastControls();
        RunShadePreview();
    };
    switch (Index) {
    case 0:
        // The test comes before ShowPanel(8), so without GDI+ the user stays on panel 0.
        if (!gGdiPlusAvailable) {
            ReportGdiplusMissing(QString());
            return;
        }
        ShowPanel(8);
        PreviewCircleBorder();
        break;
    case 1:
        ShowPanel(9);
        OpenSpherePanel();
        break;
    case 3:
        ShowPanel(10);
        break;
    case 4:
        // A white mask pixel is unpainted and a black one painted. A single colour alone does not
        // tell an entirely painted icon from an entirely empty one, hence the look at one pixel:
        // one colour and black at (1, 1) means that there is nothing to fill.
        if (CountPictureColors(picMask) == 1 && (gdi::GetPixel(picMask.hDC(), 1, 1) & 0xFFFFFF) == 0) {
            ui::MsgBox(QStringLiteral("No unpainted area in current icon."), ui::vbInformation, kTitle);
            return;
        }
        ShowPanel(11);
        OpenGradientPanel();
        break;
    case 6:
        ShowPanel(12);
        PanelBusy = true;
        cboBrightnessOverall.setListIndex(18);
        for (int16_t i = 0; i <= 2; ++i)
            cboBrightness(i).setListIndex(18);
        PanelBusy = false;
        // An empty gDialogString is what cmdProceed_Click(12) takes as "no change made". It is
        // cleared after the lists are preset, so whatever the presets leave in it does not count
        // as a change.
        gDialogString.clear();
        // The sample is emptied and sized first, and the icon copied in afterwards; the other
        // order would wipe the copy.
        PrepareSamplePicture(picBrightness, lblBrightness(0));
        CopyPictureBoxImage(PicIcon, picBrightness);
        break;
    case 7:
        ShowPanel(13);
        // Entry 2 is the neutral one: cmdProceed_Click(13) refuses to commit while it is selected.
        select(cboSharpenSoften, 2);
        PrepareSamplePicture(picSharpenSoften, lblSharpenSoften);
        CopyPictureBoxImage(PicIcon, picSharpenSoften);
        break;
    case 9:
        shades("Embossed", 1);
        break;
    case 10:
        shades("Engraved", 2);
        break;
    case 11:
        shades("Raised", 3);
        break;
    case 12:
        shades("Shadowed", 4);
        break;
    case 14:
        shades("Cast", 5);
        break;
    case 15:
        if (ICO.GetColorBitCount_Image(picImage) == 2) {
            ui::MsgBox(QStringLiteral("Current image is black & white."), ui::vbOKOnly, kTitle);
            return;
        }
        shades("Grayscale", 6);
        break;
    case 16:
        shades("Invert / Negative", 7);
        break;
    case 18:
        ShowPanel(15);
        select(cboDisabledBtnCutoff, 60);
        PreviewDisabledButton();
        break;
    case 22:
        ShowPanel(16);
        break;
    case 24:
        OpenResizePanel();
        break;
    default:
        break;
    }
}

// ---- Proceed and Cancel ---------------------------------------------------------------------------------

void frmQvIconEdit::cmdProceed_Click(int16_t Index) {
    switch (Index) {
    case 2:
        // While the hotspot blinks the press is kept instead of run. ShowPanel forgets a kept
        // press, so it cannot act on a panel opened later.
        if (CursorHotspotBlink.KeepPress())
            return; // carried out when the blink is over (BlinkHotspotPixel)
        SaveCurrentIconAs(2);
        break;
    case 3:
        doPrintCurrentIcon();
        break;
    case 4:
        RotateAnyAngle();
        break;
    case 8:
        ApplyCircleBorder();
        break;
    case 9:
        ApplySpherePanel();
        break;
    case 10:
        ButtonizeIcon();
        break;
    case 11:
        ApplyGradientPanel();
        break;
    case 14:
        ApplyShadesPanel();
        break;
    case 15:
        ApplyDisabledButton();
        break;
    case 17:
        CommitReduceColors();
        break;
    case 18:
        CommitResize();
        break;
    case 12:
    case 13: {
        // The two panels detect an untouched state differently: brightness by the empty
        // gDialogString, sharpen by the neutral list entry 2.
        const bool unchanged = Index == 12 ? gDialogString.isEmpty() : cboSharpenSoften.ListIndex() == 2;
        if (unchanged) {
            ui::MsgBox(QStringLiteral("No change actually made"), ui::vbExclamation, kTitle);
            return;
        }
        // The sample holds one pixel per icon pixel, so its image can replace picImage without
        // scaling.
        ui::PictureBox &src = Index == 12 ? picBrightness : picSharpenSoften;
        picImage.setPicture(nullptr);
        picImage.setPicture(src.Image());
        CommitPanelImage();
        break;
    }
    default:
        // 5, 7 and the panels without an operation of their own.
        break;
    }
}

void frmQvIconEdit::cmdCancel_Click(int16_t) {
    ShowPanel(0);
}

// Final step for an image already placed in picImage. The order matters: the image is cleaned and
// made the picture, then composed and magnified, and the undo snapshot is taken last so that it
// holds the new state. Leaving the panel comes after that.
void frmQvIconEdit::CommitPanelImage() {
    const int w = num::CLng(picImage.ScaleWidth()), h = num::CLng(picImage.ScaleHeight());
    const gdi::HDC img = picImage.hDC(), msk = picMask.hDC();
    // Unpainted pixels must be black in the image, because the icon is drawn by AND with the mask
    // and then XOR with the image. Over a background of 0xFF0000 a white mask keeps the
    // background, and XOR with 0 leaves it; a leftover 0x0000FF would turn it into 0xFF00FF.
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if ((gdi::GetPixel(msk, x, y) & 0xFFFFFF) == 0xFFFFFF)
                gdi::SetPixelV(img, x, y, 0);
    picImage.setPicture(picImage.Image());
    ComposeIcon();
    MagnifyIcon();
    if (RegionExists)
        DrawRegionFrame();
    Containers[size_t(CurrentContainer)].Changed = true;
    SaveUndoSnapshot();
    ShowPanel(0);
}

// Empties the sample, gives it the size of the icon and centres it over the label, which serves as
// a placeholder. Callers draw into the sample afterwards.
void frmQvIconEdit::PrepareSamplePicture(ui::PictureBox &sample, ui::Label &label) {
    sample.setPicture(nullptr);
    const int32_t w = num::CLng(picImage.ScaleWidth()), h = num::CLng(picImage.ScaleHeight());
    MatchPictureBoxSize(picImage, picImageTemp);
    MatchPictureBoxSize(picMask, picMaskTemp);
    // The sample's outer size in its container's twips shows one screen pixel per icon pixel.
    sample.setBorderStyle(0);
    sample.setWidth(double(w) * SampleScaleX);
    sample.setHeight(double(h) * SampleScaleY);
    sample.setScaleMode(ui::vbPixels);
    // With a label 2700 twips wide and a sample of 480, the sample starts (2700 - 480) / 2 = 1110
    // twips right of the label's left edge. A sample larger than the label gets a negative offset
    // and sticks out evenly on both sides.
    sample.Move(label.Left() + (label.Width() - sample.Width()) / 2,
                label.Top() + (label.Height() - sample.Height()) / 2);
    ui::DoEvents();
}

// Needs the mask and image in picMaskTemp and picImageTemp, and the wanted background already on
// the sample.
void frmQvIconEdit::DrawIconOnSample(ui::PictureBox &sample) {
    const int w = num::CLng(sample.ScaleWidth()), h = num::CLng(sample.ScaleHeight());
    // AND comes first: black mask pixels punch a black hole and white ones keep the background.
    // XOR then puts the image colours into the hole.
    gdi::BitBlt(sample.hDC(), 0, 0, w, h, picMaskTemp.hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(sample.hDC(), 0, 0, w, h, picImageTemp.hDC(), 0, 0, gdi::SRCINVERT);
    sample.setPicture(sample.Image());
}
