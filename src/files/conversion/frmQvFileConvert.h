#pragma once
// The single-file converter: a modal window that opens one image file of any format the program
// reads, shows it at actual size with its size and depth in a status bar, counts its colours, and
// saves it as BMP, PNG, TIFF, TGA, PCX, JPEG or GIF at the smallest depth that holds its colours
// (32 bits with alpha where the source had usable alpha and the format carries it). It works on its
// own copy of the file; no document is read or changed.
//
// No save deletes its target first: every writer replaces an existing file whole, once the new one
// is complete, so a failed or abandoned save leaves the old file as it was.
#include "controls/ucProgress.h"
#include "controls/ucViewportA.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "files/conversion/ConversionSource.h"
#include "gif/clsGIF.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>

class frmQvFileConvert : public ui::Form, public ConversionSource {
public:
    frmQvFileConvert();
    ~frmQvFileConvert() override;

    // ---- members --------------------------------------------------------------------------------
    clsDIB DIBwork;
    clsPal cPal;
    clsPalDither cPalDither;
    clsGIF cGIF;
    uintptr_t GdipToken = 0;
    bool GdipStartedHere = false;
    int32_t StatusPanelsWidth = 0;
    bool IsFirstActivate = true;

    // ---- controls -------------------------------------------------------------------------------
    ucViewportA Viewport;
    ucProgress Progress;
    ui::PictureBox picStatusBar;
    ui::ControlArray<ui::PictureBox> picStatusPanel{QStringLiteral("picStatusPanel")};
    ui::ControlArray<ui::Label> lblStatusPanel{QStringLiteral("lblStatusPanel")};
    ui::PictureBox picTemp, picNoAutoRedraw, picAuto;

    ui::Menu mnuFile, mnuFileOpen, mnuFileSep0, mnuFileSaveBMP, mnuFileSavePNG, mnuFileSaveTIF,
        mnuFileSaveTGA, mnuFileSavePCX, mnuFileSep1, mnuFileSaveJPG;
    ui::ControlArray<ui::Menu> mnuFileSaveJPGSub{QStringLiteral("mnuFileSaveJPGSub")};
    ui::Menu mnuFileSaveGIF, mnuFileSep2, mnuFileExit;
    ui::Menu mnuInquiry, mnuInquiryColorCount;

    // ---- handlers -------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int16_t &Cancel) override;
    void picStatusBar_Resize();
    void cPAL_Progress(int32_t inPercent);
    void cPAL_ProgressEnd();
    void cPalDither_Progress(int32_t inPercent);
    void cPalDither_ProgressEnd();
    void mnuFile_Click();
    void mnuFileOpen_Click();
    void mnuFileSaveBMP_Click();
    void mnuFileSavePNG_Click();
    void mnuFileSaveTIF_Click();
    void mnuFileSaveTGA_Click();
    void mnuFileSavePCX_Click();
    void mnuFileSaveJPGSub_Click(int16_t Index);
    void mnuFileSaveGIF_Click();
    void mnuFileExit_Click();
    void mnuInquiry_Click();
    void mnuInquiryColorCount_Click();

    // ---- operations -----------------------------------------------------------------------------
    // A message box of inMsg, a line break, the error's number, five blanks and its description.
    void ErrMsgProc(const QString &mMsg);
    clsDIB &ScratchDIB() override { return DIBwork; }

    // The open dialog's filter list.
    static QString OpenFilter();
    // The width and height under which the window snaps back (twips).
    static constexpr double kMinWidthTwips = 9495, kMinHeightTwips = 6570;

private:
    bool HasImage();
    // The alpha test of the saves: True when the save keeps alpha; a 32-bit source whose plane does
    // not fit DIBraw is lowered to 24 bits for good.
    bool KeepsAlpha();
    // DIBwork made 32-bit on white at inFrom's size with inFrom painted in.
    bool WorkingCopyOf(clsDIB &inFrom);
    // The alpha fill: DIBwork from DIBraw with each pixel's alpha from the plane.
    bool AlphaFill();
    // DIBwork reduced to inBits (8, 4 or 1) with the window's palette objects.
    bool ReduceTo(int32_t inBits);
    // The save dialog: the base name plus inExt as the default name; "" when cancelled.
    QString AskSavePath(const QString &inFilter, const QString &inExt);
    QString BaseName() const;
    void SaveJPEGWithGdiplus(int16_t Index);
    void SaveJPEGWithEncoder(int16_t Index);
    void SaveAsGIF();
    // The end of a save: inOkText, or inFailText with the file and the system's reason on a second
    // line (none when inPath is empty: no file was named).
    void Result(bool inOk, const QString &inFailText, const QString &inPath,
                const QString &inOkText = QStringLiteral("Successfully saved the file"));
    int32_t errNumber_ = 0;
    QString errDescription_;
};
