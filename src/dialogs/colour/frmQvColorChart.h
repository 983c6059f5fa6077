#pragma once
// The colour chart: a small modeless window that stays above the others, with which the user
// chooses the colour of one of the main window's two swatches. Every way of choosing (the 48- and
// 16-colour charts, the system colour dialog, direct entry, the mixer, the web-safe, grey-scale and
// custom palettes) stores the colour in gNewSwatchColor and sends it to the main window at once
// through updateColorToUse. gDialogMode picks the first panel: 0 general, 1 custom palette from the
// JASC-PAL file gFileToOpen (deleted after loading), 2 new custom palette, 3 web-safe palette.
//
// The window's own conversions for its reports (HLS, CMYK, HTML code) are static members, and so
// are its palette-file reader and writer, so that they can be used and checked without a window.
#include "effects/clsCMYK.h"
#include "effects/clsYCbCr.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Shape.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class clsPal;
class clsQvDialog;

class frmQvColorChart : public ui::Form {
public:
    frmQvColorChart();
    ~frmQvColorChart() override;

    // One palette entry: red, green, blue (a file may hold any 16-bit value).
    using Entry = std::array<int32_t, 3>;

    // ---- panels --------------------------------------------------------------------------------
    ui::ControlArray<ui::Frame> fraChart{QStringLiteral("fraChart")};
    ui::ControlArray<ui::Frame> fraofColorPanel{QStringLiteral("fraofColorPanel")};

private:
    // The frames are made before the controls that lie in them.
    bool framesMade_ = makeFrames();
    bool makeFrames();

public:
    ui::PictureBox picColorToUse;
    ui::ControlArray<ui::PictureBox> picColorChart{QStringLiteral("picColorChart")};
    ui::Image imgPopColorChart, imgGet16ColorChart, imgGetDirectEntryColor, imgWebSafeColorChart,
        imgCreate256Gray, imgGet256ColorChart, imgReturnTo256ColorChart;
    ui::ControlArray<ui::Image> imgToGeneralColorChart{QStringLiteral("imgToGeneralColorChart")};
    ui::CommandButton cmdClose;

    // ---- direct entry ----------------------------------------------------------------------------
    ui::CheckBox ckbAsHexColorValue;
    ui::TextBox txbDirectEntryColorValue;
    ui::Label lblGeneral, lblRGBDirectEntry;
    ui::CommandButton cmdDirectEntryColorValue;

    // ---- mixer -----------------------------------------------------------------------------------
    ui::Frame fraColorMixer;
    ui::PictureBox PicRGBMix, picColorChartAdjBrightnessContainer;
    ui::ComboBox cboIntervalColor;
    ui::ControlArray<ui::CommandButton> cmdAdjMix{QStringLiteral("cmdAdjMix")};
    ui::ControlArray<ui::PictureBox> PicRGB{QStringLiteral("PicRGB")};
    ui::ControlArray<ui::Label> lblRGB{QStringLiteral("lblRGB")};
    ui::ControlArray<ui::HScrollBar> HsrRGB{QStringLiteral("HsrRGB")};
    ui::PictureBox picMixGradient;
    ui::Shape shpMix;
    ui::Label lblMix;

    // ---- CMYK entry ------------------------------------------------------------------------------
    ui::Label lblCMYK;
    ui::ControlArray<ui::TextBox> txbCMYK{QStringLiteral("txbCMYK")};

    // ---- custom, web-safe and grey-scale panels --------------------------------------------------
    ui::PictureBox picCustom, picColorToUseCustom;
    ui::Image imgNewPalCustom, imgLoadPalCustom, imgSortPalCustom, imgSavePalCustom;
    ui::Label lblCustomPaletteFileName, lblRemarks;
    ui::PictureBox picWebSafePalette, picWebSafeSelected;
    ui::Image imgSaveWebSafeColorChart;
    ui::PictureBox picGrayscale, picGrayscaleSelected;
    ui::Image imgSaveGrayScaleColorChart;

    // ---- window --------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_GotFocus();
    void cmdClose_Click();

    // ---- charts and navigation -------------------------------------------------------------------
    void CreateColorChart256();
    void CreateColorChart16();
    void picColorChart_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void picColorChart_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void imgPopColorChart_Click();
    void imgGet16ColorChart_Click();
    void imgGet256ColorChart_Click();
    void imgReturnTo256ColorChart_Click();
    void imgGetDirectEntryColor_Click();
    void imgWebSafeColorChart_Click();
    void imgToGeneralColorChart_Click(int16_t Index);

    // ---- the colour report -----------------------------------------------------------------------
    void picColorToUse_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    static void RGBtoHLS(int32_t R, int32_t G, int32_t B, float &H, float &L, float &S);
    static void MaxOfThree(float a, float b, float c, float &m);
    static void MinOfThree(float a, float b, float c, float &m);
    static void RGBtoCMYK(int32_t R, int32_t G, int32_t B, float &C, float &M, float &Y, float &K);
    static QString HTMLColorHex(int32_t R, int32_t G, int32_t B);
    // The "##0" format of a single-precision value: its shortest decimal text rounded half away
    // from zero.
    static QString FormatWhole(float v);
    // The full report of a colour (the current colour, the grey-scale strip) and the short one
    // (the web-safe and custom strips).
    QString ColorReportText(int32_t inColor);
    static QString ShortReportText(int32_t inColor);

