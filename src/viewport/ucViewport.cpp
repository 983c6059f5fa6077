// The canvas control: its children, its creation and end, its properties, and the hand-over of
// picDisp's mouse to the tool of the current CanvasOp.
#include "viewport/ucViewport.h"

#include "viewport/tools/ToolEngine.h"

#include "platform/sys/CountWhile.h"
#include "platform/sys/EventPump.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Twips.h"

#include <algorithm>
#include <cmath>

namespace {
// These colours carry red in the lowest byte and blue in the third, so 0xFFFF00 is full blue and
// green without red.
constexpr int32_t kCyan = 0xFFFF00;
constexpr int32_t kLightGrey = 0xC0C0C0;
constexpr int32_t kRulerBack = 0xFFFFC0; // RGB(192, 255, 255)
constexpr int32_t kRed = 0x0000FF;
// The size of the glass template and its lens.
constexpr int kGlassSize = 194;

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(double v) {
    return int32_t(std::nearbyint(v));
}
} // namespace

ucViewport::ucViewport(ui::Container &parent, const QString &name)
    : ui::PictureBox(parent, name), picDisp(*this, QStringLiteral("picDisp")),
      HsbDisp(*this, QStringLiteral("HsbDisp")), VsbDisp(*this, QStringLiteral("VsbDisp")),
      picJunctionScrollBars(*this, QStringLiteral("picJunctionScrollBars")),
      picRulerHor(*this, QStringLiteral("picRulerHor")), picRulerVer(*this, QStringLiteral("picRulerVer")),
      picJunctionRulers(*this, QStringLiteral("picJunctionRulers")),
      shpMarkerW(picRulerHor, QStringLiteral("shpMarkerW")),
      shpMarkerH(picRulerVer, QStringLiteral("shpMarkerH")),
      picVisualVertical(*this, QStringLiteral("picVisualVertical")),
      picVisualHorizontal(*this, QStringLiteral("picVisualHorizontal")),
      shpDrag(*this, QStringLiteral("shpDrag")), picGlass(*this, QStringLiteral("picGlass")),
      picLoadingMsg(*this, QStringLiteral("picLoadingMsg")), picTemp(*this, QStringLiteral("picTemp")),
      picTemp2(*this, QStringLiteral("picTemp2")), Timer1(*this, QStringLiteral("Timer1")) {
    // Comes before the other steps because it creates the imgNode objects that
    // SetBezierNodesVisible dereferences below, and paints the glass template that is read further
    // down.
    buildChildren();

    // 1, 2: the largest size of the control and the margin.
    canvasMaxWidth_ = Rounded(ui::Twips::PerPixelX() * 2000.0);
    // Both limits are kept in twips: at 15 twips per pixel, 2000 x 1500 pixels become 30000 x
    // 22500.
    canvasMaxHeight_ = Rounded(ui::Twips::PerPixelY() * 1500.0);
    viewportMargin_ = 1;
    // 3, 4, 5
    StopMarchingAnts();
    Timer1.setInterval(600);
    SetBezierNodesVisible(false);
    ShowResizeGrips(false);
    ShowResizeDragOutline(false);
    // 6
    for (ui::PictureBox *p : {&picGlass, &picRulerVer, &picRulerHor, &picJunctionScrollBars,
                              &picJunctionRulers, &picTemp, &picTemp2})
        p->setScaleMode(ui::vbPixels);
    picTemp.setAutoRedraw(true);
    picTemp2.setAutoRedraw(true);
    for (ui::Control *c : std::initializer_list<ui::Control *>{
             &picGlass, &picRulerHor, &picRulerVer, &picVisualVertical, &picVisualHorizontal,
             &picJunctionScrollBars, &picJunctionRulers, &picLoadingMsg, &picTemp, &picTemp2})
        c->setVisible(false);
    // 7
    picJunctionScrollBars.Move(0, 0, VsbDisp.Width(), HsbDisp.Height());
    VsbDisp.ZOrder(0);
    HsbDisp.ZOrder(0);
    picJunctionScrollBars.ZOrder(0);
    // 8
    viewportBackColor_ = int32_t(gdi::GetSysColor(12));
    setBackColor(viewportBackColor_);
    // 9
    picDisp.setScaleMode(ui::vbPixels);
    // 10 (in buildChildren): the grips.
    // 11: the objects exist with the control; the blends.
    canvasFilter_ = std::make_unique<CanvasFilterService>();
    // 12, 13: the glass template.
    st_.GlassWidth = Rounded(picGlass.ScaleWidth());
    st_.GlassHeight = Rounded(picGlass.ScaleHeight());
    // Pixel (1, 1) lies in the corner outside the round frame, so it still has the template's
    // background colour, which marks what is not part of the glass.
    st_.GlassKeyColor = picGlass.Point(1, 1);
    magnifyGlassFactor_ = 2;
    // The blank bitmap is made first so that DIBGlass has the right size even when picGlass yields
    // no picture.
    DIBGlass.CreateBlankDIB(st_.GlassWidth, st_.GlassHeight, 32, 0xFFFFFF, false);
    if (const gdi::PicturePtr glass = picGlass.Image())
        DIBGlass.CreateDIBFromPic(glass.get(), true);
    // 14: the defaults are the members' initial values.
    // 15
    st_.LassoPoints.assign(1, ViewportPoint{});
    // 16
    DrawLoadingBox();
    // 17
    allowAntialiasing_ = true;

    // The canvas's tools.
    installToolEngine(*this);
}

ucViewport::~ucViewport() {
    // The list of held canvases stores plain pointers. This canvas leaves it first, otherwise the
    // next nested loop would call into a destroyed object.
    forgetHeld();
    StopMarchingAnts();
    dispHasPicture_ = false;
    for (clsDIB *d : {&DIB, &ScratchDIB2, &DIBsnap, &DIBregion, &DIBmask, &ScratchDIB, &DIBGlass,
                      &DIBCustomBrush, &DIBCustomBrushMask, &DIBCustomPattern, &DIBStamp, &DIBStampMask})
        d->ClearUp();
    canvasFilter_.reset();
}

