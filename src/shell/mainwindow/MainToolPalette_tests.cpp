// The tool palette: the tool choice handed to the document, every option control's notification
// to the active document, the gSettingControls rules, the brush size, the custom-choice refusals,
// the polygon frame, the colour swatches and the region help text.
#include "shell/mainwindow/MainToolPalette.h"

#include "app/IPaletteHost.h"
#include "app/RecordingDocument.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"
#include "shell/mainwindow/ShellPictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class TestHost : public IPaletteHost {
public:
    // Not owned. A null pointer here is how a test plays the case of no open document.
    IDocumentWindow *document = nullptr;
    QStringList calls;
    bool chartLoaded = false;
    // The last request in full, because the call list records only the name ShowColorValues.
    ColorValuesRequest lastValues;
    IDocumentWindow *ActiveDocument() override { return document; }
    void MDI_DivertFocus() override { calls << QStringLiteral("MDI_DivertFocus"); }
    void UnloadToolWindows() override { calls << QStringLiteral("UnloadToolWindows"); }
    bool IsColorChartLoaded() override { return chartLoaded; }
    void UnloadColorChart() override {
        chartLoaded = false;
        calls << QStringLiteral("UnloadColorChart");
    }
    void ActivateColorChart() override { calls << QStringLiteral("ActivateColorChart"); }
    // The mode goes into the recorded text as it stands at the moment of the call, so the palette
    // must set gDialogMode before it asks for the chart. A mode set later would show up here as
    // the old number.
    void ShowColorChart() override {
        chartLoaded = true;
        calls << QStringLiteral("ShowColorChart(%1)").arg(gDialogMode);
    }
    void ShowColorValues(const ColorValuesRequest &r) override {
        lastValues = r;
        calls << QStringLiteral("ShowColorValues");
    }
};

// Gives each test a new palette on a form of its own, with a recording document already active.
// Tests drive the real controls and then read the two call lists: doc.calls for what the document
// was told, and host.calls for what the main window was asked.
class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The control, GDI+ and message box states are global and outlive a test. They are set
        // again here because one test leaves gGdiPlusAvailable false, and a leftover -1 in
        // gSettingControls would silence the list handlers.
        gSettingControls = 0;
        gGdiPlusAvailable = true;
        // The log is shared too. Some tests count its entries or expect it to be empty, so
        // messages from an earlier test must not remain.
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        form = std::make_unique<ui::Form>(QStringLiteral("frmPaletteHost"));
        box = std::make_unique<ui::PictureBox>(*form, QStringLiteral("picContainerLeft"));
        // The palette expects its container to be scaled in pixels, so this has to come before the
        // palette is built on it.
        box->setScaleMode(ui::vbPixels);
        box->Move(0, 0, 2100, 9000);
        palette = std::make_unique<MainToolPalette>(*box, host);
        // The document is attached only after the palette has been built, and both call lists are
        // emptied after that. What a test finds in them therefore comes from its own actions.
        host.document = &doc;
        doc.clear();
        host.calls.clear();
    }
    // Takes things down from the inside out: the palette holds a reference to the box, and the box
    // was built on the form. The palette must go first, while its container still exists.
    void TearDown() override {
        palette.reset();
        box.reset();
        form.reset();
        gSettingControls = 0;
    }
    // Gives a null string when nothing was recorded, so a missing notification fails the
    // comparison instead of reading past an empty list.
    QString last() const { return doc.calls.isEmpty() ? QString() : doc.calls.last(); }

    TestHost host;
    RecordingDocument doc;
    std::unique_ptr<ui::Form> form;
    std::unique_ptr<ui::PictureBox> box;
    std::unique_ptr<MainToolPalette> palette;
};

