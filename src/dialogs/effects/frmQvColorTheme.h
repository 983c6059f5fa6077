#pragma once
// The window that recolours the whole image of the active document in one colour theme: a hue
// picked on the hue strip with lightness and saturation lowered in percent steps (HLS), or any
// colour chosen in the colour dialog (RGB). A reduced preview shows the theme before Proceed
// applies it at full size. gCancelFlag is 0 after Proceed and -1 after Cancel, the close box or a
// Proceed that could not make its full-size work copy.
#include "dialogs/SampleDialog.h"
#include "effects/clsDIBFilter.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Shape.h"

#include <memory>

class ucProgress;

class frmQvColorTheme : public SampleDialog {
public:
    frmQvColorTheme();
    ~frmQvColorTheme() override;

    ui::Frame fraHLS;
    ui::PictureBox picHue;
    ui::Shape shpColorTheme;
    ui::Label lblSelectedHue;
    ui::ComboBox cboLumination, cboSaturation;
    ui::ControlArray<ui::CommandButton> cmdUpDownL{QStringLiteral("cmdUpDownL")};
    ui::ControlArray<ui::CommandButton> cmdUpDownS{QStringLiteral("cmdUpDownS")};
    ui::ControlArray<ui::Label> lblColorTheme{QStringLiteral("lblColorTheme")};
    ui::Label lblRemarks, lblUseHLSorRGB;
    ui::CommandButton cmdUseRGB;
    std::unique_ptr<ucProgress> ucProgress1;
    clsDIBFilter Filtertemp;

    void Form_Activate() override;
    void Form_Unload(int16_t &Cancel) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void picHue_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void picHue_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cboLumination_Click();
    void cboSaturation_Click();
    void cmdUpDownL_Click(int16_t Index);
    void cmdUpDownS_Click(int16_t Index);
    void cmdUseRGB_Click();
    void cmdProceed_Click();
    void Filtertemp_Progress(int32_t inPercent);
    void Filtertemp_ProgressEnd();

    // The theme in force: RGB after "Use RGB", else HLS.
    bool UsesRGB() const { return useRGB_; }
    float ThemeHue() const { return hue_; }

    // The readout of a strip colour: "RGB (r, g, b)  or RR, GG, BB".
    static QString RGBReadout(int32_t inColor);
    // C, M, Y and K on a 0..255 scale, the colour not rescaled by 255 - K.
    static void ColorToCMYK(int32_t R, int32_t G, int32_t B, float &C, float &M, float &Y, float &K);

    // One preview update (the benchmark's unit).
    void PreviewThemeHLS();
    void PreviewThemeRGB();

private:
    void DrawHueStrip(float inLightness, float inSaturation);
    // Applies the theme in force to an image.
    void ApplyTheme(clsDIB &ioImage);
    // A list's step buttons after a change of its selection.
    void UpdateStepButtons(ui::ComboBox &inList, ui::ControlArray<ui::CommandButton> &inButtons);
    void ListChanged(ui::ComboBox &inList, ui::ControlArray<ui::CommandButton> &inButtons);
    float ListPercent(const ui::ComboBox &inList) const;

    // The document image as stretched into the preview at activation: the window is modal, so the
    // image cannot change meanwhile and every preview starts from this copy.
    clsDIB reduced_;
    bool activated_ = false;
    bool fullSize_ = false;
    bool useRGB_ = false;
    float hue_ = 0.0f;
    int32_t themeR_ = 0, themeG_ = 0, themeB_ = 0;
};