// Creates the child arrays, sets the starting look and place of the children, and connects their
// signals to the handlers below. The handlers capture `this`, which works because the children are
// members and do not outlive the control.
void ucViewport::buildChildren() {
    setBorderStyle(0);
    setScaleMode(ui::vbPixels);
    setAutoRedraw(true);

    picDisp.setBorderStyle(0);
    picDisp.setAutoRedraw(false);
    picDisp.setBackColor(0xFFFFFF);
    picDisp.setOLEDropMode(ui::vbOLEDropManual);
    setOLEDropMode(ui::vbOLEDropManual);
    for (size_t i = 0; i < imgNode.size(); ++i) {
        imgNode[i] = std::make_unique<ui::Image>(picDisp, QStringLiteral("imgNode"));
        imgNode[i]->Move(0, 0, 7, 7);
        imgNode[i]->setBorderStyle(1);
        imgNode[i]->setAppearance(0);
    }
    // The bars, at the platform's usual thickness.
    VsbDisp.Move(0, 0, 17, 100);
    HsbDisp.Move(0, 0, 100, 17);
    VsbDisp.setVisible(false);
    HsbDisp.setVisible(false);
    VsbDisp.setMax(0);
    HsbDisp.setMax(0);
    picJunctionScrollBars.setBorderStyle(0);
    picJunctionScrollBars.setBackColor(int32_t(gdi::GetSysColor(15)));

    for (ui::PictureBox *r : {&picRulerHor, &picRulerVer}) {
        r->setBorderStyle(0);
        r->setAutoRedraw(true);
        r->setBackColor(kRulerBack);
    }
    picRulerHor.Move(17, 0, 100, 17);
    picRulerVer.Move(0, 17, 17, 100);
    picJunctionRulers.setBorderStyle(0);
    picJunctionRulers.setAutoRedraw(true);
    picJunctionRulers.setScaleMode(ui::vbPixels);
    picJunctionRulers.Move(0, 0, 17, 17);
    picJunctionRulers.setBackColor(kRulerBack);
    picJunctionRulers.setToolTipText(
        QStringLiteral("Double click to remove rulers (or set Options sub menu)"));
    // Its small picture: a right angle of two rulers.
    picJunctionRulers.Line(3, 3, 14, 3, 0x808080);
    picJunctionRulers.Line(3, 3, 3, 14, 0x808080);
    picJunctionRulers.Line(3, 7, 7, 7, 0x808080);
    picJunctionRulers.Line(7, 3, 7, 7, 0x808080);
    for (ui::Shape *m : {&shpMarkerW, &shpMarkerH}) {
        m->setBorderColor(kRed);
        m->setBorderStyle(1);
        m->setVisible(false);
    }
    shpMarkerW.Move(0, 8, 1, 12);
    shpMarkerH.Move(7, 0, 12, 1);

    for (ui::PictureBox *b : {&picVisualHorizontal, &picVisualVertical}) {
        b->setBorderStyle(0);
        b->setBackColor(kLightGrey);
    }
    picVisualHorizontal.Move(0, 0, 10, 2);
    picVisualVertical.Move(0, 0, 2, 10);
    for (size_t i = 0; i < picGrip.size(); ++i) {
        picGrip[i] = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picGrip"));
        ui::PictureBox &g = *picGrip[i];
        g.setBorderStyle(0);
        g.setScaleMode(ui::vbPixels);
        g.Move(0, 0, 3, 3);
        g.setBackColor(0);
        g.setVisible(false);
        // Copied into each handler, since the loop counter is gone by the time a grip is pressed.
        // It tells the shared picGrip handlers which grip was meant.
        const auto index = int16_t(i);
        g.MouseDown.connect(
            [this, index](int16_t b, int16_t s, float x, float y) { picGrip_MouseDown(index, b, s, x, y); });
        g.MouseMove.connect(
            [this, index](int16_t b, int16_t s, float x, float y) { picGrip_MouseMove(index, b, s, x, y); });
        g.MouseUp.connect(
            [this, index](int16_t b, int16_t s, float x, float y) { picGrip_MouseUp(index, b, s, x, y); });
    }
    shpDrag.setShape(ui::vbShapeRectangle);
    shpDrag.setBorderColor(kLightGrey);
    shpDrag.setBackStyle(ui::vbTransparent);
    shpDrag.setVisible(false);

    // The glass template: blue outside, a round frame of black, grey and silver, a white lens.
    picGlass.setBorderStyle(0);
    picGlass.setAutoRedraw(true);
    picGlass.setScaleMode(ui::vbPixels);
    picGlass.Move(0, 0, kGlassSize, kGlassSize);
    picGlass.setBackColor(0xFF0000);
    picGlass.Cls();
    {
        const gdi::HDC dc = picGlass.hDC();
        const struct {
            int l, t, r, b;
            gdi::COLORREF c;
        } rings[] = {{1, 1, 193, 193, 0x000000},
                     {2, 3, 192, 191, 0x808080},
                     {3, 5, 191, 189, 0xC0C0C0},
                     {4, 8, 190, 186, 0xFFFFFF}};
        // Painted from the largest to the smallest, each ellipse covering the middle of the one
        // before. Only thin rims of the first three stay visible: their left edges are at 1, 2 and
        // 3, and the white lens begins at 4.
        for (const auto &r : rings) {
            const gdi::HRGN rgn = gdi::CreateEllipticRgn(r.l, r.t, r.r, r.b);
            const gdi::HBRUSH br = gdi::CreateSolidBrush(r.c);
            gdi::FillRgn(dc, rgn, br);
            gdi::DeleteObject(br);
            gdi::DeleteObject(rgn);
        }
    }

    picLoadingMsg.setBorderStyle(0);
    picTemp.setBorderStyle(0);
    picTemp2.setBorderStyle(0);

    Timer1.setEnabled(false);
    Timer1.Tick.connect([this] { Timer1_Timer(); });

    picDisp.MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseDown(b, s, x, y); });
    picDisp.MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseMove(b, s, x, y); });
    picDisp.MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picDisp_MouseUp(b, s, x, y); });
    picDisp.DblClick.connect([this] { picDisp_DblClick(); });
    // The key code is passed by reference, so picDisp_KeyDown can set it to 0 once it has used the
    // key itself.
    picDisp.KeyDown.connect([this](int16_t &k, int16_t s) { picDisp_KeyDown(k, s); });
    picDisp.KeyUp.connect([this](int16_t &k, int16_t s) { picDisp_KeyUp(k, s); });
    picDisp.OLEDragOver.connect([this](const QStringList &d, int32_t &e, int16_t b, int16_t s, float x,
                                       float y, int16_t st) { picDisp_OLEDragOver(d, e, b, s, x, y, st); });
    picDisp.OLEDragDrop.connect([this](const QStringList &d, int32_t &e, int16_t b, int16_t s, float x,
                                       float y) { picDisp_OLEDragDrop(d, e, b, s, x, y); });
    // The control's own surface passes drags and drops on as if at (1, 1) of picDisp.
    OLEDragOver.connect([this](const QStringList &d, int32_t &e, int16_t b, int16_t s, float, float,
                               int16_t st) { picDisp_OLEDragOver(d, e, b, s, 1, 1, st); });
    OLEDragDrop.connect([this](const QStringList &d, int32_t &e, int16_t b, int16_t s, float, float) {
        picDisp_OLEDragDrop(d, e, b, s, 1, 1);
    });
    Click.connect([this] { UserControl_Click(); });
    MouseMove.connect([this](int16_t b, int16_t s, float x, float y) { UserControl_MouseMove(b, s, x, y); });
    Resize.connect([this] { UserControl_Resize(); });
    wheel_.Allowed = [this] { return hasImage(); };
    wheel_.Attach(*this);
    wheel_.Attach(picDisp);
    HsbDisp.Change.connect([this] { HsbDisp_Change(); });
    // Dragging a bar's thumb and changing its value run the same handler, so the image follows
    // during the drag and not just at its end.
    HsbDisp.Scroll.connect([this] { HsbDisp_Change(); });
    VsbDisp.Change.connect([this] { VsbDisp_Change(); });
    VsbDisp.Scroll.connect([this] { VsbDisp_Change(); });
    // Moves over the rulers count as moves over the control's background.
    picRulerHor.MouseMove.connect(
        [this](int16_t, int16_t, float, float) { UserControl_MouseMove(1, 1, 0, 0); });
    picRulerVer.MouseMove.connect(
        [this](int16_t, int16_t, float, float) { UserControl_MouseMove(1, 1, 0, 0); });
    picJunctionRulers.DblClick.connect([this] { picJunctionRulers_DblClick(); });
}