// Pins the state of a new palette. Other tests build on these defaults, for example on six
// vertices and angle 180 in the polygon frame.
TEST_F(PaletteTest, StartsWithNoToolAndEveryListAtItsDefault) {
    EXPECT_EQ(palette->SelectedTool(), -1);
    EXPECT_EQ(palette->VisibleOptionFrame(), -1);
    EXPECT_FALSE(palette->shpTool(0).Visible());
    EXPECT_FALSE(palette->shpTool(1).Visible());
    EXPECT_EQ(palette->cboBrushSize.ListCount(), 20);
    // The number is padded with spaces to three places, so code that compares the text of this
    // list must allow for them.
    EXPECT_EQ(palette->cboBrushSize.List(0), QStringLiteral("  1"));
    EXPECT_EQ(palette->cboBrushSize.ListIndex(), 2);
    // Index 2 of 20 is not the last entry, so the button that raises the size is enabled.
    EXPECT_TRUE(palette->cmdAdjBrushSize(0).Enabled());
    // The list runs down from 100 in steps of one, so an entry's value is 100 minus its index:
    // index 0 is 100 and index 90 is 10, which makes 91 entries.
    EXPECT_EQ(palette->cboLineOpacity.ListCount(), 91);
    EXPECT_EQ(palette->cboLineOpacity.List(90), QStringLiteral("10"));
    EXPECT_EQ(palette->cboBrushTranslucencyPercent.ListCount(), 20);
    EXPECT_EQ(palette->cboSprayTranslucencyPercent.List(19), QStringLiteral("5"));
    EXPECT_EQ(palette->cboStampTextureWeight.List(8), QStringLiteral("0.9"));
    // A whole number is written without decimals, so the entry after 0.9 is 1 and not 1.0.
    EXPECT_EQ(palette->cboStampTextureWeight.List(9), QStringLiteral("1"));
    EXPECT_EQ(palette->cboStampTextureWeight.Text(), QStringLiteral("0.7"));
    EXPECT_EQ(palette->cboOvalSpanWidth.Text(), QStringLiteral("120"));
    EXPECT_EQ(palette->cboAmplitude.Text(), QStringLiteral("6"));
    EXPECT_EQ(palette->cboNumOfCycle.Text(), QStringLiteral("5"));
    EXPECT_EQ(palette->cboFilterPixelsWeight.Text(), QStringLiteral("Heavy"));
    EXPECT_EQ(palette->cboPolygonSetting(0).Text(), QStringLiteral("6"));
    EXPECT_EQ(palette->cboPolygonSetting(1).Text(), QStringLiteral("50"));
    EXPECT_EQ(palette->cboPolygonSetting(3).Text(), QStringLiteral("180"));
    EXPECT_TRUE(palette->optLineType(8).Value());
    EXPECT_EQ(palette->ckbOvalOverEdgeAllowed.Value(), 1);
    // The automatic method is offered only for some polygon kinds, and the kind selected at the
    // start is not one of them.
    EXPECT_FALSE(palette->optPolygonDrawMethod(1).Enabled());
    EXPECT_FALSE(palette->cboStampTextureWeight.Visible());
    // The low byte of a colour is red: 8421631 is 0x8080FF, that is red 255, green 128 and blue
    // 128.
    EXPECT_EQ(palette->picColorToUse(0).BackColor(), 8421631);
    EXPECT_EQ(palette->imgTools(12).ToolTipText(), QStringLiteral("Stamp"));
    // Loading the palette tells no document anything.
    EXPECT_TRUE(doc.calls.isEmpty());
}

// A click on a tool picture is passed to the document with the picture's index. Without a document
// the user gets a message instead, and the click does nothing else that is recorded.
TEST_F(PaletteTest, ToolClickGoesToTheDocumentOrSaysNoImage) {
    palette->imgTools(5).Click();
    EXPECT_EQ(doc.calls, QStringList{QStringLiteral("Do_imgToolsClick(5)")});
    host.document = nullptr;
    palette->imgTools(5).Click();
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, QStringLiteral("No image loaded yet."));
    EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons, ui::vbInformation | ui::vbSystemModal);
}

// The palette's own tool choice is the document's: it hands the picture to the document and reports
// the canvas tool the document chose (the rule itself is tested with a real document in
// DocumentSurface_tests).
TEST_F(PaletteTest, SelectToolIsTheDocumentsChoice) {
    // The recording document reports this value as its canvas tool, so the 9 returned below can
    // only have come from the document and not from picture index 10.
    doc.canvasOp = 9;
    EXPECT_EQ(palette->SelectTool(10), 9);
    EXPECT_EQ(doc.calls, QStringList{QStringLiteral("Do_imgToolsClick(10)")});
    EXPECT_EQ(palette->SelectedTool(), -1) << "the palette presses no picture of its own";
    host.document = nullptr;
    // With no document the answer is 20, the value for no tool. Unlike a click on the picture,
    // this call shows no message.
    EXPECT_EQ(palette->SelectTool(10), 20);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
}

