#pragma once
// Multi-page TIFF pages: a modal window that opens one TIFF file, shows any of its pages fitted in
// a preview with the page's size, depth and compression, and views the page full screen, saves it
// alone as a single-page TIFF, hands it to the paint program as a new document (through
// "tmpSelFrame.tif" in the private temporary folder), or saves every page as its own numbered
// single-page TIFF.
//
// Page sizes come from the TIFF probe and are tested against the limits before any page is read.
// No save deletes its target first: the writers replace an existing file whole once the new one is
// complete. Save Page refuses the open file itself, however it is spelled (a link, another path).
// No save alters a pixel: a page of 256 colours or fewer is written paletted with its exact colours,
// and Split-Save All, which reads the file once and decodes each page once, keeps a paletted page's
// own palette and indices where its depth is kept.
#include "codecs/clsTIFFsupp.h"
#include "controls/clsQvDialog.h"
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <memory>
#include <vector>

class frmQvSplitSaveTIFF : public ui::Form {
public:
    frmQvSplitSaveTIFF();
    ~frmQvSplitSaveTIFF() override;

    // ---- state ----------------------------------------------------------------------------------
    clsTIFFsupp cTIFF;
    clsQvDialog cDialog;
    clsDIB DIBpage, DIBload, DIBunpremul, DIBconv;
    QString TIFFFileSpec;
    int32_t TIFFPageCount = 0;
    int16_t PageBPP = 0;
    // One byte a pixel, rows from the top; empty when there is none.
    std::vector<uint8_t> AlphaPlane, AlphaPlaneOut;
    int32_t AlphaW = 0, AlphaH = 0, AlphaOutW = 0, AlphaOutH = 0;
    QString FullViewTempFile;
    // The last path tried, typed or chosen.
    QString TriedPath;
    bool Busy = false;
    // The graphics library's session, held while the window is loaded.
    uintptr_t GdipToken = 0;
    bool GdipStartedHere = false;

    // ---- controls -------------------------------------------------------------------------------
    ui::CommandButton cmdOpen;
    ui::TextBox txbTIFFfile, txbSaveToFolder;
    ui::ControlArray<ui::Label> lblCaption{QStringLiteral("lblCaption")};
    ui::ControlArray<ui::Label> lblRemarks{QStringLiteral("lblRemarks")};
    ui::CommandButton cmdSaveToFolder;
    ui::Label lblPageCtn;
    ui::Frame fraPageOperation;
    std::unique_ptr<ui::Label> lblPageNo;
    std::unique_ptr<ui::ComboBox> cboPage;
    ui::ControlArray<ui::CommandButton> cmdPage{QStringLiteral("cmdPage")};
    ui::PictureBox picPreviewContainer;
    std::unique_ptr<ui::PictureBox> picPreview;
    ui::ControlArray<ui::Label> lblPageInfo{QStringLiteral("lblPageInfo")};
    ui::CommandButton cmdSelect, cmdSplitSave, cmdExit;

    // ---- handlers -------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdOpen_Click();
    void txbTIFFfile_KeyPress(int16_t &KeyAscii);
    // A typed path confirmed (Return, or the focus leaving the box, inAgain False): loaded as a
    // chosen one.
    void TypedPathConfirmed(bool inAgain);
    void cboPage_Click();
    void cmdPage_Click(int16_t Index);
    void cmdSaveToFolder_Click();
    void cmdSelect_Click();
    void cmdSplitSave_Click();
    void cmdExit_Click();

    // ---- operations -----------------------------------------------------------------------------
    // Loads the file's first page and lists its pages, or says why not and clears the window.
    bool OpenTIFFFile(const QString &path);
    bool LoadTIFFPage(int32_t PageIndex);
    void ClearTIFFFile();
    bool SavePageAsTIFF(const QString &FileSpec, bool UseAlpha, clsDIB &SourceDIB);
    int32_t SplitSaveAllPages(const QString &TIFFFile);
    // The numbered name of page n (1-based) of a split: "001" to "099", then n itself.
    static QString PageNumberText(int32_t n);
    // True when two paths name the same file: the same spelling ignoring case, or the same
    // device and inode.
    static bool SameFile(const QString &a, const QString &b);

private:
    // The page to save: the unpremultiplied page with its alpha, or the composed page.
    clsDIB &ChoosePageToSave(bool &outUseAlpha);
};