void ucViewport::DrawLoadingBox() {
    picLoadingMsg.setScaleMode(ui::vbPixels);
    picLoadingMsg.setAutoRedraw(true);
    picLoadingMsg.Move(0, 0, 150, 50);
    picLoadingMsg.setBackColor(viewportBackColor_);
    picLoadingMsg.setForeColor(kCyan);
    picLoadingMsg.Cls();
    const QString l1 = QStringLiteral("Loading"), l2 = QStringLiteral("Please wait ....");
    picLoadingMsg.setCurrentY(1);
    // Centres the line: a text 60 pixels wide in the 150 pixel box starts at 45. The second line
    // is shifted 4 pixels further right, so the same width would start at 49.
    picLoadingMsg.setCurrentX((picLoadingMsg.ScaleWidth() - picLoadingMsg.TextWidth(l1)) / 2);
    picLoadingMsg.Print(l1);
    picLoadingMsg.setCurrentY(30);
    picLoadingMsg.setCurrentX((picLoadingMsg.ScaleWidth() - picLoadingMsg.TextWidth(l2)) / 2 + 4);
    picLoadingMsg.Print(l2);
    picLoadingMsg.setPicture(picLoadingMsg.Image());
}

// ---- tools ------------------------------------------------------------------------------------------
void ucViewport::setTool(int32_t canvasOp, std::shared_ptr<ViewportTool> tool) {
    // One tool is kept per CanvasOp, and a new one replaces the old. A null removes the entry,
    // after which tool() falls back to the one registered under kAnyOtherCanvasOp.
    if (tool)
        tools_[canvasOp] = std::move(tool);
    else
        tools_.erase(canvasOp);
}

// The result is borrowed from tools_ and stays valid only while its entry does. It is null when
// neither the operation nor the fallback has a tool, so callers test it.
ViewportTool *ucViewport::tool(int32_t canvasOp) const {
    auto it = tools_.find(canvasOp);
    if (it == tools_.end())
        it = tools_.find(kAnyOtherCanvasOp);
    return it == tools_.end() ? nullptr : it->second.get();
}

// A null is ignored, which keeps the service in use in place.
void ucViewport::setCanvasFilter(std::unique_ptr<CanvasFilterService> f) {
    if (f)
        canvasFilter_ = std::move(f);
}