// Each option control, the notification it sends, and whether it sends it under gSettingControls.
TEST_F(PaletteTest, EveryOptionControlNotifiesWithItsValue) {
    MainToolPalette &p = *palette;
    // One row for each control: the change to make and the text the document must record. Where a
    // list stands for a number, the handler sends the value and not the index: line opacity index
    // 10 gives 90, cycle index 29 gives 30, and oval shade span index 390 gives 400. The rows
    // share one palette, so their order counts: the polygon kind is set to 5 first, which makes
    // the automatic method available to the row after it.
    const struct Row {
        const char *what;
        std::function<void()> act;
        const char *expected;
        bool regardless;
    } rows[] = {
        {"brush size", [&] { p.cboBrushSize.setListIndex(7); }, "Notify_BrushSize_FromMDI", false},
        {"brush opacity", [&] { p.cboBrushTranslucencyPercent.setListIndex(3); },
         "Notify_BrushTranslucencyPercent_FromMDI", false},
        {"brush style", [&] { p.optBrushStyle(3).setValue(true); }, "Notify_BrushStyle_FromMDI(3)", false},
        {"custom shape", [&] { p.cboCustomBrushShape.setListIndex(1); }, "Notify_CustomBrushShape_FromMDI",
         false},
        {"custom manner", [&] { p.cboCustomBrushApplyManner.setListIndex(1); },
         "Notify_CustomBrushApplyManner_FromMDI", false},
        {"erase or filter", [&] { p.optEraseOrFilterPixels(1).setValue(true); },
         "Notify_EraseOrFilterPixels_FromMDI(1)", true},
        {"erase colour", [&] { p.cboErasePaintColorRef.setListIndex(1); },
         "Notify_ErasePaintColorRef_FromMDI(1)", false},
        {"filter type", [&] { p.cboFilterPixelsType.setListIndex(2); }, "Notify_FilterPixelsType_FromMDI(2)",
         false},
        {"filter weight", [&] { p.cboFilterPixelsWeight.setListIndex(3); },
         "Notify_FilterPixelsWeight_FromMDI(3)", false},
        {"fill pattern", [&] { p.optFillPattern(5).setValue(true); }, "Notify_FillPattern_FromMDI(5)", false},
        {"line type", [&] { p.optLineType(1).setValue(true); }, "Notify_LineType_FromMDI(1)", true},
        {"line opacity", [&] { p.cboLineOpacity.setListIndex(10); }, "Notify_LineOpacity_FromMDI(90)", false},
        {"amplitude", [&] { p.cboAmplitude.setListIndex(0); }, "Notify_WavyLineAmptitude_FromMDI(2)", false},
        {"cycles", [&] { p.cboNumOfCycle.setListIndex(29); }, "Notify_WavyLineNumOfCycle_FromMDI(30)", false},
        {"arc type", [&] { p.optArcType(1).setValue(true); }, "Notify_ArcType_FromMDI(1)", false},
        {"arc opacity", [&] { p.cboArcOpacity.setListIndex(90); }, "Notify_ArcOpacity_FromMDI(10)", false},
        {"bezier cap", [&] { p.optBezierCap(1).setValue(true); }, "Notify_BezierRoundCap_FromMDI(true)",
         false},
        {"bezier opacity", [&] { p.cboBezierOpacity.setListIndex(1); }, "Notify_BezierOpacity_FromMDI(99)",
         false},
        {"rectangle type", [&] { p.optRectangleType(2).setValue(true); }, "Notify_RectangleType_FromMDI(2)",
         true},
        {"rectangle opacity", [&] { p.cboRectangleOpacity.setListIndex(50); },
         "Notify_RectangleOpacity_FromMDI(50)", false},
        {"oval type", [&] { p.optOvalType(4).setValue(true); }, "Notify_OvalType_FromMDI(4)", true},
        {"oval opacity", [&] { p.cboOvalOpacity.setListIndex(5); }, "Notify_OvalOpacity_FromMDI(95)", false},
        {"oval over edge", [&] { p.ckbOvalOverEdgeAllowed.setValue(0); },
         "Notify_OvalOverEdgeAllowed_FromMDI(false)", true},
        {"oval span", [&] { p.cboOvalSpanWidth.setListIndex(0); }, "Notify_OvalSpanWidth_FromMDI(10)", false},
        {"oval shade span", [&] { p.cboOvalShadeSpanWidth.setListIndex(390); },
         "Notify_OvalShadeSpanWidth_FromMDI(400)", false},
        {"stamp top-left", [&] { p.ckbStampTopLeft.setValue(1); }, "Notify_StampTopLeft_FromMDI(true)",
         false},
        {"stamp style", [&] { p.cboStampStyle.setListIndex(2); }, "Notify_StampStyle_FromMDI(2)", false},
        {"stamp weight", [&] { p.cboStampTextureWeight.setListIndex(2); },
         "Notify_StampTextureWeight_FromMDI(0.3)", false},
        {"spray density", [&] { p.cboSprayDensity.setListIndex(2); }, "Notify_SprayDensity_FromMDI", false},
        {"spray opacity", [&] { p.cboSprayTranslucencyPercent.setListIndex(1); },
         "Notify_SprayTranslucencyPercent_FromMDI", false},
        {"lasso mode", [&] { p.optLassoFillMode(1).setValue(true); }, "Notify_LassoIsAlternate_FromMDI(true)",
         false},
        {"lasso pen", [&] { p.cboLassoMarkPen.setListIndex(1); }, "Notify_LassoMarkPen_FromMDI(1)", false},
        {"polygon opacity", [&] { p.cboPolygonOpacity.setListIndex(20); },
         "Notify_PolygonOpacity_FromMDI(80)", false},
        {"polygon kind", [&] { p.cboPolygonOperationType.setListIndex(5); },
         "Notify_PolygonOperationType_FromMDI", false},
        {"polygon method", [&] { p.optPolygonDrawMethod(1).setValue(true); },
         "Notify_PolygonDrawMethod_FromMDI(1)", true},
        {"polygon radius", [&] { p.cboPolygonSetting(1).setListIndex(0); },
         "Notify_PolygonSetting_FromMDI(1)", false},
    };
    for (const Row &r : rows) {
        // Emptied for each row, so that a control which sends nothing cannot pass on the message
        // of the row before it.
        doc.clear();
        r.act();
        // Only the last message is compared, because one change can send more than one. A brush
        // style, for instance, may first reset the opacity list, which sends its own message ahead
        // of the style's.
        EXPECT_EQ(last(), QString::fromUtf8(r.expected)) << r.what;
    }
    // Back to a changed value under gSettingControls: only the handlers that do not test it notify.
    const struct {
        const char *what;
        std::function<void()> act;
        // Whether the document must hear of the change while gSettingControls is -1. Each row
        // moves its control away from the value the first table left, such as filter type from 2
        // to 0, so silence means that the handler held back and not that nothing changed.
        bool notifies;
    } guarded[] = {
        {"list", [&] { p.cboFilterPixelsType.setListIndex(0); }, false},
        {"brush style", [&] { p.optBrushStyle(2).setValue(true); }, false},
        {"fill pattern", [&] { p.optFillPattern(1).setValue(true); }, false},
        {"arc type", [&] { p.optArcType(0).setValue(true); }, false},
        {"lasso", [&] { p.optLassoFillMode(0).setValue(true); }, false},
        {"stamp top-left", [&] { p.ckbStampTopLeft.setValue(0); }, false},
        {"erase or filter", [&] { p.optEraseOrFilterPixels(0).setValue(true); }, true},
        {"line type", [&] { p.optLineType(9).setValue(true); }, true},
        {"rectangle type", [&] { p.optRectangleType(0).setValue(true); }, true},
        {"oval type", [&] { p.optOvalType(1).setValue(true); }, true},
        {"oval over edge", [&] { p.ckbOvalOverEdgeAllowed.setValue(1); }, true},
        {"polygon method", [&] { p.optPolygonDrawMethod(0).setValue(true); }, true},
    };
    for (const auto &g : guarded) {
        doc.clear();
        // Set only around the change itself, as code that fills in the controls would do, and put
        // back before the result is checked.
        gSettingControls = -1;
        g.act();
        gSettingControls = 0;
        // Only the presence of a message is compared here, since the texts were checked by the
        // first table.
        EXPECT_EQ(!doc.calls.isEmpty(), g.notifies)
            << g.what << ": " << doc.calls.join(QStringLiteral("; ")).toStdString();
    }
    // With no document the controls change freely and nobody is told.
    host.document = nullptr;
    doc.clear();
    p.optLineType(3).setValue(true);
    p.cboSprayDensity.setListIndex(0);
    EXPECT_TRUE(doc.calls.isEmpty());
    // The choice stays in the control even though there was no one to tell. The controls are the
    // only place where the setting is kept, so a document can read it later.
    EXPECT_TRUE(p.optLineType(3).Value());
}

