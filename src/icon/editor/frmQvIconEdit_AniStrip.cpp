// The animated-cursor panel's film strip, its test animation, the panel's drag and the frame
// operations between the panel and the editing area.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

// Paints the frames of an animated cursor as a vertical strip of cells, plays them on a timer, and
// adds, deletes, reorders or exchanges them with the editing area. Frame numbers start at 1: the
// picture arrays are indexed by the number itself, AniFrameInfo by the number minus one, so an
// edit has to change both in step. Strip and test share DrawAniFrameInto, which overwrites scratch
// boxes and the global gAlphaPlane with each call. Edits end by redrawing the strip, which leaves
// its cells unmarked, and then marking AniCurrentFrame.
constexpr int kCell = frmQvIconEdit::kFilmCell;

} // namespace

// ---- drawing frames ----------------------------------------------------------------------------

void frmQvIconEdit::PutAniFrame(ui::PictureBox &inBox, const gdi::PicturePtr &inPic) {
    SizePictureBoxClient(inBox, AniFrameWidth, AniFrameHeight);
    inBox.setPicture(inPic);
}

// Expects inAlpha to hold the alpha picture at frame size already. The low byte of a pixel is its
// alpha; FrameFromEditingArea writes the same value to all three channels, so one is enough.
void frmQvIconEdit::AlphaPictureToPlane(ui::PictureBox &inAlpha) {
    gAlphaPlane.redim(0, AniFrameWidth - 1, 0, AniFrameHeight - 1);
    const gdi::HDC dc = inAlpha.hDC();
    for (int y = 0; y < AniFrameHeight; ++y)
        for (int x = 0; x < AniFrameWidth; ++x)
            gAlphaPlane(x, y) = uint8_t(gdi::GetPixel(dc, x, y) & 0xFF);
}

// Frame k as a 32 x 32 thumbnail at (x, y) of inTarget: an alpha frame blended onto inBackColor, any
// other through its mask (AND) and image (XOR) over what is there.
void frmQvIconEdit::DrawAniFrameInto(ui::PictureBox &inTarget, int32_t x, int32_t y, int16_t k,
                                     int32_t inBackColor) {
    PutAniFrame(picImageTemp, AniFrameImage[size_t(k)]);
    PutAniFrame(picMaskTemp, AniFrameMask[size_t(k)]);
    const gdi::HDC dst = inTarget.hDC();
    if (AniFrameInfo[size_t(k - 1)].BPP == 32) {
        PutAniFrame(picTemp, AniFrameAlpha[size_t(k)]);
        // picTemp holds the alpha picture here and becomes the output of the blend just below, so
        // its values have to be read into gAlphaPlane first.
        AlphaPictureToPlane(picTemp);
        {
            PictureBoxIconPicture out(picTemp);
            DrawAlphaPreviewOnColor(picMaskTemp, picImageTemp, out, inBackColor);
        }
        gdi::StretchBlt(dst, x, y, 32, 32, picTemp.hDC(), 0, 0, AniFrameWidth, AniFrameHeight, gdi::SRCCOPY);
    } else {
        // The AND must come before the XOR. Where the mask is white and the image black, the
        // target stays as it is; where the mask is black, the target becomes 0 and the XOR then
        // puts in the image colour unchanged.
        gdi::StretchBlt(dst, x, y, 32, 32, picMaskTemp.hDC(), 0, 0, AniFrameWidth, AniFrameHeight,
                        gdi::SRCAND);
        gdi::StretchBlt(dst, x, y, 32, 32, picImageTemp.hDC(), 0, 0, AniFrameWidth, AniFrameHeight,
                        gdi::SRCINVERT);
    }
}

// ---- the film strip ------------------------------------------------------------------------------

void frmQvIconEdit::RedrawAniFilmStrip() {
    const int n = AniFrameCount();
    if (n <= 0) {
        ResetAniPanel();
        return;
    }
    // The old picture is dropped before the strip takes its new size, and the scroll range is set
    // after that because it is computed from the new height.
    picFilm->setPicture(nullptr);
    ui::DoEvents();
    SizePictureBoxClient(*picFilm, 60, kCell * n + 2);
    SetFilmScrollRange();
    // The background has to be there before the frames, since those without alpha are combined
    // with the pixels already under them.
    DrawFilmBackground();
    // Frame 1 is drawn at y = 8, frame 3 at 8 + 2 * kCell. The white passed here matters to alpha
    // frames only.
    for (int16_t k = 1; k <= n; ++k)
        DrawAniFrameInto(*picFilm, 13, 8 + kCell * (k - 1), k, 0xFFFFFF);
    // Makes the drawn pixels the box's own picture, so that clearing the surface brings the strip
    // back instead of an empty box.
    picFilm->setPicture(picFilm->Image());
    ui::DoEvents();
}

