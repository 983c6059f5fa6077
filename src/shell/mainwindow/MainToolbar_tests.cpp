// The main window's toolbar: the edit, rotate, zoom and magnifier commands with and without a
// document, the zoom limits and failure message, the gSettingControls guards, the file buttons,
// the navigation pictures, disabling the toolbar, the hover pictures and the right-hand layout.
#include "shell/mainwindow/MainToolbar.h"

#include "app/IToolbarHost.h"
#include "app/RecordingDocument.h"
#include "app/basQvMainProState.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Form.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Answers the toolbar from plain fields and writes each command down as text with its argument, so
// a test can compare `calls` with an exact list, order included.
class FakeHost : public IToolbarHost {
public:
    // Not owned. Null means that no document is open; a test points it at the fixture's document
    // or at one of its own, which must outlive that use.
    IDocumentWindow *document = nullptr;
    QStringList calls;
    bool reverting = false;
    IDocumentWindow *ActiveDocument() override { return document; }
    void RunFrameCommand(FrameCommand c) override {
        calls << QStringLiteral("RunFrameCommand(%1)").arg(int(c));
    }
    void cmdMode_Click(int16_t Index) override { calls << QStringLiteral("cmdMode_Click(%1)").arg(Index); }
    bool RevertingOption() override { return reverting; }
    void UnloadPanoramicAndColorChart() override { calls << QStringLiteral("UnloadPanoramicAndColorChart"); }
};

// A document that runs a test's code inside its icon-editor command (the editor is modal).
class IconEditorDocument : public RecordingDocument {
public:
    std::function<void()> during;
    void mnuIconEditorSub_Click(int16_t Index) override {
        // The base class records the call first, so the outer click is already in `calls` when
        // `during` runs. A nested click that got through would show up as a second entry.
        RecordingDocument::mnuIconEditorSub_Click(Index);
        if (during)
            during();
    }
};

// Gives each test a fresh form, toolbar, host and document, with no document open until `open()`
// is called. `gSettingControls` and the message box service are global and outlive a fixture, so
// they are reset both before and after a test.
class MainToolbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSettingControls = 0;
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        form = std::make_unique<ui::Form>(QStringLiteral("frmToolbarHost"));
        form->Move(0, 0, 15000, 6000);
        bar = std::make_unique<MainToolbar>(*form, host);
        doc.clear();
        // Cleared after the toolbar is built, so that anything recorded during construction cannot
        // end up in a test's expected list.
        host.calls.clear();
    }
    void TearDown() override {
        // The toolbar was built on the form and has to go before it. The pointers below are
        // declared in the order that gives the same sequence if they are destroyed without this
        // call.
        bar.reset();
        form.reset();
        gSettingControls = 0;
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBoxService::Reset();
    }
    // Only makes the host return the document. The toolbar's controls keep their state, so tests
    // call the handlers directly or enable a button before clicking it.
    void open() { host.document = &doc; }
    // View mode as the frame's mode switch leaves the toolbar.
    void viewMode() {
        bar->fraPaintMagnify.setVisible(false);
        bar->fraViewMagnify.setVisible(true);
    }

    // The toolbar keeps a reference to the host, so the host is declared before `bar` and is
    // destroyed after it.
    FakeHost host;
    RecordingDocument doc;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<MainToolbar> bar;
};