// Choosing from a list or starting a region operation hands the focus back to the main window,
// while option buttons and the stamp load buttons leave it alone. The whole list is compared, so a
// second diversion for one choice would fail as well.
TEST_F(PaletteTest, ListsDivertTheFocusButOptionButtonsDoNot) {
    palette->cboLassoMarkPen.setListIndex(1);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("MDI_DivertFocus")});
    host.calls.clear();
    palette->optRectangleType(1).setValue(true);
    palette->cmdStampLoad(1).Click();
    EXPECT_TRUE(host.calls.isEmpty());
    palette->cmdRegionOperation(2).Click();
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("MDI_DivertFocus")});
    EXPECT_EQ(last(), QStringLiteral("Do_cmdRegionOperation(2)"));
    EXPECT_EQ(doc.callsOf(QStringLiteral("Do_cmdStampLoadClick")),
              QStringList{QStringLiteral("Do_cmdStampLoadClick(1)")});
}

// Button 0 moves one entry up the size list and button 1 one entry down, and each is disabled at
// its own end. The pencil picture jumps straight to the smallest size.
TEST_F(PaletteTest, BrushSizeButtonsAndPencil) {
    palette->cboBrushSize.setListIndex(19);
    EXPECT_FALSE(palette->cmdAdjBrushSize(0).Enabled());
    EXPECT_TRUE(palette->cmdAdjBrushSize(1).Enabled());
    // At index 19, the last of 20, a click on the disabled button must leave the selection alone
    // and not step past the end.
    palette->cmdAdjBrushSize(0).Click();
    EXPECT_EQ(palette->cboBrushSize.ListIndex(), 19);
    palette->cmdAdjBrushSize(1).Click();
    EXPECT_EQ(palette->cboBrushSize.ListIndex(), 18);
    palette->imgPencil.Click();
    EXPECT_EQ(palette->cboBrushSize.ListIndex(), 0);
    EXPECT_FALSE(palette->cmdAdjBrushSize(1).Enabled());
    doc.clear();
    // The smallest size is already selected, so the click changes nothing and the document must
    // not be told again.
    palette->imgPencil.Click();
    EXPECT_TRUE(doc.calls.isEmpty());
}

