#pragma once
// "Assemble Frames From Files Into Animated GIF": a modal window that builds a new animated GIF of up
// to 120 frames from image files. A folder is browsed on the left, files go into the frame list
// (Add, a drag from the file list, files dropped from the desktop), and every list position has
// seven setting slots of its own (delay, transparency and colour, palette scope, disposal, left,
// top) that stay with the position when entries move. Summary, Test run and Build build the
// animation in cGIFBuild; a successful Build hands the file back with gDialogMode 1 and its path in
// gFileToOpen, Exit and the close box leave gDialogMode 0.
#include "codecs/clsPNG.h"
#include "codecs/clsTIFFsupp.h"
#include "controls/ucViewportA.h"
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "gif/clsGIF.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <array>
#include <cstdint>
#include <span>

// The width and height of a JPEG file's SOF0 (baseline) segment; both left unchanged when the file
// cannot be read or does not start with FF D8, 0 x 0 when no SOF0 segment is met. Every read is
// bounded by the bytes present.
void ReadJPEGDimensions(const QString &inFileSpec, int32_t &outWidth, int32_t &outHeight);
// The same over a file's bytes; false when they do not start with FF D8 (outputs unchanged).
bool ReadJPEGDimensionsFromBytes(std::span<const uint8_t> inBytes, int32_t &outWidth, int32_t &outHeight);
// True when inList holds an item equal to inText, letter case ignored; false for an empty text.
bool IsInListBox(const ui::ListBox &inList, const QString &inText);

class frmQvGIFaniBuild : public ui::Form {
public:
    static constexpr int kMaxEntries = 120;

    frmQvGIFaniBuild();

    // ---- controls ------------------------------------------------------------------------------
    ui::DriveListBox DrvList;
    ui::DirListBox FolList;
    ui::FileListBox FilList;
    ui::ComboBox cboPattern;
    ui::ListBox lisFiles;
    ui::PictureBox picThumbnail;
    ui::Label lblThumbnailSize;
    ui::ListBox lisEntries;
    ui::Label lblFileCount;
    ui::TextBox txbSetting;
    ui::PictureBox picSetting;
    ui::ControlArray<ui::CommandButton> cmdNavigate{QStringLiteral("cmdNavigate")};
    ui::ControlArray<ui::CommandButton> cmdShift{QStringLiteral("cmdShift")};
    ui::CheckBox ckbDisallowDuplicateFiles;
    ucViewportA ucViewportA1;
    ui::ComboBox cboBgdWidth, cboBgdHeight;
    ui::CommandButton cmdGetLargestImageSize;
    ui::ComboBox cboDelay, cboTransparent, cboDisposal, cboPaletteScope, cboPosLeft, cboPosTop;
    ui::PictureBox picTranspColor;
    ui::CheckBox ckbSetSingly;
    ui::CommandButton cmdSet;
    ui::ControlArray<ui::Label> lblSetting{QStringLiteral("lblSetting")};
    ui::ControlArray<ui::TextBox> txbLoop{QStringLiteral("txbLoop")};
    ui::CheckBox ckbInterlaced;
    ui::TextBox txbComment;
    ui::ControlArray<ui::CommandButton> cmdButton{QStringLiteral("cmdButton")};
    ui::CommandButton cmdHelp;
    ui::PictureBox picProgressContainer, picProgress;
    ui::PictureBox picNoAutoRedraw;
    ui::Timer Timer1;

    // ---- the per-position slots ----------------------------------------------------------------
    std::array<int16_t, kMaxEntries> EntryDelay{};
    std::array<bool, kMaxEntries> EntryTransparent{};
    std::array<int32_t, kMaxEntries> EntryTranspColor{};
    std::array<int16_t, kMaxEntries> EntryPaletteScope{};
    std::array<int16_t, kMaxEntries> EntryDisposal{};
    std::array<int16_t, kMaxEntries> EntryLeft{};
    std::array<int16_t, kMaxEntries> EntryTop{};