void ucViewport::picDisp_MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    if (!Enabled())
        return;
    // droppedButtons_ is a set of button bits whose coming release must reach no tool. A new press
    // clears its own bit, which may be left over from a release that did not arrive: with 2 set,
    // pressing button 2 gives 2 & ~2 = 0.
    droppedButtons_ = int16_t(droppedButtons_ & ~Button);
    if ((gesture_.active || finishedHeld_ == kOnView) && gesture_.source == kOnView &&
        Button != gesture_.button) {
        // Another button goes down while the gesture's is held. A right press during a left drag
        // that shows only a rubber band takes the band back: nothing is drawn. Otherwise the gesture
        // ends first, as its release would end it, so what it drew stays with one undo step. Either
        // way the held button drags nothing more. A left press then starts a gesture of its own; any
        // other press reaches no tool. The release of the button whose part is over reaches none
        // either.
        ViewportTool *t = tool(canvasOp_);
        if (Button == 2 && gesture_.active && gesture_.button == 1 && t) {
            bool takenBack = false;
            {
                // While this count is above zero, finishGestureBeforeChange does nothing. A tool
                // may therefore change a property such as CanvasOp from its own handler without
                // its gesture being released underneath it.
                const sys::CountWhile running(toolHandlersRunning_);
                takenBack = t->TakeBackDrag(*this);
            }
            if (takenBack) {
                // The left button is still physically down. finishedHeld_ remembers that, so
                // followGesture reports later moves as buttonless and endGesture swallows the
                // release.
                gesture_.active = false;
                finishedHeld_ = kOnView;
                droppedButtons_ = int16_t(droppedButtons_ | Button);
                return;
            }
        }
        // Does nothing if the gesture was finished earlier and its button is merely still held.
        FinishGestureInFlight();
        if (Button != 1) {
            droppedButtons_ = int16_t(droppedButtons_ | Button);
            return;
        }
        // finishedHeld_ can describe only one held button and the new gesture needs it cleared, so
        // the old button moves to droppedButtons_. Example: button 2 is held and 1 goes down; bit
        // 2 is set, and the later release of 2 returns early in picDisp_MouseUp while the left
        // drag goes on.
        droppedButtons_ = int16_t(droppedButtons_ | gesture_.button);
        finishedHeld_ = kNoSource;
    }
    beginGesture(kOnView, Button, Shift, X, Y);
    // Looked up only now, because a release run above may have changed canvasOp_.
    if (ViewportTool *t = tool(canvasOp_)) {
        const sys::CountWhile running(toolHandlersRunning_);
        t->MouseDown(*this, Button, Shift, X, Y);
    }
}

// The markers are children of the rulers, so their places count from the ruler's corner, which
// buildChildren puts 17 pixels in. With picDisp at 20 and X at 30 the horizontal marker goes to 20
// + 30 - 17 = 33.
void ucViewport::MoveRulerMarkers(float X, float Y) {
    if (!showRulers_)
        return;
    shpMarkerW.setLeft(picDisp.Left() + X - 17);
    shpMarkerH.setTop(picDisp.Top() + Y - 17);
    if (!shpMarkerW.Visible() || !shpMarkerH.Visible()) {
        shpMarkerW.setVisible(true);
        shpMarkerH.setVisible(true);
    }
}

void ucViewport::picDisp_MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    if (!Enabled())
        return;
    droppedButtons_ = int16_t(droppedButtons_ & Button); // a button no longer held is done with
    // Has to run before the tool sees the move: it takes Button by reference and may set it to 0,
    // or first run a release that was missed. A registered tool then gets the move alone; the
    // markers and cursor below are handled here only when there is none.
    followGesture(kOnView, Button, Shift, X, Y);
    if (ViewportTool *t = tool(canvasOp_)) {
        const sys::CountWhile running(toolHandlersRunning_);
        t->MouseMove(*this, Button, Shift, X, Y);
        return;
    }
    MoveRulerMarkers(X, Y);
    st_.PointerOverPicture = true;
    UpdateCanvasCursor(X, Y);
}

void ucViewport::picDisp_MouseUp(int16_t Button, int16_t Shift, float X, float Y) {
    // This release belongs to a press that was dropped or a gesture that is over, so only its bit
    // is cleared.
    if (droppedButtons_ & Button) {
        droppedButtons_ = int16_t(droppedButtons_ & ~Button);
        return;
    }
    // endGesture stands first so that the gesture is closed even if the control was disabled
    // during the drag. The other order would leave it active with no button down.
    if (endGesture(kOnView) || !Enabled())
        return;
    runViewRelease(Button, Shift, X, Y);
}

// ---- the gesture in flight ------------------------------------------------------------------------

namespace {
// The canvases whose button is held: a modal window, a message box or a menu that opens meanwhile
// takes the release from them, so they finish their gestures as it opens.
std::vector<ucViewport *> &canvasesHeld() {
    // Entries are added by beginGesture, at most once per canvas, and are not owned. A canvas can
    // stay listed after its release; FinishBeforeNestedLoop or the destructor takes it out.
    static std::vector<ucViewport *> held;
    return held;
}

void finishHeldGestures() {
    // A copy: a release may open a window of its own, or end another canvas.
    const std::vector<ucViewport *> held = canvasesHeld();
    // Each pointer is looked up in the live list before it is used, since finishing one canvas may
    // have destroyed another. Until found there it is only compared, not dereferenced.
    for (ucViewport *v : held)
        if (std::find(canvasesHeld().begin(), canvasesHeld().end(), v) != canvasesHeld().end())
            v->FinishBeforeNestedLoop();
}
} // namespace

// Starts the record that the other gesture methods work from: source, button, shift state and last
// position. It also clears finishedHeld_, so the release of this press will reach the tool.
void ucViewport::beginGesture(int16_t source, int16_t button, int16_t shift, float x, float y) {
    finishedHeld_ = kNoSource;
    gesture_ = Gesture{true, source, button, shift, x, y};
    std::vector<ucViewport *> &held = canvasesHeld();
    if (std::find(held.begin(), held.end(), this) == held.end())
        held.push_back(this);
    // A static initialiser runs once, so the hook is registered at the first press on whichever
    // canvas and not again for later ones.
    static const bool hooked = [] {
        sys::AddBeforeNestedLoop([] { finishHeldGestures(); }); // for the program's life
        return true;
    }();
    (void)hooked;
}

void ucViewport::forgetHeld() {
    std::vector<ucViewport *> &held = canvasesHeld();
    held.erase(std::remove(held.begin(), held.end(), this), held.end());
}

// A canvas with no active gesture only drops out of the list. One that is finished here stays
// listed until the next nested loop, where it is found inactive and removed.
void ucViewport::FinishBeforeNestedLoop() {
    if (!gesture_.active)
        forgetHeld();
    else
        finishGestureBeforeChange();
}

