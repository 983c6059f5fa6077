// The rotation window: any angle, three canvas types, antialiasing and centring.
#include "dialogs/geometry/frmQvRotatePro.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "viewport/ucViewport.h"

#include <cmath>

namespace {

// Turns an image by a whole number of degrees, first as a preview and then on the full picture.
// Form_Load scales the image down into sample_; each change of angle, canvas type or check box
// goes through cboRotateAngle_Click, which turns that small copy into work_ and draws it.
// cmdProceed_Click turns the full image with the same choices and replaces it only once the new
// one is complete. busy_ keeps changes made by the code itself from starting a preview, and
// gImageWidth and gImageHeight give the canvas size throughout.
constexpr int32_t kBox = 242;
constexpr int32_t kMaxSide = 32760;
// A double, like the diagonal it is compared with, so the squared value cannot overflow an
// integer.
constexpr double kMaxArea = 25000000;
// The order matters: the list index, one less than the number shown, is passed on as the canvas
// type. Type 1 is the one that lets the canvas grow.
const char *const kCanvasTypes[] = {"1. Canvas size to remain", "2. Resize canvas to take whole",
                                    "3. Resize image to fit in canvas"};

// The list runs from -360 to 360, so these three are all the angles that leave the image as it is.
bool NoEffectiveAngle(int32_t a) {
    return a == 0 || a == 360 || a == -360;
}

} // namespace

// Form_Load compares gDialogString with this tag to learn whether the GIF frame editor opened the
// window.
const QString frmQvRotatePro::kEditorTag = QStringLiteral("QvGIFaniEditImage");

