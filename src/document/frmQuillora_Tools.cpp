// The document's side of the tool palette: the pressed tool picture becomes the canvas tool, the
// tool's option frame is shown and adjusted, and every palette setting reaches the canvas, one at a
// time as the main window reports a change and all together on each activation.
#include "document/frmQuillora.h"

#include "app/IMainWindowHost.h"
#include "app/MainWindowControls.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"

#include <array>

namespace {

constexpr int16_t kLastTool = 18; // buttons 0 to 18 are tools; the next one clears the choice
// The background colour that GetContentBounds is given when the content of a holder picture is
// measured.
constexpr int32_t kWhite = 0xFFFFFF;

// The canvas tool of each tool button (button 1 depends on the erase-or-filter choice).
constexpr std::array<int16_t, kLastTool + 1> kCanvasOpOfButton = {0, 1,  2,  3,  4,  5,  6,  6,  7, 8,
                                                                  9, 10, 13, 14, 11, 12, 15, 16, 17};

// The number a list entry shows ("  3", "0.9", "100"): its leading number, 0 when there is none.
double ListNumber(const ui::ComboBox &c) {
    const QString t = c.Text().trimmed();
    int n = 0;
    while (n < t.size() &&
           (t[n].isDigit() || t[n] == QLatin1Char('.') || (n == 0 && t[n] == QLatin1Char('-'))))
        ++n;
    return t.left(n).toDouble();
}

// For lists of whole numbers. Fractional entries such as "0.9" must go through ListNumber instead,
// or the fraction is lost.
int16_t ListInt(const ui::ComboBox &c) {
    return int16_t(num::CLng(ListNumber(c)));
}

// The index of the selected option button of a group, or -1.
int16_t Selected(ui::ControlArray<ui::OptionButton> &group) {
    // forEach offers no early exit here, so the test on found keeps the first selected button and
    // ignores later ones. Callers must handle -1 themselves; most settings treat it as option 0.
    int16_t found = -1;
    group.forEach([&](ui::OptionButton &o) {
        if (found < 0 && o.Value())
            found = o.Index();
    });
    return found;
}

// The content rectangle of a holder picture (its non-white pixels) as left, top, width, height;
// width and height are 0 when the holder has no picture or no such pixel.
struct ContentRect {
    // The zero defaults double as the "nothing there" answer, which callers detect by testing
    // width and height.
    int16_t left = 0, top = 0, width = 0, height = 0;
};
ContentRect ContentOf(ui::PictureBox &box) {
    ContentRect r;
    if (!box.Picture())
        return r;
    // The right and bottom edges are inclusive: left 3 and right 7 give a width of 5. They start
    // at -1 so that, if the bounds are left untouched, the width is -1 - 0 + 1 = 0.
    int16_t l = 0, t = 0, rr = -1, b = -1;
    GetContentBounds(box, l, t, rr, b, kWhite);
    r.left = l, r.top = t;
    r.width = int16_t(std::max(0, rr - l + 1));
    r.height = int16_t(std::max(0, b - t + 1));
    return r;
}

} // namespace

// ---- tool selection --------------------------------------------------------------------------------

int16_t frmQuillora::PressedTool() const {
    // The palette pictures themselves hold the choice of tool: an Appearance of 1 means pressed.
    // The answer is -1 without a palette or with no button down.
    MainWindowControls *mc = MainWindowHost().Controls();
    if (!mc || !mc->imgTools)
        return -1;
    // UBound limits the loop as well, so a palette with fewer pictures than kLastTool + 1 is not
    // read past its end.
    for (int16_t i = 0; i <= kLastTool && i <= mc->imgTools->UBound(); ++i)
        if ((*mc->imgTools)(i).Appearance() == 1)
            return i;
    return -1;
}

void frmQuillora::Do_imgToolsClick(int16_t Index) {
    if (!AnyDocumentOpen())
        return;
    IMainWindowHost &host = MainWindowHost();
    // A region that was pasted or moved counts as a change to the image, so the document is marked
    // and prepareRedo runs before the tool changes below.
    if (Viewport.RegionPastedOrMoved()) {
        MarkDirty(true);
        prepareRedo();
    }
    // A new tool click ends the state that the region commands track: Do_cmdRegionOperation
    // refuses its index 2 until a gradient or border is applied again.
    RegionExtraApplied = false;
    Viewport.ViewportPicPaint();
    MainWindowControls *mc = host.Controls();
    if (mc && mc->picGridContainer && mc->picGridContainer->Visible())
        mc->picGridContainer->setVisible(false);
    if (!mc && Index >= 0 && Index <= kLastTool) {
        // Without the main window's palette (a document driven on its own) the canvas keeps the tool
        // its caller set.
    } else if (!mc || Index < 0 || Index > kLastTool) {
        host.FlatAllToolsImages();
        Viewport.setCanvasOp(20);
        Viewport.ViewportPicPaint();
        UpdateZoomControls();
    } else {
        ToggleToolButton(Index);
    }
    // Reached from each of the three branches above, so the status text and the buttons are
    // brought up to date even when the tool itself was left alone.
    host.setStatusPanel(2, QString());
    testSetZoomButtons();
    UpdateGlassButton();
    updateEditButtons();
}

