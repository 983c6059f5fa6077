// The window that generates icon items of every ticked size and depth from one master image.
#include "icon/iconfiles/frmQvIconGenMulti.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/basDirDialog.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <exception>

namespace {

// White is the backdrop for every blank picture made here and the colour handed to the PNG readers
// and the resampler; its channel bytes are equal, so the red-blue order does not matter.
constexpr int32_t kWhite = 0xFFFFFF;
// The order counts: the constructor lays out the columns by it, and both generators walk it, so
// the items of a multi-image file run from 4 to 32 bits and, within a depth, from large to small.
constexpr int32_t kDepths[3] = {4, 8, 32};
// The largest master: 256 x 256.
constexpr gdiplus::PixelLimit kMasterLimit{256, 256 * 256};

// Prepares a box used only as a drawing surface. GenerateItem sizes it in pixels, paints through
// its device context and hands it to the icon writer while it stays hidden.
void HiddenPixelBox(ui::PictureBox &p) {
    p.setScaleMode(ui::vbPixels);
    p.setAutoRedraw(true);
    p.setBorderStyle(0);
    p.setVisible(false);
}

// The memory row of picture row y (0 the top row). BottomUp() is set for the sections created with
// the flag of that name, whose memory holds the top row first; the others store the bottom row first.
int32_t MemoryRow(const clsDIB &d, int32_t y) {
    // For a picture 48 rows high, row 0 is memory row 47 when the bottom row is stored first, and
    // 0 when the top row is. Code that walks mapped pixels has to go through here, or its mask
    // comes out upside down.
    return d.BottomUp() ? y : d.DIBHeight() - 1 - y;
}

// Joins the bytes one by one, low byte first, so neither the alignment of the pointer nor the byte
// order of the machine matters. The bytes 16 00 (hex) give 22. The length is not checked: the
// caller must have made sure that the bytes exist.
uint16_t Le16(const uint8_t *p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t Le32(const uint8_t *p) {
    // The casts come before the shifts because a byte is otherwise promoted to a signed int, and a
    // top byte of 128 or more shifted by 24 would reach its sign bit.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Appends low byte first, the order an ICO file uses; 32 becomes the bytes 20 00 (hex).
void Put16(std::vector<uint8_t> &v, uint16_t x) {
    v.push_back(uint8_t(x)), v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t> &v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

} // namespace

frmQvIconGenMulti::frmQvIconGenMulti() : Form(QStringLiteral("frmQvIconGenMulti")) {
    setCaption(QStringLiteral("Generate Multi Items"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // The form's own size is given in twips, hence the factors, while the controls placed directly
    // on it are moved in pixels.
    setWidth(tx * 640);
    setHeight(ty * 470);

    lblRemarks.Add(0, *this).Move(10, 8, 610, 34);
    lblRemarks(0).setWordWrap(true);
    lblRemarks(0).setCaption(QStringLiteral(
        "Auto generate multiple items from a single 32-BPP ICO/PNG image of a size of 256x256, "
        "128x128, 96x96, 64x64, 48x48 or 32x32:"));
    fraItems = std::make_unique<ui::Frame>(*this, QStringLiteral("fraItems"));
    fraItems->Move(10, 46, 330, 270);
    fraItems->setCaption(QStringLiteral("Select item sizes for each color depth"));
    static const char *caps[8] = {"256 x 256 *", "128 x 128", "96 x 96", "64 x 64",
                                  "48 x 48",     "32 x 32",   "24 x 24", "16 x 16"};
    static const char *heads[3] = {"4 BPP", "8 BPP", "32 BPP"};
    for (int16_t c = 0; c < 3; ++c) {
        ui::Label &h = lblBPP.Add(c, *fraItems);
        h.Move(tx * (12 + 105 * c), ty * 22, tx * 95, ty * 18); // the frame measures in twips
        h.setCaption(QString::fromLatin1(heads[c]));
        // Box i of each column stands for the size at index i in ItemSizeForIndex; the captions
        // follow the same order, so the three must be changed together.
        ui::ControlArray<ui::CheckBox> &col = Column(kDepths[c]);
        for (int16_t i = 0; i < 8; ++i) {
            ui::CheckBox &b = col.Add(i, *fraItems);
            b.Move(tx * (12 + 105 * c), ty * (44 + 27 * i), tx * 100, ty * 22);
            b.setCaption(QString::fromLatin1(caps[i]));
            // The boxes ticked at the start: all eight sizes at 32 bits, 48 and smaller at 4 bits,
            // and 256 plus 64 and smaller at 8 bits, which makes 8 + 4 + 6 = 18 items.
            const bool on = c == 2 || (c == 0 && i >= 4) || (c == 1 && (i == 0 || i >= 3));
            b.setValue(on ? ui::vbChecked : ui::vbUnchecked);
        }
    }
    // The index carries the meaning: button 0 clears all boxes and button 1 ticks them, as tested
    // in cmdTickUntick_Click.
    static const char *tick[2] = {"U", "T"};
    for (int16_t i = 0; i < 2; ++i) {
        ui::CommandButton &b = cmdTickUntick.Add(i, *this);
        b.Move(10 + 36 * i, 322, 30, 26);
        b.setCaption(QString::fromLatin1(tick[i]));
    }
    lblRemarks.Add(2, *this).Move(80, 326, 265, 20);
    lblRemarks(2).setCaption(QStringLiteral("* Items of 256x256 size are in PNG format"));
    lblRemarks.Add(1, *this).Move(350, 46, 270, 18);
    lblRemarks(1).setCaption(QStringLiteral("Source image"));
    picDispBase = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picDispBase"));
    picDispBase->Move(350, 66, 270, 270);
    picDispBase->setScaleMode(ui::vbPixels);
    picDispBase->setBackColor(kWhite);
    picDisp = std::make_unique<ui::PictureBox>(*picDispBase, QStringLiteral("picDisp"));
    picDisp->setScaleMode(ui::vbPixels);
    picDisp->setAutoRedraw(true);
    picDisp->setBorderStyle(0);
    picDisp->setVisible(false);
    for (int16_t i = 0; i < 2; ++i) {
        // Button 1 is the one cmdGenerate_Click reads to choose separate files; otherwise one
        // multi-image file is made.
        ui::OptionButton &o = optSaveMode.Add(i, *this);
        o.Move(10, 356 + 24 * i, 260, 22);
        o.setCaption(i == 0 ? QStringLiteral("Save to multi-icon file")
                            : QStringLiteral("Save to individual icon files"));
    }
    optSaveMode(0).setValue(true);
    cmdOpen = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdOpen"));
    cmdOpen->Move(350, 350, 84, 28);
    cmdOpen->setCaption(QStringLiteral("Open"));
    cmdGenerate = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdGenerate"));
    cmdGenerate->Move(443, 350, 84, 28);
    cmdGenerate->setCaption(QStringLiteral("Generate"));
    cmdExit = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdExit"));
    cmdExit->Move(536, 350, 84, 28);
    cmdExit->setCaption(QStringLiteral("Exit"));
    setCancelButton(cmdExit.get());
    Progress = std::make_unique<ucProgress>(*this, QStringLiteral("Progress"));
    Progress->Move(10, 414, 610, 14);
    // ShowProgress sets whole percentages, so the bar has to end at 100 whatever the number of
    // items.
    Progress->setMax(100);
    // Never shown: it only carries the paths that cmdGenerate_Click refuses as the target of a
    // multi-image file.
    lisUnallowedFileSpec = std::make_unique<ui::ListBox>(*this, QStringLiteral("lisUnallowedFileSpec"));
    lisUnallowedFileSpec->Move(0, 0, 10, 10);
    lisUnallowedFileSpec->setVisible(false);
    picImage = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picImage"));
    picMask = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picMask"));
    HiddenPixelBox(*picImage);
    HiddenPixelBox(*picMask);

    cmdOpen->Click.connect([this] { cmdOpen_Click(); });
    cmdGenerate->Click.connect([this] { cmdGenerate_Click(); });
    cmdExit->Click.connect([this] { cmdExit_Click(); });
    cmdTickUntick.connect(&ui::Control::Click, [this](int16_t i) { cmdTickUntick_Click(i); });
}

frmQvIconGenMulti::~frmQvIconGenMulti() = default;

// Any depth other than 4 or 8 gives the 32-bit column, so callers should pass only values from
// kDepths.
ui::ControlArray<ui::CheckBox> &frmQvIconGenMulti::Column(int32_t inBits) {
    return inBits == 4 ? ckb04BPP : inBits == 8 ? ckb08BPP : ckb32BPP;
}

// Index 4 gives 48 x 48. An index outside 0 to 7 gives 0 x 0, which GenerateItem turns down as a
// failed item.
void frmQvIconGenMulti::ItemSizeForIndex(int32_t inIndex, int32_t &outWidth, int32_t &outHeight) {
    static const int32_t sizes[8] = {256, 128, 96, 64, 48, 32, 24, 16};
    outWidth = outHeight = inIndex >= 0 && inIndex < 8 ? sizes[inIndex] : 0;
}

void frmQvIconGenMulti::Form_Load() {
    picDisp->setVisible(false);
    cmdGenerate->setEnabled(false);
    mFirstActivate = true;
    if (!gGdiPlusAvailable) {
        // The window is not closed during loading; the flag makes the first Form_Activate unload
        // it. The early return also leaves mGdipStarted false, so Form_Unload does not stop a
        // library that was never started here.
        mNoGdiPlus = true;
        return;
    }
    // The result is kept because Form_Unload may give the token back only if this start succeeded.
    mGdipStarted = GdiplusStartForHolder(mGdipToken);
    mDialog = std::make_unique<clsQvDialog>();
    mICO = std::make_unique<clsICO>();
    mPal = std::make_unique<clsPal>();
    mPalDither = std::make_unique<clsPalDither>();
}

// Acts on the first activation only; later ones, such as coming back from a dialog, must not run
// the check again.
void frmQvIconGenMulti::Form_Activate() {
    if (!mFirstActivate)
        return;
    mFirstActivate = false;
    if (mNoGdiPlus)
        Unload();
}

void frmQvIconGenMulti::Form_Unload(int16_t &) {
    EmptyAssembled();
    // The pictures and helpers go before GdiplusStop below, so that nothing of theirs that depends
    // on the graphics library outlives it.
    mMasterDisplay.ClearUp();
    mMasterAlpha.ClearUp();
    mWorkDIB.ClearUp();
    mICO.reset();
    mPal.reset();
    mPalDither.reset();
    mDialog.reset();
    if (mGdipStarted)
        GdiplusStop(mGdipToken);
    mGdipStarted = false;
}

void frmQvIconGenMulti::cmdTickUntick_Click(int16_t Index) {
    for (int32_t bits : kDepths)
        for (int16_t i = 0; i < 8; ++i)
            Column(bits)(i).setValue(Index == 1 ? ui::vbChecked : ui::vbUnchecked);
}

// Header, entries and image bytes describe one file between them and are emptied together;
// WriteGeneratedMultiFile refuses lists of unequal length.
void frmQvIconGenMulti::EmptyAssembled() {
    mGenHeader = IconDirHeader{};
    mGenEntries.clear();
    mGenItemBytes.clear();
}

void frmQvIconGenMulti::ClearMaster() {
    mMasterDisplay.ClearUp();
    mMasterAlpha.ClearUp();
    // The visibility of the preview doubles as the sign that a master is loaded: cmdGenerate_Click
    // does nothing without it, and cmdExit_Click then leaves without asking.
    picDisp->setVisible(false);
    cmdGenerate->setEnabled(false);
    EmptyAssembled();
}

// Its result is always false, so LoadMasterImage can end with it in one statement. The message is
// shown while mBusy is still set, so Open, Generate and Exit ignore clicks that arrive meanwhile;
// the flag is cleared last.
bool frmQvIconGenMulti::RefuseMaster(const QString &inText) {
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(inText + QStringLiteral("\r\n\r\n"), ui::vbInformation, kTitle);
    ClearMaster();
    mBusy = false;
    return false;
}

void frmQvIconGenMulti::cmdOpen_Click() {
    if (mBusy)
        return;
    // The program's shared dialog is preferred and the form's own is the fallback; with neither
    // there is nothing to ask with.
    clsQvDialog *dlg = gDialog ? gDialog : mDialog.get();
    if (!dlg)
        return;
    const QString path = dlg->ShowOpen(int32_t(hWnd()), QString(),
                                       QStringLiteral("(ico/png)|*.ico;*.png|(ico)|*.ico|(png)|*.png"), false,
                                       true, false, false, 1);
    if (!path.isEmpty())
        LoadMasterImage(path);
}

// Builds two pictures of the same size. mMasterDisplay is the master shown over white, used for
// the preview and for the colours of resized paletted items; mMasterAlpha keeps the alpha values,
// from which every item takes its transparency. A file that is refused also discards the master
// loaded before it, since both pictures are reused for the reading.
bool frmQvIconGenMulti::LoadMasterImage(const QString &inFileSpec) {
    mBusy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    try {
        // A file is taken by its name, .ico or .png, and read by the bytes within these two: a PNG
        // named .ico is read as the PNG, an icon named .png as the icon.
        const QString named = ParseFilePath(inFileSpec, 6).toUpper();
        const QString ext = named == QStringLiteral(".ICO") || named == QStringLiteral(".PNG")
                                ? ReadingExtensionWithin(inFileSpec, named, QStringLiteral(".ICO/.PNG"))
                                : QString();
        const auto sizeMessage = [](int64_t w, int64_t h) {
            return QStringLiteral("File size of ") + QString::number(w) + QStringLiteral("x") +
                   QString::number(h) + QStringLiteral(" unallowed, ") +
                   QStringLiteral("please see remarks at top.");
        };
        // Returns an empty string for an allowed size and otherwise the message to show. A picture
        // that was never created counts as 0 x 0, which is square but not in the list, so it is
        // refused too.
        auto sizeAllowed = [&] {
            const int32_t w = mMasterDisplay.DIBhDIB() ? mMasterDisplay.DIBWidth() : 0,
                          h = mMasterDisplay.DIBhDIB() ? mMasterDisplay.DIBHeight() : 0;
            if (w == h && (w == 32 || w == 48 || w == 64 || w == 96 || w == 128 || w == 256))
                return QString();
            return sizeMessage(w, h);
        };
        if (ext == QStringLiteral(".PNG")) {
            mMasterDisplay.ClearUp();
            // The graphics library reads no picture larger than a master may be (its size stated
            // in the file tested before anything of it is decoded): such a file gets the size
            // message with the size it states.
            bool alphaInUse = false, over = false;
            if (!GdipLoadFileToDIB(inFileSpec, mMasterDisplay, alphaInUse, kMasterLimit, kWhite, 25, 100,
                                   true, 0, 0, -1, -1, true, 0, nullptr, &over)) {
                const QSize stated = over ? ui::Pictures::StatedSize(inFileSpec) : QSize();
                return RefuseMaster(stated.isValid() ? sizeMessage(stated.width(), stated.height())
                                                     : QStringLiteral("Invalid PNG file"));
            }
            if (const QString m = sizeAllowed(); !m.isEmpty())
                return RefuseMaster(m);
            // Only a PNG with at least one partly transparent pixel passes; one whose pixels are
            // all either opaque or fully clear is refused. The icon branch tests the stated depth
            // instead.
            if (!alphaInUse || !mMasterDisplay.DIB_Alpha_Over_0_Below_255(mMasterDisplay))
                return RefuseMaster(QStringLiteral("PNG file not of genuine 32-BPP."));
            mMasterAlpha.ClearUp();
            // The file is read a second time, now for its alpha. Both readings must agree in size,
            // because GenerateItem creates a picture with the measures of mMasterAlpha and paints
            // mMasterDisplay into it.
            if (!GdipLoadFileFrameToDIB(inFileSpec, mMasterAlpha, kWhite, kMasterLimit, 0) ||
                mMasterAlpha.DIBWidth() != mMasterDisplay.DIBWidth() ||
                mMasterAlpha.DIBHeight() != mMasterDisplay.DIBHeight() || mMasterAlpha.DIBbpp() != 32)
                return RefuseMaster(QStringLiteral("Invalid PNG file"));
        } else if (ext == QStringLiteral(".ICO")) {
            if (!mICO)
                mICO = std::make_unique<clsICO>();
            mMasterDisplay.ClearUp();
            // The entries as icon images only: a PNG-compressed entry stays undecoded.
            if (!mICO->OpenICO(inFileSpec, 1, false, false, true) || mICO->IconCount() < 1)
                return RefuseMaster(QStringLiteral("Invalid icon file or a hybrid icon file."));
            if (mICO->IconCount() >= 2)
                return RefuseMaster(QStringLiteral("Multi-icon file not allowed."));
            const bool png = mICO->IsIconPNG(0);
            // A PNG-compressed entry is given the size 0 x 0, so no picture is created for it and
            // sizeAllowed refuses the file.
            const int32_t w = png ? 0 : mICO->IconWidth(0), h = png ? 0 : mICO->IconHeight(0);
            if (w > 0 && h > 0 && mMasterDisplay.CreateBlankDIB(w, h, 32, kWhite))
                mICO->DrawIcon_To_DIB(mMasterDisplay, 0, 0, 0, false);
            if (const QString m = sizeAllowed(); !m.isEmpty())
                return RefuseMaster(m);
            // Tested after the size, so a file wrong in both ways gets the size message.
            const int32_t bits = mICO->IconBPP(0);
            if (bits != 32)
                return RefuseMaster(QStringLiteral("File is of ") + QString::number(bits) +
                                    QStringLiteral(" BPP, not 32-BPP."));
            // The bounds are inclusive and the index is x, then y. The plane is a global shared
            // with GenerateItem, which resizes it for each item, so nothing in it may be relied on
            // after the copy into mMasterAlpha below.
            gAlphaPlane.redim(0, w - 1, 0, h - 1);
            if (!mICO->GetAlphaBytes(0, gAlphaPlane) || !mMasterAlpha.CreateBlankDIB(w, h, 32, kWhite))
                return RefuseMaster(QStringLiteral("Invalid icon file or a hybrid icon file."));
            // Colours first, alpha second: a drawing made after the fill could overwrite the
            // fourth byte of the pixels it touches.
            mICO->DrawImage(mMasterAlpha.DIBhDC(), 0, 0, 0);
            mMasterAlpha.Fill_DIB_With_AlphaValues(mMasterAlpha, gAlphaPlane, !mMasterAlpha.BottomUp());
        } else {
            // Anything that is neither kind ends without a message, but the earlier master is
            // dropped all the same.
            ClearMaster();
            mBusy = false;
            ui::Screen::setMousePointer(ui::vbDefault);
            return false;
        }
    } catch (const std::exception &) {
        // An exception may leave the two pictures half built, so both are dropped. Without the
        // reset of mBusy, Open, Generate and Exit would ignore every later click.
        ClearMaster();
        mBusy = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
    const int32_t w = mMasterDisplay.DIBWidth(), h = mMasterDisplay.DIBHeight();
    picDisp->setPicture(nullptr);
    SizePictureBoxClient(*picDisp, w, h);
    // Centres the preview: in a client area 270 wide, a master of 48 starts at (270 - 48) / 2 =
    // 111.
    picDisp->Move((picDispBase->ScaleWidth() - w) / 2, (picDispBase->ScaleHeight() - h) / 2);
    mMasterDisplay.PaintFromDIBToPic(mMasterDisplay, picDisp.get(), 0, 0, w, h);
    // Makes what was just painted the picture of the box itself, so it stays when the box is drawn
    // again.
    picDisp->setPicture(picDisp->Image());
    mMasterFileSpec = inFileSpec;
    EmptyAssembled();
    picDisp->setVisible(true);
    cmdGenerate->setEnabled(true);
    mBusy = false;
    ui::Screen::setMousePointer(ui::vbDefault);
    return true;
}

void frmQvIconGenMulti::cmdGenerate_Click() {
    // The button is disabled without a master, but the handler is public and checks for itself.
    if (mBusy || !picDisp->Visible() || !mMasterAlpha.DIBhDIB())
        return;
    int32_t ticked = 0;
    for (int32_t bits : kDepths)
        for (int16_t i = 0; i < 8; ++i)
            ticked += Column(bits)(i).Value() == ui::vbChecked ? 1 : 0;
    if (ticked == 0) {
        ui::MsgBox(QStringLiteral("You haven't ticked any box to select size and color depth yet."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    // All questions are asked and all refusals made before mBusy is set, so each early return
    // leaves the form ready for use.
    const bool separate = optSaveMode(1).Value();
    QString path;
    if (separate) {
        const QString folder =
            BrowseForFolder(int32_t(hWnd()), QString(), UserStartFolder(QDir::currentPath()));
        if (folder.isEmpty())
            return;
        mOutputFolder = folder;
    } else {
        if (!mDialog)
            mDialog = std::make_unique<clsQvDialog>();
        path = mDialog->ShowSave(int32_t(hWnd()), QString(), QStringLiteral("(ico)|*.ico"),
                                 QStringLiteral("ico"), true, QString(), 1);
        if (path.isEmpty())
            return;
        // Compared without regard to case, as Windows file names are: Logo.ico and logo.ICO are
        // the same file.
        if (path.compare(mMasterFileSpec, Qt::CaseInsensitive) == 0) {
            ui::MsgBox(QStringLiteral("Cannot create the same file spec as of the source file."),
                       ui::vbOKOnly, kTitle);
            return;
        }
        for (int32_t i = 0; i < lisUnallowedFileSpec->ListCount(); ++i)
            if (path.trimmed().compare(lisUnallowedFileSpec->List(i).trimmed(), Qt::CaseInsensitive) == 0) {
                ui::MsgBox(
                    path + QStringLiteral("\r\n\r\nFile spec currently being used by a file in Icon Editor "
                                          "main screen.\r\n"),
                    ui::vbInformation, kTitle);
                return;
            }
    }
    // ShowProgress divides by this count, so it has to be set before either generator runs.
    mTickedCount = ticked;
    const QString question = separate ? QStringLiteral("Proceed to generate ") + QString::number(ticked) +
                                            QStringLiteral(" items for the selected sizes and color depthes?")
                                      : path + QStringLiteral("\r\n\r\nProceed to create ") +
                                            QString::number(ticked) +
                                            QStringLiteral(" selected items and save them to above file?");
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    mBusy = true;
    if (separate)
        GenerateIndividualFiles(mOutputFolder);
    else
        AssembleMultiIconFile(path);
    mBusy = false;
}

void frmQvIconGenMulti::cmdExit_Click() {
    if (mBusy)
        return;
    if (picDisp->Visible() && ui::MsgBox(QStringLiteral("Exit current work session?"),
                                         ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    Unload();
}

// Makes one item and writes it to its own file: a PNG at 256 x 256, a one-image .ico at the other
// sizes. Transparency always comes from mMasterAlpha; the colours of a resized paletted item come
// from mMasterDisplay. A failure inside is thrown to the handler at the end, so the clean-up runs
// on every path and the caller only sees false.
bool frmQvIconGenMulti::GenerateItem(const QString &inFileSpec, int32_t inBits, int32_t inWidth,
                                     int32_t inHeight) {
    bool written = false;
    try {
        const int32_t W = mMasterAlpha.DIBWidth(), H = mMasterAlpha.DIBHeight();
        const int32_t w = inWidth, h = inHeight;
        const bool resized = w != W || h != H;
        const bool paletted = inBits == 4 || inBits == 8;
        if (mMasterAlpha.DIBhDIB() == 0 || w < 1 || h < 1)
            throw std::exception();
        mWorkDIB.ClearUp();
        // Works on a copy, because the same master serves every ticked box.
        mMasterAlpha.CloneDIB(mMasterAlpha, mWorkDIB, kWhite, mMasterAlpha.BottomUp());
        if (mWorkDIB.DIBbpp() != 32 && mWorkDIB.InfoHeader().biBitCount != 32)
            throw std::exception();
        if (resized && !GdipResampleDIB(mWorkDIB, w, h, true, kWhite, inBits == 32, true))
            throw std::exception();
        // Holds the alpha by picture position, with row 0 at the top, whatever the row order of
        // the bitmap it is read from.
        gAlphaPlane.redim(0, w - 1, 0, h - 1);
        {
            // The view lives only in this block: it points into the pixels of mWorkDIB, which the
            // steps below replace.
            PixelArrayView px;
            MapDIBToPixelArray(px, mWorkDIB);
            if (!px.attached())
                throw std::exception();
            for (int32_t y = 0; y < h; ++y) {
                BGRA *row = px.row(MemoryRow(mWorkDIB, y));
                for (int32_t x = 0; x < w; ++x) {
                    // Paletted items have no partial transparency, so alpha is cut at the middle:
                    // 127 becomes 0, and 128 stays and later counts as opaque, since the steps
                    // below only ask whether it is 0. At 32 bits the value is kept as it is.
                    if (paletted && row[x].a < 128)
                        row[x].a = 0;
                    gAlphaPlane(x, y) = row[x].a;
                }
            }
        }
        if (paletted) {
            // mWorkDIB can be thrown away here because its alpha is already in gAlphaPlane.
            // Without a change of size the copy of the master is reduced as it stands.
            if (resized) {
                // The colours of the picture as shown over white, resampled as an opaque picture.
                mWorkDIB.ClearUp();
                if (!mWorkDIB.CreateBlankDIB(W, H, 32, kWhite))
                    throw std::exception();
                mMasterDisplay.PaintFromDIBtoDIB(mMasterDisplay, mWorkDIB);
                if (!GdipResampleDIB(mWorkDIB, w, h, true, kWhite, true, false))
                    throw std::exception();
            }
            if (!mPal)
                mPal = std::make_unique<clsPal>();
            if (!mPalDither)
                mPalDither = std::make_unique<clsPalDither>();
            // The 16 colours do not depend on the picture, while the 256 are chosen from it; that
            // is why the palette is made only after the resampling, from the pixels that will
            // really be dithered.
            if (inBits == 4) {
                mPal->CreatePalette16();
                if (!mPalDither->DitherToPalette16(mWorkDIB, *mPal, true))
                    throw std::exception();
            } else {
                mPal->CreateOptimal(mWorkDIB, 256, 8, -1);
                if (!mPalDither->DitherToPalette256(mWorkDIB, *mPal, true))
                    throw std::exception();
            }
        }
        // Nothing is deleted first: both writers replace a file only once the new one is complete.
        if (w == 256 && h == 256) {
            // The steps for the palette work on colours alone, so the transparency is put back
            // from gAlphaPlane before saving: a kept value such as 128 becomes 255 and a 0 stays
            // 0.
            if (paletted) {
                PixelArrayView px;
                MapDIBToPixelArray(px, mWorkDIB);
                if (!px.attached())
                    throw std::exception();
                for (int32_t y = 0; y < h; ++y) {
                    BGRA *row = px.row(MemoryRow(mWorkDIB, y));
                    for (int32_t x = 0; x < w; ++x)
                        row[x].a = gAlphaPlane(x, y) != 0 ? 255 : 0;
                }
            }
            written = GdipSaveDIBAs(mWorkDIB, inFileSpec, 3);
        } else {
            // Both boxes are emptied and sized anew, as the previous item may have had another
            // size.
            for (ui::PictureBox *p : {picImage.get(), picMask.get()}) {
                p->setPicture(nullptr);
                SizePictureBoxClient(*p, w, h);
            }
            mWorkDIB.PaintFromDIBToPic(mWorkDIB, picImage.get(), 0, 0, w, h);
            gdi::HDC img = picImage->hDC(), mask = picMask->hDC();
            // In an icon mask white means transparent and black opaque. The mask starts all white,
            // and the loop blackens each pixel whose alpha is not 0; at 32 bits even an alpha of 1
            // counts.
            gdi::PatBlt(mask, 0, 0, w, h, gdi::WHITENESS);
            // The image is made black where the mask stays white: Windows combines such a pixel
            // with the background by exclusive or, and any other colour would show through as a
            // tint.
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    if (gAlphaPlane(x, y) != 0)
                        gdi::SetPixelV(mask, x, y, 0);
                    else
                        gdi::SetPixelV(img, x, y, 0);
                }
            if (!mICO)
                mICO = std::make_unique<clsICO>();
            // The alpha has to be handed over before SaveIcon. If it is not accepted, or the depth
            // is 4 or 8, the icon is saved with alpha off and its transparency rests on the mask
            // alone.
            bool alpha = inBits == 32 ? mICO->SetAlphaBytes(gAlphaPlane) : false;
            PictureBoxIconPicture maskPic(*picMask);
            written = mICO->SaveIcon(*picImage, maskPic, inFileSpec, alpha);
        }
    } catch (const std::exception &) {
        written = false;
    }
    // Reached after success and failure alike, so no item starts with the pixels or the alpha of
    // the one before.
    mWorkDIB.ClearUp();
    gAlphaPlane = Array2D<uint8_t>();
    return written;
}

// While the grab is on, Qt sends all mouse events to the preview, so the buttons and boxes cannot
// be clicked during a run. Each call with true needs one with false; the release happens only if
// the preview still holds the grab.
void frmQvIconGenMulti::ConfinePointer(bool inOn) {
    if (QWidget *wdg = picDisp->clientWidget()) {
        if (inOn && wdg->isVisible())
            wdg->grabMouse();
        else if (!inOn && QWidget::mouseGrabber() == wdg)
            wdg->releaseMouse();
    }
}

// The argument counts items tried, not items saved: 5 of 18 is 27.8 percent and shows as 28. A
// count of 0 is skipped, as it would divide by zero.
void frmQvIconGenMulti::ShowProgress(int32_t inDone) {
    if (mTickedCount > 0)
        Progress->setValue(int32_t(std::lround(double(inDone) / mTickedCount * 100.0)));
}

// The folder is taken by value because a closing slash may be added to it.
void frmQvIconGenMulti::GenerateIndividualFiles(QString inFolder) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    ConfinePointer(true);
    if (!inFolder.endsWith(QLatin1Char('/')))
        inFolder += QLatin1Char('/');
    const QString base = ParseFilePath(mMasterFileSpec, 5);
    int32_t done = 0, saved = 0;
    for (int32_t bits : kDepths)
        for (int16_t i = 0; i < 8; ++i) {
            if (Column(bits)(i).Value() != ui::vbChecked)
                continue;
            int32_t w = 0, h = 0;
            ItemSizeForIndex(i, w, h);
            // With the base name logo, 48 pixels at 8 bits gives logo_48x48_8BPP.ico, and 256 at
            // 32 bits gives logo_256x256_32BPP.png. Size and depth in the name keep the items of
            // one run apart.
            const QString name = inFolder + base + QStringLiteral("_") + QString::number(w) +
                                 QStringLiteral("x") + QString::number(h) + QStringLiteral("_") +
                                 QString::number(bits) + QStringLiteral("BPP.") +
                                 (w == 256 ? QStringLiteral("png") : QStringLiteral("ico"));
            if (GenerateItem(name, bits, w, h))
                ++saved;
            // A failed item moves the bar too, so it still reaches the end; only the count in the
            // closing message leaves it out.
            ShowProgress(++done);
        }
    ConfinePointer(false);
    Progress->setValue(0);
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(saved == 0 ? QStringLiteral("Failed to save any individual file.")
                          : QString::number(saved) + QStringLiteral(" individual files saved."),
               ui::vbOKOnly, kTitle);
}

// Works in two passes: first every ticked item is written to a numbered temporary file, then those
// files are read back in the same order, gathered in memory and written as one icon.
void frmQvIconGenMulti::AssembleMultiIconFile(const QString &inFileSpec) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    ConfinePointer(true);
    const QString base = ParseFilePath(mMasterFileSpec, 5);
    const QString temp = ProgramTempFolder() + base + QStringLiteral("_xxx_0");
    // One record for each temporary file that was written; png is needed to rebuild the extension
    // of its name in the second pass.
    struct Slot {
        int32_t bits;
        bool png;
    };
    std::vector<Slot> itemSlots;
    int32_t done = 0;
    for (int32_t bits : kDepths)
        for (int16_t i = 0; i < 8; ++i) {
            if (Column(bits)(i).Value() != ui::vbChecked)
                continue;
            int32_t w = 0, h = 0;
            ItemSizeForIndex(i, w, h);
            const bool png = w == 256;
            // The number is the count of successes so far, so a failed item leaves no gap and the
            // next one takes over its number. The second pass depends on this to find the files by
            // index alone.
            const QString name = temp + QString::number(itemSlots.size()) +
                                 (png ? QStringLiteral(".png") : QStringLiteral(".ico"));
            if (GenerateItem(name, bits, w, h))
                itemSlots.push_back({bits, png});
            ShowProgress(++done);
        }
    // Counted apart from n: if the first file cannot be read, the next one must still arrive as
    // position 0, which starts the new list.
    int32_t a = 0;
    for (size_t n = 0; n < itemSlots.size(); ++n) {
        const QString name =
            temp + QString::number(n) + (itemSlots[n].png ? QStringLiteral(".png") : QStringLiteral(".ico"));
        if (AppendItemFile(name, itemSlots[n].png, itemSlots[n].bits, a))
            ++a;
        // Asked for whether or not the item was taken up, since its bytes are in memory by now or
        // of no use.
        DeleteFileIfAllowed(name);
    }
    QString message;
    if (a == 0) {
        message = QStringLiteral("Failed to create a multi-icon file.");
    } else if (WriteGeneratedMultiFile(inFileSpec)) {
        message = QFileInfo::exists(inFileSpec)
                      ? inFileSpec + QStringLiteral("\r\n\r\n") + QString::number(a) +
                            QStringLiteral(" items included in the saved file.")
                      : QStringLiteral("Creation of a multi-icon file failed.");
    } else {
        message = QStringLiteral("Creation of a multi-icon file had been unsuccessful.");
    }
    EmptyAssembled();
    ConfinePointer(false);
    Progress->setValue(0);
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(message, ui::vbOKOnly, kTitle);
}

// Adds one item to the directory in memory. Nothing already gathered is changed until the file has
// passed its checks, so a refused item leaves the earlier ones intact.
bool frmQvIconGenMulti::AppendItemFile(const QString &inFileSpec, bool inIsPNG, int32_t inBits,
                                       int32_t inPosition) {
    QFile f(inFileSpec);
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.readAll();
    f.close();
    const auto *p = reinterpret_cast<const uint8_t *>(all.constData());
    const size_t size = size_t(all.size());
    IconDirEntry e;
    std::vector<uint8_t> bytes;
    if (inIsPNG) {
        if (size == 0)
            return false;
        bytes.assign(p, p + size);
        // The width and height bytes stay as IconDirEntry starts them. In an icon directory a 0
        // there stands for 256, the only size that arrives as PNG.
        e.wPlanes = 1;
        e.wBitCount = uint16_t(inBits);
        e.dwBytesInRes = uint32_t(size);
    } else {
        // The writer's one-image file: its header, its entry, and the image where the entry says;
        // an entry pointing outside the file is refused.
        if (size < 22 || Le16(p + 4) < 1)
            return false;
        // The entry follows the 6-byte header and is 16 bytes long, hence the minimum of 22 bytes
        // tested above.
        const uint8_t *d = p + 6;
        e.bWidth = d[0], e.bHeight = d[1], e.bColorCount = d[2], e.bReserved = d[3];
        e.wPlanes = 1;
        e.wBitCount = Le16(d + 6);
        e.dwBytesInRes = Le32(d + 8);
        const uint32_t offset = Le32(d + 12);
        // The sum is made in 64 bits: in 32 bits an offset of FFFFFFF0 (hex) plus a length of 20
        // (hex) would wrap round to 10 (hex) and pass.
        if (e.dwBytesInRes == 0 || uint64_t(offset) + e.dwBytesInRes > size)
            return false;
        bytes.assign(p + offset, p + offset + e.dwBytesInRes);
    }
    // Position 0 drops whatever was gathered before and starts a new directory, so the caller
    // passes 0 for the first accepted item only.
    if (inPosition == 0) {
        EmptyAssembled();
        mGenHeader.idType = 1;
        mGenHeader.idCount = 1;
    } else {
        mGenHeader.idCount = int16_t(mGenHeader.idCount + 1);
    }
    // The images start after the header and all entries, and each follows the one before. A first
    // item of 1000 bytes gets offset 22; when a second is added, the images start at 6 + 32 = 38,
    // so the first moves to 38 and the second gets 1038.
    uint32_t offset = 6 + 16 * uint32_t(mGenHeader.idCount);
    for (IconDirEntry &earlier : mGenEntries) {
        // The new entry lengthens the directory by 16 bytes and pushes every earlier image back by
        // as much.
        earlier.dwImageOffset += 16;
        offset += earlier.dwBytesInRes;
    }
    e.dwImageOffset = offset;
    mGenEntries.push_back(e);
    mGenItemBytes.push_back(std::move(bytes));
    return true;
}

bool frmQvIconGenMulti::WriteGeneratedMultiFile(const QString &inFileSpec) {
    // An entry without its bytes, or bytes without an entry, would make the offsets point at the
    // wrong images.
    if (mGenEntries.empty() || mGenEntries.size() != mGenItemBytes.size())
        return false;
    std::vector<uint8_t> out;
    Put16(out, mGenHeader.idReserved);
    Put16(out, mGenHeader.idType);
    Put16(out, uint16_t(mGenHeader.idCount));
    // The fields go out one by one in the order of the file format, 16 bytes an entry, so padding
    // inside IconDirEntry cannot get into the file.
    for (const IconDirEntry &e : mGenEntries) {
        out.push_back(e.bWidth), out.push_back(e.bHeight), out.push_back(e.bColorCount),
            out.push_back(e.bReserved);
        Put16(out, e.wPlanes);
        Put16(out, e.wBitCount);
        Put32(out, e.dwBytesInRes);
        Put32(out, e.dwImageOffset);
    }
    // Same order as the entries and no gaps between them: the offsets worked out in AppendItemFile
    // hold only for this layout.
    for (const auto &item : mGenItemBytes)
        out.insert(out.end(), item.begin(), item.end());
    // Written whole through a temporary file and a rename: a failed write leaves the old file.
    return sys::WriteFileAtomic(inFileSpec, out);
}
