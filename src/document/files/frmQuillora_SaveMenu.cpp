// The File menu's Save As items of the document window: each runs its save command (clsDocumentSaver)
// on this window, which answers the commands' questions about its image, view, record, dialogs and
// undo history (DocumentSaveHost). Also the saving notice of the status bar.
#include "document/frmQuillora.h"

#include "app/IMainWindowHost.h"
#include "app/IconSaveHandOver.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "document/files/frmQuillora_History.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"

namespace {

// Adapter between clsDocumentSaver and the window. Apart from the scratch picture it holds no
// state: each answer is read from the window when asked, so a save sees the current view, record
// and details.
class WindowSaveHost : public DocumentSaveHost {
public:
    explicit WindowSaveHost(frmQuillora &w) : w_(w) {}

    clsDIB &SaveImage() override { return w_.Viewport.DIB; }
    clsDIB &SaveCopy() override { return w_.DIBtemp; }
    // Belongs to the host, not to the window, and so lives as long as the host does, across saves.
    clsDIB &SaveScratch() override { return scratch_; }
    // Both conditions must hold: any other FitInView value, or a screen mode other than 0, answers
    // false.
    bool SaveFitted() override {
        return w_.Viewport.FitInView() == 1 && w_.Viewport.ViewportScreenMode() == 0;
    }
    void DisplayedSize(int32_t &outW, int32_t &outH) override {
        w_.Viewport.GetCurrentSaveDIBSize(outW, outH);
    }
    QString SaveFileSpec() override { return w_.Info.FileSpec.trimmed(); }
    bool SaveMultiImage() override { return w_.Info.MultiImage; }
    // Trimmed and upper-cased, so a record holding " jpg " answers "JPG".
    QString SaveExtension() override { return w_.Info.FileExt.trimmed().toUpper(); }
    // The comparison is exact and case-sensitive: "yes" or an empty field counts as not animated.
    bool OpenedAnimatedGIF() override { return w_.Details.GIFAnimated == QLatin1String("Yes"); }
    bool OpenedMultiPageTIFF() override { return w_.Details.TIFFMultiPage; }
    bool AddBackEXIFChecked() override { return gAddBackEXIF != 0; }
    QString ShowSaveDialog(const QString &inDefaultName, const QString &inFilter,
                           const QString &inDefaultExt) override {
        // Stands in when no shared dialog exists, so gDialog may be null here.
        clsQvDialog own;
        clsQvDialog &d = gDialog ? *gDialog : own;
        // A local copy, so the caller's default name stays as it was whatever the dialog does with
        // its argument.
        QString name = inDefaultName;
        return d.ShowSave(int32_t(w_.hWnd()), name, inFilter, inDefaultExt, true, QString(), 1, QString(),
                          QString());
    }
    void SetBusyCursor(bool inBusy) override {
        ui::Screen::setMousePointer(inBusy ? ui::vbHourglass : ui::vbDefault);
    }
    void ShowSavingStatus() override { w_.ShowSavingStatus(); }
    void ClearSavingStatus() override { w_.ClearSavingStatus(); }
    // RectangleRegionToolPressed reads the same canvas operation, so a command that needs that
    // answer has to ask before releasing the tools.
    void ReleaseTools() override {
        MainWindowHost().FlatAllToolsImages();
        w_.Viewport.setCanvasOp(20);
        w_.UpdateGlassButton();
    }
    // The leading :: is needed here and in the two overrides of the same kind below: without it
    // the method would call itself without end.
    void UnloadToolWindows() override { ::UnloadToolWindows(); }
    void RestartUndoHistory() override {
        w_.ResetUndoHistory();
        w_.prepareRedo();
    }
    void AddToFileHistory(const QString &inPath) override { w_.AddToFileHistory(inPath); }
    void MarkDirty(bool inDirty) override { w_.MarkDirty(inDirty); }
    bool AnyDocumentOpen() override { return ::AnyDocumentOpen(); }
    bool IsFormLoaded(const QString &inName) override { return ::IsFormLoaded(inName); }
    bool LoadOpenFile(const QString &inPath, int16_t inType, bool inUpdateFileHistory) override {
        return w_.LoadOpenFile(inPath, inType, inUpdateFileHistory);
    }
    bool ShowWindowModal(const QString &inName) override { return WindowRegistry::ShowModal(inName); }
    // The icon and cursor save window belongs to the icon folder, which registers its bitmap in app.
    clsDIB *IconSavePicture() override { return IconSaveDIBtemp(); }
    bool RegionMoveReady() override { return w_.Viewport.RegionMoveReady(); }
    bool RectangleRegionToolPressed() override { return w_.Viewport.CanvasOp() == 11; }
    clsDIB &RegionPicture() override { return w_.Viewport.DIBregion; }
    clsDIB &RegionMask() override { return w_.Viewport.DIBmask; }

private:
    frmQuillora &w_;
    clsDIB scratch_;
};

} // namespace