// A click on the pressed button releases it, and a click on another one flattens the palette first
// and then presses it. Either way the picture is changed before the canvas is told, because
// SyncCanvasOpWithTool learns the tool from the pictures.
void frmQuillora::ToggleToolButton(int16_t inIndex) {
    IMainWindowHost &host = MainWindowHost();
    MainWindowControls *mc = host.Controls();
    // With no image, no palette or an index outside the tools, the palette is flattened and the
    // canvas goes to operation 20, the value used for "no tool" throughout.
    if (!Viewport.DIB.DIBhDIB() || !mc || inIndex < 0 || inIndex > kLastTool) {
        host.FlatAllToolsImages();
        Viewport.setCanvasOp(20);
        return;
    }
    ui::Image &button = (*mc->imgTools)(inIndex);
    if (button.Appearance() == 1) {
        button.setAppearance(0);
    } else {
        // Through no tool: an unfinished shape is abandoned and the floating selection ends.
        host.FlatAllToolsImages();
        Viewport.setCanvasOp(20);
        button.setAppearance(1);
    }
    updateEditButtons();
    SyncCanvasOpWithTool();
    // After a release there is no tool to mark, so both highlight shapes are hidden and the option
    // frame is set to -1. A press needs nothing here, since the sync has already shown the
    // highlight and the options.
    if (button.Appearance() == 0) {
        (*mc->shpTool)(0).setVisible(false);
        (*mc->shpTool)(1).setVisible(false);
        if (mc->SetOptionFrame)
            mc->SetOptionFrame(-1);
    }
}

void frmQuillora::SyncCanvasOpWithTool() {
    // The tool is derived again from the palette rather than passed in, so this can be called
    // whenever the pictures may have changed. A result of 0 or more also proves that the palette
    // exists, which is why mc is not tested below.
    const int16_t tool = PressedTool();
    if (tool < 0) {
        Viewport.setCanvasOp(20);
        return;
    }
    MainWindowControls *mc = MainWindowHost().Controls();
    // Button 1 serves two operations. The first option button decides between them: selected gives
    // operation 1, otherwise 19, the same pairing as in Notify_EraseOrFilterPixels_FromMDI.
    if (tool == 1) {
        Viewport.setCanvasOp((*mc->optEraseOrFilterPixels)(0).Value() ? 1 : 19);
    } else if (tool == 6 || tool == 7) {
        // Buttons 6 and 7 share operation 6 and differ only in the Bezier type, 0 for the open
        // curve and 1 for the filled one.
        Viewport.setCanvasOp(6);
        Viewport.setBezierType(tool == 6 ? 0 : 1);
    } else {
        // The table is needed because button and operation numbers drift apart: button 8 gives 7,
        // button 12 gives 13 and button 14 gives 11.
        Viewport.setCanvasOp(kCanvasOpOfButton[size_t(tool)]);
    }
    HighlightToolButton(tool);
    ShowToolOptions(tool);
}

void frmQuillora::HighlightToolButton(int16_t inIndex) {
    MainWindowControls *mc = MainWindowHost().Controls();
    if (!mc || inIndex < 0 || inIndex > kLastTool)
        return;
    // Two outlines surround the button, offset by 10 and 25 units from its corner. They are moved
    // before being made visible, so they do not appear at the previous button first.
    const ui::Image &b = (*mc->imgTools)(inIndex);
    (*mc->shpTool)(0).Move(b.Left() - 10, b.Top() - 10);
    (*mc->shpTool)(1).Move(b.Left() - 25, b.Top() - 25);
    (*mc->shpTool)(0).setVisible(true);
    (*mc->shpTool)(1).setVisible(true);
}

void frmQuillora::Notify_SetScrollOp_FromMDI() {
    Viewport.setCanvasOp(20);
}

void frmQuillora::Notify_EraseOrFilterPixels_FromMDI(int16_t inIndex) {
    Viewport.setCanvasOp(inIndex == 0 ? 1 : 19);
}

