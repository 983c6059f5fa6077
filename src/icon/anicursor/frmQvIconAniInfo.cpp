/*
 * Fills and runs a dialog whose state passes through globals: gDialogString brings the frame side
 * in as text, gFileToOpen tells whether the animation is a file, and gAniTitle and gAniAuthor
 * carry the two texts in and out. The caller loads the form, adds one line per frame to lisJiffies
 * and then shows it, because the first activation closes a window whose list is empty. Selecting a
 * line draws that frame through the current IAniFrameServices and reads its facts from there. The
 * texts go back while the window closes, provided they were shown.
 */
#include "icon/anicursor/frmQvIconAniInfo.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"
#include "icon/PictureBoxIconPicture.h"
#include "icon/anicursor/IAniFrameServices.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"

frmQvIconAniInfo::frmQvIconAniInfo() : Form(QStringLiteral("frmQvIconAniInfo")) {
    setCaption(QStringLiteral("ANI properties/information"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    // The form's own width and height are given in twips, so pixel sizes are multiplied by these
    // factors. Controls placed directly on the form use plain pixels, as its scale mode is
    // vbPixels.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 520);
    setHeight(ty * 400);
    fraTnfo = std::make_unique<ui::Frame>(*this, QStringLiteral("fraTnfo"));
    fraTnfo->Move(10, 8, 500, 84);
    fraTnfo->setCaption(QStringLiteral("Comment"));
    // Children of the frame are placed in twips, unlike the frame itself, hence tx and ty on each
    // coordinate.
    lblSetting.Add(2, *fraTnfo).Move(10 * tx, 22 * ty, 60 * tx, 18 * ty);
    lblSetting(2).setCaption(QStringLiteral("Name"));
    txbINAM = std::make_unique<ui::TextBox>(*fraTnfo, QStringLiteral("txbINAM"));
    txbINAM->Move(74 * tx, 20 * ty, 410 * tx, 22 * ty);
    txbINAM->setMaxLength(50);
    lblSetting.Add(3, *fraTnfo).Move(10 * tx, 52 * ty, 60 * tx, 18 * ty);
    lblSetting(3).setCaption(QStringLiteral("Artist"));
    txbIART = std::make_unique<ui::TextBox>(*fraTnfo, QStringLiteral("txbIART"));
    txbIART->Move(74 * tx, 50 * ty, 410 * tx, 22 * ty);
    txbIART->setMaxLength(50);
    lisJiffies = std::make_unique<ui::ListBox>(*this, QStringLiteral("lisJiffies"));
    lisJiffies->Move(10, 100, 340, 220);
    PicIcon = std::make_unique<ui::PictureBox>(*this, QStringLiteral("PicIcon"));
    PicIcon->Move(370, 100, 52, 52);
    PicIcon->setAutoRedraw(true);
    const char *info[] = {"Size", "BPP", "Color count"};
    for (int16_t i = 0; i < 3; ++i) {
        lblInfo.Add(i, *this).Move(370, 170 + 22 * i, 140, 18);
        lblInfo(i).setCaption(QString::fromLatin1(info[i]));
    }
    lblCursorCount = std::make_unique<ui::Label>(*this, QStringLiteral("lblCursorCount"));
    lblCursorCount->Move(10, 326, 500, 18);
    lblCursorCount->setCaption(QStringLiteral("?"));
    cmdOK = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdOK"));
    cmdOK->Move(420, 352, 90, 30);
    cmdOK->setCaption(QStringLiteral("O K"));
    cmdOK->Click.connect([this] { cmdOK_Click(); });
    lisJiffies->Click.connect([this] { lisJiffies_Click(); });
}

frmQvIconAniInfo::~frmQvIconAniInfo() = default;

// Resets both flags, so that a form loaded again fills its boxes anew and does not write back
// texts from an earlier showing.
void frmQvIconAniInfo::Form_Load() {
    mFirstActivation = true;
    mTextsShown = false;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
}

void frmQvIconAniInfo::Form_Activate() {
    if (!mFirstActivation)
        return;
    mFirstActivation = false;
    const bool file = !gFileToOpen.isEmpty();
    lblInfo(2).setVisible(file);
    lblInfo(1).setVisible(file);
    // This exit comes before mTextsShown is set, so Form_QueryUnload leaves gAniTitle and
    // gAniAuthor as they were.
    if (lisJiffies->ListCount() == 0) {
        Unload();
        return;
    }
    if (lisJiffies->ListIndex() < 0)
        lisJiffies->setListIndex(0);
    PicIcon->setScaleMode(ui::vbPixels);
    // Text that is no number gives a side of 0; "48" gives a 48 by 48 picture.
    const int32_t side = gDialogString.trimmed().toInt();
    SizePictureBoxClient(*PicIcon, side, side);
    lblInfo(0).setCaption(QString::number(side) + QStringLiteral(" x ") + QString::number(side));
    txbINAM->setText(gAniTitle);
    txbIART->setText(gAniAuthor);
    mTextsShown = true;
    ui::DoEvents();
}

void frmQvIconAniInfo::lisJiffies_Click() {
    if (gFileToOpen.isEmpty())
        return;
    // The list index counts from 0, and so does getFrameBPP, while getStdPic counts frames from 1:
    // the second line asks for picture 2 and bit depth 1.
    const int32_t p = lisJiffies->ListIndex();
    IAniFrameServices *editor = IAniFrameServices::Current();
    if (p < 0 || !editor)
        return;
    const int32_t side = gDialogString.trimmed().toInt();
    editor->getStdPic(p + 1, *PicIcon, side, PicIcon->BackColor());
    // The colours are counted from the picture box itself, so the frame has to be drawn first.
    PictureBoxIconPicture pic(*PicIcon);
    lblInfo(2).setCaption(QStringLiteral("Color count:  ") + QString::number(CountPictureColors(pic)));
    lblInfo(1).setCaption(QStringLiteral("BPP:  ") + QString::number(editor->getFrameBPP(p)));
}

void frmQvIconAniInfo::cmdOK_Click() {
    Unload();
}

// Cancel stays untouched, so this handler does not hold the window open.
void frmQvIconAniInfo::Form_QueryUnload(int16_t &, int16_t) {
    // Every way of closing keeps the texts; an empty frame list never showed them.
    if (!mTextsShown)
        return;
    gAniTitle = txbINAM->Text().trimmed();
    gAniAuthor = txbIART->Text().trimmed();
}

void frmQvIconAniInfo::Form_Unload(int16_t &) {}
