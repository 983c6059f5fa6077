#pragma once
// The file browser: a narrow topmost window docked at the left of the screen with a drive, folder
// and file list of the image files of one folder. A click loads the file into the active document
// (or a new one) and keeps that document beside the browser; the window widens into panels of
// thumbnail tiles, holds the slide show's settings and starts the slide show and the full-screen
// viewer. The slide show reads it through ISlideShowSource.
#include "core/clsDIB.h"
#include "files/browser/BrowseLoader.h"
#include "files/slideshow/ISlideShowSource.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/DirListBox.h"
#include "platform/ui/controls/DriveListBox.h"
#include "platform/ui/controls/FileListBox.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Menu.h"
#include "platform/ui/painting/PictureBox.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class DocumentWindow;

class frmQvFileBrowser : public ui::Form, public ISlideShowSource {
public:
    frmQvFileBrowser();
    ~frmQvFileBrowser() override;

    // ---- controls
    std::unique_ptr<ui::PictureBox> picContainerLeft;
    std::unique_ptr<ui::ComboBox> cboPattern;
    std::unique_ptr<ui::DriveListBox> drvList;
    std::unique_ptr<ui::DirListBox> FolList;
    std::unique_ptr<ui::FileListBox> FilList;
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};
    std::unique_ptr<ui::CommandButton> cmdRefresh, cmdAlign;
    ui::ControlArray<ui::CommandButton> cmdMode{QStringLiteral("cmdMode")};
    ui::ControlArray<ui::CommandButton> cmdUpDown{QStringLiteral("cmdUpDown")};
    std::unique_ptr<ui::ComboBox> cboSlideSize, cboSlideStyle, cboSlidePace;
    std::unique_ptr<ui::PictureBox> picTemp, picNoAutoRedraw, picAuto;
    std::unique_ptr<ui::PictureBox> picContainerRight;
    std::unique_ptr<ui::VScrollBar> vsbThumbnail;
    std::unique_ptr<ui::PictureBox> picThumbDisp;
    std::unique_ptr<ui::WheelScroll> thumbnailWheel; // over the thumbnails and their bar
    // The tiles: graphical buttons of 128 x 128 pixels, each showing its picture and caption.
    ui::ControlArray<ui::PictureBox> optThumbnail{QStringLiteral("optThumbnail")};
    std::unique_ptr<ui::PictureBox> picBottom;
    std::unique_ptr<ui::CommandButton> cmdSlideShow, cmdViewStyle, cmdFullScreenView, cmdClose, picDivider,
        cmdCloseThumbnail, cmdUp, cmdDown, cmdGo, cmdPrev, cmdNext;
    std::unique_ptr<ui::Label> lblPanelCount;
    std::unique_ptr<ui::TextBox> txbPanelNum;
    std::unique_ptr<ui::PictureBox> picProgressContainer, picProgress;
    std::unique_ptr<ui::Frame> fraCover;
    std::unique_ptr<ui::Label> lblCover;
    std::unique_ptr<ui::Menu> mnuPopUp;
    ui::ControlArray<ui::Menu> mnuPopUpSub{QStringLiteral("mnuPopUpSub")};

    // ---- window variables
    bool mFirstActivation = false;
    bool mBusy = false;
    bool mLoadingThumbnails = false;
    bool mStopLoading = false;
    bool mPatternRefresh = false;
    int32_t mBrowserHeight = 7845;
    int32_t mDockLeft = 0, mDockTop = 0, mDockWidth = 0, mDockHeight = 0;
    int32_t mDesignListHeight = 0, mDesignButtonsTop = 0, mDesignSlideCombosTop = 0;
    int32_t mThumbsPerPanel = 48;
    int32_t mThumbColumns = 1, mThumbRows = 0;
    int32_t mFileCount = 0, mPanelThumbCount = 0;
    int32_t mHighlightedThumb = -1;
    int32_t mPanelCount = 0, mCurrentPanel = 0;
    QString mFolder, mFileName, mFileSpec;
    clsDIB mThumbDIB;
    std::unique_ptr<BrowseLoader> Loader; // the loader objects, made at load, released at unload

    // ---- public operations
    void doAlign() { cmdAlign_Click(); }
    bool LoadPicFileToDIBbrowse(const QString &inFileSpec, clsDIB &inDIB, bool inForThumbnail);

    // ---- handlers of the window
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void Placement();
    // Follows the main window: PlaceBesideMain now and at each change of the main window's
    // geometry or state, until the user moves the browser.
    void FollowMainWindow();
    void PlaceBesideMain();
    void cmdAlign_Click();
    void FolList_Change();
    void drvList_Change();
    void cboPattern_Click();
    void cmdRefresh_Click();
    void cmdUpDown_Click(int16_t Index);
    void cmdViewStyle_Click();
    void cmdCloseThumbnail_Click() { cmdViewStyle_Click(); }
    void picContainerRight_Resize();
    void UnloadThumbnailButtons();
    void SetThumbnailButtonsVisible(bool inVisible);
    void ShowThumbnailPart(bool inShown);
    void ClearThumbnailHighlight();
    void FilList_Scroll() { ClearThumbnailHighlight(); }
    void cmdMode_Click(int16_t Index);
    void cboSlideSize_Click();
    void cboSlideStyle_Click();
    void cboSlidePace_Click();
    void cmdClose_Click() { Unload(); }
    bool ThumbnailView() const;

    // ---- loading browsed files
    void FilList_Click();
    void LoadSelectedFileToDocument(bool inNewWindow);
    void FilList_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void FilList_MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void UpdateBrowserPopupMenu();
    void mnuPopUpSub_Click(int16_t Index);
    void cmdSlideShow_Click();
    void cmdFullScreenView_Click();
    // The screen position of the pointer (a test may put its own).
    std::function<QPoint()> CursorPosition;

    // ---- thumbnail panels
    void BuildThumbnailPanels();
    void DrawThumbnailPanel();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdGo_Click();
    void cmdNext_Click();
    void cmdPrev_Click();
    void vsbThumbnail_Change();
    void optThumbnail_MouseMove(int16_t Index);
    void optThumbnail_MouseUp(int16_t Index, int16_t Button);
    // The caption drawn on tile inK ("" for none).
    QString ThumbCaption(int16_t inK) const;
    // A tile's caption: the name cut by its length, then to the longest prefix (of 8 characters
    // at least) whose width under inFits is true.
    static QString ThumbnailCaption(const QString &inName,
                                    const std::function<bool(const QString &)> &inFits);
    // The text of the file pattern behind "(All supported)" for the libraries present.
    static QString AllFormatsPattern(bool inFreeImageCounts);

    // ---- ISlideShowSource
    QString SlideFolder() const override;
    QStringList SlideFiles() const override;
    int32_t SlideSizeIndex() const override;
    int32_t SlideStyleIndex() const override;
    int32_t SlidePaceIndex() const override;
    int32_t SlidePaceCount() const override;
    void setSlidePaceIndex(int32_t inIndex) override;

private:
    void ListCaption(const QString &inWord);
    void DocumentRectangle(double &outLeft, double &outTop, double &outWidth, double &outHeight) const;
    void MoveActiveDocument();
    void DockToBottom();
    void NewDocumentWindow();
    void SelectRowQuietly(int32_t inRow);
    void RestoreRowAfter(const QString &inIndexText);
    void DrawTile(int32_t inK, bool inValid);
    void PaintTile(int16_t inK, int32_t inBack);
    struct TileFace {
        gdi::PicturePtr picture;
        QString caption;
    };
    std::map<int16_t, TileFace> tileFaces_;
    void DesignPlace(ui::Control &c, double l, double t, double w, double h);
    bool refreshingCombo_ = false;
    int loadsRunning_ = 0;       // loads under way through Loader
    bool releaseLoader_ = false; // the window unloaded during one: release Loader after it
};

// The active document window of the frame, or nullptr.
DocumentWindow *ActiveDocumentWindow();