// Host and saver are made on first use and then kept. The handlers below go through this method
// rather than use saver_ directly, because the call also finishes a held stroke.
clsDocumentSaver &frmQuillora::Saver() {
    // Every save writes the picture the user sees: a stroke still held is in it first, as its
    // release would put it there.
    Viewport.FinishGestureInFlight();
    if (!saver_) {
        // The host comes first, since the saver is constructed with a reference to it.
        saveHost_ = std::make_unique<WindowSaveHost>(*this);
        saver_ = std::make_unique<clsDocumentSaver>(*saveHost_);
    }
    return *saver_;
}

// Other indexes are dropped before Saver() is called, so they do not even finish a held stroke.
void frmQuillora::mnuFileSaveBMPSubSub_Click(int16_t Index) {
    if (Index == 0 || Index == 2 || Index == 4)
        Saver().mnuFileSaveBMPSubSub_Click(Index);
}

void frmQuillora::SaveAsTGA() {
    Saver().SaveAsTGA();
}

void frmQuillora::SaveAsPCX() {
    Saver().SaveAsPCX();
}

void frmQuillora::mnuFileSaveJPGSub_Click(int16_t Index) {
    if (Index >= 0 && Index <= 4)
        Saver().mnuFileSaveJPGSub_Click(Index);
}

// Index 0 goes through the options window and 2 writes directly; the PNG handler is split the same
// way.
void frmQuillora::mnuFileSaveGIFSub_Click(int16_t Index) {
    if (Index == 0 || Index == 2)
        Saver().mnuFileSaveGIFSub_Click(Index);
}

void frmQuillora::mnuFileSavePNGSub_Click(int16_t Index) {
    if (Index == 0 || Index == 2)
        Saver().mnuFileSavePNGSub_Click(Index);
}

void frmQuillora::mnuFileSaveTIFFSub_Click(int16_t Index) {
    if (Index == 0 || Index == 2)
        Saver().mnuFileSaveTIFFSub_Click(Index);
}

// No filter here: every index reaches the saver.
void frmQuillora::mnuFileSaveAsOthersSub_Click(int16_t Index) {
    Saver().mnuFileSaveAsOthersSub_Click(Index);
}

bool frmQuillora::OfferReloadSavedFile(const QString &inPath, SavedContent inContent) {
    return Saver().OfferReloadSavedFile(inPath, inContent);
}

// Sets both the weight and the text of panel 2; ClearSavingStatus has to undo both, or the next
// text there would stay bold.
void frmQuillora::ShowSavingStatus() {
    MainWindowHost().setStatusPanelBold(2, true);
    MainWindowHost().setStatusPanel(2, SavingStatusText());
}

void frmQuillora::ClearSavingStatus() {
    MainWindowHost().setStatusPanelBold(2, false);
    MainWindowHost().setStatusPanel(2, QString());
}