// Checks what the constructor alone leaves behind; no document has touched the controls yet.
TEST_F(MainToolbarTest, StartsInPaintModeWithListsFilledAndDocumentControlsDisabled) {
    EXPECT_EQ(bar->picToolBar.Height(), 555);
    EXPECT_EQ(bar->picToolBar.Align(), ui::vbAlignTop);
    EXPECT_EQ(bar->cboMagnify.ListCount(), 8);
    EXPECT_EQ(bar->cboMagnify.List(7), QStringLiteral("8"));
    EXPECT_EQ(bar->cboMagnify.ListIndex(), 0);
    EXPECT_EQ(bar->cboGlass.ListCount(), 7);
    EXPECT_EQ(bar->cboGlass.Text(), QStringLiteral("3"));
    EXPECT_TRUE(bar->cmdMode(0).Visible());
    EXPECT_FALSE(bar->cmdMode(1).Visible());
    EXPECT_TRUE(bar->fraPaintMagnify.Visible());
    EXPECT_FALSE(bar->fraViewMagnify.Visible());
    EXPECT_EQ(bar->txbZoomScale.Text(), QStringLiteral("1"));
    EXPECT_EQ(bar->ckbFitIn.Caption(), QStringLiteral("Fit-In"));
    EXPECT_FALSE(bar->cmdZoom(0).Enabled());
    EXPECT_FALSE(bar->cmdEditTB(10).Enabled());
    EXPECT_FALSE(bar->cmdGlass.Enabled());
    EXPECT_FALSE(bar->imgPanoramic(0).Visible());
    EXPECT_TRUE(bar->imgPanoramic(1).Visible());
    // Containers as the arrangement places them.
    EXPECT_EQ(&bar->cmdZoom(1).ContainerOf(), &bar->picContainer(7));
    // Buttons 1 and 4 do the same job in the two zoom groups but sit in different containers, so
    // hiding one group's frame leaves the other group alone.
    EXPECT_EQ(&bar->cmdZoom(4).ContainerOf(), &bar->picContainer(0));
    EXPECT_EQ(&bar->picContainer(7).ContainerOf(), &bar->fraPaintMagnify);
    EXPECT_EQ(&bar->cmdRotate(3).ContainerOf(), &bar->picContainer(8));
    EXPECT_EQ(bar->cmdEditTB(8).Left(), 3525);
    // Graphical buttons with their normal picture; the zoom groups share one set of pictures.
    EXPECT_EQ(bar->cmdNew.Style(), 1);
    EXPECT_EQ(bar->cmdNew.Picture(), bar->ImgNew(0).Picture());
    EXPECT_NE(bar->ImgNew(0).Picture(), bar->ImgNew(1).Picture());
    // View-mode button 4 takes holder 1 (4 - 3), the same one as paint-mode button 1. Three
    // holders per state therefore serve all six buttons.
    EXPECT_EQ(bar->cmdZoom(4).Picture(), bar->imgZoom(1).Picture());
    EXPECT_EQ(bar->cmdZoom(1).Picture(), bar->cmdZoom(4).Picture());
    EXPECT_FALSE(bar->imgZoomX(1).Visible());
    // Tooltips.
    EXPECT_EQ(bar->cmdNew.ToolTipText(), QStringLiteral("New "));
    EXPECT_EQ(bar->cmdGIFaniNew.ToolTipText(),
              QStringLiteral("Assemble frames from files into animated GIF file"));
    EXPECT_EQ(bar->cmdZoom(5).ToolTipText(), QStringLiteral("Original"));
    EXPECT_EQ(bar->imgFullScreenView(0).ToolTipText(), QStringLiteral("Full screen view (F8)"));
    // The twin's text differs from the live picture's in the case of the key name and in its
    // trailing blanks; both are compared exactly.
    EXPECT_EQ(bar->imgFullScreenView(1).ToolTipText(), QStringLiteral("Full screen view (f8)  "));
    EXPECT_EQ(bar->imgUpperLeft(1).ToolTipText(), QStringLiteral("To upper left"));
    EXPECT_EQ(bar->cboGlass.ToolTipText(), QStringLiteral("x 100 %  (Magnifying Glass)"));
    EXPECT_TRUE(doc.calls.isEmpty());
    // The guard must be back at 0 after the lists are filled, because the list and Fit-In handlers
    // stay silent while it is set.
    EXPECT_EQ(gSettingControls, 0);
}