void frmQuillora::Notify_No_BezierOp_FromMDI() {
    // Operation 6 belongs to both Bezier buttons. With another operation active the call does
    // nothing, so it cannot cancel an unrelated tool.
    if (Viewport.CanvasOp() != 6)
        return;
    if (MainWindowControls *mc = MainWindowHost().Controls()) {
        ui::Image &six = (*mc->imgTools)(6), &seven = (*mc->imgTools)(7);
        if (six.Appearance() == 1)
            six.setAppearance(0);
        else if (seven.Appearance() == 1)
            seven.setAppearance(0);
        (*mc->shpTool)(0).setVisible(false);
        (*mc->shpTool)(1).setVisible(false);
    }
    // Set even without a palette, so the canvas leaves the Bezier operation in either case.
    Viewport.setCanvasOp(20);
}

// ---- option frames -----------------------------------------------------------------------------------

void frmQuillora::ShowToolOptions(int16_t inIndex) {
    // Puts up the option frame of a tool, enables what GDI+ and the current choices permit, and
    // hands the affected values to the canvas. Button 17 has no case here and returns without
    // touching the frame.
    MainWindowControls *mc = MainWindowHost().Controls();
    if (!mc || !mc->SetOptionFrame || inIndex < 0 || inIndex > kLastTool || inIndex == 17)
        return;
    const bool gdip = gGdiPlusAvailable;
    // The opacity list follows GDI+; a disabled list goes back to 100, and so does the canvas.
    auto opacityPush = [&](ui::ComboBox &list, auto setProperty) {
        // Controls are altered inside UnderSettingControls so that their own handlers do not react
        // to a change made by the program. For that reason the canvas is told separately
        // afterwards.
        UnderSettingControls([&] {
            list.setEnabled(gdip);
            if (!gdip)
                list.setListIndex(0);
        });
        setProperty(gdip ? ListInt(list) : int16_t(100));
    };
    switch (inIndex) {
    case 0: {
        mc->SetOptionFrame(0);
        // Translucency can be chosen only for styles above 1. Styles 0 and 1, and also -1 for no
        // selection, put the list back to its first entry and the canvas to 100.
        const int16_t style = Selected(*mc->optBrushStyle);
        ui::ComboBox &list = *mc->cboBrushTranslucencyPercent;
        UnderSettingControls([&] {
            list.setEnabled(style > 1);
            if (style <= 1)
                list.setListIndex(0);
        });
        if (style <= 1)
            Viewport.setBrushTranslucencyPercent(100);
        break;
    }
    case 1:
    case 2:
        mc->SetOptionFrame(inIndex);
        break;
    case 12:
    case 13:
    case 14:
    case 15:
        // Frames are numbered without gaps while some tools share one, hence the shift: button 12
        // shows frame 9 and button 15 shows frame 12.
        mc->SetOptionFrame(int16_t(inIndex - 3));
        break;
    case 18:
        mc->SetOptionFrame(14);
        break;
    case 3: {
        mc->SetOptionFrame(3);
        Viewport.setGDIplusAvailable(gdip);
        opacityPush(*mc->cboPolygonOpacity, [this](int16_t v) { Viewport.setPolygonOpacity(v); });
        ui::OptionButton &manual = (*mc->optPolygonDrawMethod)(0),
                         &automatic = (*mc->optPolygonDrawMethod)(1);
        // Automatic drawing exists only for the operation types after the fourth list entry. For
        // the first four, a selected automatic option is switched over to manual.
        const bool polygonType = mc->cboPolygonOperationType->ListIndex() > 3;
        UnderSettingControls([&] {
            automatic.setEnabled(polygonType);
            if (!polygonType && automatic.Value()) {
                automatic.setValue(false);
                manual.setValue(true);
            }
        });
        // Read after the possible switch to manual, so the settings, the specimen picture and the
        // draw method sent to the canvas agree with what the option buttons now show.
        const bool isAuto = automatic.Value();
        for (int16_t i = 0; i <= 3; ++i)
            (*mc->cboPolygonSetting)(i).setEnabled(isAuto);
        // The two angle buttons step through this list, so one is disabled at the last entry and
        // the other at the first. Both are disabled in manual mode.
        ui::ComboBox &angle = (*mc->cboPolygonSetting)(3);
        (*mc->cmdAdjPolygonAngle)(0).setEnabled(isAuto && angle.ListIndex() != angle.ListCount() - 1);
        (*mc->cmdAdjPolygonAngle)(1).setEnabled(isAuto && angle.ListIndex() != 0);
        mc->picPolygonAutoSpecimen->setVisible(isAuto);
        Viewport.setPolygonOperationType(int16_t(mc->cboPolygonOperationType->ListIndex()));
        Viewport.setPolygonDrawMethod(isAuto ? 1 : 0);
        break;
    }
    case 4: {
        mc->SetOptionFrame(4);
        (*mc->optLineType)(10).setEnabled(gdip);
        (*mc->imgToolOptionLine)(10).setEnabled(gdip);
        Viewport.setGDIplusAvailable(gdip);
        // Opacity applies only to line types 0 and 1 and only with GDI+. In other cases the list
        // is disabled and the canvas gets 100.
        const bool enabled = gdip && ((*mc->optLineType)(0).Value() || (*mc->optLineType)(1).Value());
        ui::ComboBox &list = *mc->cboLineOpacity;
        UnderSettingControls([&] {
            list.setEnabled(enabled);
            if (!enabled)
                list.setListIndex(0);
        });
        Viewport.setLineOpacity(enabled ? ListInt(list) : int16_t(100));
        break;
    }
    case 5:
        mc->SetOptionFrame(5);
        Viewport.setGDIplusAvailable(gdip);
        opacityPush(*mc->cboArcOpacity, [this](int16_t v) { Viewport.setArcOpacity(v); });
        Viewport.setArcType((*mc->optArcType)(1).Value() ? 1 : 0);
        break;
    case 6:
    case 7: {
        // Both Bezier tools use frame 6, which is adapted here: the caption changes, and the cap
        // choice is shown and sent only for the open curve.
        const bool open = inIndex == 6;
        mc->SetOptionFrame(6);
        (*mc->fraOption)(6).setCaption(open ? QStringLiteral("Bezier options")
                                            : QStringLiteral("Filled Bezier options"));
        (*mc->optBezierCap)(0).setVisible(open);
        (*mc->optBezierCap)(1).setVisible(open);
        Viewport.setGDIplusAvailable(gdip);
        opacityPush(*mc->cboBezierOpacity, [this](int16_t v) { Viewport.setBezierOpacity(v); });
        if (open)
            Viewport.setBezierRoundCap((*mc->optBezierCap)(1).Value());
        break;
    }
    case 8:
    case 9:
        mc->SetOptionFrame(7);
        // One frame holds the pictures of both rectangle tools: 0 to 3 are shown for button 8 and
        // 4 to 7 for button 9.
        for (int16_t i = 0; i <= 7; ++i)
            (*mc->imgRectangleOption)(i).setVisible(inIndex == 8 ? i <= 3 : i >= 4);
        Viewport.setGDIplusAvailable(gdip);
        opacityPush(*mc->cboRectangleOpacity, [this](int16_t v) { Viewport.setRectangleOpacity(v); });
        break;
    case 10:
    case 11: {
        const bool filled = inIndex == 11;
        mc->SetOptionFrame(8);
        ui::ControlArray<ui::OptionButton> &types = *mc->optOvalType;
        // Type 2 needs GDI+, while types 3 and 4 need GDI+ and the filled tool. The shade span
        // width follows type 4, so it is read from that button's state after it has been set.
        types(2).setEnabled(gdip);
        types(3).setEnabled(filled && gdip);
        types(4).setEnabled(filled && gdip);
        mc->cboOvalShadeSpanWidth->setEnabled(types(4).Enabled());
        if (mc->lblOvalShadeSpanWidth)
            mc->lblOvalShadeSpanWidth->setEnabled(types(4).Enabled());
        for (int16_t i = 0; i <= 7; ++i) {
            // Without GDI+ the outline tool shows pictures 0 and 1 and the filled tool 3 and 4.
            // With it, picture 2 joins the first group and 5 to 7 the second.
            bool shown = filled ? (i == 3 || i == 4 || (i >= 5 && gdip)) : (i <= 1 || (i == 2 && gdip));
            (*mc->imgOvalType)(i).setVisible(shown);
        }
        // A selected type that has just been disabled gives way to type 0. This happens, for
        // example, when type 4 was chosen for the filled oval and the outline tool is pressed
        // next.
        UnderSettingControls([&] {
            for (int16_t t = 2; t <= 4; ++t)
                if (!types(t).Enabled() && types(t).Value())
                    types(0).setValue(true);
        });
        Viewport.setGDIplusAvailable(gdip);
        ui::ComboBox &list = *mc->cboOvalOpacity;
        UnderSettingControls([&] {
            list.setEnabled(gdip);
            if (!gdip)
                list.setListIndex(0);
        });
        Viewport.setOvalOpacity(ListInt(list));
        break;
    }
    case 16:
        mc->SetOptionFrame(13);
        // Not under gSettingControls: the list's own handler tells the canvas.
        if (gAltRegionMarquee != 0)
            mc->cboLassoMarkPen->setListIndex(1);
        break;
    default:
        break;
    }
}

