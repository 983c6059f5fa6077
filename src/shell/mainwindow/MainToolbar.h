#pragma once
// The main window's toolbar: the screen-mode buttons, the file buttons, the two zoom groups (paint
// mode: magnify list and three zoom buttons; view mode: Fit-In box, zoom text and three zoom
// buttons), the magnifying glass with its factor list, the edit and rotate buttons and the four
// navigation pictures at the right end, each of these with its disabled-looking twin on top.
//
// It keeps no document state: every command checks that a document is open (IToolbarHost) and
// calls the active document, which in turn enables, disables and sets these controls. Without a
// document the file buttons run the frame's own menu commands.
//
// Every button that reacts to hovering shows one of two pictures held in hidden image controls:
// the normal one, or the hover one while the mouse is over it (ToolbarHover gives the changes).
#include "platform/gdi/gdi.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>

class IDocumentWindow;
class IToolbarHost;

class MainToolbar {
public:
    static constexpr double kHeight = 555;
    static const QString kZoomFailedMessage;

    // Builds the toolbar along the top of the owner, every list filled, in paint mode and with
    // the controls that need a document disabled.
    MainToolbar(ui::Form &owner, IToolbarHost &host);
    ~MainToolbar();
    MainToolbar(const MainToolbar &) = delete;
    MainToolbar &operator=(const MainToolbar &) = delete;

    // Whether a hovering control (named as in ShellPictures::ToolbarButtons, "cmdZoom(4)",
    // "imgPanoramic(0)", "cmdNew") shows its hover picture.
    bool ShowsHover(const QString &control) const;
    // The picture a hovering control shows now (null for unknown names).
    gdi::PicturePtr ShownPicture(const QString &control) const;

private:
    IToolbarHost &host_;

public:
    // ---- containers ------------------------------------------------------------------------------
    ui::PictureBox picToolBar;
    ui::Frame fraPaintMagnify;
    ui::Frame fraViewMagnify;
    ui::ControlArray<ui::PictureBox> picContainer{QStringLiteral("picContainer")};

private:
    bool buildContainers();
    bool containersBuilt_ = buildContainers(); // before the controls below are placed in them

public:
    // ---- buttons and lists -----------------------------------------------------------------------
    ui::ControlArray<ui::CommandButton> cmdMode{QStringLiteral("cmdMode")};
    ui::CommandButton cmdFileBrowse;
    ui::CommandButton cmdFileBrowse2;
    ui::CommandButton cmdNew;
    ui::CommandButton cmdOpen;
    ui::CommandButton cmdInvokeIconEditor;
    ui::CommandButton cmdGIFaniNew;
    ui::CommandButton cmdGIFaniOpen;
    ui::ComboBox cboMagnify;
    ui::CheckBox ckbFitIn;
    ui::TextBox txbZoomScale;
    ui::ControlArray<ui::CommandButton> cmdZoom{QStringLiteral("cmdZoom")};
    ui::ComboBox cboGlass;
    ui::CommandButton cmdGlass;
    ui::ControlArray<ui::CommandButton> cmdEditTB{QStringLiteral("cmdEditTB")};
    ui::ControlArray<ui::CommandButton> cmdTBSep{QStringLiteral("cmdTBSep")};
    ui::ControlArray<ui::CommandButton> cmdRotate{QStringLiteral("cmdRotate")};

    // ---- navigation pictures (index 1: the disabled-looking twin on top of index 0) ---------------
    ui::ControlArray<ui::Image> imgFullScreenView{QStringLiteral("imgFullScreenView")};
    ui::ControlArray<ui::Image> imgUpperLeft{QStringLiteral("imgUpperLeft")};
    ui::ControlArray<ui::Image> imgLowerRight{QStringLiteral("imgLowerRight")};
    ui::ControlArray<ui::Image> imgPanoramic{QStringLiteral("imgPanoramic")};