// Compares the buttons reported with a move against the recorded gesture. With button 1 recorded,
// a move reporting 1 updates the last place; one reporting 0 means the release was missed, and it
// is run now. A gesture already finished gets Button set to 0 while its button stays down.
void ucViewport::followGesture(int16_t source, int16_t &Button, int16_t Shift, float X, float Y) {
    const bool held = (gesture_.active || finishedHeld_ == source) && gesture_.source == source;
    if (!held)
        return;
    if (!(Button & gesture_.button)) {
        // The button is up: its release went elsewhere (a window that took the pointer meanwhile
        // got it). What the gesture drew is not lost: it ends as that release would have ended it,
        // at the last place reported, and this motion is one without a button.
        if (gesture_.active) {
            FinishGestureInFlight();
            Button = 0;
        }
        // FinishGestureInFlight has just set finishedHeld_, but here the button is already up and
        // no release will follow. Left set, it would swallow the release of something else.
        gesture_.active = false;
        finishedHeld_ = kNoSource;
    } else if (finishedHeld_ == source) {
        Button = 0; // the gesture of the held button was finished: it drags nothing any more
    } else {
        gesture_.shift = Shift;
        gesture_.x = X, gesture_.y = Y;
    }
}

// Answers true if the release is that of a gesture already finished, which the caller must not run
// again. Otherwise it marks the gesture as over and answers false, also when none was active, and
// the caller carries on with the release.
bool ucViewport::endGesture(int16_t source) {
    if (finishedHeld_ == source) {
        finishedHeld_ = kNoSource;
        return true;
    }
    if (gesture_.source == source)
        gesture_.active = false;
    return false;
}

// Counted in releasesRunning_, not in toolHandlersRunning_, so ChangePending answers true as long
// as the tool's release is at work.
void ucViewport::runViewRelease(int16_t Button, int16_t Shift, float X, float Y) {
    const sys::CountWhile running(releasesRunning_);
    if (ViewportTool *t = tool(canvasOp_))
        t->MouseUp(*this, Button, Shift, X, Y);
}

bool ucViewport::FinishGestureInFlight() {
    if (!gesture_.active)
        return false;
    // The copy is taken and the flag cleared before the release runs. If the tool changes CanvasOp
    // in its release, finishGestureBeforeChange comes back here, finds nothing active and does not
    // run the release twice. finishedHeld_ covers the real release still to come.
    const Gesture g = gesture_;
    gesture_.active = false;
    finishedHeld_ = g.source;
    if (g.source == kOnView)
        runViewRelease(g.button, g.shift, g.x, g.y);
    else
        runGripRelease();
    return true;
}

// Called by setters before they change what a drag depends on. Inside a tool's press, move or key
// handler it leaves the gesture alone.
void ucViewport::finishGestureBeforeChange() {
    if (toolHandlersRunning_ == 0)
        FinishGestureInFlight();
}

// True while the image may hold something not yet settled: a release at work, a floating region, a
// polygon with at least two points or a Bezier curve. A polygon with a single point does not
// count.
bool ucViewport::ChangePending() const {
    return releasesRunning_ > 0 || RegionPastedOrMoved() ||
           (PolygonInProgress() && st_.PolygonPointCount >= 2) || BezierInProgress();
}

void ucViewport::picDisp_KeyDown(int16_t &KeyCode, int16_t Shift) {
    // The page keys go to the vertical bar first and reach the tool only if StepScrollBar answers
    // false.
    if ((KeyCode == ui::vbKeyPageUp || KeyCode == ui::vbKeyPageDown) &&
        StepScrollBar(VsbDisp, KeyCode == ui::vbKeyPageUp ? -VsbDisp.LargeChange() : VsbDisp.LargeChange())) {
        KeyCode = 0;
        return;
    }
    if (ViewportTool *t = tool(canvasOp_)) {
        const sys::CountWhile running(toolHandlersRunning_);
        t->KeyDown(*this, KeyCode, Shift);
    }
}

void ucViewport::picDisp_KeyUp(int16_t &KeyCode, int16_t Shift) {
    if (ViewportTool *t = tool(canvasOp_)) {
        const sys::CountWhile running(toolHandlersRunning_);
        t->KeyUp(*this, KeyCode, Shift);
    }
}

// Only raises a flag, and only for operation 3, the one PolygonInProgress tests for; the polygon's
// state is not changed here.
void ucViewport::picDisp_DblClick() {
    if (canvasOp_ == 3)
        st_.DblClickPending = true;
}

// ---- properties -------------------------------------------------------------------------------------
int32_t ucViewport::ViewportWidth() const {
    // In twips, unlike the net sizes below, which are in pixels: 400 pixels at 15 twips each give
    // 6000.
    return Rounded(ui::Twips::FromPixelsX(widget()->width()));
}

int32_t ucViewport::ViewportHeight() const {
    return Rounded(ui::Twips::FromPixelsY(widget()->height()));
}

// The pixels left for the image across: 2 come off for the edges, 17 for the vertical bar and 17
// for the rulers. A client width of 400 with both shown gives 400 - 2 - 17 - 17 = 364. A very
// small control can give a negative result.
int32_t ucViewport::ViewportNetScaleWidth() const {
    int32_t w = clientWidthPx() - 2;
    if (VsbDisp.Visible())
        w -= 17;
    if (showRulers_)
        w -= 17;
    return w;
}

int32_t ucViewport::ViewportNetScaleHeight() const {
    int32_t h = clientHeightPx() - 2;
    // The horizontal bar is the one that costs height, as the vertical one costs width.
    if (HsbDisp.Visible())
        h -= 17;
    if (showRulers_)
        h -= 17;
    return h;
}

// Kept within 1 to 3: 0 and negative values become 1, and 4 or more becomes 3.
void ucViewport::setViewportMargin(int32_t v) {
    viewportMargin_ = v <= 0 ? 1 : (v >= 4 ? 3 : v);
    if (hasImage())
        ViewportResize();
}