void frmQvIconEdit::DrawFilmBackground() {
    const int h = num::CLng(picFilm->ScaleHeight());
    // The strip is two pixels higher than its cells, so three frames take four passes, the last of
    // which shows only its top two rows.
    for (int y = 0; y <= h - 1; y += kCell)
        gdi::BitBlt(picFilm->hDC(), 0, y, 60, kCell, picOuterFrame(0).hDC(), 0, 0, gdi::SRCCOPY);
    picFilm->setPicture(picFilm->Image());
}

// Repaints one cell with the plain background, which also removes its mark. Call it for the old
// AniCurrentFrame before that number changes; a number outside the frames is ignored.
void frmQvIconEdit::DrawFilmFrame(int16_t k) {
    if (k < 1 || k > AniFrameCount())
        return;
    // The cell is drawn on a scratch copy of its background, then copied into the strip.
    ui::PictureBox &cell = picFrame(1);
    SizePictureBoxClient(cell, 60, kCell);
    gdi::BitBlt(cell.hDC(), 0, 0, 60, kCell, picOuterFrame(0).hDC(), 0, 0, gdi::SRCCOPY);
    DrawAniFrameInto(cell, 13, 8, k, 0xFFFFFF);
    gdi::BitBlt(picFilm->hDC(), 0, (k - 1) * kCell, 60, kCell, cell.hDC(), 0, 0, gdi::SRCCOPY);
    picFilm->setPicture(picFilm->Image());
}

// Works like DrawFilmFrame but on the background of the marked cell. It does not clear a mark
// elsewhere, so the caller repaints the earlier cell or the whole strip first.
void frmQvIconEdit::MarkFilmFrame(int16_t k) {
    if (k < 1 || k > AniFrameCount())
        return;
    ui::PictureBox &cell = picFrame(1);
    SizePictureBoxClient(cell, 60, kCell);
    gdi::BitBlt(cell.hDC(), 0, 0, 60, kCell, picOuterFrame(1).hDC(), 0, 0, gdi::SRCCOPY);
    DrawAniFrameInto(cell, 13, 8, k, 0xFFFFFF);
    gdi::BitBlt(picFilm->hDC(), 0, (k - 1) * kCell, 60, kCell, cell.hDC(), 0, 0, gdi::SRCCOPY);
    picFilm->setPicture(picFilm->Image());
}

void frmQvIconEdit::SetFilmScrollRange() {
    const int h = num::CLng(picFilmBase->ScaleHeight());
    // With a strip 402 high in a base 300 high, the maximum is 104. A strip that fits gives zero
    // or less and leaves nothing to scroll.
    const int m = num::CLng(picFilm->ScaleHeight()) - h + 2;
    if (m > 0) {
        vsbFilm->setMax(m);
        vsbFilm->setSmallChange(kCell);
        vsbFilm->setLargeChange(h);
    } else {
        vsbFilm->setMax(0);
    }
}

void frmQvIconEdit::vsbFilm_Change() {
    // Integer division rounds down to whole cells: 2 * kCell + 5 becomes 2 * kCell. The strip is
    // moved only in a call that finds the value already rounded; otherwise the value is set and
    // the call ends.
    const int v = vsbFilm->Value() / kCell * kCell;
    if (v != vsbFilm->Value()) {
        vsbFilm->setValue(v);
        return;
    }
    picFilm->setTop(-v);
}

void frmQvIconEdit::ScrollFilmToCurrentFrame() {
    // b is the bottom edge of the current frame within the strip, v the strip offset at the top of
    // the view, and h the height of the view.
    const int h = num::CLng(picFilmBase->ScaleHeight()), v = vsbFilm->Value(), b = AniCurrentFrame * kCell;
    if (b <= h) {
        vsbFilm->setValue(0);
        return;
    }
    // c is the offset that places the frame's bottom edge two pixels above the bottom of the view:
    // b = 240 and h = 200 give 42.
    const int c = b - h + 2;
    if (c >= v) {
        if (b <= v + h)
            return;
        vsbFilm->setValue(std::min(c, vsbFilm->Max()));
    } else {
        // Here the frame ends above the bottom of the view. If its top is not above the view
        // either, nothing moves; otherwise the view goes up by its own height less one cell,
        // stopping at 0.
        if (b >= v + kCell)
            return;
        vsbFilm->setValue(std::max(0, v - h + kCell));
    }
}

