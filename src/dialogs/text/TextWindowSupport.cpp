// The text windows' shared work surfaces, hand-over and font checks.
#include "dialogs/text/TextWindowSupport.h"

#include "platform/gdi/FontFaces.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "dialogs/IDialogImageHost.h"
#include "dialogs/text/ITextHandOver.h"
#include "platform/sys/Text1252.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/Pictures.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace textwin {

// Supplies the text windows with direct access to the pixels of a box and with the last step of
// their work, the delivery of picture and mask. MapBox returns an empty result unless the box's
// bitmap is a 32-bit top-down DIB section, so callers test ok() before they use rows. HandOver
// looks up the opener by mode and passes each box through Receive, which sizes, fills, copies and
// finally keeps the drawing with KeepDrawing. The pointers MapBox gives belong to the surface of
// that moment, so a box is mapped again after it is resized.
BoxPixels MapBox(ui::PictureBox &inBox) {
    BoxPixels p;
    const gdi::HDC dc = inBox.hDC();
    const auto bmp = gdi::HBITMAP(gdi::GetCurrentObject(dc, gdi::OBJ_BITMAP));
    gdi::DIBSECTION ds;
    if (!bmp || !gdi::GetObject(bmp, ds) || !ds.dsBm.bmBits || ds.dsBm.bmBitsPixel != 32 ||
        ds.dsBmih.biHeight >= 0)
        return p;
    p.bits = static_cast<uint32_t *>(ds.dsBm.bmBits);
    // Bytes per row turned into 32-bit words, since row() steps through uint32_t.
    p.stride = ds.dsBm.bmWidthBytes / 4;
    p.w = ds.dsBm.bmWidth;
    p.h = std::abs(ds.dsBm.bmHeight);
    // The surface may be larger than the drawing area only by its minimum size of one pixel.
    p.w = std::min<int32_t>(p.w, int32_t(inBox.ScaleWidth()) > 0 ? int32_t(inBox.ScaleWidth()) : p.w);
    p.h = std::min<int32_t>(p.h, int32_t(inBox.ScaleHeight()) > 0 ? int32_t(inBox.ScaleHeight()) : p.h);
    return p;
}

void MakeWorkSurface(ui::PictureBox &ioBox) {
    ioBox.setBorderStyle(0);
    ioBox.setScaleMode(ui::vbPixels);
    ioBox.setAutoRedraw(true);
    ioBox.setBackColor(0xFFFFFF);
    ioBox.setVisible(false);
}

void KeepDrawing(ui::PictureBox &ioBox) {
    // The raster layer leaves the alpha bytes as it finds them; the picture is opaque everywhere.
    const BoxPixels px = MapBox(ioBox);
    if (px.ok())
        for (int32_t y = 0; y < px.h; ++y) {
            uint32_t *r = px.row(y);
            for (int32_t x = 0; x < px.w; ++x)
                r[x] |= 0xFF000000u;
        }
    // Taken after the alpha pass, so the kept picture has the opaque bytes.
    ioBox.setPicture(ioBox.Image());
}

void FillBox(ui::PictureBox &ioBox, int32_t inColor) {
    FillRectColor(ioBox.hDC(), inColor, 0, 0, int32_t(ioBox.ScaleWidth()), int32_t(ioBox.ScaleHeight()));
}

QString ThroughAnsi(const QString &inText) {
    return sys::FromCp1252(sys::ToCp1252(inText));
}

QString FaceNameOfRecord(const QString &inFace) {
    // A font record has room for 32 characters, one of them the closing zero.
    return sys::FromCp1252(sys::ToCp1252(inFace).left(31));
}

int32_t ScreenPixelsPerInchY() {
    const gdi::HDC dc = gdi::GetDC(0);
    const int v = gdi::GetDeviceCaps(dc, gdi::LOGPIXELSY);
    gdi::ReleaseDC(0, dc);
    // 96 stands in when the device reports nothing usable.
    return v > 0 ? v : 96;
}

int32_t PointSizeHeight(int32_t inPoints) {
    // The minus sign makes GDI read the value as character height without the internal leading: 12
    // points at 96 pixels per inch give -16, 10 points give -13 (13.33 rounded).
    return -int32_t(std::nearbyint(double(inPoints) * ScreenPixelsPerInchY() / 72.0));
}

