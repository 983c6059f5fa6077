// The main window's side of what the document windows ask of it.
#include "shell/mainwindow/MainFrameHost.h"

#include "app/IMainWindowHost.h"
#include "app/SwatchColorHook.h"
#include "app/basQvMainProState.h"
#include "core/basINI.h"
#include "platform/sys/EventPump.h"
#include "shell/mainwindow/MainWindowControlsOf.h"
#include "shell/mainwindow/frmQvMainPro.h"

namespace {

// Forwards the requests of the document windows to the controls of the main window. Each method
// that touches the window copes with there being none: commands then do nothing and queries answer
// with a neutral value such as an empty text, 0, false or nullptr. The recent-file arrays are
// globals, so they can be read and set without a window.
class MainFrameHost : public IMainWindowHost {
public:
    // Looked up afresh at each use rather than stored, so the host may be installed before the
    // window exists and follows a replacement.
    frmQvMainPro *w() { return MainWindow(); }

    // ---- status bar and progress strip ------------------------------------------------------------
    QString StatusPanel(int16_t i) override {
        // An index outside the control array reads as an empty text, so a caller can't tell it
        // from an empty panel.
        return w() && i >= 0 && i <= w()->lblStatusPanel.UBound() ? w()->lblStatusPanel(i).Caption()
                                                                  : QString();
    }
    void setStatusPanel(int16_t i, const QString &t) override {
        if (w() && i >= 0 && i <= w()->lblStatusPanel.UBound())
            w()->lblStatusPanel(i).setCaption(t);
    }
    void setStatusPanelBold(int16_t i, bool on) override {
        if (w() && i >= 0 && i <= w()->lblStatusPanel.UBound())
            w()->lblStatusPanel(i).setFontBold(on);
    }
    void ClearStatusPanels() override {
        if (!w())
            return;
        // Panel 1 keeps its text; the others are emptied. Bold type is taken back on panel 2 only.
        for (int16_t i = 0; i <= w()->lblStatusPanel.UBound(); ++i)
            if (i != 1)
                w()->lblStatusPanel(i).setCaption(QString());
        if (w()->lblStatusPanel.UBound() >= 2)
            w()->lblStatusPanel(2).setFontBold(false);
    }
    void setProgressValue(int32_t p) override {
        if (w())
            w()->Progress.setValue(p);
    }

    // ---- tool palette and its controls ------------------------------------------------------------
    MainWindowControls *Controls() override {
        if (!w())
            return nullptr;
        // Made once for each main window: the controls are its members, so a window made later at
        // the same address has them at the same places.
        if (controlsOf_ != w()) {
            // Callers receive a pointer to this one member, so filling it for another window also
            // changes what a pointer handed out earlier shows.
            controls_ = MainWindowControlsOf(*w());
            controlsOf_ = w();
        }
        return &controls_;
    }
    // There is no separate mode flag: the visibility of the left container is the answer, so
    // hiding that container also ends paint mode for callers.
    bool PaintMode() override { return w() && w()->picContainerLeft.Visible(); }
    void FlatAllToolsImages() override {
        if (w())
            w()->palette.FlatAllToolsImages();
    }
    int16_t ToolButtonCount() override { return w() ? int16_t(w()->palette.imgTools.Count()) : 0; }
    bool LassoOptionVisible() override {
        // The bound is tested first because element 13 may be asked for only once the array
        // reaches that far.
        return w() && w()->palette.fraOption.UBound() >= 13 && w()->palette.fraOption(13).Visible();
    }
    void SelectLassoMarkPen(int16_t i) override {
        if (w())
            w()->palette.cboLassoMarkPen.setListIndex(i);
    }
    void SelectCustomBrushStyle() override {
        if (!w())
            return;
        // The combo box is enabled together with the choice of style 8, so the translucency can be
        // set as soon as the custom brush is selected.
        UnderSettingControls([&] {
            w()->palette.optBrushStyle(8).setValue(true);
            w()->palette.cboBrushTranslucencyPercent.setEnabled(true);
        });
    }
    void SelectCustomFillPattern() override {
        if (w())
            UnderSettingControls([&] { w()->palette.optFillPattern(9).setValue(true); });
    }
    int16_t CustomBrushShapeIndex() override {
        // Without a window the answer is 0, the same as for the first entry of the list.
        return w() ? w()->palette.cboCustomBrushShape.ListIndex() : 0;
    }
    int16_t CustomBrushApplyMannerIndex() override {
        return w() ? w()->palette.cboCustomBrushApplyManner.ListIndex() : 0;
    }