void frmQvIconEdit::picFilm_MouseDown() {
    // The button's caption doubles as the running state, so its text must match the one
    // ToggleAniTest sets.
    if (AniFrameCount() >= 1 && cmdANI(22).Caption() == QStringLiteral("Stop"))
        StopAniTest();
}

void frmQvIconEdit::picFilm_MouseUp(float X, float Y) {
    const int n = AniFrameCount();
    if (!(X > 0 && X < picFilm->ScaleWidth() && Y > 0 && Y < picFilm->ScaleHeight()) || n < 1)
        return;
    // Y just below kCell gives frame 1, Y equal to kCell gives frame 2. The two spare rows at the
    // bottom give n + 1, which the next test rejects.
    const int k = int(Y / kCell) + 1;
    if (k > n)
        return;
    // The old cell is repainted while AniCurrentFrame still names it; after the assignment its
    // mark could no longer be found.
    DrawFilmFrame(AniCurrentFrame);
    AniCurrentFrame = int16_t(k);
    ShowAniFrameCaption();
    MarkFilmFrame(AniCurrentFrame);
    UpdateAniButtons();
}

// ---- the test animation ------------------------------------------------------------------------

void frmQvIconEdit::ToggleAniTest() {
    if (cmdANI(22).Caption() != QStringLiteral("Stop")) {
        if (AniFrameCount() < 2) {
            ui::MsgBox(QStringLiteral("As there is only a single frame, animation not feasible."),
                       ui::vbOKOnly, kTitle);
        } else {
            // Caption, timer and AniTestRunning change together, because other methods test one or
            // another of them. AniTestFrame is not reset here.
            cmdANI(22).setCaption(QStringLiteral("Stop"));
            Timer2.setEnabled(true);
            AniTestRunning = true;
        }
    } else {
        cmdANI(22).setCaption(QStringLiteral("Test"));
        Timer2.setEnabled(false);
        AniTestRunning = false;
        picANITest->setPicture(nullptr);
        picANITest->Cls();
    }
    ui::DoEvents();
}

// Unlike the toggle, this stops the test whatever the caption says and leaves the button disabled.
void frmQvIconEdit::StopAniTest() {
    cmdANI(22).setCaption(QStringLiteral("Test"));
    cmdANI(22).setEnabled(false);
    Timer2.setEnabled(false);
    AniTestRunning = false;
    picANITest->setPicture(nullptr);
    picANITest->Cls();
}

void frmQvIconEdit::Timer2_Timer() {
    // Covers a tick that arrives after the test was stopped.
    if (!AniTestRunning)
        return;
    const int n = AniFrameCount();
    if (n < 1) {
        AniTestRunning = false;
        Timer2.setEnabled(false);
        return;
    }
    // Advances before drawing and wraps to 1. The test against the present count also catches a
    // number left too high by a deletion.
    if (++AniTestFrame > n)
        AniTestFrame = 1;
    const int16_t k = AniTestFrame;
    // The interval is set anew at each tick because frames may differ in duration: Jiffies of 5
    // gives 50, while zero or less gives 100.
    const int t = AniFrameInfo[size_t(k - 1)].Jiffies * 10;
    Timer2.setInterval(t >= 1 ? t : 100);
    picANITest->setPicture(nullptr);
    picANITest->Cls();
    // A frame without alpha is combined with what lies under it, so the area is filled first. An
    // alpha frame is copied over the full 32 x 32 and needs no fill.
    if (AniFrameInfo[size_t(k - 1)].BPP != 32)
        picANITest->Line(0, 0, 32, 32, picANITest->BackColor(), ui::Canvas::LineKind::BoxFill);
    DrawAniFrameInto(*picANITest, 0, 0, k, picANITest->BackColor());
    picANITest->Refresh();
}

// ---- dragging the panel ----------------------------------------------------------------------------

void frmQvIconEdit::picANIContainer_MouseDown(int16_t Index, int16_t Button, float X, float Y) {
    if (Index != 0 || Button != ui::vbLeftButton)
        return;
    // The rolled-up panel is not dragged; its click brings it back.
    if (AniPanelRolledUp())
        return;
    // Keeps the grabbed point in panel coordinates; picANIContainer_MouseMove measures the
    // pointer's travel from it.
    AniDragX = X;
    AniDragY = Y;
    AniDragging = true;
}