// Follows the brush style through three cases: a style that keeps the opacity list usable, one
// that forces it to 100, and the custom style, which is accepted only with a picture whose mask is
// large enough. The custom fill pattern is refused in the same way at the end.
TEST_F(PaletteTest, BrushStylesSetTheOpacityListAndCustomIsRefusedWithoutABrush) {
    palette->optBrushStyle(2).setValue(true);
    palette->cboBrushTranslucencyPercent.setListIndex(4);
    EXPECT_TRUE(palette->cboBrushTranslucencyPercent.Enabled());
    doc.clear();
    palette->optBrushStyle(1).setValue(true);
    EXPECT_FALSE(palette->cboBrushTranslucencyPercent.Enabled());
    EXPECT_EQ(palette->cboBrushTranslucencyPercent.Text(), QStringLiteral("100"));
    // Resetting the list from index 4 to 100 fires its own notification, so the opacity message
    // comes before the style message.
    EXPECT_EQ(doc.calls, (QStringList{QStringLiteral("Notify_BrushTranslucencyPercent_FromMDI"),
                                      QStringLiteral("Notify_BrushStyle_FromMDI(1)")}));
    doc.clear();
    // Option 8 is the custom style. With no picture loaded the choice falls back to option 0, and
    // the document hears neither of the refused style nor of the fallback.
    palette->optBrushStyle(8).setValue(true);
    EXPECT_TRUE(palette->optBrushStyle(0).Value());
    EXPECT_TRUE(doc.callsOf(QStringLiteral("Notify_BrushStyle_FromMDI")).isEmpty());
    ASSERT_FALSE(ui::MsgBoxService::Log().empty());
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              QStringLiteral("No custom brush loaded yet.\r\n(To load a custom brush, click the Button)."));
    // A brush whose mask is white all over is too small.
    palette->picCustomBrush.setPicture(ShellPictures::Picture(ShellPictures::Grip()));
    QImage mask(32, 32, QImage::Format_RGB32);
    // White stands for the transparent part of the mask, so the single black pixel is all the
    // brush there is.
    mask.fill(Qt::white);
    mask.setPixel(3, 3, 0xFF000000); // one pixel of brush
    palette->SetOptionFrame(0);      // sizes the mask box
    // Gives the box the same white as the mask, so that an area the picture might not cover does
    // not count as content.
    palette->picCustomBrushMask.setBackColor(0xFFFFFF);
    palette->picCustomBrushMask.setPicture(ShellPictures::Picture(mask));
    int16_t l = 0, t = 0, r = 0, b = 0;
    GetContentBounds(palette->picCustomBrushMask, l, t, r, b, 0xFFFFFF);
    // The bounds include both edge pixels. A single column therefore has right minus left equal to
    // 0, and the width is that difference plus one.
    EXPECT_EQ(r - l, 0) << l << " " << t << " " << r << " " << b << " "
                        << palette->picCustomBrushMask.ScaleWidth();
    palette->optBrushStyle(8).setValue(true);
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              QStringLiteral("Non-transparent area smaller than the minimum size\r\nof 2 x 2 pixels"));
    EXPECT_TRUE(palette->optBrushStyle(0).Value());
    // A pattern of its own must be loaded before "Custom" is chosen.
    doc.clear();
    palette->imgPatternOption(4).Click();
    // A click on the pattern picture tells the document twice with the same index. The exact
    // comparison holds both messages in place, so a change to either of them shows up here.
    EXPECT_EQ(doc.calls, (QStringList{QStringLiteral("Notify_FillPattern_FromMDI(4)"),
                                      QStringLiteral("Notify_FillPattern_FromMDI(4)")}));
    doc.clear();
    // Option 9 is the custom pattern. As with the brush, the refusal puts option 0 back without a
    // word to the document.
    palette->optFillPattern(9).setValue(true);
    EXPECT_TRUE(palette->optFillPattern(0).Value());
    EXPECT_TRUE(doc.calls.isEmpty());
    EXPECT_EQ(
        ui::MsgBoxService::Log().back().prompt,
        QStringLiteral("No custom Pattern loaded yet.\r\n(To load a custom Pattern, click the Button)."));
}