frmQvRotatePro::frmQvRotatePro()
    : SampleDialog(QStringLiteral("frmQvRotatePro"), QStringLiteral("Rotate At Any Chosen Angle"), 560, 350),
      cboRotateAngle(*this, QStringLiteral("cboRotateAngle"), 2),
      lblAnglePreset(*this, QStringLiteral("lblAnglePreset")), picArrow(*this, QStringLiteral("picArrow")),
      cboCanvasType(*this, QStringLiteral("cboCanvasType"), 2),
      ckbAntialias(*this, QStringLiteral("ckbAntialias")),
      ckbCenterImage(*this, QStringLiteral("ckbCenterImage")), lblSize(*this, QStringLiteral("lblSize")),
      ucProgress1(*this, QStringLiteral("ucProgress1")) {
    // The window's own progress bar takes the place of the shared strip.
    picProgressContainer.setVisible(false);
    lblAnglePreset.Move(14, 18, 200, 20);
    // The run of spaces in the caption leaves room for the angle list, which lies on top of the
    // label from 36 to 106.
    lblAnglePreset.setCaption(QStringLiteral("At                         degree"));
    cboRotateAngle.Move(36, 14, 70, 24);
    const QString deg = QString(QChar(0xB0));
    const QString captions[] = {QStringLiteral("+ 45 ") + deg, QStringLiteral("- 45 ") + deg,
                                QStringLiteral("0")};
    for (int16_t i = 0; i < 3; ++i) {
        ui::CommandButton &b = cmd45.Add(i, *this);
        b.Move(14 + i * 62, 48, 58, 26);
        b.setCaption(captions[i]);
    }
    picArrow.setBorderStyle(1);
    // ArrowPoints works in pixels and uses the box's scale size directly, so the scale mode has to
    // be pixels.
    picArrow.setScaleMode(ui::vbPixels);
    picArrow.setAutoRedraw(true);
    picArrow.setBackColor(0xE0E0E0);
    picArrow.Move(200, 12, 84, 84);
    cboCanvasType.Move(14, 110, 270, 24);
    ckbAntialias.Move(14, 144, 270, 22);
    ckbAntialias.setCaption(QStringLiteral("Antialiasing"));
    ckbCenterImage.Move(14, 290, 532, 22);
    ckbCenterImage.setCaption(
        QStringLiteral("Center image on canvas (otherwise pivot at original center point)"));
    lblSize.Move(300, 260, 242, 20);
    lblSize.setAlignment(2);
    ucProgress1.Move(14, 322, 532, 14);
    cmdCancel.Move(110, 226, 90, 28);
    cmdProceed.Move(14, 226, 90, 28);
    picSampleContainer.Move(300, 12, kBox, kBox);

    // Both callbacks hold a pointer to this window and may be called only while it exists.
    Filtertemp.onProgress = [this](int32_t p) { ucProgress1.setValue(p); };
    Filtertemp.onProgressEnd = [this] { ucProgress1.setValue(0); };
    // Click also comes when code sets an index or a value. cmd45_Click relies on this to start a
    // preview, and Form_Load holds it back with busy_.
    cboRotateAngle.Click.connect([this] { cboRotateAngle_Click(); });
    cboCanvasType.Click.connect([this] { cboCanvasType_Click(); });
    ckbAntialias.Click.connect([this] { ckbAntialias_Click(); });
    ckbCenterImage.Click.connect([this] { ckbCenterImage_Click(); });
    cmd45.connect(&ui::Control::Click, [this](int16_t i) { cmd45_Click(i); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
}

// The designated colour counts only when gDialogFlag is -1 and the value lies between 0 and
// 0xFFFFFF; otherwise the fill is white.
int32_t frmQvRotatePro::FillColor() {
    if (gDialogFlag == -1 && gDesignatedColor >= 0 && gDesignatedColor <= 0xFFFFFF)
        return gDesignatedColor;
    return 0xFFFFFF;
}

// Returns a borrowed pointer, or null when there is no host; callers test it and also check that
// the DIB holds an image.
clsDIB *frmQvRotatePro::TargetDIB() const {
    // The GIF frame image editor when it opened the window (its tag) and is loaded, else the
    // active document: a document's rotation never turns a frame left open elsewhere.
    IDialogImageHost *host =
        editor_ ? dynamic_cast<IDialogImageHost *>(ui::Forms::Find(QStringLiteral("frmQvGIFaniEditImage")))
                : nullptr;
    if (!host)
        host = ActiveImageHost();
    return host ? &host->HostImage().Viewport.DIB : nullptr;
}

// Entry 0 is -360, so the angle is the index less 360: index 405 is 45. With nothing selected the
// angle counts as 0.
int32_t frmQvRotatePro::Angle() const {
    return cboRotateAngle.ListIndex() < 0 ? 0 : cboRotateAngle.ListIndex() - 360;
}

// The arrow at angle 0 points right: the notch at the centre, the upper tail, the tip and the
// lower tail. For a box of 84 x 84, 84 / pi is cut to 26 and 95 % of that rounds to 25, giving
// (42,42), (17,17), (67,42) and (17,67).
std::array<gdi::POINT, 4> frmQvRotatePro::ArrowPoints(int32_t inBoxWidth, int32_t inBoxHeight) {
    const int32_t s =
        num::CLng(num::Int(double(std::min(inBoxWidth, inBoxHeight)) / 3.14159265358979) * 95.0 / 100.0);
    const gdi::POINT c{num::CLng(inBoxWidth / 2.0), num::CLng(inBoxHeight / 2.0)};
    return {{c, {c.x - s, c.y - s}, {c.x + s, c.y}, {c.x - s, c.y + s}}};
}

// Positive angles turn counterclockwise on the screen, where y grows downwards: at 90 degrees a
// point to the right of the centre moves to above it. The centre is taken by value, so the caller
// can pass a point of the same array.
void frmQvRotatePro::RotatePoints(gdi::POINT inCenter, gdi::POINT *ioPoints, int inCount, float inAngle) {
    const float e = float(inAngle * 0.017453292519943278);
    const float se = std::sin(e), ce = std::cos(e);
    for (int i = 0; i < inCount; ++i) {
        // Both offsets are read before x is overwritten, since the new y needs the old x.
        const float dx = float(ioPoints[i].x - inCenter.x), dy = float(ioPoints[i].y - inCenter.y);
        ioPoints[i].x = num::CLng(double(dy * se + dx * ce + float(inCenter.x)));
        ioPoints[i].y = num::CLng(double(float(inCenter.y) - (dx * se - dy * ce)));
    }
}

void frmQvRotatePro::DrawRotationArrow(ui::PictureBox &inBox, float inAngle, int32_t inFillColor,
                                       int32_t inOutlineColor) {
    const int32_t wb = int32_t(inBox.ScaleWidth()), hb = int32_t(inBox.ScaleHeight());
    auto pts = ArrowPoints(wb, hb);
    RotatePoints(pts[0], pts.data(), 4, inAngle);
    inBox.setPicture(nullptr);
    inBox.Cls();
    const gdi::HDC dc = inBox.hDC();
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(inFillColor));
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, gdi::COLORREF(inOutlineColor));
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, brush), oldPen = gdi::SelectObject(dc, pen);
    gdi::Polygon(dc, pts.data(), 4);
    // The old brush and pen go back into the device context first, because GDI does not delete an
    // object that is still selected.
    gdi::SelectObject(dc, oldBrush);
    gdi::SelectObject(dc, oldPen);
    gdi::DeleteObject(brush);
    gdi::DeleteObject(pen);
    inBox.Refresh();
}