TEST_F(MainToolbarTest, EditAndRotateButtonsCallTheirDocumentMemberOnlyWithADocument) {
    // Maps each edit button to the one document call it makes. From button 7 on, two neighbours
    // share a member and differ in its argument: 7 and 8 brighten with 0 and 1, 9 and 10 darken
    // with 0 and 1.
    const struct {
        int16_t button;
        const char *call;
    } edit[] = {{0, "mnuEditUndoAll_Click"},
                {1, "mnuEditUndo_Click"},
                {2, "mnuEditRedo_Click"},
                {3, "mnuEditCut_Click"},
                {4, "mnuEditCopy_Click"},
                {5, "mnuEditPaste_Click"},
                {6, "mnuEditPasteTransparentSub_Click(0)"},
                {7, "mnuEffectsBrightenSub_Click(0)"},
                {8, "mnuEffectsBrightenSub_Click(1)"},
                {9, "mnuEffectsDarkenSub_Click(0)"},
                {10, "mnuEffectsDarkenSub_Click(1)"}};
    // The host still returns null here, so this pass shows that the handlers return without going
    // through the document pointer.
    for (const auto &row : edit)
        bar->cmdEditTB_Click(row.button);
    for (int16_t k = 0; k < 4; ++k)
        bar->cmdRotate_Click(k);
    EXPECT_TRUE(doc.calls.isEmpty());

    open();
    for (const auto &row : edit) {
        doc.clear();
        bar->cmdEditTB_Click(row.button);
        EXPECT_EQ(doc.calls, QStringList{QString::fromUtf8(row.call)}) << row.button;
    }
    for (int16_t k = 0; k < 4; ++k) {
        doc.clear();
        bar->cmdRotate_Click(k);
        EXPECT_EQ(doc.calls, QStringList{QStringLiteral("Do_mnuRotateSubClick(%1)").arg(k)});
    }
    // The buttons' own clicks reach the handlers.
    doc.clear();
    // The button starts out disabled, so it is enabled before `setValue(true)` clicks it. This
    // covers the connection from control to handler, which the direct calls above bypass.
    bar->cmdRotate(2).setEnabled(true);
    bar->cmdRotate(2).setValue(true);
    bar->cmdEditTB(9).setEnabled(true);
    bar->cmdEditTB(9).setValue(true);
    EXPECT_EQ(doc.calls, (QStringList{QStringLiteral("Do_mnuRotateSubClick(2)"),
                                      QStringLiteral("mnuEffectsDarkenSub_Click(0)")}));
}

TEST_F(MainToolbarTest, MagnifierAndFitInWithoutADocument) {
    bar->cmdZoom_Click(0);
    bar->cmdZoom_Click(4);
    bar->cboMagnify_Click();
    bar->cboGlass_Click();
    bar->cmdGlass_Click();
    bar->ckbFitIn_Click();
    bar->imgUpperLeft_Click(0);
    bar->imgLowerRight_Click(0);
    bar->imgPanoramic_Click(0);
    bar->imgFullScreenView_Click(0);
    EXPECT_TRUE(doc.calls.isEmpty());
    // Ticking Fit-In still closes the panoramic view and the colour chart.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("UnloadPanoramicAndColorChart")});

    open();
    host.calls.clear();
    // With a document open, one tick leads to two calls: the host closes its two windows and the
    // document gets `Do_ckbFitInClick`. They land in separate lists, so their order relative to
    // each other is not checked.
    bar->ckbFitIn.setValue(1); // the box's own click
    bar->cmdGlass_Click();
    bar->cboGlass.setListIndex(4);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("UnloadPanoramicAndColorChart")});
    EXPECT_EQ(doc.calls, (QStringList{QStringLiteral("Do_ckbFitInClick"), QStringLiteral("Do_cmdGlassClick"),
                                      QStringLiteral("Do_cboGlassClick")}));
}

