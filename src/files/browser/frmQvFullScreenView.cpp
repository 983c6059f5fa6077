// The full-screen viewer: start-up by opener, layout by size mode, painting, stepping with its
// prompts, turns, the half-tone switch, keys and the hand-backs.
#include "files/browser/frmQvFullScreenView.h"
#include "core/ProgramText.h"

#include "app/DocumentWindow.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "files/browser/frmQvFileBrowser.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/Pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace {

frmQvFileBrowser *Browser() {
    for (ui::Form *f : ui::Forms::All())
        if (f->IsLoaded() && f->Name().compare(QLatin1String("frmQvFileBrowser"), Qt::CaseInsensitive) == 0)
            if (auto *b = dynamic_cast<frmQvFileBrowser *>(f))
                return b;
    return nullptr;
}

// The pictures of the viewer's buttons, drawn on transparent 16 x 16 faces.
enum class ViewPic {
    Load,
    HalfToneOn,
    HalfToneOff,
    Prev,
    Next,
    RotateLeft,
    RotateRight,
    OriginalSize,
    FullSize
};

void DrawViewPicture(QPainter &p, ViewPic inKind) {
    const QColor ink(0x20, 0x20, 0x20), blue(0, 0x40, 0xC0), green(0, 0x80, 0);
    auto poly = [&p](const QColor &c, std::initializer_list<QPointF> pts) {
        DrawnPictures::Polygon(p, c, pts);
    };
    // A half-circle arrow over the top, its head on the left (counter-clockwise) or the right.
    auto turn = [&](bool inLeft) { DrawnPictures::TurnArrow(p, QRectF(0, 0, 16, 16), inLeft, blue); };
    switch (inKind) {
    case ViewPic::Load: // an arrow into a canvas
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 7.5, 13, 8));
        poly(green, {{6, 0}, {10, 0}, {10, 5}, {13, 5}, {8, 11}, {3, 5}, {6, 5}});
        break;
    case ViewPic::HalfToneOn:    // a smooth ramp
    case ViewPic::HalfToneOff: { // a coarse ramp of blocks
        QLinearGradient g(1, 0, 15, 0);
        g.setColorAt(0, Qt::black);
        g.setColorAt(1, Qt::white);
        if (inKind == ViewPic::HalfToneOn) {
            p.fillRect(QRectF(1, 3, 14, 10), g);
        } else {
            for (int i = 0; i < 4; ++i)
                p.fillRect(QRectF(1 + i * 3.5, 3, 3.5, 10), QColor::fromHsv(0, 0, i * 85));
        }
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 2.5, 15, 11));
        break;
    }
    case ViewPic::Prev:
        poly(ink, {{3, 8}, {12, 2}, {12, 14}});
        break;
    case ViewPic::Next:
        poly(ink, {{4, 2}, {13, 8}, {4, 14}});
        break;
    case ViewPic::RotateLeft:
        turn(true);
        break;
    case ViewPic::RotateRight:
        turn(false);
        break;
    case ViewPic::OriginalSize: // a small picture alone in a large frame
        p.setPen(QPen(ink, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0x60, 0xA0, 0xE0));
        p.drawRect(QRectF(4.5, 4.5, 7, 7));
        break;
    case ViewPic::FullSize: // a picture filling its frame, with arrows to the corners
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(0x60, 0xA0, 0xE0));
        p.drawRect(QRectF(0.5, 0.5, 15, 15));
        poly(Qt::white, {{2, 2}, {7, 2}, {2, 7}});
        poly(Qt::white, {{14, 2}, {14, 7}, {9, 2}});
        poly(Qt::white, {{2, 14}, {2, 9}, {7, 14}});
        poly(Qt::white, {{14, 14}, {9, 14}, {14, 9}});
        break;
    }
}

gdi::PicturePtr ViewPicture(ViewPic inKind) {
    return DrawnPictures::Picture(16, 16, [inKind](QPainter &p) { DrawViewPicture(p, inKind); });
}

} // namespace