void frmQvRotatePro::ShowSize(int32_t inW, int32_t inH) {
    lblSize.setCaption(QString::number(inW) + QStringLiteral(" x ") + QString::number(inH));
}

void frmQvRotatePro::SizePreviewAtLoad() {
    // Larger images are fitted into the box; others keep their size, centred.
    if (gImageWidth > kBox || gImageHeight > kBox) {
        FitPictureInFrame(picSampleContainer, picSample, gImageWidth, gImageHeight, true);
        return;
    }
    // The box is at least 1 x 1, even for a size of 0. A 100 x 50 image is placed at 71, 96 in the
    // 242 pixel square.
    SizePictureBoxClient(picSample, std::max(1, gImageWidth), std::max(1, gImageHeight));
    picSample.Move(num::CLng((kBox - gImageWidth) / 2.0), num::CLng((kBox - gImageHeight) / 2.0));
}

void frmQvRotatePro::Form_Load() {
    // Held until the end of the load: filling the lists and setting the boxes raises Click, and a
    // preview would then run before sample_ is made.
    busy_ = true;
    cancelPending_ = false;
    gCancelFlag = 0;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    picSampleContainer.Move(300, 12, kBox, kBox);
    // Must be known before TargetDIB is called below, which uses it to choose between the frame
    // editor and the active document.
    editor_ = gDialogString == kEditorTag;

    cboRotateAngle.Clear();
    for (int32_t a = -360; a <= 360; ++a)
        cboRotateAngle.AddItem(QString::number(a));
    // Index 360 is the angle 0. The arrow is drawn at 90 to match, so that no rotation points
    // straight up.
    cboRotateAngle.setListIndex(360);
    DrawRotationArrow(picArrow, 90.0f, 0xFFFFFF, 0);
    cboCanvasType.Clear();
    for (const char *t : kCanvasTypes)
        cboCanvasType.AddItem(QString::fromLatin1(t));
    cboCanvasType.setListIndex(0);
    ckbAntialias.setValue(1);
    ckbCenterImage.setValue(1);

    // Comes before sample_ is made, because the sample takes its size from picSample.
    SizePreviewAtLoad();
    work_.ClearUp();
    sample_.ClearUp();
    const int32_t w = int32_t(picSample.ScaleWidth()), h = int32_t(picSample.ScaleHeight());
    clsDIB *image = TargetDIB();
    // If there is no image or the blank DIB cannot be made, sample_ stays empty and the window
    // still opens.
    if (image && image->DIBhDIB() && w > 0 && h > 0 && sample_.CreateBlankDIB(w, h))
        sample_.StretchPaintFromDIBtoDIB(*image, sample_, true);
    ShowPreview(sample_);

    if (editor_) {
        // A GIF frame keeps its canvas size and is never antialiased.
        cboCanvasType.setEnabled(false);
        ckbAntialias.setValue(0);
        ckbAntialias.setEnabled(false);
    }
    ckbCenterImage.setEnabled(true);
    ShowSize(gImageWidth, gImageHeight);
    ucProgress1.setValue(0);
    busy_ = false;
}

void frmQvRotatePro::Form_Unload(int16_t &) {
    ReleaseSample();
    work_.ClearUp();
}

// Turning on does not enable everything: a GIF frame keeps the canvas type and antialiasing
// locked, and the centring box is free only for the first canvas type, where the canvas size
// remains.
void frmQvRotatePro::EnableControls(bool inOn) {
    cboRotateAngle.setEnabled(inOn);
    for (int16_t i = 0; i < 3; ++i)
        cmd45(i).setEnabled(inOn);
    cmdProceed.setEnabled(inOn);
    cmdCancel.setEnabled(inOn);
    cboCanvasType.setEnabled(inOn && !editor_);
    ckbAntialias.setEnabled(inOn && !editor_);
    ckbCenterImage.setEnabled(inOn && cboCanvasType.ListIndex() <= 0);
}