// Zooming in (buttons 0 and 3) stops at 8 and above, zooming out (1 and 4) at 1 and below, while 2
// and 5 go through at either end. In view mode "9" with button 3 makes no call, yet "8" with
// button 4 does.
TEST_F(MainToolbarTest, ZoomButtonsStopAtTheMagnificationLimits) {
    open();
    const struct {
        bool view;
        const char *value; // magnify list text (paint) or zoom text (view)
        int16_t button;
        bool calls;
    } table[] = {
        {false, "8", 0, false}, {false, "8", 1, true}, {false, "8", 2, true}, {false, "1", 1, false},
        {false, "1", 0, true},  {false, "4", 0, true}, {false, "4", 1, true}, {true, "8", 3, false},
        {true, "9", 3, false},  {true, "8", 4, true},  {true, "1", 4, false}, {true, "0", 4, false},
        {true, "1", 3, true},   {true, "1", 5, true},  {true, "3", 4, true},
    };
    for (const auto &row : table) {
        if (row.view) {
            viewMode();
            bar->txbZoomScale.setText(QString::fromUtf8(row.value));
        } else {
            // Each row sets both frames, whichever mode it tests, so rows can be added or
            // reordered without inheriting the mode of the row before.
            bar->fraViewMagnify.setVisible(false);
            bar->fraPaintMagnify.setVisible(true);
            // Under the guard the list's own click handler stays quiet, so setting the text does
            // not start a zoom before the button is pressed.
            gSettingControls = -1;
            bar->cboMagnify.setText(QString::fromUtf8(row.value));
            gSettingControls = 0;
        }
        doc.clear();
        bar->cmdZoom_Click(row.button);
        // The document receives the button's own index: view-mode button 4 arrives as
        // `Do_cmdZoomClick(4)`, not reduced to 1.
        EXPECT_EQ(doc.calls, row.calls ? QStringList{QStringLiteral("Do_cmdZoomClick(%1)").arg(row.button)}
                                       : QStringList())
            << (row.view ? "view " : "paint ") << row.value << " button " << row.button;
    }
    // While the palette puts back a refused option, nothing.
    host.reverting = true;
    doc.clear();
    bar->cmdZoom_Click(4);
    EXPECT_TRUE(doc.calls.isEmpty());
    // A click that is refused at a limit or while reverting is not a failed zoom, so it must not
    // bring up the failure message.
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
}

TEST_F(MainToolbarTest, AFailedZoomShowsTheMessageAndPutsThePointerBack) {
    open();
    doc.zoomResult = false;
    // The two routes into a zoom, a button and a choice in the magnify list. Both have to report a
    // failure in the same way.
    const std::function<void()> zooms[] = {[this] { bar->cmdZoom_Click(0); },
                                           [this] { bar->cboMagnify.setListIndex(3); }};
    for (const auto &zoom : zooms) {
        ui::MsgBoxService::ClearLog();
        // The hourglass is set beforehand so that finding the default pointer afterwards proves
        // that the handler changed it.
        ui::Screen::setMousePointer(ui::vbHourglass);
        zoom();
        // An assertion that stops the test, because the next line reads entry 0 of the log. The
        // log is cleared in each pass, so that entry belongs to the current route.
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
        const ui::MsgBoxRecord &r = ui::MsgBoxService::Log()[0];
        EXPECT_EQ(r.prompt,
                  QStringLiteral("Failed to zoom in, probably due to size/memory limit of enlarged image."));
        EXPECT_EQ(r.title, QStringLiteral("Quillora"));
        EXPECT_EQ(r.buttons, ui::vbOKOnly);
        EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
    }
    // Each route asked the document exactly once, so a failed zoom is not tried again.
    EXPECT_EQ(doc.calls,
              (QStringList{QStringLiteral("Do_cmdZoomClick(0)"), QStringLiteral("Do_cboMagnifyClick")}));

    // A zoom that succeeds shows nothing.
    doc.zoomResult = true;
    ui::MsgBoxService::ClearLog();
    bar->cmdZoom_Click(1);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
}