frmQvFullScreenView::frmQvFullScreenView()
    : Form(QStringLiteral("frmQvFullScreenView")), cDIB(FullScreenViewBitmap()) {
    setBorderStyle(ui::vbBSNone);
    setControlBox(false);
    setScaleMode(ui::vbPixels);
    setKeyPreview(true);
    setBackColor(0x808080);
    auto button = [this](const QString &name, const QString &caption, const QString &tip) {
        auto b = std::make_unique<ui::CommandButton>(*this, name);
        b->setCaption(caption);
        b->setToolTipText(tip);
        b->setBackColor(0xC0C0C0);
        b->setTabStop(false);
        return b;
    };
    auto picButton = [&](const QString &name, ViewPic kind, const QString &tip) {
        auto b = button(name, QString(), tip);
        b->setStyle(1);
        b->setPicture(ViewPicture(kind));
        return b;
    };
    cmdLoad = picButton(QStringLiteral("cmdLoad"), ViewPic::Load,
                        QStringLiteral("Load current file to canvas and exit"));
    imgHalfTone[0] = ViewPicture(ViewPic::HalfToneOn);
    imgHalfTone[1] = ViewPicture(ViewPic::HalfToneOff);
    cmdHalfTone =
        picButton(QStringLiteral("cmdHalfTone"), ViewPic::HalfToneOff, QStringLiteral("Toggle half tone"));
    cmdPrev = picButton(QStringLiteral("cmdPrev"), ViewPic::Prev, QStringLiteral("Previous (P)"));
    cmdNext = picButton(QStringLiteral("cmdNext"), ViewPic::Next, QStringLiteral("Next (N)"));
    cmdRotateLeft =
        picButton(QStringLiteral("cmdRotateLeft"), ViewPic::RotateLeft, QStringLiteral("Rotate left"));
    cmdRotateRight =
        picButton(QStringLiteral("cmdRotateRight"), ViewPic::RotateRight, QStringLiteral("Rotate right"));
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdSize.Add(i, *this);
        b.setStyle(1);
        b.setPicture(ViewPicture(i == 0 ? ViewPic::OriginalSize : ViewPic::FullSize));
        b.setToolTipText(i == 0
                             ? QStringLiteral("View at original size (if actual is smaller in width/height)")
                             : QStringLiteral("View at full container size"));
        b.setBackColor(0xC0C0C0);
        b.setTabStop(false);
    }
    cmdExit = button(QStringLiteral("cmdExit"), QStringLiteral("X"), QStringLiteral("Exit (Esc)"));
    lblInfo = std::make_unique<ui::Label>(*this, QStringLiteral("lblInfo"));
    lblInfo->setCaption(QStringLiteral("?"));
    lblInfo->setBackColor(0x808080);
    lblInfo->setForeColor(0xFFFFC0);
    picDisp = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picDisp"));
    picDisp->setBorderStyle(0);
    picDisp->setScaleMode(ui::vbPixels);
    picDisp->setAutoRedraw(true);
    filList = std::make_unique<ui::FileListBox>(*this, QStringLiteral("filList"));
    filList->setVisible(false);

    cmdLoad->Click.connect([this] { cmdLoad_Click(); });
    cmdHalfTone->Click.connect([this] { cmdHalfTone_Click(); });
    cmdPrev->Click.connect([this] { cmdPrev_Click(); });
    cmdNext->Click.connect([this] { cmdNext_Click(); });
    cmdRotateLeft->Click.connect([this] { cmdRotateLeft_Click(); });
    cmdRotateRight->Click.connect([this] { cmdRotateRight_Click(); });
    cmdSize.connect(&ui::Control::Click, [this](int16_t i) { cmdSize_Click(i); });
    cmdExit->Click.connect([this] { cmdExit_Click(); });
}

frmQvFullScreenView::~frmQvFullScreenView() = default;