void frmQvRotatePro::cboRotateAngle_Click() {
    if (busy_)
        return;
    const int32_t a = Angle();
    EnableControls(false);
    // The 90 added makes 0 point up; +45 then leans the arrow to the left, in line with the
    // counterclockwise turn.
    DrawRotationArrow(picArrow, float(a + 90), 0xFFFFFF, 0);
    // No rotation is run for these angles. The plain sample is shown again, so what an earlier
    // angle drew does not remain.
    if (NoEffectiveAngle(a)) {
        SizePreviewAtLoad();
        ShowPreview(sample_);
        ShowSize(gImageWidth, gImageHeight);
        EnableControls(true);
        return;
    }
    BeginRun();
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int16_t type = int16_t(std::max(0, cboCanvasType.ListIndex()));
    const int32_t fill = FillColor();
    // The angle is negated here and in cmdProceed_Click alike. The two calls must keep the same
    // sign, or the preview would turn the other way from the result.
    Filtertemp.RotateDIB24_To_DIB24(sample_, work_, -a, type, ckbAntialias.Value() == 1, fill, false,
                                    ckbCenterImage.Value() == 1);
    picSample.setPicture(nullptr);
    if (type == 1) {
        const int32_t rw = work_.DIBWidth(), rh = work_.DIBHeight();
        if (rw > kBox || rh > kBox) {
            // The longer side is set to 242 and the other follows in proportion: 300 x 200 becomes
            // 242 x 161. The sum is done in double so that the fraction is rounded and not cut
            // off.
            const bool wide = rw >= rh;
            const int32_t fw = wide ? kBox : num::CLng(double(rw) * kBox / rh);
            const int32_t fh = wide ? num::CLng(double(rh) * kBox / rw) : kBox;
            FitPictureInFrame(picSampleContainer, picSample, fw, fh, false);
        } else {
            SizePictureBoxClient(picSample, rw, rh);
            picSample.Move(num::CLng((kBox - rw) / 2.0), num::CLng((kBox - rh) / 2.0));
        }
        picSample.Cls();
        if (work_.DIBhDIB())
            work_.StretchPaintFromDIBToPic(work_, &picSample, true, 0, 0, int32_t(picSample.ScaleWidth()),
                                           int32_t(picSample.ScaleHeight()));
        // The canvas the full image will get: the turned sample's size at the image's scale.
        const double sx = sample_.DIBWidth() > 0 ? double(gImageWidth) / sample_.DIBWidth() : 1;
        const double sy = sample_.DIBHeight() > 0 ? double(gImageHeight) / sample_.DIBHeight() : 1;
        // The size is an estimate scaled up from the sample and never shown smaller than the
        // image. With a sample 242 wide from an image of 1000, a turned width of 260 gives 1074.
        ShowSize(std::max(gImageWidth, num::CLng(rw * sx)), std::max(gImageHeight, num::CLng(rh * sy)));
    } else {
        SizePreviewAtLoad();
        const int32_t dw = int32_t(picSample.ScaleWidth()), dh = int32_t(picSample.ScaleHeight());
        picSample.Cls();
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::COLORREF(fill));
        const gdi::RECT r{0, 0, dw, dh};
        // Painted first, so that places the turned picture does not cover show the fill colour.
        // The copy then takes the middle of work_: if it is 40 pixels wider than the box, it
        // starts at 20.
        gdi::FillRect(picSample.hDC(), r, brush);
        gdi::DeleteObject(brush);
        if (work_.DIBhDIB())
            gdi::BitBlt(picSample.hDC(), 0, 0, dw, dh, work_.DIBhDC(),
                        num::CLng((work_.DIBWidth() - dw) / 2.0), num::CLng((work_.DIBHeight() - dh) / 2.0),
                        gdi::SRCCOPY);
        ShowSize(gImageWidth, gImageHeight);
    }
    picSample.Refresh();
    work_.ClearUp();
    ui::Screen::setMousePointer(ui::vbDefault);
    // When EndRun returns true the method stops here and leaves the controls disabled.
    if (EndRun())
        return;
    EnableControls(true);
}

void frmQvRotatePro::cboCanvasType_Click() {
    if (busy_)
        return;
    if (cboCanvasType.ListIndex() > 0) {
        // The centre box follows the type without a preview of its own.
        busy_ = true;
        ckbCenterImage.setValue(1);
        busy_ = false;
        ckbCenterImage.setEnabled(false);
    } else {
        ckbCenterImage.setEnabled(true);
    }
    // One preview for the whole change. It ends in EnableControls, which sets the centring box by
    // the same rule as above.
    cboRotateAngle_Click();
}