    // ---- toolbar and zoom ---------------------------------------------------------------------------
    bool PaintMagnifyVisible() override { return w() && w()->toolbar.fraPaintMagnify.Visible(); }
    int16_t FitInValue() override { return w() ? w()->toolbar.ckbFitIn.Value() : 0; }
    void ShowZoom(int16_t inMagnify) override {
        if (!w())
            return;
        // Text box and list are set together so that they show the same zoom. List entries count
        // from 0 and magnifications from 1: a zoom of 4 puts "4" in the box and selects entry 3.
        UnderSettingControls([&] {
            w()->toolbar.txbZoomScale.setText(QString::number(inMagnify));
            w()->toolbar.cboMagnify.setListIndex(inMagnify - 1);
        });
    }
    void SelectFirstZoomEntry() override {
        if (w())
            w()->toolbar.cboMagnify.setListIndex(0);
    }
    QString ZoomListText() override { return w() ? w()->toolbar.cboMagnify.Text() : QString(); }
    QString ZoomScaleText() override { return w() ? w()->toolbar.txbZoomScale.Text() : QString(); }
    void setEditButtonEnabled(int16_t i, bool on) override {
        if (w() && i >= 0 && i <= w()->toolbar.cmdEditTB.UBound())
            w()->toolbar.cmdEditTB(i).setEnabled(on);
    }
    void setRotateButtonsEnabled(bool on) override {
        if (w())
            w()->toolbar.cmdRotate.forEach([on](ui::CommandButton &b) { b.setEnabled(on); });
    }
    bool FullScreenButtonVisible() override {
        // The count comes first, since element 0 can't be read from an empty control array.
        return w() && w()->toolbar.imgFullScreenView.Count() > 0 &&
               w()->toolbar.imgFullScreenView(0).Visible();
    }
    void imgFullScreenView_Click(int16_t i) override {
        if (w())
            w()->imgFullScreenView_Click(i);
    }

    // ---- colour swatches ----------------------------------------------------------------------------
    int32_t SwatchColor(int16_t i) override {
        // Index 0 is the first swatch and any other index the second. Without a window they read
        // as black and white.
        return w() ? w()->picColorToUse(i == 0 ? 0 : 1).BackColor() : (i == 0 ? 0 : 0xFFFFFF);
    }

    // ---- holders of the custom brush, pattern and stamp ---------------------------------------------
    ui::PictureBox *Holder(HolderKind k) override {
        if (!w())
            return nullptr;
        // The pointers returned below lead to members of the window's palette. The window keeps
        // ownership, so they must not be deleted or held beyond its life.
        MainToolPalette &p = w()->palette;
        switch (k) {
        case HolderKind::CustomBrush:
            return &p.picCustomBrush;
        case HolderKind::CustomBrushMask:
            return &p.picCustomBrushMask;
        case HolderKind::CustomPattern:
            return &p.picCustomPattern;
        case HolderKind::Stamp:
            return &p.picStamp;
        case HolderKind::StampMask:
            return &p.picStampMask;
        }
        return nullptr;
    }

    // ---- recent files -------------------------------------------------------------------------------
    std::array<QString, 8> FileHistory(int16_t l) override {
        // The caller gets a copy, so changes to it reach the program only through setFileHistory.
        // An unknown list number gives eight empty texts.
        switch (l) {
        case 0:
            return gFileHistory;
        case 1:
            return gFileHistoryIconEditor;
        case 2:
            return gFileHistoryGIFani;
        default:
            return {};
        }
    }
    void setFileHistory(int16_t l, const std::array<QString, 8> &e) override {
        // Only the array in memory changes here: neither the settings file nor a menu is touched,
        // unlike in AddToFileHistory. An unknown list number is ignored.
        switch (l) {
        case 0:
            gFileHistory = e;
            break;
        case 1:
            gFileHistoryIconEditor = e;
            break;
        case 2:
            gFileHistoryGIFani = e;
            break;
        default:
            break;
        }
    }
    void AddToFileHistory(const QString &inPath) override {
        // The path goes into the settings file even when there is no window; the menu is listed
        // afterwards, so that it follows the change. The limit of 8 equals the size of the history
        // arrays.
        PutPathFirstInIniList(QStringLiteral("File History"), inPath, 8, SettingsFilePath());
        if (w())
            w()->MDI_List_File_History();
    }

    // ---- window arrangement -------------------------------------------------------------------------
    void Arrange(int16_t a) override {
        if (w())
            w()->Arrange(a);
    }

    // ---- main window commands -----------------------------------------------------------------------
    void ResetAfterLastDocument() override {
        if (!w())
            return;
        // Brings the toolbar, option menus, paint options and all three recent-file menus up to
        // date before the focus is diverted.
        w()->MDI_disableAllButtonsOnToolBar();
        w()->MDI_UpdateOptionMenus();
        w()->MDI_ResetPaintOptions();
        w()->MDI_List_File_History();
        w()->MDI_List_File_History_IconEditor();
        w()->MDI_List_File_History_GIFani();
        w()->MDI_DivertFocus();
    }
    void mnuFileExit_Click() override {
        // The document's own File menu is still inside its click when this arrives (perhaps inside
        // a pump of a document's work), and the exit destroys that document and its menu: run the
        // exit once the menu, and any code beneath a pump, has returned.
        sys::AfterHandlersReturn([this] {
            if (w())
                w()->mnuFileExit_Click();
        });
    }
    void mnuHelpSub_Click(int16_t i) override {
        if (w())
            w()->mnuHelpSub_Click(i);
    }
    // The window itself serves as the menu host; with no window the result is nullptr, which
    // callers have to expect.
    IMenuHost *MenuHost() override { return w(); }

private:
    MainWindowControls controls_;
    // Serves only for comparison with the current window and is never dereferenced, so it may
    // outlast the window it names.
    frmQvMainPro *controlsOf_ = nullptr;
};

} // namespace

void InstallMainWindowHost() {
    // Being static, the host outlives this call, which the registered pointer depends on. A second
    // call registers the same object again.
    static MainFrameHost host;
    SetMainWindowHost(&host);
    // The hook captures nothing and finds the window at the time of the call, so a colour change
    // without a main window has no effect here.
    SetUpdateColorToUseHook([] {
        if (frmQvMainPro *m = MainWindow())
            m->updateColorToUse();
    });
}