QString frmQvFullScreenView::GroupPattern(const QString &inExt) {
    const QString e = inExt.toUpper();
    static const QStringList groups[] = {{".JPG", ".JPEG", ".JPE"}, {".PNG", ".APNG"}, {".TIF", ".TIFF"},
                                         {".WMF", ".EMF"},          {".JP2", ".J2K"},  {".PCT", ".PICT"},
                                         {".PBM", ".PGM", ".PPM"}};
    static const char *patterns[] = {"*.JPG;*.JPEG;*.JPE", "*.PNG;*.APNG", "*.TIF;*.TIFF",     "*.WMF;*.EMF",
                                     "*.JP2;*.J2K",        "*.PCT;*.PICT", "*.PBM;*.PGM;*.PPM"};
    for (size_t i = 0; i < std::size(groups); ++i)
        if (groups[i].contains(e))
            return QString::fromLatin1(patterns[i]);
    return QStringLiteral("*") + inExt;
}

void frmQvFullScreenView::FitSize(int32_t inW, int32_t inH, int32_t inAreaW, int32_t inAreaH, int16_t inMode,
                                  int32_t &outW, int32_t &outH) {
    outW = inW;
    outH = inH;
    if (inW <= 0 || inH <= 0)
        return;
    if (inW > inAreaW || inH > inAreaH || inMode == 1) {
        const double rw = double(inAreaW) / inW, rh = double(inAreaH) / inH;
        if (rh <= rw) {
            outH = inAreaH;
            outW = int32_t(std::nearbyint(inW * rh));
        } else {
            outW = inAreaW;
            outH = int32_t(std::nearbyint(inH * rw));
        }
    }
}

// ---- start-up ------------------------------------------------------------------------------------

void frmQvFullScreenView::Form_Load() {
    // Nothing chosen yet, whatever happens below: a failed start-up leaves no earlier answer behind.
    gDialogString.clear();
    gCancelFlag = -1;
    Busy = true;
    CloseOnActivate = !StartUp();
    Busy = false;
    if (!CloseOnActivate) {
        gDialogString.clear();
        gCancelFlag = -1;
    }
}