void ucViewport::setSuspendCanvasResizeByEdgeDragging(bool v) {
    suspendCanvasResize_ = v;
    if (!hasImage())
        return;
    // Hidden first, so each early return below leaves the grips off. They come back only at
    // operation 20 and magnification 1, with no scroll bar, no movable region and a screen mode
    // other than 0.
    ShowResizeGrips(false);
    bool v1 = false, h1 = false;
    GetScrollBarVisibilityInfo(v1, h1);
    if (v1 || h1 || canvasOp_ != 20 || viewportScreenMode_ == 0 || magnify_ != 1 || regionMoveReady_)
        return;
    // Both sides must be under 6 for this to apply: a 5 x 5 image gets no grips, a 5 x 20 one
    // does.
    if (DIB.DIBWidth() < 6 && DIB.DIBHeight() < 6)
        return;
    if (v)
        return;
    // Placed before they are shown, so they do not appear at their old positions.
    PositionResizeGrips();
    PositionDragShape();
    ShowResizeGrips(true);
}

bool ucViewport::PolygonInProgress() const {
    return canvasOp_ == 3 && st_.PolygonActive && !st_.PolygonAtFirstPoint;
}

// Puts back the image from ScratchDIB, the backup taken before the polygon was drawn. The sizes
// must match, as a backup of another size cannot belong to the present image. At the first point
// there is nothing to restore and only the state is cleared. The view is not repainted; callers do
// that.
void ucViewport::PolygonAbort() {
    if (!st_.PolygonActive)
        return;
    if (!st_.PolygonAtFirstPoint && ScratchDIB.DIBhDIB() && hasImage() &&
        ScratchDIB.DIBWidth() == DIB.DIBWidth() && ScratchDIB.DIBHeight() == DIB.DIBHeight()) {
        blitDIB(ScratchDIB, DIB, 0, 0, DIB.DIBWidth(), DIB.DIBHeight(), 0, 0, gdi::SRCCOPY);
        ScratchDIB.ClearUp();
    }
    st_.PolygonActive = false;
    st_.PolygonPointCount = 0;
}

// Reading this property has a side effect: a polygon past its first point is aborted and the view
// rendered again before the value is returned.
int16_t ucViewport::PolygonDrawMethod() {
    if (st_.PolygonActive && !st_.PolygonAtFirstPoint) {
        PolygonAbort();
        RenderViewport();
    }
    return polygonDrawMethod_;
}

void ucViewport::setPolygonDrawMethod(int16_t v) {
    polygonDrawMethod_ = v;
    // Only the flags are cleared for method 1; putting the image back is PolygonAbort's part.
    if (v == 1) {
        st_.PolygonActive = false;
        st_.PolygonAtFirstPoint = false;
    }
}

// Restores the backup under the same size test as PolygonAbort and leaves rendering to the caller.
// The nodes are hidden even if no curve was pending.
void ucViewport::BezierAbort() {
    if (st_.BezierInProgress) {
        if (ScratchDIB.DIBhDIB() && hasImage() && ScratchDIB.DIBWidth() == DIB.DIBWidth() &&
            ScratchDIB.DIBHeight() == DIB.DIBHeight()) {
            blitDIB(ScratchDIB, DIB, 0, 0, DIB.DIBWidth(), DIB.DIBHeight(), 0, 0, gdi::SRCCOPY);
            ScratchDIB.ClearUp();
        }
        st_.BezierInProgress = false;
    }
    SetBezierNodesVisible(false);
}

// Counts of 1 and 2 mean that points are still awaited; 0 is idle and 3 is no longer in progress.
bool ucViewport::ArcInProgress() const {
    return canvasOp_ == 5 && (st_.ArcPointCount == 1 || st_.ArcPointCount == 2);
}

// Resets the count and the preview flag only; neither the image nor the display is touched.
void ucViewport::ArcAbort() {
    if (hasImage() && canvasOp_ == 5 && (st_.ArcPointCount == 1 || st_.ArcPointCount == 2)) {
        st_.ArcPointCount = 0;
        st_.ArcPreviewShown = false;
    }
}

// A pending Bezier curve is drawn again by the Bezier tool; without one registered it stays as it is.
void ucViewport::setBezierOpacity(int16_t v) {
    bezierOpacity_ = v;
    if (st_.BezierInProgress) {
        DrawBezierCurve();
        RenderViewport();
    }
}

void ucViewport::setBezierRoundCap(bool v) {
    bezierRoundCap_ = v;
    // Type 1 is not redrawn for a change of cap, and setBrushSize leaves it alone too; opacity and
    // colour redraw a pending curve of every type.
    if (st_.BezierInProgress && bezierType_ != 1) {
        DrawBezierCurve();
        RenderViewport();
    }
}

void ucViewport::setColorToUse(int32_t v) {
    colorToUse_ = v;
    if (st_.BezierInProgress) {
        DrawBezierCurve();
        RenderViewport();
    }
}

// The pending curve is taken back while the old type is still set, and the new type holds from the
// next curve on.
void ucViewport::setBezierType(int16_t v) {
    if (st_.BezierInProgress) {
        BezierAbort();
        RenderViewport();
    }
    bezierType_ = v;
}

// A pending Bezier curve survives a new size and is redrawn with it, except type 1. Without one,
// other unfinished shapes are aborted, and the view is rendered only if there were some.
void ucViewport::setBrushSize(int32_t v) {
    brushSize_ = v;
    if (st_.BezierInProgress) {
        if (bezierType_ != 1) {
            DrawBezierCurve();
            RenderViewport();
        }
        return;
    }
    bool aborted = false;
    AbortPendingShapes(aborted);
    if (aborted)
        RenderViewport();
}

void ucViewport::setMagnifyGlassFactor(int16_t v) {
    magnifyGlassFactor_ = v;
    if (canvasOp_ == 18 && hasImage())
        DrawMagnifyGlass();
}

void ucViewport::GetMagnifyGlassSizeInfo(int32_t &inW, int32_t &inH) const {
    inW = st_.GlassWidth;
    inH = st_.GlassHeight;
}