// No test of busy_ is needed here, since the method called makes it first.
void frmQvRotatePro::ckbAntialias_Click() {
    cboRotateAngle_Click();
}

void frmQvRotatePro::ckbCenterImage_Click() {
    cboRotateAngle_Click();
}

void frmQvRotatePro::cmd45_Click(int16_t Index) {
    if (busy_)
        return;
    // Indexes for +45, -45 and 0 degrees, each the angle plus 360.
    const int32_t index = Index == 0 ? 405 : Index == 1 ? 315 : 360;
    // Setting the index starts the preview through Click; when the angle is already chosen there
    // is nothing to redraw.
    if (cboRotateAngle.ListIndex() != index)
        cboRotateAngle.setListIndex(index);
    cmdProceed.SetFocus();
}

void frmQvRotatePro::cmdProceed_Click() {
    if (busy_)
        return;
    const int32_t a = Angle();
    // Yes closes without a change, while No returns to the window with nothing altered.
    if (NoEffectiveAngle(a)) {
        if (ui::MsgBox(QStringLiteral("No effective angle rotation selected, abort?"),
                       ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbYes)
            Finish(false);
        return;
    }
    EnableControls(false);
    const int32_t type = std::max(0, cboCanvasType.ListIndex());
    // The diagonal plus 2 is the longest side the turned canvas is reckoned to need at any angle.
    // A 4000 x 3000 image gives 5002, whose square, 25,020,004, is over the limit, so it is
    // refused whatever the angle. The casts to double come before the products, which could
    // otherwise overflow.
    const double d = num::RoundHalfEven(
        std::sqrt(double(gImageWidth) * gImageWidth + double(gImageHeight) * gImageHeight) + 2);
    if (type == 1 && (d > kMaxSide || d * d > kMaxArea)) {
        ui::MsgBox(
            QStringLiteral("Full rotation operation will result in max width/height or area in excess of\r\n"
                           "the maximum allowable.  Please select another optione.\r\n"),
            ui::vbOKOnly, kTitle);
        EnableControls(true);
        return;
    }
    clsDIB *image = TargetDIB();
    // Begun only after the refusals above. From here on there is no early return, so the pointer
    // and busy_ are reset on success and failure alike.
    BeginRun();
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The document's result is always on white; a GIF frame's takes its transparent colour.
    const int32_t fill = editor_ ? FillColor() : 0xFFFFFF;
    if (image && image->DIBhDIB())
        Filtertemp.RotateDIB24_To_DIB24(*image, work_, -a, int16_t(type), ckbAntialias.Value() == 1, fill,
                                        false, ckbCenterImage.Value() == 1);
    bool done = false;
    // The new image is built apart from the old one, so a failure or a cancel on the way leaves
    // the original untouched.
    clsDIB result;
    if (work_.DIBhDIB()) {
        if (type == 1) {
            done = result.CreateBlankDIB(work_.DIBWidth(), work_.DIBHeight());
            if (done)
                result.PaintFromDIBtoDIB(work_, result);
        } else {
            // The canvas keeps its size and receives the middle of the turned picture: with work_
            // 1000 wide and an image of 800, copying starts 100 pixels in.
            done = result.CreateBlankDIB(gImageWidth, gImageHeight);
            if (done)
                result.PaintFromDIBtoDIB(work_, result, 0, 0, gImageWidth, gImageHeight,
                                         num::CLng((work_.DIBWidth() - gImageWidth) / 2.0),
                                         num::CLng((work_.DIBHeight() - gImageHeight) / 2.0));
        }
    }
    work_.ClearUp();
    ui::Screen::setMousePointer(ui::vbDefault);
    // image is not null here: work_ is cleared at load and after each preview, so it holds
    // something only if the rotation above ran, and done depends on that. A cancel discards the
    // finished result.
    if (done && !CancelRequested())
        image->TakeImageFrom(result);
    if (!done)
        ui::MsgBox(QStringLiteral("The rotated image could not be made (not enough memory).\r\n"
                                  "The image is left as it was."),
                   ui::vbOKOnly | ui::vbExclamation, kTitle);
    busy_ = false;
    // Cancelled meanwhile, or nothing made: the host records nothing.
    Finish(done && !CancelRequested());
}