void frmQvIconEdit::picANIContainer_MouseMove(int16_t Index, int16_t Button, float X, float Y) {
    if (Index != 0 || !AniDragging || Button != ui::vbLeftButton)
        return;
    ui::PictureBox &pan = picANIContainer(0);
    // X and Y are relative to the panel, so adding their distance from the grabbed point keeps
    // that point under the pointer: a panel at 200, grabbed at 30 with the pointer now at 42, goes
    // to 212.
    double left = pan.Left() + X - AniDragX, top = pan.Top() + Y - AniDragY;
    // The panel may not go left of its home position, nor so far right that less than 100 units of
    // it stay inside the form. The same holds for the top below.
    if (left < AniPanelHomeLeft)
        left = AniPanelHomeLeft;
    else if (left > ScaleWidth() - 100)
        left = ScaleWidth() - 100;
    if (top < AniPanelHomeTop)
        top = AniPanelHomeTop;
    else if (top > ScaleHeight() - 100)
        top = ScaleHeight() - 100;
    pan.Move(left, top);
}

void frmQvIconEdit::picANIContainer_MouseUp(int16_t Index) {
    if (Index == 0)
        AniDragging = false;
}

void frmQvIconEdit::picANIContainer_Click(int16_t Index) {
    if (Index != 0 || !AniPanelRolledUp())
        return;
    RestoreAniPanel();
    UpdateAniButtons();
}

void frmQvIconEdit::imgANI_Click() {
    picANIContainer_Click(0);
}

// ---- frames and the editing area -----------------------------------------------------------------

void frmQvIconEdit::FrameFromEditingArea() {
    IconContainer &c = Containers[size_t(CurrentContainer)];
    if (!c.InEditingArea) {
        ui::MsgBox(QStringLiteral("No icon loaded in Editing Area yet"), ui::vbOKOnly, kTitle);
        return;
    }
    if (!((c.IconWidth == 32 && c.IconHeight == 32) || (c.IconWidth == 48 && c.IconHeight == 48))) {
        ui::MsgBox(QStringLiteral("Icon in Editing Area is not 32x32 or 48x48"), ui::vbOKOnly, kTitle);
        return;
    }
    const bool alpha = c.ColorCount == -1 && c.BPP == 32;
    const int16_t bpp = c.ColorCount == -1   ? (c.BPP == 32 ? 32 : 24)
                        : c.ColorCount == 2  ? 1
                        : c.ColorCount == 16 ? 4
                                             : 8;
    AniFrameRecord &r = AniFrameInfo[size_t(AniCurrentFrame - 1)];
    r.BPP = bpp;
    SizePictureBoxClient(picTemp, AniFrameWidth, AniFrameHeight);
    picTemp.setBackColor(0xFFFFFF);
    picTemp.Cls();
    const Array2D<uint8_t> &a = StoredAlpha[size_t(CurrentContainer)];
    if (alpha) {
        const gdi::HDC dc = picTemp.hDC();
        for (int y = 0; y < AniFrameHeight; ++y)
            for (int x = 0; x < AniFrameWidth; ++x) {
                const uint32_t v = a.inside(x, y) ? a(x, y) : 255;
                gdi::SetPixelV(dc, x, y, v | v << 8 | v << 16);
            }
    } else if (bpp == 32) {
        r.BPP = 24;
    }
    picTemp.setPicture(picTemp.Image());
    StoreAniFramePictures(AniCurrentFrame, picImage, picMask, picTemp);
    RedrawAniFilmStrip();
    MarkFilmFrame(AniCurrentFrame);
}

void frmQvIconEdit::FrameToEditingArea() {
    IconContainer &c = Containers[size_t(CurrentContainer)];
    // The current icon is replaced: unsaved or changed work is offered for saving first.
    if (c.Occupied && (CurrentIconIsModified() || (c.Unsaved && c.Changed)) &&
        AskSaveCurrentIcon(QString()) < 2)
        return;
    const int16_t k = AniCurrentFrame;
    const bool alpha = AniFrameInfo[size_t(k - 1)].BPP == 32;
    ResetContainerPictures(AniFrameWidth, AniFrameHeight);
    SetEditingSize(AniFrameWidth, AniFrameHeight);
    picImage.setPicture(AniFrameImage[size_t(k)]);
    picMask.setPicture(AniFrameMask[size_t(k)]);
    StoreEditingToContainer();
    ComposeIcon();
    c.Occupied = true;
    c.InEditingArea = true;
    c.Source = QStringLiteral("ANI frame");
    c.HasAlpha = alpha;
    c.ColorCount = alpha ? -1 : clsICO().GetColorBitCount_Image(picImage);
    c.BPP = alpha ? int16_t(32) : ColorCountToBPP(c.ColorCount);
    c.AlphaReplaced = false;
    c.HeaderColorCount = c.ColorCount;
    c.HeaderBPP = c.BPP;
    c.IconWidth = int16_t(AniFrameWidth);
    c.IconHeight = int16_t(AniFrameHeight);
    c.FileSpec = QStringLiteral("(From ANI frame ") + QString::number(k) + QStringLiteral(")");
    c.MultiItem = false;
    c.MultiItemIndex = 0;
    c.IsCursor = false;
    c.HotspotX = c.HotspotY = 0;
    c.Unsaved = true;
    c.Changed = false;
    if (alpha) {
        PutAniFrame(picTemp, AniFrameAlpha[size_t(k)]);
        AlphaPictureToPlane(picTemp);
        InitAlphaArrays();
        CopyGlobalAlphaToContainer();
    }
    SetEditingContainer();
}