TEST_F(MainToolbarTest, ListAndFitInHandlersDoNothingWhileControlsAreBeingSet) {
    open();
    // -1 marks controls as being set by code. The index and value changes below still raise the
    // controls' clicks, and it is the handlers that have to return early.
    gSettingControls = -1;
    bar->cboMagnify.setListIndex(2);
    bar->cboGlass.setListIndex(3);
    bar->ckbFitIn.setValue(1);
    EXPECT_TRUE(doc.calls.isEmpty());
    // The guard comes before everything else in the Fit-In handler: even the host call that is
    // made without a document is left out here.
    EXPECT_TRUE(host.calls.isEmpty());
    gSettingControls = 0;
    bar->cboMagnify.setListIndex(5);
    EXPECT_EQ(doc.calls, QStringList{QStringLiteral("Do_cboMagnifyClick")});
}

TEST_F(MainToolbarTest, IconEditorButtonCannotBeReenteredWhileTheEditorIsOpen) {
    IconEditorDocument editorDoc;
    host.document = &editorDoc;
    // Starts at 0, so the -1 expected below can only have been read while the handler was running.
    int16_t flagInside = 0;
    editorDoc.during = [&] {
        flagInside = gSettingControls;
        bar->cmdInvokeIconEditor_Click(); // a second click while the modal editor runs
    };
    // The click sets the guard and calls the document, whose `during` clicks again. The inner
    // click finds the guard set and returns, which leaves a single recorded call, and the outer
    // one then puts the guard back to 0.
    bar->cmdInvokeIconEditor_Click();
    EXPECT_EQ(flagInside, -1);
    EXPECT_EQ(editorDoc.calls, QStringList{QStringLiteral("mnuIconEditorSub_Click(0)")});
    // If the guard stayed set, the next icon-editor click and the list and Fit-In handlers would
    // do nothing.
    EXPECT_EQ(gSettingControls, 0);

    // Without a document the frame's command runs, under the same guard.
    host.document = nullptr;
    gSettingControls = -1;
    bar->cmdInvokeIconEditor_Click();
    EXPECT_TRUE(host.calls.isEmpty());
    gSettingControls = 0;
    bar->cmdInvokeIconEditor.setValue(true);
    EXPECT_EQ(
        host.calls,
        QStringList{QStringLiteral("RunFrameCommand(%1)").arg(int(IToolbarHost::FrameCommand::IconEditor))});
}