// A picture's index is not the index of its option: several pictures can belong to one option, as
// rectangle picture 6 selects option 2 and oval picture 4 selects option 1. Do not pass one index
// on as the other.
TEST_F(PaletteTest, OptionPicturesSelectTheirOptions) {
    palette->imgRectangleOption(6).Click();
    EXPECT_TRUE(palette->optRectangleType(2).Value());
    palette->imgOvalType(4).Click();
    EXPECT_TRUE(palette->optOvalType(1).Value());
    doc.clear();
    palette->imgToolOptionLine(2).Click();
    // The line type chosen by picture 2 does not take an opacity, so the list is disabled along
    // with the choice.
    EXPECT_FALSE(palette->cboLineOpacity.Enabled());
    EXPECT_EQ(doc.callsOf(QStringLiteral("Notify_LineType_FromMDI")).size(), 2);
}

// When GDI+ is not available, choosing a shape type puts the opacity back to 100, whatever was
// selected before. Here index 30, which is 70 percent, is lost in both frames.
TEST_F(PaletteTest, WithoutGdiPlusTheOpacityListsStayAtOneHundred) {
    gGdiPlusAvailable = false;
    palette->cboRectangleOpacity.setListIndex(30);
    palette->optRectangleType(1).setValue(true);
    EXPECT_FALSE(palette->cboRectangleOpacity.Enabled());
    EXPECT_EQ(palette->cboRectangleOpacity.Text(), QStringLiteral("100"));
    palette->cboOvalOpacity.setListIndex(30);
    doc.clear();
    palette->optOvalType(2).setValue(true);
    EXPECT_EQ(palette->cboOvalOpacity.Text(), QStringLiteral("100"));
    // Only the type is reported. The reset of the oval list stays silent, unlike the reset made by
    // a brush style, which does send an opacity message.
    EXPECT_EQ(doc.calls, QStringList{QStringLiteral("Notify_OvalType_FromMDI(2)")}); // reset not echoed
}

TEST_F(PaletteTest, EraseColourReferenceAndStampStyleAdjustTheirFrames) {
    palette->cboErasePaintColorRef.setListIndex(1);
    EXPECT_FALSE(palette->imgToErasePaintWhite.Visible());
    EXPECT_EQ(palette->lblEraseTool.Caption(), QStringLiteral("i.e. Use 2nd selected color"));
    palette->cboStampStyle.setListIndex(1);
    EXPECT_TRUE(palette->cboStampTextureWeight.Visible());
    EXPECT_TRUE(palette->lblStampTextureWeight.Visible());
    palette->cboStampStyle.setListIndex(0);
    EXPECT_FALSE(palette->cboStampTextureWeight.Visible());
}

// Sets up a finished lasso that is ready to be moved: the region flag is set and the canvas tool
// is 15. Changing the fill mode would then alter a region that already exists, so the palette
// refuses it.
TEST_F(PaletteTest, LassoModeCannotChangeUnderAMovableLasso) {
    doc.regionMoveReady = true;
    doc.canvasOp = 15;
    doc.lassoIsAlternate = false;
    palette->optLassoFillMode(1).setValue(true);
    // The option goes back to the mode the document reports. That is not alternate here, hence
    // option 0, and the document is not notified.
    EXPECT_TRUE(palette->optLassoFillMode(0).Value());
    EXPECT_TRUE(doc.callsOf(QStringLiteral("Notify_LassoIsAlternate_FromMDI")).isEmpty());
    EXPECT_EQ(ui::MsgBoxService::Log().back().prompt,
              QStringLiteral("Can't retroactively reset current lasso."));
}