    // ---- hidden picture holders: normal and hover pictures -----------------------------------------
    ui::ControlArray<ui::Image> imgMode0{QStringLiteral("imgMode0")};
    ui::ControlArray<ui::Image> imgMode1{QStringLiteral("imgMode1")};
    ui::ControlArray<ui::Image> imgFileBrowse{QStringLiteral("imgFileBrowse")};
    ui::ControlArray<ui::Image> imgFileBrowse2{QStringLiteral("imgFileBrowse2")};
    ui::ControlArray<ui::Image> ImgNew{QStringLiteral("ImgNew")};
    ui::ControlArray<ui::Image> ImgOpen{QStringLiteral("ImgOpen")};
    ui::ControlArray<ui::Image> imgInvokeIE{QStringLiteral("imgInvokeIE")};
    ui::ControlArray<ui::Image> ImgGIFaniNew{QStringLiteral("ImgGIFaniNew")};
    ui::ControlArray<ui::Image> ImgGIFaniOpen{QStringLiteral("ImgGIFaniOpen")};
    ui::ControlArray<ui::Image> imgZoom{QStringLiteral("imgZoom")};
    ui::ControlArray<ui::Image> imgZoomX{QStringLiteral("imgZoomX")};
    ui::ControlArray<ui::Image> imgGlass{QStringLiteral("imgGlass")};
    ui::ControlArray<ui::Image> imgEditTB{QStringLiteral("imgEditTB")};
    ui::ControlArray<ui::Image> imgEditTBX{QStringLiteral("imgEditTBX")};
    ui::ControlArray<ui::Image> imgRotate{QStringLiteral("imgRotate")};
    ui::ControlArray<ui::Image> imgRotateX{QStringLiteral("imgRotateX")};
    ui::ControlArray<ui::Image> imgUpperLeftImg{QStringLiteral("imgUpperLeftImg")};
    ui::ControlArray<ui::Image> imgLowerRightImg{QStringLiteral("imgLowerRightImg")};
    ui::ControlArray<ui::Image> imgPanoramicImg{QStringLiteral("imgPanoramicImg")};
    ui::ControlArray<ui::Image> imgFullScreenViewImg{QStringLiteral("imgFullScreenViewImg")};

    // ---- edit, rotate, zoom and magnifier --------------------------------------------------------
    void cmdEditTB_Click(int16_t Index);
    void cmdRotate_Click(int16_t Index);
    void cmdZoom_Click(int16_t Index);
    void cboMagnify_Click();
    void cboGlass_Click();
    void ckbFitIn_Click();
    void cmdGlass_Click();

    // ---- file buttons, navigation pictures, screen mode ---------------------------------------------
    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdFileBrowse_Click();
    void cmdFileBrowse2_Click();
    void cmdInvokeIconEditor_Click();
    void cmdGIFaniNew_Click();
    void cmdGIFaniOpen_Click();
    void imgUpperLeft_Click(int16_t Index);
    void imgLowerRight_Click(int16_t Index);
    void imgPanoramic_Click(int16_t Index);
    void imgFullScreenView_Click(int16_t Index);
    void cmdMode_Click(int16_t Index);
    // Disables the controls that need a document and shows the disabled navigation twins.
    void MDI_disableAllButtonsOnToolBar();

    // ---- layout ------------------------------------------------------------------------------------
    void picToolBar_Resize();

    // ---- hover pictures ----------------------------------------------------------------------------
    void picToolBar_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void fraPaintMagnify_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void fraViewMagnify_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void txbZoomScale_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdMode_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void cmdFileBrowse_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdFileBrowse2_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdNew_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdOpen_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdInvokeIconEditor_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdGIFaniNew_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdGIFaniOpen_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdZoom_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void cmdGlass_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void cmdEditTB_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void cmdRotate_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void imgUpperLeft_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void imgLowerRight_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void imgPanoramic_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);
    void imgFullScreenView_MouseMove(int16_t Index, int16_t Button, int16_t Shift, float X, float Y);

private:
    // A hovering control's two pictures and how to read and set the one it shows.
    struct PictureSlot {
        std::function<gdi::PicturePtr()> shown;
        std::function<void(const gdi::PicturePtr &)> show;
        ui::Image *normal = nullptr;
        ui::Image *hover = nullptr;
    };

    IDocumentWindow *doc() const;
    void placeControls();
    void loadPictures();
    void fillLists();
    void connectHandlers();
    void hoverOver(const QString &over);
    void restoreNormalPictures() { picToolBar_MouseMove(1, 1, 1, 1); }
    void reportZoomFailure();
    ui::Control *hoveringControl(const QString &name);
    ui::Image *holder(const QString &name);

    std::map<QString, PictureSlot> slots_;
};
