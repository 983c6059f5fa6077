// The sphere panel: a shaded sphere drawn as concentric rings of a colour ramp from white at the
// light point to the sphere colour, cut to a disc drawn on a key grey; the user clicks the light
// point and chooses the colour and the size; Proceed replaces the icon with the sphere, opaque on
// a transparent surround.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// Stands for "outside the sphere" in the three PicSphere boxes: it is their back colour, so what
// no ring covers keeps it, and the tests for the disc compare with it.
constexpr int32_t kKey = 0xC0C0C0;

// A ring or disc colour equal to the key grey is drawn 16 higher, so that nothing inside the sphere
// is taken for outside.
int32_t offKey(int32_t c) {
    // The 16 goes into the low byte, which is red: 0xC0C0C0 becomes 0xC0C0D0, RGB(208, 192, 192),
    // with no carry into green.
    return c == kKey ? c + 16 : c;
}

bool isKey(ui::PictureBox &b, int x, int y) {
    return (gdi::GetPixel(b.hDC(), x, y) & 0xFFFFFF) == uint32_t(kKey);
}

// Concentric circles of radius 0 .. n - 1 round (cx, cy) in the ramp's colours.
void drawRings(ui::PictureBox &b, double cx, double cy, const std::vector<int32_t> &ramp) {
    // Smallest radius first, so where the 2-pixel pen makes neighbours overlap, the outer ring's
    // colour wins. The radius grows by 1 a step; a thinner pen could leave key grey gaps that
    // would count as outside.
    for (size_t k = 0; k < ramp.size(); ++k)
        b.Circle(cx, cy, double(k), offKey(ramp[k]));
}

// Where mask is key grey, target becomes key grey (w x h pixels).
void cutToDisc(ui::PictureBox &target, ui::PictureBox &mask, int w, int h) {
    const gdi::HDC t = target.hDC(), m = mask.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((gdi::GetPixel(m, x, y) & 0xFFFFFF) == uint32_t(kKey))
                gdi::SetPixelV(t, x, y, uint32_t(kKey));
}

} // namespace

void frmQvIconEdit::buildSpherePanel() {
    ui::Frame &f = panelFrame(9);
    static const char *captions[5] = {"", "", "Click sphere to change light direction", "Select color",
                                      "Radius"};
    for (int16_t i = 0; i <= 4; ++i)
        lblSphere.Add(i, f).setCaption(QString::fromLatin1(captions[i]));
    // Labels 0 and 1 have no text; they mark the area in which OpenSpherePanel centres the preview
    // boxes.
    lblSphere(0).Move(45 * 15, 110 * 15, 134 * 15, 134 * 15);
    lblSphere(1).Move(45 * 15, 110 * 15, 134 * 15, 134 * 15);
    lblSphere(1).setVisible(false);
    lblSphere(2).setWordWrap(true);
    lblSphere(2).Move(10 * 15, 250 * 15, 205 * 15, 32 * 15);
    lblSphere(3).Move(10 * 15, 62 * 15, 80 * 15, 16 * 15);
    lblSphere(4).Move(10 * 15, 26 * 15, 50 * 15, 16 * 15);
    cboSphere.Move(60 * 15, 22 * 15, 120 * 15, 22 * 15);
    cmdSphereColor.setBackColor(0xC00000);
    cmdSphereColor.setToolTipText(QStringLiteral("Click to select sphere color"));
    cmdSphereColor.Move(95 * 15, 58 * 15, 34 * 15, 22 * 15);
    imgPointSphere.Move(185 * 15, 120 * 15, 16 * 15, 16 * 15);
    // picAuto is borrowed as a drawing surface for the 16 x 16 light point picture and emptied
    // again once the picture is handed over.
    SizePictureBoxClient(picAuto, 16, 16);
    picAuto.setPicture(nullptr);
    picAuto.Line(0, 0, 15, 15, kKey, ui::Canvas::LineKind::BoxFill);
    picAuto.Line(2, 2, 13, 13, 0, ui::Canvas::LineKind::Box);
    picAuto.Line(5, 7, 10, 7, 0);
    picAuto.Line(7, 5, 7, 10, 0);
    imgPointSphere.setPicture(picAuto.Image());
    picAuto.setPicture(nullptr);
    // Box 0 is the visible preview that takes the clicks, box 2 the hidden full-size disc that
    // serves as mask, and box 1 a hidden work box for the reduced sizes in ApplySpherePanel.
    for (int16_t i = 0; i <= 2; ++i) {
        ui::PictureBox &p = PicSphere.Add(i, f);
        p.setScaleMode(ui::vbPixels);
        p.setAutoRedraw(true);
        p.setBorderStyle(0);
        p.setBackColor(kKey);
        p.setDrawWidth(2);
        p.setVisible(i == 0);
        p.ZOrder(0);
    }
    PicSphere.connect(&ui::Control::MouseUp, [this](int16_t i, int16_t b, int16_t s, float x, float y) {
        PicSphere_MouseUp(i, b, s, x, y);
    });
    cmdSphereColor.Click.connect([this] { cmdSphereColor_Click(); });
}