TEST_F(MainToolbarTest, FileButtonsCallTheDocumentOrTheFrameAndPutNormalPicturesBack) {
    using FC = IToolbarHost::FrameCommand;
    // Buttons are named by pointer to member because the toolbar is created anew for each test;
    // `(*bar).*` finds the control in the current one. `resetsPictures` tells whether the click
    // first runs the toolbar's mouse move, which the icon-editor button alone does not do.
    const struct {
        ui::CommandButton MainToolbar::*button;
        const char *docCall;
        FC frame;
        bool resetsPictures;
    } table[] = {
        {&MainToolbar::cmdNew, "doFileNew", FC::FileNew, true},
        {&MainToolbar::cmdOpen, "doFileOpen", FC::FileOpen, true},
        {&MainToolbar::cmdFileBrowse, "mnuFileBrowseSub_Click(0)", FC::BrowseFitIn, true},
        {&MainToolbar::cmdFileBrowse2, "mnuFileBrowseSub_Click(1)", FC::BrowsePaint, true},
        {&MainToolbar::cmdInvokeIconEditor, "mnuIconEditorSub_Click(0)", FC::IconEditor, false},
        {&MainToolbar::cmdGIFaniNew, "mnuAnimatedGIFNewSub_Click(0)", FC::GIFaniAssemble, true},
        {&MainToolbar::cmdGIFaniOpen, "mnuAnimatedGIFOpen_Click", FC::GIFaniOpen, true},
    };
    for (const auto &row : table) {
        ui::CommandButton &b = (*bar).*(row.button);
        // Without a document: the frame's menu command.
        host.document = nullptr;
        host.calls.clear();
        // Puts edit button 3 into hover as a probe. It is back to its normal picture after the
        // click only if the file button's handler ran the toolbar's mouse move.
        bar->cmdEditTB_MouseMove(3, 0, 0, 5, 5);
        b.setValue(true);
        EXPECT_EQ(host.calls, QStringList{QStringLiteral("RunFrameCommand(%1)").arg(int(row.frame))})
            << b.Name().toStdString();
        EXPECT_EQ(bar->ShowsHover(QStringLiteral("cmdEditTB(3)")), !row.resetsPictures)
            << b.Name().toStdString();
        // With one: the document's member, after the toolbar's mouse move has told it.
        open();
        doc.clear();
        host.calls.clear();
        b.setValue(true);
        QStringList expected{QString::fromUtf8(row.docCall)};
        // The notification comes from the toolbar's mouse move and has to precede the command, so
        // it goes in front of the expected call.
        if (row.resetsPictures)
            expected.prepend(QStringLiteral("NotifyMDIFormMove"));
        EXPECT_EQ(doc.calls, expected) << b.Name().toStdString();
        // Document and frame are alternatives: with a document open, the frame's menu command must
        // not run as well.
        EXPECT_TRUE(host.calls.isEmpty()) << b.Name().toStdString();
    }
}

TEST_F(MainToolbarTest, NavigationPicturesAndModeButtons) {
    bar->cmdMode(0).setValue(true);
    bar->cmdMode_Click(1);
    EXPECT_EQ(host.calls,
              (QStringList{QStringLiteral("cmdMode_Click(0)"), QStringLiteral("cmdMode_Click(1)")}));

    open();
    bar->imgPanoramic(0).setVisible(true); // as the document shows it
    // Puts the live picture into hover, so the checks below can tell which click restores the
    // normal pictures.
    bar->imgPanoramic_MouseMove(0, 0, 0, 1, 1);
    bar->imgUpperLeft_Click(0);
    bar->imgUpperLeft_Click(1);
    bar->imgLowerRight_Click(1);
    bar->imgFullScreenView_Click(1); // the disabled twin
    bar->imgFullScreenView_Click(0);
    EXPECT_TRUE(bar->ShowsHover(QStringLiteral("imgPanoramic(0)")));
    // The twin's click still reaches the document with index 1 but leaves the hover picture alone.
    // Only index 0 runs the toolbar's mouse move first, which accounts for the single
    // `NotifyMDIFormMove` in the list.
    bar->imgPanoramic_Click(1);
    EXPECT_TRUE(bar->ShowsHover(QStringLiteral("imgPanoramic(0)")));
    bar->imgPanoramic_Click(0);
    EXPECT_FALSE(bar->ShowsHover(QStringLiteral("imgPanoramic(0)")));
    // The full-screen picture treats its twin differently from the other three: a click on index 1
    // is dropped, so `do_imgFullScreenViewClick` appears once for two clicks.
    EXPECT_EQ(
        doc.calls,
        (QStringList{QStringLiteral("Do_imgUpperLeftClick(0)"), QStringLiteral("Do_imgUpperLeftClick(1)"),
                     QStringLiteral("Do_imgLowerRightClick(1)"), QStringLiteral("do_imgFullScreenViewClick"),
                     QStringLiteral("Do_imgPanoramicClick(1)"), QStringLiteral("NotifyMDIFormMove"),
                     QStringLiteral("Do_imgPanoramicClick(0)")}));
}