void ucViewport::setFitInView(int16_t v) {
    // Done before the new value is stored, so a release run here still works with the old fit.
    endToolStateForFit();
    fitInView_ = v;
}

void ucViewport::setFitInEvenIfSmaller(bool v) {
    endToolStateForFit();
    fitInEvenIfSmaller_ = v;
}

// A gesture in flight ends as its release would; a polygon or Bezier curve drawn into the image over
// its backup goes back as at a change of tool (the fitted view maps no press to its points), so the
// image holds no figure that the reset below would leave unrecorded. The host lays the view out next.
void ucViewport::endToolStateForFit() {
    // The order matters: the release may itself leave a figure pending, which the next call takes
    // back, and the reset would wipe the state needed to recognise it.
    finishGestureBeforeChange();
    bool aborted = false;
    AbortPendingShapes(aborted);
    ResetViewportToolState();
}

void ucViewport::setToShowPixelRGB(bool v) {
    toShowPixelRGB_ = v;
    if (!v)
        picDisp.setToolTipText(QString());
}

void ucViewport::setViewportScreenMode(int32_t v) {
    viewportScreenMode_ = v;
    if (hasImage())
        ViewportResize();
}

void ucViewport::setCanvasOp(int32_t v) {
    // Operation 20 is let through even when already current, so setting it again serves as a full
    // reset of the tool state.
    if (v != 20 && v == canvasOp_)
        return;
    // Everything down to the assignment of canvasOp_ has to see the old operation: the release
    // goes to tool(canvasOp_), the glass is put away only for 18, and tests such as
    // PolygonInProgress and ArcInProgress compare against it.
    finishGestureBeforeChange();
    Timer1.setEnabled(false);
    if (canvasOp_ == 18)
        ToggleMagnifyGlass(false);
    bool aborted = false;
    AbortPendingShapes(aborted);
    ResetViewportToolState();
    canvasOp_ = v;
    // No pointer position is known here, so a point outside the image is passed.
    float x = -1, y = -1;
    UpdateCanvasCursor(x, y);
    // The glass opens only over an image at least a fifth of its size each way. With the 194 pixel
    // template the limit is 38.8, so 39 x 39 qualifies and 38 x 39 does not.
    if (v == 18 && hasImage() && DIB.DIBWidth() >= 0.2 * st_.GlassWidth &&
        DIB.DIBHeight() >= 0.2 * st_.GlassHeight)
        ToggleMagnifyGlass(true);
    RenderViewport();
}

// More than the stored flag: the operation must be 11, 12 or 15, DIBregion must hold a bitmap, and
// the rectangle must span more than 1 both ways. DragX1 = 10 with DragX2 = 11 is refused, with 12
// accepted.
bool ucViewport::RegionMoveReady() const {
    if (canvasOp_ != 11 && canvasOp_ != 12 && canvasOp_ != 15)
        return false;
    if (!DIBregion.DIBhDIB())
        return false;
    if (!(st_.DragX2 - st_.DragX1 > 1 && st_.DragY2 - st_.DragY1 > 1))
        return false;
    return regionMoveReady_;
}

void ucViewport::setRegionMoveReady(bool v) {
    if ((canvasOp_ != 11 && canvasOp_ != 12) || !DIBregion.DIBhDIB())
        return;
    regionMoveReady_ = v;
    // Letting go of the region clears the paste flags directly and not through setPasteOn, so
    // TakeBackPaste does not run and the image keeps what was placed in it.
    if (!v) {
        st_.RegionDragging = false;
        pasteOn_ = false;
        pasteOnText_ = false;
        regionPastedOrMoved_ = false;
        RenderViewport();
        // With the rectangle at zero, RegionMoveReady answers false whatever the flag says, since
        // 0 - 0 is not above 1.
        st_.DragX1 = st_.DragY1 = st_.DragX2 = st_.DragY2 = 0;
    }
}

// The three flags count only while the region is movable; a leftover flag without one gives false.
bool ucViewport::RegionPastedOrMoved() const {
    if (!RegionMoveReady())
        return false;
    return pasteOnText_ || pasteOn_ || regionPastedOrMoved_;
}

void ucViewport::setRegionPastedOrMoved(bool v) {
    if (RegionMoveReady())
        regionPastedOrMoved_ = v;
}

// Taking back a floating paste (or placed text): the image as it was under it, the tool at 20.
void ucViewport::TakeBackPaste(bool v, bool wasOn) {
    // Acts only when a flag goes from on to off, with a movable region and a snapshot to return
    // to.
    if (v || !wasOn || !RegionMoveReady() || !hasImage() || !DIBsnap.DIBhDIB())
        return;
    blitDIB(DIBsnap, DIB, 0, 0, DIB.DIBWidth(), DIB.DIBHeight(), 0, 0, gdi::SRCCOPY);
    // Cleared before the change of tool, so whatever setCanvasOp runs finds no floating region.
    // The snapshot has been copied back by then, and the bitmaps can be released afterwards.
    regionMoveReady_ = false;
    setCanvasOp(20);
    DIBsnap.ClearUp();
    DIBregion.ClearUp();
    DIBmask.ClearUp();
    st_.DragX1 = st_.DragY1 = st_.DragX2 = st_.DragY2 = 0;
    ViewportPicPaint();
}

void ucViewport::setPasteOn(bool v) {
    // Needs the old flag to recognise the change from on to off, so the new value is stored after
    // it.
    TakeBackPaste(v, pasteOn_);
    pasteOn_ = v;
}

void ucViewport::setPasteOnText(bool v) {
    TakeBackPaste(v, pasteOnText_);
    pasteOnText_ = v;
}

void ucViewport::setGripsForViewportResizeByDragging(int32_t v) {
    // Values outside 0 to 2 become 0. Modes 0 and 1 show the grips and lay the view out again;
    // mode 2 hides them, with the first grip standing for the whole set.
    gripsMode_ = (v < 0 || v > 2) ? 0 : v;
    if (gripsMode_ == 0 || gripsMode_ == 1) {
        ShowResizeGrips(true);
        ViewportResize();
    } else if (picGrip[0]->Visible()) {
        ShowResizeGrips(false);
    }
}