void frmQvIconEdit::OpenSpherePanel() {
    PanelBusy = true;
    cboSphere.setListIndex(0);
    PanelBusy = false;
    const int P = num::CLng(PicIcon.ScaleWidth()), O = num::CLng(PicIcon.ScaleHeight());
    // Sizes are set afresh at each opening, because the icon's size may differ and
    // ApplySpherePanel shrinks boxes 0 and 1 for a reduced sphere.
    for (int16_t i = 0; i <= 2; ++i) {
        ui::PictureBox &p = PicSphere(i);
        p.setPicture(nullptr);
        p.setWidth(double(P) * SampleScaleX);
        p.setHeight(double(O) * SampleScaleY);
        p.setScaleMode(ui::vbPixels);
        p.Cls();
        if (i <= 1) {
            ui::Label &l = lblSphere(i);
            p.Move(l.Left() + (l.Width() - p.Width()) / 2, l.Top() + (l.Height() - p.Height()) / 2);
        }
    }
    // Leaves a margin round the disc: a 32-pixel icon gives R = 15, so the rings have radii 0 to
    // 14 round (16, 16).
    const float R = float(P - 2) / 2.0f;
    const int n = num::CLng(R);
    const int32_t colour = cmdSphereColor.BackColor();
    std::vector<int32_t> ramp;
    // Equal end colours give a flat ramp, hence a solid disc. Only key grey or not matters in it
    // as a mask, so a later change of colour needs no new disc.
    BuildColorRamp(colour, colour, n, ramp);
    drawRings(PicSphere(2), P / 2.0, O / 2.0, ramp);
    PicSphere(2).setPicture(PicSphere(2).Image());
    // The light starts a third of the way in from the top left, at about (10.67, 10.67) for 32
    // pixels.
    SphereLightX = float(P) / 3.0f;
    SphereLightY = float(O) / 3.0f;
    RedrawSpherePreview();
}

void frmQvIconEdit::RedrawSpherePreview() {
    PanelBusy = true;
    // Runs the click handler with the stored light point. PanelBusy makes it skip the test for a
    // point outside the disc, so a redraw never brings up the message.
    PicSphere_MouseUp(0, 1, 0, SphereLightX, SphereLightY);
    PanelBusy = false;
}

void frmQvIconEdit::PicSphere_MouseUp(int16_t Index, int16_t Button, int16_t, float X, float Y) {
    if (Index != 0 || Button != 1)
        return;
    // A refused click returns before anything is drawn or stored, so the preview and the light
    // point stay as they were.
    if (!PanelBusy && isKey(PicSphere(2), num::CLng(X), num::CLng(Y))) {
        ui::MsgBox(QStringLiteral("Please click a point on sphere"), ui::vbOKOnly, kTitle);
        return;
    }
    ui::PictureBox &p = PicSphere(0);
    const int n = num::CLng(p.ScaleWidth()), h = num::CLng(p.ScaleHeight());
    std::vector<int32_t> ramp;
    // The ramp is built at full length and shortened afterwards; building it shorter would change
    // the colour of each ring.
    BuildColorRamp(0xFFFFFF, cmdSphereColor.BackColor(), n, ramp);
    // Rings wholly beyond the disc are cut away again; they are left out (a ring's 2-pixel pen
    // reaches less than 3 pixels either side of its radius), which leaves every pixel the same.
    double farthest = -1;
    {
        const gdi::HDC m = PicSphere(2).hDC();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < n; ++x)
                if ((gdi::GetPixel(m, x, y) & 0xFFFFFF) != uint32_t(kKey))
                    farthest = std::max(farthest, std::hypot(x - double(X), y - double(Y)));
    }
    // For example, a farthest disc pixel at 22.4 keeps 23 + 4 = 27 of 32 rings, radii 0 to 26. The
    // first one dropped, 27, reaches inwards no further than 24.
    const size_t useful = size_t(std::clamp(int(std::ceil(farthest)) + 4, 0, n));
    if (useful < ramp.size())
        ramp.resize(useful);
    p.setPicture(nullptr);
    p.Cls();
    drawRings(p, X, Y, ramp);
    // Must follow the rings, which spill over the disc's edge when the light is off centre.
    cutToDisc(p, PicSphere(2), n, h);
    p.setPicture(p.Image());
    SphereLightX = X;
    SphereLightY = Y;
}

void frmQvIconEdit::cmdSphereColor_Click() {
    if (!gDialog)
        return;
    int32_t start = 0;
    const int32_t chosen = gDialog->ShowColor(int32_t(hWnd()), start, true, 0);
    // A negative result means no colour was chosen; the old one stays.
    if (chosen < 0)
        return;
    // The button's back colour is where the sphere colour is kept; opening, preview and Proceed
    // read it from there.
    cmdSphereColor.setBackColor(chosen);
    RedrawSpherePreview();
    PicSphere(0).Refresh();
}