// Walks through the polygon frame in one sequence, in which each step relies on the kind, vertices
// and angle left by the step before.
TEST_F(PaletteTest, PolygonFrameMethodsSettingsAndSpecimen) {
    MainToolPalette &p = *palette;
    // Kinds 4 and 5 are the unfilled and filled polygons that can be drawn automatically. They
    // enable option 1, whose choice in turn opens the settings, the angle buttons and the
    // specimen.
    p.cboPolygonOperationType.setListIndex(4);
    EXPECT_TRUE(p.optPolygonDrawMethod(1).Enabled());
    p.optPolygonDrawMethod(1).setValue(true);
    EXPECT_TRUE(p.cboPolygonSetting(0).Enabled());
    EXPECT_TRUE(p.cmdAdjPolygonAngle(0).Enabled());
    EXPECT_TRUE(p.picPolygonAutoSpecimen.Visible());
    // Angle steps of six vertices from 180.
    p.cmdAdjPolygonAngle(0).Click();
    EXPECT_EQ(p.cboPolygonSetting(3).Text(), QStringLiteral("210"));
    // The buttons go to the next multiple of the step and do not simply add or subtract it. With
    // six vertices the step is 30, so 180 goes up to 210, while 185 goes down to 180 and not to
    // 155.
    p.cboPolygonSetting(3).setListIndex(185);
    p.cmdAdjPolygonAngle(1).Click();
    EXPECT_EQ(p.cboPolygonSetting(3).Text(), QStringLiteral("180"));
    // New vertices reset the angle and tell the document both.
    p.cboPolygonSetting(3).setListIndex(90);
    doc.clear();
    p.cboPolygonSetting(0).setListIndex(2);
    EXPECT_EQ(p.cboPolygonSetting(3).ListIndex(), 180);
    // The vertices handler puts the angle back before it reports its own change, so the angle's
    // message, setting 3, comes first.
    EXPECT_EQ(doc.calls, (QStringList{QStringLiteral("Notify_PolygonSetting_FromMDI(3)"),
                                      QStringLiteral("Notify_PolygonSetting_FromMDI(0)")}));
    // The specimen: a filled polygon in the first colour, light grey shown darker.
    p.cboPolygonSetting(0).setListIndex(3);
    p.cboPolygonSetting(3).setListIndex(0);
    // Set before the kind is changed, because that change redraws the specimen and the drawing
    // takes its colour from the first swatch.
    p.picColorToUse(0).setBackColor(0xC0C0C0);
    p.cboPolygonOperationType.setListIndex(5);
    EXPECT_EQ(p.picPolygonAutoSpecimen.Point(20, 20), 0xA0A0A0);
    // A pixel near the corner lies outside the polygon. Checking it shows that the shape was
    // filled and not the whole box.
    EXPECT_NE(p.picPolygonAutoSpecimen.Point(1, 1), 0xA0A0A0);
    // Unfilled: only a two-pixel outline.
    p.cboPolygonOperationType.setListIndex(4);
    EXPECT_NE(p.picPolygonAutoSpecimen.Point(20, 20), 0xA0A0A0);
    // The same inner pixel is now empty, while the one 15 pixels below it lies on the outline.
    EXPECT_EQ(p.picPolygonAutoSpecimen.Point(20, 35), 0xA0A0A0);
    // A parallelogram kind switches back to manual, tells the method and clears the specimen.
    doc.clear();
    p.cboPolygonOperationType.setListIndex(1);
    EXPECT_TRUE(p.optPolygonDrawMethod(0).Value());
    EXPECT_FALSE(p.optPolygonDrawMethod(1).Enabled());
    EXPECT_FALSE(p.cboPolygonSetting(2).Enabled());
    EXPECT_FALSE(p.picPolygonAutoSpecimen.Visible());
    // The switch back to manual fires the method's own handler while the kind is still being
    // handled, so the document learns the new method before the new kind.
    EXPECT_EQ(doc.calls, (QStringList{QStringLiteral("Notify_PolygonDrawMethod_FromMDI(0)"),
                                      QStringLiteral("Notify_PolygonOperationType_FromMDI")}));
}

// Covers the two swatches: both ways of changing them together, and the two ways of opening the
// colour values, from a swatch and from the copy picture.
TEST_F(PaletteTest, SwatchesBlackAndWhiteSwapAndColourValues) {
    palette->imgBlackAndWhite.Click();
    EXPECT_EQ(palette->picColorToUse(0).BackColor(), 0);
    EXPECT_EQ(palette->picColorToUse(1).BackColor(), 0xFFFFFF);
    // The text colour follows the first swatch. The second global is a flag with -1 for true, and
    // it shows that the second swatch was the last one set.
    EXPECT_EQ(gTextColor, 0);
    EXPECT_EQ(gEditSecondColor, -1);
    EXPECT_EQ(doc.calls, (QStringList{QStringLiteral("Notify_ColorToUse_FromMDI"),
                                      QStringLiteral("Notify_SecondColor_FromMDI")}));
    palette->LoadColors(8421631, 0x00FF00);
    doc.clear();
    // The right button swaps the two colours and does not just copy one, so each swatch ends up
    // with the other's value and the document gets two messages.
    palette->picColorToUse(1).MouseUp(ui::vbRightButton, 0, 1, 1);
    EXPECT_EQ(palette->picColorToUse(0).BackColor(), 0x00FF00);
    EXPECT_EQ(palette->picColorToUse(1).BackColor(), 8421631);
    EXPECT_EQ(doc.calls.size(), 2);
    palette->picColorToUse(1).MouseUp(ui::vbLeftButton, 0, 1, 1);
    EXPECT_FALSE(host.lastValues.copyMode);
    // After the swap swatch 1 holds 0x8080FF, with red in the low byte. HTML writes red first, so
    // the same colour reads FF8080 there.
    EXPECT_EQ(host.lastValues.lines[5], QStringLiteral("HTML   #FF8080"));
    EXPECT_EQ(host.lastValues.red, 255);
    palette->imgCopyColorValues.Click();
    EXPECT_TRUE(host.lastValues.copyMode);
    // The copy picture takes its colour from the first swatch, which holds green since the swap.
    EXPECT_EQ(host.lastValues.color, 0x00FF00);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("UnloadToolWindows")));
}