bool frmQvFullScreenView::StartUp() {
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    Move(0, 0, ui::Screen::Width(), ui::Screen::Height());
    ui::DoEvents();
    const double W = ScaleWidth();
    (void)tx;
    (void)ty;
    double x = W - 2 - 28;
    cmdExit->Move(x, 1, 28, 23);
    for (ui::CommandButton *b : {&cmdSize(1), &cmdSize(0), cmdRotateRight.get(), cmdRotateLeft.get(),
                                 cmdNext.get(), cmdPrev.get()}) {
        x -= 28;
        b->Move(x, 1, 28, 23);
    }
    cmdLoad->Move(2, 1, 25, 23);
    cmdLoad->setEnabled(false);
    cmdHalfTone->Move(27, 1, 25, 23);
    lblInfo->Move(27 + 25 + 20, 3, std::max(10.0, cmdPrev->Left() - 80), 18);
    HalfTone = gHalftoneFullView != 0;
    cmdHalfTone->setPicture(HalfToneFace());
    AreaWidth = int32_t(std::nearbyint(ScaleWidth()));
    AreaHeight = int32_t(std::nearbyint(ScaleHeight() - 50));
    SizeMode = 0;
    frmQvFileBrowser *browser = gDialogMode == 2 ? Browser() : nullptr;
    FromBrowser = browser != nullptr;

    if (FromBrowser) {
        if (browser->FilList->ListCount() == 0)
            return false;
        FolderPath = browser->FolList->Path();
        if (!FolderPath.endsWith(QLatin1Char('/')))
            FolderPath += QLatin1Char('/');
        // The browser's own pattern, so that positions name the same files in both lists.
        filList->setPattern(browser->FilList->Pattern());
        filList->setPath(FolderPath);
        filList->Refresh();
        FileCount = filList->ListCount();
        if (FileCount == 0)
            return false;
        cmdPrev->setEnabled(FileCount > 1);
        cmdNext->setEnabled(FileCount > 1);
        const int32_t sel = browser->FilList->ListIndex();
        filList->setListIndex(sel >= 0 && sel < FileCount ? sel : 0);
        CurrentFile = FolderPath + filList->List(filList->ListIndex()).trimmed();
        if (!browser->LoadPicFileToDIBbrowse(CurrentFile, cDIB, false)) {
            ui::MsgBox(CurrentFile + kCrLf + QStringLiteral("Failed to load the current image file."),
                       ui::vbExclamation, kTitle);
            return false;
        }
        ImageWidth = cDIB.DIBWidth();
        ImageHeight = cDIB.DIBHeight();
    } else if (gDialogMode != 0) {
        ImageWidth = cDIB.DIBWidth();
        ImageHeight = cDIB.DIBHeight();
        FolderPath = ParseFilePath(gFileToOpen, 3);
        if (!FolderPath.endsWith(QLatin1Char('/')))
            FolderPath += QLatin1Char('/');
        filList->setPattern(GroupPattern(ParseFilePath(gFileToOpen, 6)));
        if (!filList->setPath(FolderPath))
            return false;
        filList->Refresh();
        FileCount = filList->ListCount();
        if (FileCount == 0)
            return false;
        cmdPrev->setEnabled(FileCount > 1);
        cmdNext->setEnabled(FileCount > 1);
        const QString name = ParseFilePath(gFileToOpen, 4);
        int32_t at = -1;
        for (int32_t i = 0; i < FileCount && at < 0; ++i)
            if (filList->List(i).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                at = i;
        if (at < 0)
            return false;
        filList->setListIndex(at);
        CurrentFile = FolderPath + name;
    } else {
        ImageWidth = cDIB.DIBWidth();
        ImageHeight = cDIB.DIBHeight();
        cmdPrev->setEnabled(false);
        cmdNext->setEnabled(false);
        CurrentFile.clear();
    }
    if (ImageWidth <= 0 || ImageHeight <= 0)
        return false;
    SetInfo();
    picDisp->Move(AreaWidth / 2, AreaHeight / 2, 0, 0);
    if (QWidget *w = window())
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    ui::Screen::setMousePointer(ui::vbDefault);
    Busy = false;
    ui::DoEvents();
    cmdSize_Click(0);
    SizeButtonsByArea();
    return true;
}

void frmQvFullScreenView::SetInfo() {
    const QString size = QString::number(ImageWidth) + QStringLiteral(" x ") + QString::number(ImageHeight);
    if (CurrentFile.isEmpty())
        lblInfo->setCaption(QStringLiteral("(Source not directly from a file in disk)    ") + size);
    else
        lblInfo->setCaption(ParseFilePath(CurrentFile, 4) + QStringLiteral("    ") + size +
                            QStringLiteral("      [ ") + QString::number(filList->ListIndex() + 1) +
                            QStringLiteral(" / ") + QString::number(filList->ListCount()) +
                            QStringLiteral(" ]"));
}

void frmQvFullScreenView::SizeButtonsByArea() {
    if (ImageWidth >= AreaWidth || ImageHeight >= AreaHeight) {
        cmdSize(0).setEnabled(false);
        cmdSize(1).setEnabled(false);
    }
}

void frmQvFullScreenView::Form_Activate() {
    if (CloseOnActivate)
        Unload();
}

// ---- size modes and painting ---------------------------------------------------------------------

void frmQvFullScreenView::cmdSize_Click(int16_t Index) {
    SizeMode = Index == 0 ? 0 : 1;
    int32_t w = 0, h = 0;
    FitSize(ImageWidth, ImageHeight, AreaWidth, AreaHeight, SizeMode, w, h);
    cmdSize(SizeMode).setEnabled(false);
    cmdSize(SizeMode == 0 ? 1 : 0).setEnabled(true);
    picDisp->Move((AreaWidth - w) / 2, (AreaHeight - h) / 2 + 28, w, h);
    ui::DoEvents();
    if (IsLoaded() || Busy)
        ShowFullScreenImage();
}

void frmQvFullScreenView::ShowFullScreenImage() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t cw = int32_t(picDisp->ScaleWidth()), ch = int32_t(picDisp->ScaleHeight());
    picDisp->setPicture(nullptr);
    picDisp->Cls();
    if (cw > 0 && ch > 0 && cDIB.DIBhDIB()) {
        if (gGdiPlusAvailable && gWinVersion >= 5 &&
            cDIBwork.CreateBlankDIB(ImageWidth, ImageHeight, 24, 0xFFFFFF)) {
            gdi::BitBlt(cDIBwork.DIBhDC(), 0, 0, ImageWidth, ImageHeight, cDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
            if (GdipResampleDIB(cDIBwork, cw, ch, HalfTone))
                cDIBwork.PaintFromDIBToPic(cDIBwork, picDisp.get(), 0, 0);
            else
                cDIB.StretchPaintFromDIBToPic(cDIB, picDisp.get(), HalfTone, 0, 0, cw, ch);
        } else {
            cDIB.StretchPaintFromDIBToPic(cDIB, picDisp.get(), HalfTone, 0, 0, cw, ch);
        }
    }
    picDisp->setPicture(picDisp->Image());
    cDIBwork.ClearUp();
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
}

// ---- stepping ------------------------------------------------------------------------------------

// The window's updates, held back while its picture changed, are on again and the window is painted
// at once: the events processed meanwhile (the resizing yields) may have taken the repaint the
// toolkit had planned, and the window would keep showing the picture before (after a question
// closed over it, until the next input).
void frmQvFullScreenView::ResumeUpdates(QWidget *inWindow) {
    if (!inWindow)
        return;
    inWindow->setUpdatesEnabled(true);
    inWindow->repaint();
}

bool frmQvFullScreenView::LoadFullScreenFile(int32_t inPosition) {
    const QString candidate = FolderPath + filList->List(inPosition).trimmed();
    ui::Screen::setMousePointer(ui::vbHourglass);
    bool ok = false;
    cDIBwork.ClearUp();
    if (FromBrowser) {
        if (frmQvFileBrowser *b = Browser())
            ok = b->LoadPicFileToDIBbrowse(candidate, cDIBwork, false);
    } else if (DocumentWindow *d = ActiveDocumentWindow()) {
        ok = d->LoadImageFromFileToDIB(candidate, cDIBwork);
    }
    if (!ok || !IsLoaded()) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
    QWidget *w = window();
    if (w)
        w->setUpdatesEnabled(false);
    CurrentFile = candidate;
    const int32_t iw = cDIBwork.DIBWidth(), ih = cDIBwork.DIBHeight();
    if (cDIB.CreateBlankDIB(iw, ih, 32, 0xFFFFFF))
        gdi::BitBlt(cDIB.DIBhDC(), 0, 0, iw, ih, cDIBwork.DIBhDC(), 0, 0, gdi::SRCCOPY);
    ImageWidth = cDIB.DIBWidth();
    ImageHeight = cDIB.DIBHeight();
    SetInfo();
    cmdSize(0).setEnabled(true);
    cmdSize(1).setEnabled(true);
    cmdSize_Click(SizeMode);
    SizeButtonsByArea();
    cmdLoad->setEnabled(gDialogMode == 1 && CurrentFile.compare(gFileToOpen, Qt::CaseInsensitive) != 0);
    ResumeUpdates(w);
    ui::Screen::setMousePointer(ui::vbDefault);
    return true;
}

void frmQvFullScreenView::Step(bool inForward) {
    if (Busy || FileCount <= 0)
        return;
    Busy = true;
    const int32_t s = filList->ListIndex();
    bool asked = false;
    int32_t c = s;
    for (;;) {
        c = inForward ? (c + 1 >= FileCount ? 0 : c + 1) : (c - 1 < 0 ? FileCount - 1 : c - 1);
        if (c == s && asked) {
            ui::MsgBox(QStringLiteral("Current file is the only good one of same file ext in folder."),
                       ui::vbInformation, kTitle);
            filList->setListIndex(s);
            break;
        }
        filList->setListIndex(c);
        if (LoadFullScreenFile(c))
            break;
        // A close that came during the load (its yields) ends the stepping: no question follows.
        if (!IsLoaded() || closePending_ || CloseWaiting())
            break;
        if (FileCount < 3) {
            cmdPrev->setEnabled(false);
            cmdNext->setEnabled(false);
            filList->setListIndex(s);
            break;
        }
        const QString prompt = QStringLiteral("[Seq ") + QString::number(c + 1) + QStringLiteral("]") +
                               kCrLf + FolderPath + filList->List(c).trimmed() + kCrLf +
                               QStringLiteral("Failed to load this file.") + kCrLf + kCrLf +
                               QStringLiteral("Continue to try next file, if any?");
        asked = true;
        if (ui::MsgBox(prompt, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo) {
            filList->setListIndex(s);
            break;
        }
    }
    EndWork();
}

void frmQvFullScreenView::EndWork() {
    Busy = false;
    if (closePending_ && IsLoaded()) {
        closePending_ = false;
        Unload();
    }
}

// ---- turns, half-tone, keys, closing -------------------------------------------------------------

void frmQvFullScreenView::RotateFullScreenImage(int32_t inDirection) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    QWidget *w = window();
    if (w)
        w->setUpdatesEnabled(false);
    cDIB.RotateDIB(cDIB, inDirection);
    ImageWidth = cDIB.DIBWidth();
    ImageHeight = cDIB.DIBHeight();
    SetInfo();
    cmdSize(0).setEnabled(true);
    cmdSize(1).setEnabled(true);
    cmdSize_Click(SizeMode);
    SizeButtonsByArea();
    ResumeUpdates(w);
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvFullScreenView::cmdRotateLeft_Click() {
    if (Busy)
        return;
    Busy = true;
    RotateFullScreenImage(2);
    EndWork();
}

void frmQvFullScreenView::cmdRotateRight_Click() {
    if (Busy)
        return;
    Busy = true;
    RotateFullScreenImage(3);
    EndWork();
}

void frmQvFullScreenView::cmdHalfTone_Click() {
    HalfTone = !HalfTone;
    gHalftoneFullView = HalfTone ? -1 : 0;
    cmdHalfTone->setPicture(HalfToneFace());
    if (cmdSize(0).Enabled() || cmdSize(1).Enabled())
        cmdSize_Click(cmdSize(0).Enabled() ? 1 : 0);
    else
        ShowFullScreenImage();
}

void frmQvFullScreenView::Form_KeyUp(int16_t &KeyCode, int16_t) {
    if (KeyCode == ui::vbKeyEscape) {
        Unload();
        return;
    }
    if (!FromBrowser || Busy)
        return;
    if (KeyCode == 'N' && cmdNext->Enabled())
        cmdNext_Click();
    else if (KeyCode == 'P' && cmdPrev->Enabled())
        cmdPrev_Click();
}

void frmQvFullScreenView::cmdLoad_Click() {
    if (gDialogMode != 1)
        return;
    if (ui::MsgBox(CurrentFile + kCrLf + kCrLf + QStringLiteral("Load to canvas and exit?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbYes) {
        gDialogString = CurrentFile;
        gCancelFlag = 0;
        Unload();
    }
}

void frmQvFullScreenView::cmdExit_Click() {
    if (FromBrowser)
        gDialogString = QString::number(filList->ListIndex());
    Unload();
}

void frmQvFullScreenView::Form_QueryUnload(int16_t &Cancel, int16_t) {
    // A close during a step or a turn happens when that work has ended.
    if (Busy) {
        closePending_ = true;
        Cancel = 1;
    }
}

void frmQvFullScreenView::Form_Unload(int16_t &) {
    picDisp->setPicture(nullptr);
    picDisp->Cls();
    cDIB.ClearUp();
    cDIBwork.ClearUp();
}
