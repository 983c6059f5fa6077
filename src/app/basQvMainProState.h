#pragma once
// The program-wide variables that the windows share: folders and environment beyond those the
// lower layers read (core/basGlobals.h), the zlib test's results, the dialog hand-over variables,
// the options that the main window keeps in its settings file, and the remembered last choices of
// the dialogs.
// Booleans are 16-bit, -1 on and 0 off, as the windows store and compare them.
#include "core/basGlobals.h"

#include <QString>

#include <array>
#include <cstdint>

class clsQvDialog;

// ---- folders and environment ---------------------------------------------------------------------
extern QString gWindowsFolder; // "/usr/share": the system's folder of shared files, no trailing "/"
extern QString gSystemFolder;  // "/usr/lib": the system's library folder, no trailing "/"
extern int16_t gScreenDpiX;
extern int16_t gScreenDpiY;
extern int16_t gSplashMode;

// ---- libraries -----------------------------------------------------------------------------------
extern QString gZlibPath;
extern int16_t gZlibAvailable;
extern QString gDllFileVersion;

// ---- dialogs, documents and hand-over ------------------------------------------------------------
extern int32_t gOpenMode;
// gFileToOpen and gDialogString: core/basGlobals.h
extern int16_t gClosingAll;
extern int16_t gDialogMode;
extern QString gDialogString2;
extern int16_t gDialogFlag;
extern int16_t gCancelFlag;
extern int32_t gImageWidth;
extern int32_t gImageHeight;
extern int32_t gDesignatedColor;
extern int32_t gPickedColor;
extern int32_t gPickedPixelX;
extern int32_t gPickedPixelY;
extern QString gFrameNumberText;
// The Animated GIF recent-file list as the menus show it: entry k is menu item k + 1.
extern std::array<QString, 8> gFileHistoryGIFani;
extern int16_t gSettingControls;
// ---- the icon windows ------------------------------------------------------------------------------
// The icon editor's recent files, most recent first and without gaps (only the editor writes it).
extern std::array<QString, 8> gFileHistoryIconEditor;
// The 0-based position of an item in a multi-image icon file handed to the icon editor.
extern int16_t gMultiIconEntryIndex;
// The mode of the multi-image file window (0 item chooser, 1 add, 2 replace, 3 list, 4 reorder,
// 5 animated-cursor group chooser) and of the new-icon size window.
extern int16_t gIconDialogMode;
// The bit count of the icon handed to the multi-image file window.
extern int32_t gIconBPP;
// Title and author of the animated cursor being edited.
extern QString gAniTitle;
extern QString gAniAuthor;
// True while code changes controls (gSettingControls set).
inline bool SettingControls() {
    return gSettingControls != 0;
}
// Runs f with gSettingControls set, then puts back the value it had.
template <class F> void UnderSettingControls(F f) {
    const int16_t before = gSettingControls;
    gSettingControls = -1;
    f();
    gSettingControls = before;
}
extern int32_t gNewSwatchColor;
extern int16_t gEditFirstColor;
extern int16_t gEditSecondColor;
extern int16_t gScreenModeFlag;
extern int32_t gFrameWidthTwips;
extern int32_t gFrameHeightTwips;
extern int32_t gMaxChildWidth;
extern int32_t gMaxChildHeight;
// The print options window's choices: fit to paper (non-zero) or area percent, the percent,
// centred (non-zero) or margins in inches, and the orientation (1 portrait, 2 landscape).
extern int16_t gPrintSizeMode;
extern int16_t gPrintSizePercent;
extern int16_t gPrintCentered;
extern float gPrintLeftMargin;
extern float gPrintTopMargin;
extern int16_t gPrintOrientation;