TEST_F(MainToolbarTest, DisablingTheToolbarTakesItsFourSteps) {
    open();
    // Everything is first put into the opposite of the expected state, since a new toolbar already
    // has these controls disabled and would pass without the call.
    bar->cmdGlass.setEnabled(true);
    bar->cmdZoom.forEach([](ui::CommandButton &b) { b.setEnabled(true); });
    bar->cmdEditTB.forEach([](ui::CommandButton &b) { b.setEnabled(true); });
    bar->cmdRotate.forEach([](ui::CommandButton &b) { b.setEnabled(true); });
    bar->txbZoomScale.setText(QStringLiteral("4"));
    gSettingControls = -1;
    bar->cboMagnify.setListIndex(5);
    gSettingControls = 0;
    // The state with a usable document: live picture shown, twin hidden. The call has to swap the
    // two for all four pictures.
    for (auto *a : {&bar->imgFullScreenView, &bar->imgUpperLeft, &bar->imgLowerRight, &bar->imgPanoramic}) {
        (*a)(0).setVisible(true);
        (*a)(1).setVisible(false);
    }
    doc.clear();

    bar->MDI_disableAllButtonsOnToolBar();
    EXPECT_FALSE(bar->cmdGlass.Enabled());
    EXPECT_EQ(bar->txbZoomScale.Text(), QStringLiteral("1"));
    for (int16_t k = 0; k < 6; ++k)
        EXPECT_FALSE(bar->cmdZoom(k).Enabled()) << k;
    EXPECT_EQ(bar->cboMagnify.ListIndex(), 0);
    // The call sets the guard while it moves the magnify list back to index 0 and has to clear it
    // again afterwards.
    EXPECT_EQ(gSettingControls, 0);
    for (int16_t k = 0; k <= 10; ++k)
        EXPECT_FALSE(bar->cmdEditTB(k).Enabled()) << k;
    for (int16_t k = 0; k < 4; ++k)
        EXPECT_FALSE(bar->cmdRotate(k).Enabled()) << k;
    for (auto *a : {&bar->imgFullScreenView, &bar->imgUpperLeft, &bar->imgLowerRight, &bar->imgPanoramic}) {
        EXPECT_FALSE((*a)(0).Visible()) << a->Name().toStdString();
        EXPECT_TRUE((*a)(1).Visible()) << a->Name().toStdString();
    }
    // The list was set under the guard: the document heard nothing.
    EXPECT_TRUE(doc.calls.isEmpty());
}