bool FaceAvailable(const QString &inFace) {
    // The font system may answer with a substitute, which shows as a different family name.
    return gdi::FontFamilyGiven(inFace).compare(inFace, Qt::CaseInsensitive) == 0;
}

void FillOpacityList(ui::ComboBox &ioList, int16_t &ioOpacity) {
    ioList.Clear();
    for (int v = 100; v >= 20; v -= 5)
        ioList.AddItem(QString::number(v));
    // The list runs downwards, so 85 is item 3; 15 would be item 17, past the last one, and falls
    // back to 100.
    const int32_t i = (100 - ioOpacity) / 5;
    if (i < 0 || i > 16) {
        ioList.setListIndex(0);
        ioOpacity = 100;
    } else {
        ioList.setListIndex(i);
    }
}

namespace {

// Sizes a box to W x H, fills it and copies the source into it at (x, y); keeps the drawing.
void Receive(ui::PictureBox &ioBox, ui::PictureBox &inSource, int32_t W, int32_t H, int32_t inFrame,
             int32_t inFill) {
    // The frame is added on both sides: a 60 x 20 text with frame 7 makes a 74 x 34 box.
    SizePictureBoxClient(ioBox, W + 2 * inFrame, H + 2 * inFrame);
    FillBox(ioBox, inFill);
    gdi::BitBlt(ioBox.hDC(), inFrame, inFrame, W, H, inSource.hDC(), 0, 0, gdi::SRCCOPY);
    KeepDrawing(ioBox);
}

} // namespace

bool HandOver(ui::PictureBox &inText, ui::PictureBox &inMask, int16_t inMode) {
    const int32_t W = int32_t(inText.ScaleWidth()), H = int32_t(inText.ScaleHeight());
    if (inMode == 1 || inMode == 2) {
        ui::Form *f = ui::Forms::Find(inMode == 1 ? QStringLiteral("frmQvGIFaniEditImage")
                                                  : QStringLiteral("frmQvIconEdit"));
        // The cast of a null form is null too, so a closed window and one without the interface
        // both end here before anything is written.
        auto *editor = dynamic_cast<ITextHandOver *>(f);
        if (!editor)
            return false;
        Receive(editor->TextPictureBox(), inText, W, H, 0, 0);
        Receive(editor->TextMaskBox(), inMask, W, H, 0, 0xFFFFFF);
        return true;
    }
    IDialogImageHost *host = ActiveImageHost();
    if (!host)
        return false;
    DialogImage img = host->HostImage();
    // The frame colours match what counts as background: black in the picture, white in the mask.
    Receive(img.picTemp, inText, W, H, 7, 0);
    Receive(img.picTempMask, inMask, W, H, 7, 0xFFFFFF);
    return true;
}

bool HandOverOrSay(ui::PictureBox &inText, ui::PictureBox &inMask, int16_t inMode) {
    if (HandOver(inText, inMask, inMode))
        return true;
    ui::MsgBox(QStringLiteral("The text could not be handed over: the window that asked for it is not open."),
               ui::vbOKOnly, QStringLiteral("Quillora"));
    return false;
}

gdi::PicturePtr StyleButtonPicture(int16_t inIndex) {
    QImage img(18, 18, QImage::Format_RGB32);
    img.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter p(&img);
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(13);
    f.setBold(inIndex == 0);
    f.setItalic(inIndex == 1);
    f.setUnderline(inIndex == 2);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 18, 18), Qt::AlignCenter,
               QString(QLatin1Char("BIU"[std::clamp<int>(inIndex, 0, 2)])));
    // Painting must be finished before the image is read.
    p.end();
    return ui::Pictures::FromQImage(img);
}

int32_t AskColor(ui::Form &inOwner) {
    clsQvDialog own;
    // A local dialog object serves when no shared one is set.
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    int32_t color = 0;
    return dlg.ShowColor(int32_t(inOwner.hWnd()), color, true, 0);
}

void TextWindow::Form_QueryUnload(int16_t &, int16_t UnloadMode) {
    if (UnloadMode == ui::vbFormControlMenu)
        gCancelFlag = -1;
}

} // namespace textwin
