#pragma once
// "Import animated cursor (ANI)" / "Import Windows AVI": a modal window that turns the steps of an
// animated cursor or the frames of an AVI video into an animated GIF held in cGIF. The user looks
// at it frame by frame, plays it, picks the transparent palette entry, saves it as a GIF file, or
// hands one frame to the paint program (Select: a bitmap in the private temporary folder named in
// gFileToOpen, gDialogFlag -1, gOpenMode 10 for a cursor, 11 for a video). gDialogMode chooses the
// panel when the window opens: 1 the cursor panel, any other value the video panel.
#include "codecs/icons/clsCurANI.h"
#include "codecs/icons/clsICO.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <span>
#include <vector>

// The 1-based position of the bytes of inHexPattern (two hexadecimal digits a byte) in inBytes,
// tried from position inStart on; 0 when they are not there.
int32_t FindBytePattern(std::span<const uint8_t> inBytes, const QString &inHexPattern, int32_t inStart);
// The value of a text of hexadecimal digits ("0" put in front of a single digit), as a 16-bit value.
int16_t HexToInteger(const QString &inText);
// The display times of an animated cursor's steps in jiffies, from the file's top-level chunks: the
// 32-bit values of the "rate" chunk, one per step, else the anih default rate for every step; 0
// taken as 1 and above 90 as 90. ioJiffies keeps its size (the step count). False, entries
// undefined, for a file that is not RIFF, has no "anih" that reaches its default rate, or whose
// "rate" chunk holds fewer values than steps.
bool ReadANIJiffiesFromBytes(std::span<const uint8_t> inBytes, std::vector<int16_t> &ioJiffies);

class frmQvGIFaniImport : public ui::Form {
public:
    static constexpr int32_t kMaxFrames = 120;
    static constexpr int32_t kCellWidth = 60, kCellHeight = 50, kPaletteCell = 12;

    frmQvGIFaniImport();
    ~frmQvGIFaniImport() override;

    // ---- controls of the window ------------------------------------------------------------------
    ui::ControlArray<ui::CommandButton> cmdImport{QStringLiteral("cmdImport")};
    ui::ControlArray<ui::PictureBox> picImportBase{QStringLiteral("picImportBase")};
    ui::ControlArray<ui::Label> lblNote{QStringLiteral("lblNote")};
    ui::ControlArray<ui::PictureBox> picPalette{QStringLiteral("picPalette")};
    ui::Timer Timer1;
    ui::Label lblFileSpec, lblANIdata;
    ui::PictureBox picProgressContainer, picProgress;
    ui::PictureBox picTemp, picImageTemp;

    // ---- the cursor panel, picImportBase(0) --------------------------------------------------------
    ui::PictureBox picFrame;
    ui::ComboBox cboFrameANI;
    ui::ControlArray<ui::CommandButton> cmdUpDownANI{QStringLiteral("cmdUpDownANI")};
    ui::ControlArray<ui::Label> lblFrameANI{QStringLiteral("lblFrameANI")};
    ui::PictureBox picAniTestContainer, picANITest;
    ui::PictureBox picANISeriesBase, picFilm;
    ui::VScrollBar VsbANISeries;
    ui::WheelScroll seriesWheel{nullptr,
                                &VsbANISeries,
                                [this](Qt::Orientation) { return picANISeriesBase.ScaleHeight(); },
                                {&picFilm, &picANISeriesBase}};
    ui::ControlArray<ui::PictureBox> picOuterFrame{QStringLiteral("picOuterFrame")};
    ui::PictureBox picANItranspColor;
    ui::ControlArray<ui::Label> lblANI{QStringLiteral("lblANI")};
    ui::ControlArray<ui::PictureBox> picDummy{QStringLiteral("picDummy")};