TEST_F(MainToolbarTest, HoverPicturesFollowTheMouse) {
    const auto hover = [this](const char *c) { return bar->ShowsHover(QString::fromUtf8(c)); };
    open();

    // From cmdNew straight onto cmdOpen.
    bar->cmdNew_MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(hover("cmdNew"));
    EXPECT_EQ(bar->cmdNew.Picture(), bar->ImgNew(1).Picture());
    bar->cmdOpen_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(hover("cmdNew"));
    EXPECT_TRUE(hover("cmdOpen"));

    // A jump across the row leaves cmdFileBrowse in hover until the bare toolbar is crossed.
    bar->cmdFileBrowse_MouseMove(0, 0, 1, 1);
    // Moving onto a button resets only some of the others. `cmdNew` is reset by `cmdOpen` above,
    // but `cmdFileBrowse` is not reset by `cmdGIFaniOpen`, so two hover pictures can show at once.
    bar->cmdGIFaniOpen_MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(hover("cmdFileBrowse"));
    EXPECT_TRUE(hover("cmdGIFaniOpen"));
    doc.clear();
    bar->picToolBar_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(hover("cmdFileBrowse"));
    EXPECT_FALSE(hover("cmdGIFaniOpen"));
    EXPECT_EQ(doc.calls, QStringList{QStringLiteral("NotifyMDIFormMove")});

    // The real mouse reaches the same handlers.
    uitest::mouse(bar->cmdGlass.widget(), QEvent::MouseMove, QPoint(3, 3));
    EXPECT_TRUE(hover("cmdGlass"));
    uitest::mouse(bar->picToolBar.clientWidget(), QEvent::MouseMove, QPoint(2, 2));
    EXPECT_FALSE(hover("cmdGlass"));

    // Edit buttons: one in hover at a time.
    bar->cmdEditTB_MouseMove(2, 0, 0, 1, 1);
    bar->cmdEditTB_MouseMove(7, 0, 0, 1, 1);
    EXPECT_FALSE(hover("cmdEditTB(2)"));
    EXPECT_TRUE(hover("cmdEditTB(7)"));

    // Only index 0 of a navigation picture reacts.
    bar->imgLowerRight_MouseMove(1, 0, 0, 1, 1);
    EXPECT_FALSE(hover("imgLowerRight(0)"));
    // The twin must keep its disabled look, so its picture is compared with the hover holder as
    // well.
    EXPECT_NE(bar->imgLowerRight(1).Picture(), bar->imgLowerRightImg(1).Picture());

    // A paint-mode zoom button left in hover: the bare toolbar in view mode leaves it, a view-mode
    // zoom button resets all six.
    bar->cmdZoom_MouseMove(1, 0, 0, 1, 1);
    viewMode();
    bar->picToolBar_MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(hover("cmdZoom(1)"));
    bar->cmdZoom_MouseMove(4, 0, 0, 1, 1);
    EXPECT_FALSE(hover("cmdZoom(1)"));
    EXPECT_TRUE(hover("cmdZoom(4)"));
    EXPECT_EQ(bar->cmdZoom(4).Picture(), bar->imgZoomX(1).Picture());
    // The zoom text lies within the view group but its mouse move resets nothing; the frame around
    // it does.
    bar->txbZoomScale_MouseMove(0, 0, 1, 1);
    EXPECT_TRUE(hover("cmdZoom(4)"));
    bar->fraViewMagnify_MouseMove(0, 0, 1, 1);
    EXPECT_FALSE(hover("cmdZoom(4)"));
}

TEST_F(MainToolbarTest, ResizePlacesTheRightHandPicturesFromTheToolbarWidth) {
    // Positions land on whole pixels (15 twips).
    constexpr double kPixel = 15;
    for (const double width : {15000.0, 18000.0}) {
        form->setWidth(width); // the toolbar follows the form and raises its Resize
        // Stops the test if the toolbar did not follow the form, because the positions below are
        // worked out from this width.
        ASSERT_EQ(bar->picToolBar.Width(), width);
        for (int16_t i = 0; i < 2; ++i) {
            // The pictures are placed from right to left, each from the one before. At 18000:
            // 18000 - 330 = 17670, less 240 (16 pixels) and 30 gives 17400, less 30 gives 17370,
            // less 300 (20 pixels) and 100 gives 16970. Index 0 and its twin get the same place,
            // so one covers the other.
            const double pan = width - 330;
            const double lowerRight = pan - bar->imgLowerRight(i).Width() - 30;
            EXPECT_NEAR(bar->imgPanoramic(i).Left(), pan, kPixel);
            EXPECT_NEAR(bar->imgLowerRight(i).Left(), lowerRight, kPixel);
            EXPECT_NEAR(bar->imgUpperLeft(i).Left(), lowerRight - 30, kPixel);
            EXPECT_NEAR(bar->imgFullScreenView(i).Left(),
                        lowerRight - 30 - bar->imgFullScreenView(i).Width() - 100, kPixel);
        }
    }
    // At 18000 twips, with pictures 16 (lower right) and 20 (full screen) pixels wide.
    EXPECT_EQ(bar->imgPanoramic(1).Left(), 17670);
    EXPECT_EQ(bar->imgLowerRight(1).Left(), 17400);
    EXPECT_EQ(bar->imgUpperLeft(1).Left(), 17370);
    // 16970 is not a multiple of 15, so the stored position may differ by up to a pixel. The three
    // values above are whole pixels and are compared exactly.
    EXPECT_NEAR(bar->imgFullScreenView(1).Left(), 16970, kPixel);
}

} // namespace