// ---- settings pushed one at a time ------------------------------------------------------------------

void frmQuillora::Notify_BrushSize_FromMDI() {
    // The list starts at size 1, so its first entry, index 0, becomes 1.
    if (MainWindowControls *mc = MainWindowHost().Controls())
        Viewport.setBrushSize(mc->cboBrushSize->ListIndex() + 1);
}

void frmQuillora::Notify_ErasePaintColorRef_FromMDI(int16_t inIndex) {
    Viewport.setErasePaintColorRef(inIndex);
}

void frmQuillora::Notify_FilterPixelsType_FromMDI(int16_t inIndex) {
    Viewport.setFilterPixelsType(inIndex);
}

void frmQuillora::Notify_FilterPixelsWeight_FromMDI(int16_t inIndex) {
    Viewport.setFilterPixelsWeight(inIndex);
}

void frmQuillora::Notify_PolygonOperationType_FromMDI() {
    // Ignored while no image is open. The choice is not lost, because the list keeps it and
    // ApplyToolSettingsToViewport sends it on activation.
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setPolygonOperationType(int16_t(mc->cboPolygonOperationType->ListIndex()));
}

void frmQuillora::Notify_PolygonDrawMethod_FromMDI(int16_t Index) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setPolygonDrawMethod(Index);
}