void frmQvIconEdit::AddAniFrame(int16_t mode) {
    if (mode != 1 && mode != 2)
        return;
    const int16_t c = AniCurrentFrame;
    AniFrameInfo.push_back(AniFrameRecord{});
    for (std::vector<gdi::PicturePtr> *a : {&AniFrameImage, &AniFrameMask, &AniFrameAlpha})
        a->push_back(nullptr);
    const size_t last = AniFrameInfo.size() - 1;
    if (mode == 1) {
        InsertBlankAniFrame(int16_t(c + 1));
        for (size_t i = last; i >= size_t(c) + 1; --i)
            AniFrameInfo[i] = AniFrameInfo[i - 1];
        AniFrameInfo[size_t(c)] = AniFrameInfo[size_t(c - 1)];
        AniFrameInfo[size_t(c)].Reserved = 0;
        AniCurrentFrame = int16_t(c + 1);
    } else {
        InsertBlankAniFrame(c);
        for (size_t i = last; i >= size_t(c); --i)
            AniFrameInfo[i] = AniFrameInfo[i - 1];
        if (c >= 2)
            AniFrameInfo[size_t(c - 1)] = AniFrameInfo[size_t(c - 2)];
        AniFrameInfo[size_t(c - 1)].Reserved = 0;
    }
    ui::DoEvents();
    ++AniFileFrameCount;
    RedrawAniFilmStrip();
    UpdateAniButtons();
    MarkFilmFrame(AniCurrentFrame);
    ShowAniFrameCaption();
}

void frmQvIconEdit::DeleteCurrentAniFrame() {
    if (AniFrameCount() < 1) {
        ResetAniPanel();
        return;
    }
    const int16_t c = AniCurrentFrame;
    if (AniFrameInfo.size() > 1) {
        AniFrameInfo.erase(AniFrameInfo.begin() + (c - 1));
    }
    RemoveAniFramePictures(c);
    ui::DoEvents();
    const int n = AniFrameCount();
    if (n == 1)
        AniCurrentFrame = 1;
    else if (n < c)
        AniCurrentFrame = int16_t(n);
    --AniFileFrameCount;
    RedrawAniFilmStrip();
    if (AniFrameCount() < 1)
        return;
    ShowAniFrameCaption();
    MarkFilmFrame(AniCurrentFrame);
}

void frmQvIconEdit::ShiftAniFrame(int16_t direction) {
    const int16_t c = AniCurrentFrame;
    const int n = AniFrameCount();
    if ((direction == 1 && c == 1) || (direction == 2 && c == n) || (direction != 1 && direction != 2))
        return;
    const AniFrameRecord copy = AniFrameInfo[size_t(c - 1)];
    SwapAniFramePictures(direction, c);
    if (direction == 1) {
        AniFrameInfo[size_t(c - 1)] = AniFrameInfo[size_t(c - 2)];
        AniFrameInfo[size_t(c - 2)] = copy;
        AniCurrentFrame = int16_t(c - 1);
    } else {
        AniFrameInfo[size_t(c - 1)] = AniFrameInfo[size_t(c)];
        AniFrameInfo[size_t(c)] = copy;
        AniCurrentFrame = int16_t(c + 1);
    }
    RedrawAniFilmStrip();
    UpdateAniButtons();
    MarkFilmFrame(AniCurrentFrame);
    ShowAniFrameCaption();
}

void frmQvIconEdit::GoToAdjacentAniFrame(int16_t direction) {
    if (direction != 1 && direction != 2)
        return;
    DrawFilmFrame(AniCurrentFrame);
    if (direction == 1 && AniCurrentFrame > 1)
        --AniCurrentFrame;
    else if (direction == 2 && AniCurrentFrame < AniFrameCount())
        ++AniCurrentFrame;
    MarkFilmFrame(AniCurrentFrame);
    ShowAniFrameCaption();
}
