// The new multi-icon file window: the lines of the containers, their order, and the join.
#include "icon/iconfiles/frmQvIconMultiNew.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "icon/iconfiles/IIconMultiTarget.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

namespace {

void PixelBox(ui::PictureBox &p) {
    p.setScaleMode(ui::vbPixels);
    p.setAutoRedraw(true);
    p.setBorderStyle(0);
}

} // namespace

frmQvIconMultiNew::frmQvIconMultiNew() : Form(QStringLiteral("frmQvIconMultiNew")) {
    setCaption(QStringLiteral("Create New Multi-Icon File From Icons In Panel"));
    setBorderStyle(ui::vbFixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 560);
    setHeight(ty * 420);
    for (int16_t i = 0; i < 6; ++i) {
        ui::PictureBox &frame = picPanelShowContainer.Add(i, *this);
        frame.Move(30, 10 + 64 * i, 60, 60);
        frame.setScaleMode(ui::vbPixels);
        ui::PictureBox &show = picPanelShow.Add(i, frame);
        PixelBox(show);
        show.setAutoSize(true);
        show.Move(8, 8, 32, 32);
        ui::Label &ref = lblRef.Add(i, *this);
        ref.Move(10, 30 + 64 * i, 16, 18);
        ref.setCaption(QString::number(i + 1));
        for (ui::PictureBox *p : {&picPanelImage.Add(i, *this), &picPanelMask.Add(i, *this)}) {
            PixelBox(*p);
            p->setAutoSize(true);
            p->setVisible(false);
        }
        Array2D<uint8_t> one(0, 0, 0, 0);
        mContainerAlpha[size_t(i)] = one;
    }
    lisEntries = std::make_unique<ui::ListBox>(*this, QStringLiteral("lisEntries"));
    lisEntries->setStyle(ui::vbListBoxCheckbox);
    lisEntries->Move(110, 10, 330, 250);
    ui::PictureBox &shifts = piccmdContainer.Add(2, *this);
    shifts.Move(450, 10, 40, 80);
    shifts.setScaleMode(ui::vbPixels);
    shifts.setBorderStyle(0);
    const char *caps[2] = {"^", "v"}, *tips[2] = {"Shift position up", "Shift position down"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdShift.Add(i, shifts);
        b.Move(4, 4 + 36 * i, 32, 32);
        b.setCaption(QString::fromLatin1(caps[i]));
        b.setToolTipText(QString::fromLatin1(tips[i]));
    }
    cmdSave = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdSave"));
    cmdSave->Move(110, 270, 100, 28);
    cmdSave->setCaption(QStringLiteral("Save"));
    cmdExit = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdExit"));
    cmdExit->Move(220, 270, 100, 28);
    cmdExit->setCaption(QStringLiteral("Exit"));
    setCancelButton(cmdExit.get());
    lblRemarks = std::make_unique<ui::Label>(*this, QStringLiteral("lblRemarks"));
    lblRemarks->Move(110, 306, 430, 54);
    lblRemarks->setWordWrap(true);
    lblRemarks->setCaption(
        QStringLiteral("Tick / untick icons to be included / excluded   (Untick any item duplicated "
                       "both in size and in color depth)    Arrange the sequence if wanted."));
    lisEntries->Click.connect([this] { lisEntries_Click(); });
    cmdShift.connect(&ui::Control::Click, [this](int16_t i) { cmdShift_Click(i); });
    cmdSave->Click.connect([this] { cmdSave_Click(); });
    cmdExit->Click.connect([this] { cmdExit_Click(); });
    mFirstActivate = true;
}

bool frmQvIconMultiNew::CopyIconInfo(const std::array<std::array<int32_t, 4>, 6> &inInfo) {
    mContainerInfo = inInfo;
    lisEntries->Clear();
    for (size_t r = 0; r < 6; ++r) {
        const auto &row = mContainerInfo[r];
        if (row[0] < 0)
            continue;
        if (row[0] > 5 || row[1] < 1 || row[2] < 1) {
            ui::MsgBox(QStringLiteral("An error occurred in CopyIconInfo"), ui::vbOKOnly, kTitle);
            mCopyFailed = true;
            return false;
        }
        lisEntries->AddItem(QString::number(row[0] + 1) + QStringLiteral("       Size  ") +
                            QString::number(row[1]) + QStringLiteral(" x ") + QString::number(row[2]) +
                            QStringLiteral("       BPP  ") + QString::number(row[3]));
        if (row[3] == 32)
            if (IIconMultiTarget *t = IIconMultiTarget::Current())
                t->copyAlphaBytes(int32_t(r), mContainerAlpha[r]);
    }
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i)
        lisEntries->setSelected(i, true);
    return true;
}

void frmQvIconMultiNew::Form_Activate() {
    if (!mFirstActivate)
        return;
    if (mCopyFailed) {
        Unload();
        return;
    }
    mFirstActivate = false;
    mTempFileSpec = ProgramTempFolder() + QStringLiteral("tmpmultinew.ico");
}

void frmQvIconMultiNew::Form_Unload(int16_t &) {
    mICO.reset();
    mTemp.Discard();
    if (!mTempFileSpec.isEmpty() && QFileInfo::exists(mTempFileSpec))
        DeleteFileIfAllowed(mTempFileSpec);
}

int32_t frmQvIconMultiNew::LineContainer(int32_t inLine) const {
    return lisEntries->List(inLine).left(5).trimmed().toInt() - 1;
}

void frmQvIconMultiNew::lisEntries_Click() {
    const int32_t i = lisEntries->ListIndex(), n = lisEntries->ListCount();
    cmdShift(0).setEnabled(i > 0);
    cmdShift(1).setEnabled(i >= 0 && i < n - 1);
}