void frmQuillora::Notify_PolygonSetting_FromMDI(int16_t Index) {
    MainWindowControls *mc = MainWindowHost().Controls();
    if (!mc || !Viewport.DIB.DIBhDIB() || Index < 0 || Index > 3)
        return;
    const ui::ComboBox &list = (*mc->cboPolygonSetting)(Index);
    // Settings 0, 1 and 3 are whole numbers. The concave factor is a fraction such as 0.9, so it
    // is read with ListNumber to keep its decimals.
    switch (Index) {
    case 0:
        Viewport.setPolygonNumPoints(ListInt(list));
        break;
    case 1:
        Viewport.setPolygonRadius(ListInt(list));
        break;
    case 2:
        Viewport.setPolygonConcaveFactor(float(ListNumber(list)));
        break;
    default:
        Viewport.setPolygonAngle(ListInt(list));
        break;
    }
}

void frmQuillora::Notify_ColorToUse_FromMDI() {
    if (MainWindowControls *mc = MainWindowHost().Controls())
        Viewport.setColorToUse((*mc->picColorToUse)(0).BackColor());
}

void frmQuillora::Notify_SecondColor_FromMDI() {
    // Unlike the first colour, the second is passed on only while an image is open;
    // Do_cmdColorPickDesktop makes the same distinction.
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setSecondColor((*mc->picColorToUse)(1).BackColor());
}

void frmQuillora::Notify_FillPattern_FromMDI(int16_t inIndex) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setFillPattern(inIndex);
}

void frmQuillora::Notify_BrushStyle_FromMDI(int16_t inIndex) {
    if (!Viewport.DIB.DIBhDIB())
        return;
    Viewport.setBrushStyle(inIndex);
    MainWindowControls *mc = MainWindowHost().Controls();
    if (!mc)
        return;
    // A disabled list means that translucency does not apply to the style, so the canvas must not
    // keep a percentage from an earlier one.
    if (!mc->cboBrushTranslucencyPercent->Enabled())
        Viewport.setBrushTranslucencyPercent(100);
    if (inIndex != 8)
        return;
    // Style 8 paints with a custom brush, which needs mask content of at least 2 by 2 pixels. The
    // bitmap is rebuilt on each such choice, so it follows the current holder picture.
    const ContentRect r = ContentOf(*mc->picCustomBrushMask);
    if (r.width >= 2 && r.height >= 2) {
        BuildCustomBrushDIB(r.left, r.top, r.width, r.height);
        return;
    }
    // Without a usable mask the choice falls back to style 0. The option button is changed with
    // its handler held off, so the canvas is told by the next line.
    UnderSettingControls([&] { (*mc->optBrushStyle)(0).setValue(true); });
    Viewport.setBrushStyle(0);
}

void frmQuillora::Notify_BrushTranslucencyPercent_FromMDI() {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setBrushTranslucencyPercent(ListInt(*mc->cboBrushTranslucencyPercent));
}

void frmQuillora::Notify_SprayDensity_FromMDI() {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setSprayDensity(int16_t(mc->cboSprayDensity->ListIndex()));
}