void ucViewport::setShowRulers(bool v) {
    showRulers_ = v;
    picRulerHor.setVisible(v);
    picRulerVer.setVisible(v);
    picJunctionRulers.setVisible(v);
    if (v)
        picJunctionRulers.ZOrder(0);
    // Comes last because the net sizes depend on showRulers_: turning the rulers on takes 17
    // pixels each way.
    ViewportResize();
}

void ucViewport::ClearXYlines() {
    if (hasImage())
        ClearDispOverlay();
    st_.XYLinesShown = false;
}

void ucViewport::ClearDispOverlay() {
    // picDisp keeps no drawing of its own (AutoRedraw is off), so this wipes what was drawn on the
    // display and leaves the pixels of DIB alone.
    picDisp.Cls();
}

// Also clears the in-progress and dragging flags, even when showing the nodes. Code that starts a
// curve must therefore set BezierInProgress after this call.
void ucViewport::SetBezierNodesVisible(bool visible) {
    for (auto &n : imgNode)
        n->setVisible(visible);
    st_.BezierInProgress = false;
    st_.BezierDragging = false;
}

void ucViewport::updateBezierNodePositions() {
    // The scroll position may have changed since the last call, and the places below are counted
    // from it.
    RefreshVisibleStart();
    for (size_t i = 0; i < imgNode.size(); ++i) {
        // Centres the 7 pixel node on the magnified image pixel. For point 20, visible start 5 and
        // magnification 4: 15 * 4 - 3 + 2 = 59, so the node covers 59 to 65 around 62, the middle
        // of that pixel.
        imgNode[i]->setLeft((st_.BezierPoints[i].x - st_.VisibleStartX) * magnify_ - 3 + magnify_ / 2);
        imgNode[i]->setTop((st_.BezierPoints[i].y - st_.VisibleStartY) * magnify_ - 3 + magnify_ / 2);
    }
}

// A thin antialiased line into the image's pixels: each step along the longer axis covers the two
// pixels nearest the exact line, weighted by distance, times the alpha factor.
void ucViewport::BitsLineAAThinnest(int32_t inX1, int32_t inY1, int32_t inX2, int32_t inY2, int32_t inColor,
                                    float inThickness, float inAlphaFactor) {
    if (!hasImage() || DIB.DIBbpp() != 32)
        return;
    const int32_t w = DIB.DIBWidth(), h = DIB.DIBHeight();
    // Thickness does not widen the line, it only weakens it: 0.5 with an alpha of 0.8 gives 0.4,
    // and values above 1 count as 1.
    const float a0 = std::clamp(inAlphaFactor, 0.0f, 1.0f) * std::clamp(inThickness, 0.0f, 1.0f);
    const uint8_t cb = uint8_t((inColor >> 16) & 0xFF), cg = uint8_t((inColor >> 8) & 0xFF),
                  cr = uint8_t(inColor & 0xFF);
    // Moves each colour byte towards the line's colour by the share `a`: from 100 towards 200 at
    // 0.25 gives 125. Points outside the image are skipped, so the line may start or end beyond
    // it. The fourth byte is left as it was.
    auto plot = [&](int32_t x, int32_t y, float a) {
        if (x < 0 || y < 0 || x >= w || y >= h || a <= 0.0f)
            return;
        const int32_t row = DIB.BottomUp() ? y : h - 1 - y;
        uint8_t *p = DIB.DIBBitsPtr() + size_t(row) * size_t(DIB.BytesPerScanline()) + size_t(x) * 4;
        p[0] = uint8_t(std::nearbyint(p[0] + (cb - p[0]) * a));
        p[1] = uint8_t(std::nearbyint(p[1] + (cg - p[1]) * a));
        p[2] = uint8_t(std::nearbyint(p[2] + (cr - p[2]) * a));
    };
    const int32_t dx = inX2 - inX1, dy = inY2 - inY1;
    const int32_t n = std::max(std::abs(dx), std::abs(dy));
    // A line of one point is drawn directly; the loop below would divide by zero.
    if (n == 0) {
        plot(inX1, inY1, a0);
        return;
    }
    // Both ends are included. For (0, 0) to (4, 2), step 1 is at x = 1, y = 0.5, so rows 0 and 1
    // get half the strength each; at step 2, y is exactly 1 and row 1 gets it in full.
    for (int32_t i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        const float fx = inX1 + dx * t, fy = inY1 + dy * t;
        if (std::abs(dx) >= std::abs(dy)) {
            const int32_t y0 = int32_t(std::floor(fy));
            const float f = fy - float(y0);
            plot(int32_t(std::nearbyint(fx)), y0, a0 * (1.0f - f));
            plot(int32_t(std::nearbyint(fx)), y0 + 1, a0 * f);
        } else {
            // floor, not a cast, keeps the share right left of the image: -0.5 gives column -1 and
            // a share of 0.5, where a cast would give 0 and -0.5.
            const int32_t x0 = int32_t(std::floor(fx));
            const float f = fx - float(x0);
            plot(x0, int32_t(std::nearbyint(fy)), a0 * (1.0f - f));
            plot(x0 + 1, int32_t(std::nearbyint(fy)), a0 * f);
        }
    }
}

// The bitmaps come source first but the coordinates destination first: (dx, dy) is the place in
// dst and (sx, sy) the one in src. A missing bitmap or an empty block copies nothing and reports
// nothing.
void ucViewport::blitDIB(clsDIB &src, clsDIB &dst, int32_t dx, int32_t dy, int32_t w, int32_t h, int32_t sx,
                         int32_t sy, uint32_t rop) {
    if (!src.DIBhDIB() || !dst.DIBhDIB() || w <= 0 || h <= 0)
        return;
    gdi::BitBlt(dst.DIBhDC(), dx, dy, w, h, src.DIBhDC(), sx, sy, rop);
}