    int32_t BackgroundWidth = 200, BackgroundHeight = 200;
    bool SettingControls = false;
    bool FirstActivation = true;
    int16_t TestRunFrame = 0;
    QString CurrentFolder, LastPattern;

    // ---- working objects -----------------------------------------------------------------------
    clsGIF cGIFBuild; // read by the data summary in its mode 1
    clsGIF TempGIFWriter;
    clsDIB LoadedImage, ConvertedFrame, TestCanvas, TestBackground, CropImage;
    clsPal ConvertPalette;
    clsPalDither ConvertDither;
    clsPNG PNG;
    clsTIFFsupp TIFF;
    uintptr_t GdipToken = 0;
    bool GdipStartedHere = false;

    // ---- handlers ------------------------------------------------------------------------------
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void cmdSet_Click();
    void ucViewportA1_NotifyClickData(int32_t inButton, int32_t inX, int32_t inY, int32_t inColor);
    void picTranspColor_MouseMove();
    void cboBgdWidth_Click();
    void cboBgdHeight_Click();
    void cmdGetLargestImageSize_Click();
    void cmdButton_Click(int16_t Index);
    void cmdShift_Click(int16_t Index);
    void cmdHelp_Click();
    void cmdNavigate_Click(int16_t Index);
    void drvList_Change();
    void FolList_Change();
    void cboPattern_Click();
    void lisFiles_MouseDown(int16_t Button);
    void lisEntries_Click();
    void lisEntries_MouseMove(int32_t inScreenX, int32_t inScreenY);
    void lisEntries_DragDrop(ui::Control &Source);
    void lisEntries_OLEDragOver(const QStringList &inFiles, int32_t &Effect);
    void lisEntries_OLEDragDrop(const QStringList &inFiles);
    void Timer1_Timer();

    // ---- operations ----------------------------------------------------------------------------
    void StopTestRun();
    void RemoveEntryAt(int32_t inIndex);
    void ResetPositions();
    void ShowFrameSettings();
    void UpdateNavigationButtons();
    void ResetFrameSettings();
    void FillPositionLists();
    void AddSelectedFilesToFrameList();
    QString ReadLastFolder() const;
    void WriteLastFolder(const QString &inFolder) const;
    // The formats a frame is read from, by the file's extension, and the largest frame picture.
    static inline const QString kFrameFormats =
        QStringLiteral(".GIF/.BMP/.JPG/.JPEG/.JPE/.PNG/.APNG/.TIF/.TIFF");
    static constexpr gdiplus::PixelLimit kFrameLimit{32760, 3000000};
    // The PNG codec's road, without the graphics library: pictures of up to 25,000,000 pixels, which
    // the callers then hold to the frame's limits with their own messages.
    static constexpr gdiplus::PixelLimit kCodecLimit{32760, 25000000};
    // The upper-case extension whose reader reads the file: by the bytes among kFrameFormats for a
    // name ending in one of them, ".TIF" for a name without an extension (tried as a TIFF file),
    // empty for any other name (which no reader takes).
    static QString FrameReadingExtension(const QString &inFileSpec);
    // A name with no extension of kFrameFormats, whatever its bytes, and a picture over kFrameLimit
    // (over kCodecLimit on the PNG codec's road), refused on the size the file states, do not load.
    bool LoadImageFileForFrame(const QString &inFileSpec);
    // 200 x 200 for a name with no extension of kFrameFormats.
    void GetImageFileSize(const QString &inFileSpec, int32_t &outWidth, int32_t &outHeight);
    bool BuildGIFFromFileList();
    // The background-size prompt of Summary, Test run and Build: false ends the command; W and H
    // are the size to build.
    bool PromptBackgroundSize(int32_t &W, int32_t &H);
    // The tooltip the frame list shows over entry k (empty outside the entries).
    QString EntryHint(int32_t k) const;
    // The file pattern and tooltip of a pattern item, and the accepted types of dropped files.
    QString PatternFor(int32_t inIndex, const QString &inText) const;
    static QString DropTypes();

private:
    bool PictureLoad(const QString &inFileSpec);
    bool WriteTempGIF(const QString &inTemp);
    void ShowTestFrame();
};