void frmQuillora::Notify_SprayTranslucencyPercent_FromMDI() {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setSprayTranslucencyPercent(ListInt(*mc->cboSprayTranslucencyPercent));
}

void frmQuillora::Notify_LineType_FromMDI(int16_t inIndex) {
    if (!Viewport.DIB.DIBhDIB())
        return;
    Viewport.setGDIplusAvailable(gGdiPlusAvailable);
    // Without GDI+ the two antialiased types are drawn by their plain counterparts.
    if (!gGdiPlusAvailable && (inIndex == 0 || inIndex == 1))
        inIndex = int16_t(inIndex + 8);
    // By now type 0 has become 8 and type 1 has become 9 if GDI+ is missing; other types pass
    // unchanged. ApplyToolSettingsToViewport repeats this mapping and must be kept in step with
    // it.
    Viewport.setLineType(inIndex);
}

namespace {
// An opacity from its list: the value passed while the list is enabled, else 100.
int16_t OpacityFrom(ui::ComboBox *list, double inValue) {
    // A missing list is treated like a disabled one. The caller's value is used only when the user
    // can actually set it.
    return list && list->Enabled() ? int16_t(num::CLng(inValue)) : int16_t(100);
}
} // namespace

void frmQuillora::Notify_LineOpacity_FromMDI(double inValue) {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setLineOpacity(OpacityFrom(mc->cboLineOpacity, inValue));
}
void frmQuillora::Notify_RectangleOpacity_FromMDI(double inValue) {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setRectangleOpacity(OpacityFrom(mc->cboRectangleOpacity, inValue));
}
void frmQuillora::Notify_OvalOpacity_FromMDI(double inValue) {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setOvalOpacity(OpacityFrom(mc->cboOvalOpacity, inValue));
}
void frmQuillora::Notify_PolygonOpacity_FromMDI(double inValue) {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setPolygonOpacity(OpacityFrom(mc->cboPolygonOpacity, inValue));
}
void frmQuillora::Notify_BezierOpacity_FromMDI(double inValue) {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setBezierOpacity(OpacityFrom(mc->cboBezierOpacity, inValue));
}
void frmQuillora::Notify_ArcOpacity_FromMDI(double inValue) {
    if (MainWindowControls *mc = MainWindowHost().Controls(); mc && Viewport.DIB.DIBhDIB())
        Viewport.setArcOpacity(OpacityFrom(mc->cboArcOpacity, inValue));
}

void frmQuillora::Notify_BezierRoundCap_FromMDI(bool inRound) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setBezierRoundCap(inRound);
}

void frmQuillora::Notify_ArcType_FromMDI(int16_t Index) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setArcType(Index);
}

void frmQuillora::Notify_WavyLineAmptitude_FromMDI(double inValue) {
    // The value arrives as a double and is converted to a whole number, since the canvas setting
    // is a 16-bit integer.
    if (Viewport.DIB.DIBhDIB())
        Viewport.setWavyLineAmplitude(int16_t(num::CLng(inValue)));
}

void frmQuillora::Notify_WavyLineNumOfCycle_FromMDI(double inValue) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setWavyLineNumOfCycle(int16_t(num::CLng(inValue)));
}

void frmQuillora::Notify_RectangleType_FromMDI(int16_t inIndex) {
    if (!Viewport.DIB.DIBhDIB())
        return;
    Viewport.setGDIplusAvailable(gGdiPlusAvailable);
    Viewport.setRectangleType(inIndex);
}

void frmQuillora::Notify_OvalType_FromMDI(int16_t inIndex) {
    if (!Viewport.DIB.DIBhDIB())
        return;
    // GDI+ availability is sent before the type, so the canvas already knows it when the new type
    // arrives. Both enhancement settings are switched on again with each type change.
    Viewport.setGDIplusAvailable(gGdiPlusAvailable);
    Viewport.setOvalType(inIndex);
    Viewport.setOvalEnhancement(true);
    Viewport.setOvalRotatedEnhancement(true);
}

void frmQuillora::Notify_OvalOverEdgeAllowed_FromMDI(bool inAllow) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setOvalOverEdgeAllowed(inAllow);
}

void frmQuillora::Notify_OvalSpanWidth_FromMDI(int16_t inVal) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setOvalSpanWidth(inVal);
}

void frmQuillora::Notify_OvalShadeSpanWidth_FromMDI(int16_t inVal) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setOvalShadeSpanWidth(inVal);
}