    // ---- direct entry ----------------------------------------------------------------------------
    void txbDirectEntryColorValue_KeyPress(int16_t &KeyAscii);
    void txbDirectEntryColorValue_Change();
    void ckbAsHexColorValue_Click();
    void cmdDirectEntryColorValue_Click();

    // ---- mixer -----------------------------------------------------------------------------------
    void DrawMixGradient();
    // Band n (1 at the top to 100) of the strip for the channel values R, G, B, as 0x00BBGGRR.
    static int32_t MixGradientBand(int32_t n, int32_t R, int32_t G, int32_t B);
    void HsrRGB_Change(int16_t Index);
    void HsrRGB_Scroll(int16_t Index);
    void cmdAdjMix_Click(int16_t Index);
    void PicRGB_MouseUp(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void PicRGBMix_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void PicRGBMix_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picMixGradient_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picMixGradient_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picMixGradient_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void fraColorMixer_MouseMove(int16_t Button, int16_t Shift, float X, float Y);

    // ---- CMYK entry ------------------------------------------------------------------------------
    void ShowCMYKValues();
    void txbCMYK_KeyPress(int16_t Index, int16_t &KeyAscii);
    void txbCMYK_Change(int16_t Index);
    void ApplyCMYKToMixer();

    // ---- grey-scale and web-safe charts ----------------------------------------------------------
    void imgCreate256Gray_Click();
    void DrawGrayChart();
    void CreateWebSafeChart();
    static void QuickSortStrings(QStringList &keys, int32_t lo, int32_t hi);
    static void SwapStringRefs(QString &a, QString &b);
    void picGrayscale_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picWebSafePalette_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picGrayscale_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picWebSafePalette_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picGrayscaleSelected_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picWebSafeSelected_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void imgSaveGrayScaleColorChart_Click();
    void imgSaveWebSafeColorChart_Click();

    // ---- custom palette and palette files --------------------------------------------------------
    void imgNewPalCustom_Click();
    void imgLoadPalCustom_Click();
    void imgSortPalCustom_Click();
    void imgSavePalCustom_Click();
    void picCustom_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void picCustom_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void picColorToUseCustom_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void DrawCustomChart();
    bool LoadPalFile(const QString &inPath);
    void SavePalFile();
    int32_t lineCount(const QString &inFileSpec);
    // CR LF pairs in one block; ioPrevEndedCR carries the end of the previous block of the same file
    // (false before the first) and is set for the next.
    static int32_t CountLineBreaks(const QString &inText, bool &ioPrevEndedCR);
    // Reads a palette file's bytes as LoadPalFile does: 1 read into outPalette, 0 header refused,
    // -1 failed (outPalette is then untouched). inLineCount is lineCount of the file.
    static int ParsePalBytes(std::span<const uint8_t> inBytes, int32_t inLineCount,
                             std::vector<Entry> &outPalette);
    // The bytes SavePalFile writes: "JASC-PAL", "0100", the count line, the entries, each line
    // ended by CR LF.
    static std::vector<uint8_t> PalFileBytes(std::span<const Entry> inEntries, const QString &inCountLine);

    // ---- window state --------------------------------------------------------------------------
    std::array<int32_t, 48> mChartColors{};
    struct Standard16 {
        int32_t color;
        QString name;
    };
    std::array<Standard16, 16> mStandard16{};
    bool mSettingControls = false;
    bool mHexEntry = true;
    bool mCloseOnActivate = false;
    std::unique_ptr<clsCMYK> mCMYK;
    std::unique_ptr<clsYCbCr> mYCbCr;
    std::unique_ptr<clsPal> mPal;
    std::vector<Entry> mPalette; // 256 entries: grey-scale chart or custom palette
    std::vector<Entry> mWebSafe; // 216 entries

private:
    void placeControls();
    void connectHandlers();
    void SetCurrentColor();
    void choose(ui::PictureBox &inSwatch, int32_t inColor);
    clsCMYK &cmyk();
    clsYCbCr &ycbcr();
    clsPal &pal();
    void mixerFromColor(int32_t inColor);
    void refreshMixer(int32_t R, int32_t G, int32_t B, bool inAllChannels);
    void mixerButtons(int32_t R, int32_t G, int32_t B);
    void drawEightColumnChart(ui::PictureBox &inBox, std::span<const Entry> inEntries, int32_t inRows);
    QString entryToolTip(std::span<const Entry> inEntries, float X, float Y) const;
    static int32_t entryColor(const Entry &e);
    static clsQvDialog &dialog();
    QString paletteInitialFolder() const;
    bool writePalFile(const QString &inPath, std::span<const Entry> inEntries, const QString &inCountLine);
};