void frmQvIconMultiNew::cmdShift_Click(int16_t Index) {
    const int32_t i = lisEntries->ListIndex(), n = lisEntries->ListCount();
    if (i < 0) {
        ui::MsgBox(QStringLiteral("No item ticked/selected yet"), ui::vbOKOnly, kTitle);
        return;
    }
    if ((Index == 0 && i == 0) || (Index == 1 && i >= n - 1))
        return;
    const QString text = lisEntries->List(i);
    const bool ticked = lisEntries->Selected(i);
    const int32_t to = Index == 0 ? i - 1 : i + 1;
    lisEntries->RemoveItem(i);
    lisEntries->AddItem(text, to);
    lisEntries->setSelected(to, ticked);
    lisEntries->setListIndex(to);
    lisEntries_Click();
}

void frmQvIconMultiNew::SetControlsEnabled(bool inEnabled) {
    for (ui::Control *c : std::initializer_list<ui::Control *>{cmdSave.get(), cmdExit.get(), lisEntries.get(),
                                                               &cmdShift(0), &cmdShift(1)})
        c->setEnabled(inEnabled);
}

void frmQvIconMultiNew::cmdSave_Click() {
    std::vector<int32_t> ticked;
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i)
        if (lisEntries->Selected(i))
            ticked.push_back(i);
    if (ticked.empty()) {
        ui::MsgBox(QStringLiteral("No icon selected yet."));
        return;
    }
    if (ticked.size() == 1) {
        if (ui::MsgBox(QStringLiteral("Only one item selected.  Save a single icon?\r\n"),
                       ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
            return;
    } else {
        ui::Screen::setMousePointer(ui::vbHourglass);
        for (size_t a = 0; a < ticked.size(); ++a)
            for (size_t b = a + 1; b < ticked.size(); ++b)
                if (lisEntries->List(ticked[a]).mid(5).trimmed() ==
                    lisEntries->List(ticked[b]).mid(5).trimmed()) {
                    ui::Screen::setMousePointer(ui::vbDefault);
                    ui::MsgBox(
                        QStringLiteral("Found item duplicated in both size and color depth  \r\n\r\nPlease "
                                       "untick duplicated item(s)\r\n"),
                        ui::vbInformation, kTitle);
                    return;
                }
        ui::Screen::setMousePointer(ui::vbDefault);
    }
    if (!gDialog)
        return;
    const QString path = gDialog->ShowSave(int32_t(hWnd()), QString(), QStringLiteral("(*.ico)|*.ico"),
                                           QStringLiteral("ico"), true, QString(), 1);
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && IsFileProtected(path)) {
        gDialogString.clear();
        ui::MsgBox(QStringLiteral("File is Read-Only, please change file attribute first."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    SetControlsEnabled(false);
    if (WritePanelIconsToFile(path)) {
        QStringList refs;
        for (const QString &k : gDialogString.split(QLatin1Char('/')))
            refs << QString::number(k.toInt() + 1);
        ui::MsgBox(QStringLiteral("Ref ") + refs.join(QStringLiteral(", ")) +
                       QStringLiteral("   File created \r\n") + path,
                   ui::vbOKOnly, kTitle);
        gFileToOpen = path;
    } else {
        ui::MsgBox(QStringLiteral("Failed to create file \r\n") + path, ui::vbOKOnly, kTitle);
        gFileToOpen.clear();
    }
    Unload();
}

void frmQvIconMultiNew::cmdExit_Click() {
    gFileToOpen.clear();
    Unload();
}

bool frmQvIconMultiNew::ReadTempIconFile(const QString &inFileSpec) {
    mTemp.Discard();
    if (!mTemp.ReadIconFileDirectory(inFileSpec, [](const QString &) { return false; }))
        return false;
    if (mTemp.mHeader.idType != 1 || mTemp.Count() < 1) {
        mTemp.Discard();
        return false;
    }
    return true;
}

bool frmQvIconMultiNew::WritePanelIconsToFile(const QString &inFileSpec) {
    gDialogString.clear();
    if (mTempFileSpec.isEmpty())
        mTempFileSpec = ProgramTempFolder() + QStringLiteral("tmpmultinew.ico");
    MultiIconFile joined;
    joined.mHeader.idType = 1;
    QStringList written;
    for (int32_t i = 0; i < lisEntries->ListCount(); ++i) {
        if (!lisEntries->Selected(i))
            continue;
        const int32_t k = LineContainer(i);
        if (k < 0 || k > 5)
            return false;
        if (!mICO)
            mICO = std::make_unique<clsICO>();
        bool alpha = false;
        const auto &row = mContainerInfo[size_t(k)];
        const Array2D<uint8_t> &plane = mContainerAlpha[size_t(k)];
        if (row[3] == 32 && plane.dimensioned() && plane.ubound(1) == row[1] - 1 &&
            plane.ubound(2) == row[2] - 1)
            alpha = mICO->SetAlphaBytes(plane);
        PictureBoxIconPicture mask(picPanelMask(int16_t(k)));
        if (!mICO->SaveIcon(picPanelImage(int16_t(k)), mask, mTempFileSpec, alpha))
            return false;
        if (!ReadTempIconFile(mTempFileSpec))
            return false;
        if (!joined.InsertItem(joined.Count(), mTemp.mEntries[0], mTemp.mItemBytes[0]))
            return false;
        written << QString::number(k);
        gDialogString = written.join(QLatin1Char('/'));
    }
    DeleteFileIfAllowed(mTempFileSpec);
    joined.SetContiguousOffsets();
    // Written whole through a temporary file and a rename: a failed write leaves the old file.
    return joined.Count() > 0 && joined.WriteMultiItemFile(inFileSpec);
}