void frmQuillora::Notify_LassoIsAlternate_FromMDI(bool inYesNo) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setLassoIsAlternate(inYesNo);
}

void frmQuillora::Notify_LassoMarkPen_FromMDI(int16_t inIndex) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setLassoMarkPen(inIndex);
}

void frmQuillora::Notify_StampTopLeft_FromMDI(bool inYesNo) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setStampTopleft(inYesNo);
}

void frmQuillora::Notify_StampStyle_FromMDI(int16_t Index) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setStampStyle(Index);
}

void frmQuillora::Notify_StampTextureWeight_FromMDI(float inWeight) {
    if (Viewport.DIB.DIBhDIB())
        Viewport.setStampTextureWeight(inWeight);
}

// ---- settings pushed on activation ------------------------------------------------------------------

void frmQuillora::ApplySessionOptionsToViewport() {
    MainWindowControls *mc = MainWindowHost().Controls();
    // A flag of 0 selects screen mode 1. Any other value selects mode 0, and then the fit-in check
    // box is set from the canvas, not the other way round.
    if (gScreenModeFlag != 0) {
        Viewport.setViewportScreenMode(0);
        if (mc && mc->ckbFitIn)
            mc->ckbFitIn->setValue(Viewport.FitInView());
    } else {
        Viewport.setViewportScreenMode(1);
    }
    // The Options menu's check marks mirror these program-wide options on every activation.
    Viewport.setFitInEvenIfSmaller(gFitInEvenIfSmaller != 0);
    Viewport.setToShowPixelRGB(gShowPixelRGB != 0);
    // The cross-hair item is always checked and cannot be changed.
    Viewport.setTurnOnXYlines(true);
    // The grips mode and the ruler unit are passed as values. The options around them are numbers
    // used as switches, where anything but 0 means on.
    Viewport.setGripsForViewportResizeByDragging(gGripsMode);
    Viewport.setUseAlternativeRegionMarquee(gAltRegionMarquee != 0);
    Viewport.setSuspendCanvasResizeByEdgeDragging(gSuspendCanvasDrag != 0);
    Viewport.setSuspendRegionResizeByEdgeDragging(gSuspendRegionDrag != 0);
    Viewport.setSharpCornersInsideUnfilledRectangle(gSharpRoundRectCorners != 0);
    // The first list entry stands for a factor of 2, so index 3 gives 5.
    if (mc && mc->cboGlass)
        Viewport.setMagnifyGlassFactor(int16_t(mc->cboGlass->ListIndex() + 2));
    Viewport.setRulerUnit(gRulerUnit);
    Viewport.setShowRulers(gShowRulers != 0);
}