    // ---- the video panel, picImportBase(1) ---------------------------------------------------------
    ui::ComboBox cboBgdPattern;
    ui::PictureBox picAVIDispbase, picAVIDisp;
    ui::HScrollBar hsbAVI;
    ui::VScrollBar vsbAVI;
    ui::WheelScroll aviWheel{&hsbAVI,
                             &vsbAVI,
                             [this](Qt::Orientation o) {
                                 return o == Qt::Horizontal ? picAVIDispbase.ScaleWidth()
                                                            : picAVIDispbase.ScaleHeight();
                             },
                             {&picAVIDisp, &picAVIDispbase}};
    ui::ComboBox cboFrameAVI;
    ui::ControlArray<ui::CommandButton> cmdUpDownAVI{QStringLiteral("cmdUpDownAVI")};
    ui::Label lblFrameAVI;
    ui::PictureBox picAVITranspColor;
    ui::ControlArray<ui::Label> lblAVI{QStringLiteral("lblAVI")};

    // ---- state ---------------------------------------------------------------------------------------
    clsGIF cGIF;
    clsCurANI cANI;
    clsICO cICO;
    clsPal cPal;
    clsPalDither cPalDither;
    clsDIB DIBtemp, DIB8BPP;
    std::vector<int16_t> FrameJiffies = std::vector<int16_t>(1, 0);
    int16_t AVIDelay = 10;
    std::vector<uint8_t> FileBytes;
    std::vector<gdi::PicturePtr> FramePictures = std::vector<gdi::PicturePtr>(2); // entries 1..count
    int32_t ImportWidth = 0, ImportHeight = 0;
    QString SourceFileSpec;
    int32_t ImportFrameCount = 0;
    int16_t PreviewFrame = 0;
    bool AllOnGlobalPalette = false;
    QString TempGIFFileSpec;
    bool Busy = false;
    bool FirstActivation = true;
    int16_t ImportMode = 0; // 0 the cursor panel is shown, 1 the video panel

    // ---- handlers ------------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdImport_Click(int16_t Index);
    void cboFrameANI_Click();
    void cmdUpDownANI_Click(int16_t Index);
    void VsbANISeries_Change();
    void picFilm_MouseUp(int16_t Button, float X, float Y);
    void picPalette_MouseUp(int16_t Index, int16_t Button, float X, float Y);
    void Timer1_Timer();
    void cboFrameAVI_Click();
    void cmdUpDownAVI_Click(int16_t Index);
    void cboBgdPattern_Click();
    void hsbAVI_Change();
    void vsbAVI_Change();
    void picAVIDisp_MouseUp(int16_t Button, float X, float Y);

    // ---- operations ----------------------------------------------------------------------------------
    void SetImportMode(int16_t inMode);
    void ResetANIPanel();
    void ResetAVIPanel();
    void DrawGlobalPalette();
    void LayoutFilmScroll();
    void DrawFilmCells();
    void OpenANIorAVIFile();
    int16_t CountANIFramesByDrawing(const QString &inFileSpec);
    bool ReadANIFrames(const QString &inFileSpec, int32_t inCount);
    bool ReadANIJiffies(const QString &inFileSpec);
    int32_t FindBytePattern(const QString &inPattern, int32_t inStart) const;
    bool ConvertANIFramesToGIF();
    bool ImportAVIFramesToGIF(const QString &inAVIFileSpec);
    void DrawAVIFrame(int16_t inFrameIndex);
    bool SaveSelectedFrameAsBMP();

private:
    ui::PictureBox &Panel(int16_t inIndex);
    // The reduced frame in DIB8BPP through "tmpGIFPal.tmp" into frame inFrame of cGIF; false when
    // the one-image file cannot be written or the frame does not take it.
    bool PutReducedFrame(int16_t inFrame);
    // Stops a running preview: timer off, caption "Animate".
    bool StopPreview();
    void FailureEnding(bool inCursor);
    void SuccessEnding();
    // An import ends before its next frame when a close of the window waits for it (or the window
    // was unloaded meanwhile), as a failed frame ends it but without a message: nothing is handed
    // over, and the window closes once the command has returned.
    bool ImportEnds() const { return CloseWaiting() || !IsLoaded(); }
    void DrawFrameInto(gdi::HDC inDC, int16_t inFrame, int32_t inLeft, int32_t inTop, bool inOpaque);
    void SetTransparentIndexEverywhere(uint8_t inIndex);
    // The panel's "Transparent color used" line as the imported frames hold it: Yes when any frame
    // has a transparent colour.
    void ShowTransparentColorUsed();
};