// Button 0 edits the first swatch and button 1 the second, which the two edit flags record as -1
// and 0. The chart's mode tells the palettes apart: 0 for the plain chart, 2 for the 256-colour
// palette and 3 for the web-safe one.
TEST_F(PaletteTest, ColourChartButtons) {
    palette->cmdColorChart(0).Click();
    EXPECT_EQ(gEditFirstColor, -1);
    EXPECT_EQ(gEditSecondColor, 0);
    EXPECT_EQ(doc.calls, QStringList{QStringLiteral("Notify_No_BezierOp_FromMDI")});
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowColorChart(0)"));
    host.calls.clear();
    doc.clear();
    palette->cmdPalette256(1).Click();
    // The first click left the chart loaded, and an open chart has to be closed before another
    // palette is shown, so the unload comes first.
    EXPECT_EQ(host.calls.first(), QStringLiteral("UnloadColorChart"));
    EXPECT_EQ(doc.calls, QStringList{QStringLiteral("do_cmdPalette256Click")});
    EXPECT_EQ(gEditSecondColor, -1);
    host.document = nullptr;
    // A path left from an earlier file choice. The palette must clear it when it shows the
    // 256-colour chart without a document, or the old file name would still be set.
    gFileToOpen = QStringLiteral("x.pal");
    palette->cmdPalette256(0).Click();
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowColorChart(2)"));
    palette->cmdPaletteWebSafe(1).Click();
    EXPECT_EQ(host.calls.last(), QStringLiteral("ShowColorChart(3)"));
}

TEST_F(PaletteTest, RegionHelpText) {
    palette->imgHelpRegion(2).Click();
    const QString t = ui::MsgBoxService::Log().back().prompt;
    EXPECT_TRUE(t.startsWith(QStringLiteral("When there is a region  [(a) via Toolbox (rectangular region, "
                                            "oval\r\nregion or lasso); (b) through Paste "
                                            "operation or (c) Text ... etc],\r\nyou can also perform other "
                                            "operations such as: \r\n\r\n-- Drag")));
    EXPECT_TRUE(t.endsWith(QStringLiteral("drag to position)\r\n\r\n")));
    // The start and the end of the text are compared word for word. This count guards the layout
    // in between, where a lost or added line break would otherwise go unnoticed.
    EXPECT_EQ(t.count(QStringLiteral("\r\n")), 12);
    EXPECT_EQ(ui::MsgBoxService::Log().back().buttons, ui::vbInformation);
}

// Needs no palette, hence a plain test without the fixture. It checks that each toolbar picture
// has the size its button entry declares.
TEST(ShellPictures, EveryPictureIsDrawnInItsSize) {
    for (const auto &b : ShellPictures::ToolbarButtons()) {
        const QImage n = ShellPictures::Toolbar(b.control, false);
        const QImage h = ShellPictures::Toolbar(b.control, true);
        ASSERT_FALSE(n.isNull()) << b.control.toStdString();
        EXPECT_EQ(n.size(), QSize(b.width, b.height));
        // The second argument picks the other look of the button. If both looks were equal, the
        // button would show no change when it switches between them.
        EXPECT_NE(n, h) << b.control.toStdString();
    }
    // Written as a sum of group sizes, 35 in all, so that a button added to or dropped from the
    // table must be matched here.
    EXPECT_EQ(ShellPictures::ToolbarButtons().size(), 9u + 6 + 1 + 11 + 4 + 4);
    EXPECT_EQ(ShellPictures::Tool(0).size(), QSize(24, 24));
    EXPECT_NE(ShellPictures::Tool(9), ShellPictures::Tool(8));
    EXPECT_EQ(ShellPictures::Grip().size(), QSize(14, 14));
    EXPECT_EQ(ShellPictures::LineType(11).size(), QSize(40, 20));
}

} // namespace