void frmQuillora::ApplyToolSettingsToViewport() {
    MainWindowControls *mc = MainWindowHost().Controls();
    // Without the palette there is nothing to read, so the canvas keeps the settings it has.
    if (!mc || !mc->imgTools)
        return;
    Viewport.setColorToUse((*mc->picColorToUse)(0).BackColor());
    Viewport.setSecondColor((*mc->picColorToUse)(1).BackColor());
    Viewport.setBrushSize(mc->cboBrushSize->ListIndex() + 1);
    Viewport.setBrushTranslucencyPercent(ListInt(*mc->cboBrushTranslucencyPercent));
    Viewport.setCustomBrushShape(int16_t(mc->cboCustomBrushShape->ListIndex()));
    Viewport.setCustomBrushApplyManner(int16_t(mc->cboCustomBrushApplyManner->ListIndex()));
    // With no brush style selected the canvas gets 0, but style keeps -1, so the custom brush step
    // below is skipped.
    const int16_t style = Selected(*mc->optBrushStyle);
    Viewport.setBrushStyle(style < 0 ? int16_t(0) : style);
    if (style == 8) {
        const ContentRect r = ContentOf(*mc->picCustomBrushMask);
        // Here the brush is built only when the canvas has none, so repeated activation does not
        // rebuild it. Notify_BrushStyle_FromMDI, which answers a fresh choice, builds it
        // regardless.
        if (mc->picCustomBrush->Picture() && r.width >= 2 && r.height >= 2) {
            if (!Viewport.CustomBrushPresent())
                BuildCustomBrushDIB(r.left, r.top, r.width, r.height);
        } else {
            UnderSettingControls([&] { (*mc->optBrushStyle)(0).setValue(true); });
            Viewport.setBrushStyle(0);
        }
    }
    Viewport.setErasePaintColorRef(mc->cboErasePaintColorRef->ListIndex());
    Viewport.setFilterPixelsType(mc->cboFilterPixelsType->ListIndex());
    Viewport.setFilterPixelsWeight(mc->cboFilterPixelsWeight->ListIndex());
    Viewport.setPolygonOperationType(int16_t(mc->cboPolygonOperationType->ListIndex()));
    Viewport.setPolygonDrawMethod((*mc->optPolygonDrawMethod)(1).Value() ? 1 : 0);
    Viewport.setPolygonNumPoints(ListInt((*mc->cboPolygonSetting)(0)));
    Viewport.setPolygonRadius(ListInt((*mc->cboPolygonSetting)(1)));
    Viewport.setPolygonConcaveFactor(float(ListNumber((*mc->cboPolygonSetting)(2))));
    Viewport.setPolygonAngle(ListInt((*mc->cboPolygonSetting)(3)));
    // Selected returns -1 when no button is down, and the maximum turns that into type 0.
    Viewport.setRectangleType(std::max<int16_t>(0, Selected(*mc->optRectangleType)));
    int16_t line = std::max<int16_t>(0, Selected(*mc->optLineType));
    if (!gGdiPlusAvailable && (line == 0 || line == 1))
        line = int16_t(line + 8);
    Viewport.setLineType(line);
    Viewport.setLineOpacity(ListInt(*mc->cboLineOpacity));
    Viewport.setWavyLineAmplitude(ListInt(*mc->cboAmplitude));
    Viewport.setWavyLineNumOfCycle(ListInt(*mc->cboNumOfCycle));
    Viewport.setBezierRoundCap((*mc->optBezierCap)(1).Value());
    Viewport.setArcType((*mc->optArcType)(1).Value() ? 1 : 0);
    const int16_t pattern = Selected(*mc->optFillPattern);
    Viewport.setFillPattern(pattern < 0 ? int16_t(0) : pattern);
    // Pattern 9 is the custom one. It has no separate mask, so its bounds are measured on the
    // picture itself, and without a picture both the option button and the canvas return to
    // pattern 0.
    if (pattern == 9) {
        if (mc->picCustomPattern->Picture()) {
            const ContentRect r = ContentOf(*mc->picCustomPattern);
            if (!Viewport.CustomPatternPresent())
                BuildCustomPatternDIB(r.left, r.top, r.width, r.height);
        } else {
            UnderSettingControls([&] { (*mc->optFillPattern)(0).setValue(true); });
            Viewport.setFillPattern(0);
        }
    }
    Viewport.setOvalType(std::max<int16_t>(0, Selected(*mc->optOvalType)));
    Viewport.setOvalEnhancement(true);
    Viewport.setOvalRotatedEnhancement(true);
    // A check box reports 1 when checked, so comparing with 1 treats its other states as off.
    Viewport.setOvalOverEdgeAllowed(mc->ckbOvalOverEdgeAllowed->Value() == 1);
    Viewport.setOvalSpanWidth(ListInt(*mc->cboOvalSpanWidth));
    Viewport.setOvalShadeSpanWidth(ListInt(*mc->cboOvalShadeSpanWidth));
    Viewport.setSprayDensity(int16_t(mc->cboSprayDensity->ListIndex()));
    Viewport.setSprayTranslucencyPercent(ListInt(*mc->cboSprayTranslucencyPercent));
    Viewport.setLassoIsAlternate((*mc->optLassoFillMode)(1).Value());
    Viewport.setLassoMarkPen(int16_t(mc->cboLassoMarkPen->ListIndex()));
    Viewport.setStampTopleft(mc->ckbStampTopLeft->Value() == 1);
    Viewport.setStampStyle(int16_t(mc->cboStampStyle->ListIndex()));
    Viewport.setStampTextureWeight(float(ListNumber(*mc->cboStampTextureWeight)));
    // The stamp's extent comes from its mask, while its picture must be present too. As with the
    // brush and pattern, the bitmap is built only if the canvas has none yet.
    const ContentRect stamp = ContentOf(*mc->picStampMask);
    if (mc->picStamp->Picture() && stamp.width >= 2 && stamp.height >= 2) {
        if (!Viewport.StampPresent())
            BuildStampDIB(stamp.left, stamp.top, stamp.width, stamp.height);
    } else {
        // With no usable stamp the style list returns to its first entry, again with its handler
        // held off.
        UnderSettingControls([&] { mc->cboStampStyle->setListIndex(0); });
    }
}

// ---- the custom brush, pattern and stamp bitmaps of the canvas ---------------------------------------

namespace {
// Copies the rectangle (l, t, w, h) of a holder into a new bitmap of w x h at 32 bits per pixel;
// with a mask holder, every pixel outside the opaque (pure black) mask pixels is made black.
} // namespace