void frmQvIconEdit::ApplySpherePanel() {
    const QChar q(u'"');
    const QString question =
        QStringLiteral("Sphere creation will replace the current icon image, if any.  ") +
        QStringLiteral(" If you wish to superimpose a sphere on to an icon image, draw a region ") +
        QStringLiteral("enclosing the sphere and ") + q + QStringLiteral("Copy") + q +
        QStringLiteral(" the region to clipboard.  ") + QStringLiteral("Then load the icon and ") + q +
        QStringLiteral("Paste Transparent") + q + QStringLiteral(" on to the icon ") +
        QStringLiteral("image (and drag to a desired position).") +
        QStringLiteral("\r\n\r\n\r\nProceed?\r\n");
    // Any answer but Yes leaves the icon and the open panel untouched.
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int w = num::CLng(picImage.ScaleWidth()), h = num::CLng(picImage.ScaleHeight());
    picImage.setPicture(nullptr);
    picMask.setPicture(nullptr);
    // Black image under a white mask makes the whole icon transparent; the code below then only
    // has to open the mask where the sphere lies.
    picImage.Line(0, 0, w - 1, h - 1, 0, ui::Canvas::LineKind::BoxFill);
    picMask.Line(0, 0, w - 1, h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
    const gdi::HDC img = picImage.hDC(), msk = picMask.hDC();
    const int16_t size = int16_t(cboSphere.ListIndex());
    // Normal size, or no selection (-1), takes the preview as it stands. The smaller sizes are
    // drawn anew, not scaled down, so no blended edge colours arise.
    if (size <= 0) {
        StretchbltPic(PicSphere(0), picImage, true);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if ((gdi::GetPixel(img, x, y) & 0xFFFFFF) == uint32_t(kKey))
                    gdi::SetPixelV(img, x, y, 0);
                else
                    gdi::SetPixelV(msk, x, y, 0);
            }
    } else {
        // A 32-pixel icon gives D = 24 at three quarters and 16 at half; r is then 11 or 7.
        const int D = num::CLng(size == 1 ? w / 4.0 * 3.0 : w / 2.0);
        const float r = float(D / 2.0 - 1.0);
        if (size == 1) {
            // The light point shrinks with the sphere to keep its relative place: 10.67 becomes 8
            // at three quarters. The next opening resets it.
            SphereLightX = SphereLightX * 3.0f / 4.0f;
            SphereLightY = SphereLightY * 3.0f / 4.0f;
        } else {
            SphereLightX = SphereLightX / 2.0f;
            SphereLightY = SphereLightY / 2.0f;
        }
        // The boxes change roles here: box 0 becomes the D x D mask and box 1 the shaded sphere,
        // since the disc in box 2 is still full size.
        for (int16_t i = 0; i <= 1; ++i) {
            PicSphere(i).setPicture(nullptr);
            SizePictureBoxClient(PicSphere(i), D, D);
            PicSphere(i).Cls();
        }
        ui::DoEvents();
        const int32_t colour = cmdSphereColor.BackColor();
        std::vector<int32_t> ramp;
        BuildColorRamp(colour, colour, num::CLng(r), ramp);
        drawRings(PicSphere(0), D / 2.0, D / 2.0, ramp);
        BuildColorRamp(0xFFFFFF, colour, num::CLng(2.0f * r), ramp);
        drawRings(PicSphere(1), SphereLightX, SphereLightY, ramp);
        cutToDisc(PicSphere(1), PicSphere(0), D, D);
        PicSphere(0).setPicture(PicSphere(0).Image());
        PicSphere(1).setPicture(PicSphere(1).Image());
        // Centres the D x D square: (32 - 24) / 2 = 4 pixels in from the left and top.
        const int xo = int(std::floor(std::abs(w - D) / 2.0)), yo = int(std::floor(std::abs(h - D) / 2.0));
        const gdi::HDC s = PicSphere(1).hDC();
        for (int y = 0; y < D; ++y)
            for (int x = 0; x < D; ++x) {
                const uint32_t c = gdi::GetPixel(s, x, y) & 0xFFFFFF;
                // Skipped pixels keep the transparent black filled in above.
                if (c == uint32_t(kKey))
                    continue;
                gdi::SetPixelV(img, x + xo, y + yo, c);
                gdi::SetPixelV(msk, x + xo, y + yo, 0);
            }
    }
    picImage.setPicture(picImage.Image());
    picMask.setPicture(picMask.Image());
    IconContainer &rec = Containers[size_t(CurrentContainer)];
    rec.Changed = true;
    ComposeIcon();
    MagnifyIcon();
    ShowPanel(0);
    // White is alpha 255, so the whole plane becomes opaque and the mask alone decides what shows.
    // A plane of another size is left alone.
    if (rec.HasAlpha && num::CLng(picAlpha.ScaleWidth()) == w && num::CLng(picAlpha.ScaleHeight()) == h) {
        picAlpha.Line(0, 0, w - 1, h - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        picAlpha.setPicture(picAlpha.Image());
        AlphaPlaneToArray();
        rec.AlphaReplaced = true;
        UpdateToolbarState();
    }
    // Comes last so that the one undo state holds colour, mask and alpha together.
    SaveUndoSnapshot();
    ui::Screen::setMousePointer(ui::vbDefault);
}