// ---- options of the main window (settings file) and the current run ------------------------------
extern int16_t gSDIOnly;
extern int16_t gWatchRAMLevel;
extern int16_t gRemindColorSetting;
extern int16_t gThumbnailsInPanel;
extern int16_t gAutoLoadIconEditor;
extern int16_t gFitInEvenIfSmaller;
extern int16_t gAddBackEXIF;
extern int16_t gShowPixelRGB;
extern int32_t gGripsMode;
extern int16_t gNoSlideShowMusic;
extern int16_t gShowRulers;
extern int16_t gRulerUnit;
extern int16_t gSecondColorAsBkgd;
extern int16_t gAltRegionMarquee;
extern int16_t gSuspendCanvasDrag;
extern int16_t gSuspendRegionDrag;
extern int16_t gSharpRoundRectCorners;
// Values other windows keep while the program runs; loaded and stored by the main window.
// The colour chart's position in twips (32 bits: wide screens pass 32767 twips).
extern int32_t gColorChartLeft;
extern int32_t gColorChartTop;
extern QString gPaletteFolder;
extern QString gBrowseFolder;
extern int16_t gShowPreview;
extern int16_t gShowPreviewTransparency;
extern int16_t gHalftoneFullView;
extern int16_t gSlideSize;
extern int16_t gSlideStyle;
extern int16_t gSlidePace;

// ---- remembered dialog settings (start values: SetProgramStartValues) ----------------------------
extern QString gColorValuesOrder;
extern int16_t gLastResizeMode;
extern bool gResizeUseGdiPlus; // the resize dialog's "Use GDIplus if available" choice
extern int16_t gStampBrushLastPattern;
extern QString gTextLastText;
extern int32_t gTextBackColor;
extern int16_t gTextWriteStyle;
// The text window may write translucently (0: not, as for a text stamp).
extern int16_t gTextAllowTranslucency;
extern int32_t gTextColor;
extern int32_t gTextBorderThickness;
extern int32_t gTextBorderColor;
extern int16_t gTextFontSize;
extern int16_t gTextFontName;
extern int16_t gTextAngle;
extern int16_t gTextBold;
extern int16_t gTextItalic;
extern int16_t gTextUnderline;
extern int16_t gTextTranslucency;
extern int16_t gTextWidth;
extern int16_t gTextHeight;
extern int16_t gTextMargin;
extern int16_t gTextSuspendClearType;
extern QString gTextPro2LastText;
extern int32_t gTextPro2BackColor;
extern int32_t gTextPro2Color;
extern int16_t gTextPro2FontName;
extern int16_t gTextPro2FontSize;
extern int16_t gTextPro2Bold;
extern int16_t gTextPro2Italic;
extern int16_t gTextPro2Underline;
extern int16_t gTextPro2Translucency;
extern int16_t gTextPro2LineSpacing;
extern int16_t gTextPro2Margin;
extern int16_t gTextPro2SuspendClearType;
extern QString gTextPro3LastText;
extern int32_t gTextPro3BackColor;
extern int32_t gTextPro3Color;
extern int16_t gTextPro3FontName;
extern int16_t gTextPro3FontCharSet;
extern int16_t gTextPro3FontSize;
extern int16_t gTextPro3Bold;
extern int16_t gTextPro3Italic;
extern int16_t gTextPro3Underline;
extern int16_t gTextPro3Translucency;
extern int16_t gAdjustEdgeLastSide;
extern int16_t gAdjustEdgeLastAmount;
extern int16_t gGradientLastType;
extern int32_t gGradientColor1;
extern int32_t gGradientColor2;
extern int16_t gShadowLastLocation;
extern int32_t gShadowLastWeight;
extern int32_t gShadowLastDepth;
extern int32_t gShadowLastDistance;
extern int16_t gRegionOpLastLocation;
extern int32_t gRegionOpLastWeight;
extern int32_t gRegionOpLastHThickness;
extern int32_t gRegionOpLastVThickness;
extern int16_t gGIFEditLastBrushSize;
extern int32_t gGIFEditLastColor;

// The start values of the remembered dialog settings (the start-up sets them before the main
// window loads).
void SetProgramStartValues();

// The settings file: the data folder followed by "Quillora.ini".
QString SettingsFilePath();
