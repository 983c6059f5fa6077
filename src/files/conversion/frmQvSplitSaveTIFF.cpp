// The multi-page TIFF window: the probe of all pages, the page list, preview and facts, Full Page
// View, Save Page, Select and Split-Save All.
#include "files/conversion/frmQvSplitSaveTIFF.h"
#include "core/ProgramText.h"

#include "app/FullScreenViewBitmap.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/basDirDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cmath>
#include <cstring>

namespace {

// The product cap and the side cap work separately: 5000 x 5000 is exactly 25000000 pixels and
// passes, 5001 x 5000 does not, and a strip of 32761 x 1 fails on its side alone.
constexpr int64_t kMaxPixels = 25000000;
constexpr int32_t kMaxSide = 32760;

void Msg(const QString &text, int16_t buttons = ui::vbOKOnly) {
    ui::MsgBox(text, buttons, kTitle);
}

// Callers append a bare file name to the result, so whichever folder is returned has to end in a
// separator.
QString TempFolder() {
    return gTempFolder.isEmpty() ? ProgramTempFolder() : gTempFolder;
}

// The product is taken in 64 bits, because 100000 x 100000 would overflow 32 bits and could slip
// under the limit. Zero and negative sizes are not caught here; callers test for sizes below 1
// first.
bool TooLarge(int32_t w, int32_t h) {
    return int64_t(w) * h > kMaxPixels || w > kMaxSide || h > kMaxSide;
}

// The same limits, which go into the graphics layer's decoder with every read of a page.
constexpr gdiplus::PixelLimit kPageLimit{kMaxSide, kMaxPixels};
const QString kTooLarge = QStringLiteral("Image size exceeded max limit allowed.");

// The memory row of image row y (rows counted from the top).
uint8_t *Row(clsDIB &d, int32_t y) {
    const int32_t h = d.DIBHeight();
    return d.DIBBitsPtr() + size_t(d.BottomUp() ? y : h - 1 - y) * size_t(d.BytesPerScanline());
}

// The alpha byte of every pixel of a 32-bit image, rows from the top.
void TakeAlpha(clsDIB &d, std::vector<uint8_t> &out) {
    // The source must hold four bytes a pixel, alpha being the last of them. The result is packed
    // with w bytes a row and no padding, so pixel (x, y) is at y * w + x; SavePageAsTIFF indexes
    // the plane in the same way.
    const int32_t w = d.DIBWidth(), h = d.DIBHeight();
    out.assign(size_t(w) * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t *p = Row(d, y) + 3;
        uint8_t *o = out.data() + size_t(y) * size_t(w);
        for (int32_t x = 0; x < w; ++x, p += 4)
            o[x] = *p;
    }
}

// Sets the hourglass for the length of a scope. The destructor puts the default pointer back, so
// the many early returns of LoadTIFFPage need no reset of their own. It holds a reference, so the
// form has to outlive it.
struct Pointer {
    explicit Pointer(ui::Form &f) : form(f) { form.setMousePointer(ui::vbHourglass); }
    ~Pointer() { form.setMousePointer(ui::vbDefault); }
    ui::Form &form;
};

} // namespace

frmQvSplitSaveTIFF::frmQvSplitSaveTIFF()
    : Form(QStringLiteral("frmQvSplitSaveTIFF")), cmdOpen(*this, QStringLiteral("cmdOpen")),
      txbTIFFfile(*this, QStringLiteral("txbTIFFfile")),
      txbSaveToFolder(*this, QStringLiteral("txbSaveToFolder")),
      cmdSaveToFolder(*this, QStringLiteral("cmdSaveToFolder")),
      lblPageCtn(*this, QStringLiteral("lblPageCtn")),
      fraPageOperation(*this, QStringLiteral("fraPageOperation")),
      picPreviewContainer(*this, QStringLiteral("picPreviewContainer")),
      cmdSelect(*this, QStringLiteral("cmdSelect")), cmdSplitSave(*this, QStringLiteral("cmdSplitSave")),
      cmdExit(*this, QStringLiteral("cmdExit")) {
    setCaption(QStringLiteral("Select Or Split-Save Multi-Page TIFF"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // The outer size is in twips and the wanted client size in pixels. The part in brackets is
    // what borders and title take up: the present outer width less the present client width. At 15
    // twips a pixel the client share is 620 * 15 = 9300. The scale mode must already be pixels
    // here, since ScaleWidth is multiplied by tx.
    setWidth(tx * 620 + (Width() - ScaleWidth() * tx));
    setHeight(ty * 470 + (Height() - ScaleHeight() * ty));
    // Controls inside the frame are placed in twips, while those directly on the form use its
    // pixel scale. This helper lets both be laid out in pixel numbers.
    auto px = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };

    lblCaption.Add(0, *this).Move(12, 10, 110, 15);
    lblCaption(0).setCaption(QStringLiteral("TIFF file spec"));
    txbTIFFfile.Move(12, 28, 520, 21);
    cmdOpen.Move(540, 27, 68, 23);
    cmdOpen.setCaption(QStringLiteral("..."));
    lblRemarks.Add(0, *this).Move(12, 52, 420, 15);
    lblRemarks(0).setCaption(QStringLiteral("Supply the path of the source multi-page TIFF file"));
    lblPageCtn.Move(440, 52, 168, 15);
    lblCaption.Add(1, *this).Move(12, 74, 110, 15);
    lblCaption(1).setCaption(QStringLiteral("Save to folder"));
    txbSaveToFolder.Move(12, 92, 520, 21);
    cmdSaveToFolder.Move(540, 91, 68, 23);
    cmdSaveToFolder.setCaption(QStringLiteral("..."));

    fraPageOperation.Move(12, 124, 170, 150);
    lblPageNo = std::make_unique<ui::Label>(fraPageOperation, QStringLiteral("lblPageNo"));
    px(*lblPageNo, 12, 26, 40, 15);
    lblPageNo->setCaption(QStringLiteral("Page"));
    cboPage = std::make_unique<ui::ComboBox>(fraPageOperation, QStringLiteral("cboPage"), 2);
    px(*cboPage, 56, 22, 100, 21);
    static const char *const kPage[] = {"Full Page View", "Save Page"};
    for (int16_t i = 0; i < 2; ++i) {
        // The two buttons land at y = 60 and y = 100 within the frame. Their index is what
        // cmdPage_Click receives: 0 opens the view, 1 saves.
        px(cmdPage.Add(i, fraPageOperation), 12, 60 + 40 * i, 144, 30);
        cmdPage(i).setCaption(QString::fromLatin1(kPage[i]));
    }

    picPreviewContainer.setScaleMode(ui::vbPixels);
    picPreviewContainer.Move(196, 130, 412, 280);
    picPreviewContainer.setBackColor(0x808080);
    picPreview = std::make_unique<ui::PictureBox>(picPreviewContainer, QStringLiteral("picPreview"));
    picPreview->setScaleMode(ui::vbPixels);
    picPreview->setBorderStyle(0);
    picPreview->setAutoRedraw(true);
    picPreview->setBackColor(0xC0C0C0);
    picPreview->setVisible(false); // shown with a page: the empty preview is the container alone
    for (int16_t i = 0; i < 3; ++i)
        lblPageInfo.Add(i, *this).Move(12, 290 + 22 * i, 178, 15);
    // Labels 1 and 2 leave the column the loop put them in and go under the preview; label 0 stays
    // at the left.
    lblPageInfo(1).Move(196, 416, 300, 15);
    lblPageInfo(2).Move(196, 436, 300, 15);
    lblPageInfo(1).setVisible(true);

    cmdSelect.Move(12, 360, 170, 30);
    cmdSelect.setCaption(QStringLiteral("Select"));
    cmdSplitSave.Move(12, 396, 170, 30);
    cmdSplitSave.setCaption(QStringLiteral("Split-Save All"));
    cmdExit.Move(12, 432, 170, 30);
    cmdExit.setCaption(QStringLiteral("Exit"));
    // Escape acts as a click on Exit, so disabling cmdExit during long work blocks that key as
    // well.
    setCancelButton(&cmdExit);

    cmdOpen.Click.connect([this] { cmdOpen_Click(); });
    // A path typed into the box loads when it is confirmed: Return, or leaving the box.
    txbTIFFfile.KeyPress.connect([this](int16_t &k) { txbTIFFfile_KeyPress(k); });
    txbTIFFfile.LostFocus.connect([this] { TypedPathConfirmed(false); });
    cboPage->Click.connect([this] { cboPage_Click(); });
    cmdPage.connect(&ui::Control::Click, [this](int16_t i) { cmdPage_Click(i); });
    cmdSaveToFolder.Click.connect([this] { cmdSaveToFolder_Click(); });
    cmdSelect.Click.connect([this] { cmdSelect_Click(); });
    cmdSplitSave.Click.connect([this] { cmdSplitSave_Click(); });
    cmdExit.Click.connect([this] { cmdExit_Click(); });
}

frmQvSplitSaveTIFF::~frmQvSplitSaveTIFF() = default;

// ---- life cycle -------------------------------------------------------------------------------------

void frmQvSplitSaveTIFF::Form_Load() {
    txbTIFFfile.setText(QString());
    txbSaveToFolder.setText(QString());
    lblPageCtn.setCaption(QString());
    cboPage->Clear();
    cboPage->setEnabled(false);
    cmdPage(0).setEnabled(false);
    cmdPage(1).setEnabled(false);
    cmdSelect.setEnabled(false);
    cmdSplitSave.setEnabled(false);
    FullViewTempFile = TempFolder() + QStringLiteral("Temp_FullScnView.tif");
    // The flag records whether this window's own start call took effect, so that Form_Unload stops
    // the graphics layer just in that case.
    GdipStartedHere = GdiplusStartForHolder(GdipToken);
}

// Frees the page bitmaps and alpha planes first and stops the graphics layer last. The flag is
// reset after the stop, so a second unload cannot stop it twice.
void frmQvSplitSaveTIFF::Form_Unload(int16_t &) {
    DIBpage.ClearUp();
    DIBload.ClearUp();
    DIBunpremul.ClearUp();
    DIBconv.ClearUp();
    AlphaPlane.clear();
    AlphaPlaneOut.clear();
    if (!FullViewTempFile.isEmpty() && QFile::exists(FullViewTempFile))
        QFile::remove(FullViewTempFile);
    if (GdipStartedHere) {
        GdiplusStop(GdipToken);
        GdipStartedHere = false;
    }
}

void frmQvSplitSaveTIFF::cmdExit_Click() {
    Unload();
}

// Puts the window back to its state without a file, after a failed open or when a split is asked
// for with an empty path box. The target folder is kept. A page count of 0 makes Split-Save
// refuse, and the emptied TIFFFileSpec lets the same path be opened again.
void frmQvSplitSaveTIFF::ClearTIFFFile() {
    txbTIFFfile.setText(QString());
    picPreview->setPicture(nullptr);
    picPreview->Cls();
    picPreview->setBackColor(0xC0C0C0);
    picPreview->setVisible(false);
    for (int16_t i = 0; i < 3; ++i)
        lblPageInfo(i).setCaption(QString());
    lblPageCtn.setCaption(QString());
    cboPage->Clear();
    cboPage->setEnabled(false);
    cmdPage(0).setEnabled(false);
    cmdPage(1).setEnabled(false);
    cmdSelect.setEnabled(false);
    cmdSplitSave.setEnabled(false);
    TIFFPageCount = 0;
    TIFFFileSpec.clear();
}

// ---- open and pages ---------------------------------------------------------------------------------

void frmQvSplitSaveTIFF::cmdOpen_Click() {
    if (Busy)
        return;
    const QString path =
        cDialog.ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("(tif/tiff)|*.tif;*.tiff|"), false, true,
                         false, false, 1, QString(), QString(), QString(), QString());
    if (path.isEmpty())
        return;
    OpenTIFFFile(path);
}

// Clearing the key code swallows the Return, so the text box does not handle it further.
void frmQvSplitSaveTIFF::txbTIFFfile_KeyPress(int16_t &KeyAscii) {
    if (KeyAscii != 13)
        return;
    KeyAscii = 0;
    TypedPathConfirmed(true);
}

// Takes the text of the path box as a file to open. inAgain is true for Return and false for
// leaving the box. Text equal to the path of the open file is ignored in both cases, so tabbing
// through the box does not reload it.
void frmQvSplitSaveTIFF::TypedPathConfirmed(bool inAgain) {
    if (Busy)
        return;
    QString typed = txbTIFFfile.Text().trimmed();
    // Leaving the box tries a text once (a refusal is not said twice); Return tries it again.
    if (typed.isEmpty() || (!inAgain && typed == TriedPath) ||
        (!TIFFFileSpec.isEmpty() && typed == TIFFFileSpec))
        return;
    // Kept as typed, before the home folder is filled in, because the next comparison and the text
    // put back after a failure both use what the user wrote.
    TriedPath = typed;
    // mid(1) drops just the tilde: "~/a.tif" becomes the home path followed by "/a.tif". A form
    // such as "~name/a.tif" is not expanded.
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    // A relative name is resolved against the current directory, and parts such as "../" are
    // folded away.
    const QString path = QDir::cleanPath(QFileInfo(typed).absoluteFilePath());
    // A failed open has emptied the box through ClearTIFFFile, so the text has to be written back
    // afterwards.
    if (!OpenTIFFFile(path)) {
        // The typed text stays to be put right.
        txbTIFFfile.setText(TriedPath);
    }
}

// Runs the tests from cheap to costly: extension, probe, page count, compression, size, a trial
// decode, then LoadTIFFPage for page 0. Each failing branch shows its own message and leaves ok
// false, which leads to the shared clean-up at the end. A failed open therefore also closes the
// file that was open before. Busy stays set throughout, so events raised by the messages or by
// filling the list do not re-enter.
bool frmQvSplitSaveTIFF::OpenTIFFFile(const QString &path) {
    Busy = true;
    setMousePointer(ui::vbHourglass);
    cmdExit.setEnabled(false);
    bool ok = false;
    // The window reads TIFF files alone: a name of any other extension ("photo.JPG.bak", "g.x") is
    // a file it does not read, whatever its bytes.
    const QString ext = ParseFilePath(path, 6).toUpper();
    // The extension is compared with its dot and in upper case, so "scan.Tif" passes. The probe is
    // not run for a name that fails this test.
    if ((ext != QLatin1String(".TIF") && ext != QLatin1String(".TIFF")) || !cTIFF.TestTIFF(path, true)) {
        Msg(path + kCrLf + QStringLiteral("Failed to load this file."));
    } else if (cTIFF.PageCount() == 0) {
        Msg(path + kCrLf + QStringLiteral("Failed to obtain a page count from file."));
    } else if (cTIFF.Compression(0) == 7 || cTIFF.Compression(0) == 8) {
        Msg(QStringLiteral("Cannot load a TIFF with JPEG/ZIP compression. ") +
                QStringLiteral("Please use free supplement Ploverkit."),
            ui::vbInformation);
    } else if (cTIFF.Width(0) < 1 || cTIFF.Height(0) < 1) {
        Msg(QStringLiteral("Failed to load this file."), ui::vbInformation);
    } else if (TooLarge(cTIFF.Width(0), cTIFF.Height(0))) {
        // The probe's size is tested before anything is decoded: a hostile header cannot make
        // the trial read allocate a huge page.
        Msg(kTooLarge);
    } else {
        bool alpha = false, over = false;
        if (!GdipLoadFileToDIB(path, DIBpage, alpha, kPageLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1, -1, true,
                               0, nullptr, &over)) {
            // The decoder reports through over that it stopped at the pixel limit, which separates
            // an oversized page from an unreadable one.
            if (over)
                Msg(kTooLarge);
            else
                Msg(QStringLiteral("Failed to load this file."), ui::vbInformation);
        } else {
            // Both must be set before LoadTIFFPage, which reads from TIFFFileSpec. If that call
            // fails, ClearTIFFFile resets them.
            TIFFFileSpec = path;
            TIFFPageCount = cTIFF.PageCount();
            ok = LoadTIFFPage(0);
        }
    }
    if (ok) {
        txbTIFFfile.setText(path);
        lblPageCtn.setCaption(QStringLiteral("Total: ") + QString::number(TIFFPageCount) +
                              QStringLiteral(" pages"));
        cboPage->Clear();
        // Items run from 1 in page order, so a list index is also the zero-based page index that
        // cboPage_Click passes on.
        for (int32_t i = 1; i <= TIFFPageCount; ++i)
            cboPage->AddItem(QString::number(i));
        cboPage->setListIndex(0); // Busy is still set: no second read
        cboPage->setEnabled(true);
        cmdPage(0).setEnabled(true);
        cmdPage(1).setEnabled(true);
        cmdSelect.setEnabled(true);
        cmdSplitSave.setEnabled(true);
        setMousePointer(ui::vbDefault);
        cmdExit.setEnabled(true);
        // Leaving the box after a load through the dialog then finds a text already tried.
        TriedPath = path;
        Busy = false;
        return true;
    }
    setMousePointer(ui::vbDefault);
    ClearTIFFFile();
    cmdExit.setEnabled(true);
    txbTIFFfile.SetFocus();
    // Released last, so handlers set off by the focus change above still return at once.
    Busy = false;
    return false;
}

// Decodes one page, shows it, and leaves three results for saving: DIBpage with the page as shown,
// DIBunpremul with its colours before alpha was applied, and AlphaPlane with the alpha itself.
// PageIndex counts from 0 and must lie within the pages cTIFF has probed, and TIFFFileSpec must
// name that same file. Returns false after a message.
bool frmQvSplitSaveTIFF::LoadTIFFPage(int32_t PageIndex) {
    Pointer pointer(*this);
    const int32_t w = cTIFF.Width(PageIndex), h = cTIFF.Height(PageIndex);
    const QString page = QStringLiteral("Page:  ") + QString::number(PageIndex + 1) + kCrLf;
    auto fail = [&](const QString &text, int16_t buttons) {
        Msg(text, buttons);
        DIBload.ClearUp();
        return false;
    };
    if (w < 1 || h < 1)
        return fail(QStringLiteral("Failed to load this file."), ui::vbInformation);
    if (TooLarge(w, h))
        return fail(kTooLarge, ui::vbOKOnly);
    bool alpha = false, over = false;
    if (!GdipLoadFileToDIB(TIFFFileSpec, DIBload, alpha, kPageLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1, -1,
                           true, PageIndex, nullptr, &over))
        return over ? fail(kTooLarge, ui::vbOKOnly)
                    : fail(page + QStringLiteral("Failed to read this page."), ui::vbInformation);
    // The alpha plane and the copies below are sized with the probe's w and h, so a decoded page
    // of another size must not get past this point.
    if (DIBload.DIBWidth() != w || DIBload.DIBHeight() != h)
        return fail(page + QStringLiteral("Discrepancy found in width/height data."), ui::vbInformation);
    int16_t bpp = 0;
    // A page with alpha is read twice: the first read supplies the alpha bytes, the second the
    // unpremultiplied colours. Saving joins the two again.
    if (alpha) {
        std::vector<uint8_t> plane;
        TakeAlpha(DIBload, plane);
        if (!GdipLoadFileFrameToDIB(TIFFFileSpec, DIBunpremul, 0xFFFFFF, kPageLimit, PageIndex))
            return fail(page + QStringLiteral("Failed to obtain unpremultiplied image."), ui::vbInformation);
        bpp = 32;
        // The plane is handed over only after the second read has worked, so a failure there
        // leaves AlphaPlane and its sizes as they were.
        AlphaPlane = std::move(plane);
        AlphaW = w;
        AlphaH = h;
    } else {
        // An opaque page gets a plain copy. A plane from an earlier page may still be held;
        // ChoosePageToSave looks at PageBPP and the sizes before it uses one.
        if (!DIBunpremul.CreateBlankDIB(w, h, 32, 0xFFFFFF))
            return fail(page + QStringLiteral("Failed to read this page."), ui::vbInformation);
        DIBunpremul.PaintFromDIBtoDIB(DIBload, DIBunpremul);
        // The depth comes from measuring the decoded bitmap, not from the file's header.
        bpp = int16_t(DIBload.BPPperActualDIB(DIBload, false));
    }
    PageBPP = bpp;

    // The preview: the page fitted into the container (never enlarged) and centred in it.
    const int32_t boxW = int32_t(picPreviewContainer.ScaleWidth()),
                  boxH = int32_t(picPreviewContainer.ScaleHeight());
    int32_t fx = 0, fy = 0, fw = 0, fh = 0;
    DIBload.GetBestFitPointAndSize(boxW, boxH, fx, fy, fw, fh, false);
    picPreview->setPicture(nullptr);
    picPreview->Cls();
    picPreview->setBackColor(0xFFFFFF);
    // The box is sized before it is centred, since the move below works from its resulting outer
    // width and height.
    SizePictureBoxClient(*picPreview, fw, fh);
    // Halves go to the even number in the default rounding mode: a 301 pixel box in 412 pixels
    // gives 55.5 and is placed at 56, while 113 spare pixels give 56.5 and also 56.
    picPreview->Move(std::nearbyint((boxW - picPreview->Width()) / 2.0),
                     std::nearbyint((boxH - picPreview->Height()) / 2.0));
    DIBload.StretchPaintFromDIBToPic(DIBload, picPreview.get(), true, 0, 0, fw, fh);
    picPreview->setVisible(true);
    picPreview->Refresh();

    lblPageInfo(0).setCaption(QStringLiteral("Page: ") + QString::number(PageIndex + 1));
    lblPageInfo(1).setCaption(QStringLiteral("Size: ") + QString::number(w) + QStringLiteral(" x ") +
                              QString::number(h) + QStringLiteral("      BPP: ") + QString::number(PageBPP));
    lblPageInfo(2).setCaption(cTIFF.CompressionString(PageIndex));

    // DIBpage is replaced near the end, so the failures above leave the former page in it. It is a
    // 32-bit copy, and DIBload, which serves just as the read buffer, can then be freed.
    DIBpage.CreateBlankDIB(w, h, 32, 0xFFFFFF);
    DIBpage.PaintFromDIBtoDIB(DIBload, DIBpage);
    DIBload.ClearUp();
    cmdExit.setEnabled(true);
    return true;
}

void frmQvSplitSaveTIFF::cboPage_Click() {
    // With a single item its page is already on show. The Busy test also stops the click raised
    // when OpenTIFFFile sets the list index.
    if (Busy || cboPage->ListCount() <= 1)
        return;
    Busy = true;
    LoadTIFFPage(cboPage->ListIndex());
    Busy = false;
}

// ---- saving one page --------------------------------------------------------------------------------

clsDIB &frmQvSplitSaveTIFF::ChoosePageToSave(bool &outUseAlpha) {
    if (PageBPP == 32 && !AlphaPlane.empty() && AlphaW == DIBpage.DIBWidth() &&
        AlphaH == DIBpage.DIBHeight()) {
        AlphaPlaneOut = AlphaPlane;
        AlphaOutW = AlphaW;
        AlphaOutH = AlphaH;
        outUseAlpha = true;
        return DIBunpremul;
    }
    // Without a usable plane the page is treated as opaque from here on, and later calls see the
    // lowered depth too.
    if (PageBPP == 32)
        PageBPP = 24;
    outUseAlpha = false;
    return DIBpage;
}

// Writes SourceDIB in one of three ways: with alpha, with a palette, or as 24-bit colour. For
// alpha the caller must have filled AlphaPlaneOut, AlphaOutW and AlphaOutH beforehand. The result
// is the writer's success.
bool frmQvSplitSaveTIFF::SavePageAsTIFF(const QString &FileSpec, bool UseAlpha, clsDIB &SourceDIB) {
    if (!SourceDIB.DIBhDIB())
        return false;
    const int32_t w = SourceDIB.DIBWidth(), h = SourceDIB.DIBHeight();
    // The plane is indexed by the bitmap's own width and height, so a mismatch would read past its
    // end. In that case, or when the bitmap is not 32-bit, the page is saved without alpha.
    if (UseAlpha && (AlphaPlaneOut.empty() || AlphaOutW != w || AlphaOutH != h || SourceDIB.DIBbpp() != 32))
        UseAlpha = false;
    if (UseAlpha) {
        for (int32_t y = 0; y < h; ++y) {
            // The alpha is written into SourceDIB itself, so the caller's bitmap is changed by
            // this save.
            uint8_t *p = Row(SourceDIB, y) + 3;
            const uint8_t *a = AlphaPlaneOut.data() + size_t(y) * size_t(w);
            for (int32_t x = 0; x < w; ++x, p += 4)
                *p = a[x];
        }
        return GdipSaveDIBAs(SourceDIB, FileSpec, 4);
    }
    const int32_t d = SourceDIB.BPPperActualDIB(SourceDIB, false);
    // A page of 256 colours or fewer is written paletted at the depth that holds them, with its
    // exact colours: the page loses no pixel (a palette built again by reduction would move colours).
    if (d <= 8)
        return GdipSaveDIBAsTIFFAtDepth(SourceDIB, FileSpec, d);
    // More than 8 bits means true colour: the page is painted onto a 24-bit bitmap, which drops
    // the fourth byte. A measured depth of 8 still takes the palette way above.
    if (!DIBconv.CreateBlankDIB(w, h, 24, 0xFFFFFF))
        return false;
    DIBconv.PaintFromDIBtoDIB(SourceDIB, DIBconv);
    const bool ok = GdipSaveDIBAsPNGorTIFF(DIBconv, FileSpec, 4);
    DIBconv.ClearUp();
    return ok;
}

// Tells whether two paths reach the same file, so that Save Page cannot overwrite the source from
// which other pages are still read. Names differing just in case count as the same, even where the
// file system tells them apart.
bool frmQvSplitSaveTIFF::SameFile(const QString &a, const QString &b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    struct stat sa {
    }, sb{};
    // Device and inode together identify a file, and stat follows symbolic links, so a link to the
    // source is recognised under another name. If either path does not exist, stat fails and the
    // answer is false, which is the normal case for a new target.
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void frmQvSplitSaveTIFF::cmdPage_Click(int16_t Index) {
    // Tested on the bitmap rather than on the page count, since both actions work from DIBpage.
    if (!DIBpage.DIBhDIB()) {
        Msg(QStringLiteral("Current image is not loaded."), ui::vbExclamation);
        return;
    }
    if (Busy)
        return;
    if (Index == 0) {
        Busy = true;
        setMousePointer(ui::vbHourglass);
        clsDIB &view = FullScreenViewBitmap();
        // The viewer gets its own copy in the shared bitmap, so it does not depend on DIBpage.
        view.CreateBlankDIB(DIBpage.DIBWidth(), DIBpage.DIBHeight(), 32, 0xFFFFFF);
        view.PaintFromDIBtoDIB(DIBpage, view);
        // Lets waiting events run, a close of this window among them, which is why the state is
        // tested straight afterwards.
        ui::DoEvents();
        if (CloseWaiting() || !IsLoaded()) {
            // Closed meanwhile: no viewer opens for a window that goes.
            setMousePointer(ui::vbDefault);
            Busy = false;
            return;
        }
        gDialogMode = 0;
        WindowRegistry::ShowModal(QStringLiteral("frmQvFullScreenView"));
        setMousePointer(ui::vbDefault);
        Busy = false;
        ui::DoEvents();
        return;
    }
    const QString path =
        cDialog.ShowSave(int32_t(hWnd()), QString(), QStringLiteral("(tif/tiff)|*.tif;*.tiff"),
                         QStringLiteral("tiff"), true, QString(), 1, QString(), QString());
    if (path.isEmpty())
        return;
    // Must come before anything is written.
    if (SameFile(path, TIFFFileSpec)) {
        Msg(QStringLiteral("Cannot extract to the original source file spec."));
        return;
    }
    Busy = true;
    bool useAlpha = false;
    clsDIB &source = ChoosePageToSave(useAlpha);
    const bool ok = SavePageAsTIFF(path, useAlpha, source);
    // The plane was a copy made for this one save, as large as the page has pixels.
    AlphaPlaneOut.clear();
    Busy = false;
    Msg(ok ? QStringLiteral("Successfully saved the file.") : QStringLiteral("Failed to save file."));
}

// Hands the current page to the main window: it is written to a temporary TIFF whose path goes
// into gFileToOpen, and gDialogMode is set to 1. The mode is set only once the file is written,
// and then the window unloads. After a failure the window stays open.
void frmQvSplitSaveTIFF::cmdSelect_Click() {
    if (Busy)
        return;
    Busy = true;
    gFileToOpen = TempFolder() + QStringLiteral("tmpSelFrame.tif");
    bool useAlpha = false;
    clsDIB &source = ChoosePageToSave(useAlpha);
    const bool ok = SavePageAsTIFF(gFileToOpen, useAlpha, source);
    AlphaPlaneOut.clear();
    Busy = false;
    if (ok) {
        gDialogMode = 1;
        Unload();
    } else {
        Msg(QStringLiteral("Failed to select this page to load to main screen."));
    }
}

// ---- folder and split ---------------------------------------------------------------------------------

void frmQvSplitSaveTIFF::cmdSaveToFolder_Click() {
    if (Busy)
        return;
    QString folder = BrowseForFolder(int32_t(hWnd()), QString(), UserStartFolder(QDir::currentPath()));
    if (folder.isEmpty())
        return;
    // A chosen folder is shown with its closing slash. A folder typed by hand may lack it, so
    // SplitSaveAllPages tests again.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    txbSaveToFolder.setText(folder);
}

// Pads to three digits: 7 gives "007", 42 gives "042", and 1234 stays "1234". Names therefore sort
// in page order up to page 999.
QString frmQvSplitSaveTIFF::PageNumberText(int32_t n) {
    if (n < 10)
        return QStringLiteral("00") + QString::number(n);
    if (n < 100)
        return QStringLiteral("0") + QString::number(n);
    return QString::number(n);
}

void frmQvSplitSaveTIFF::cmdSplitSave_Click() {
    // If the focus was in the path box, leaving it raises LostFocus, through which a path typed
    // there is confirmed.
    txbSaveToFolder.SetFocus();
    if (Busy)
        return;
    if (txbTIFFfile.Text().trimmed().isEmpty()) {
        Msg(QStringLiteral("No source TIFF file path supplied yet."));
        ClearTIFFFile();
        txbTIFFfile.SetFocus();
        return;
    }
    // Covers both a file of one page and the count of 0 that ClearTIFFFile leaves.
    if (TIFFPageCount <= 1) {
        Msg(QStringLiteral("Current TIFF file does not contain multi-page images.") + kCrLf +
            QStringLiteral("You may run Save Page instead."));
        txbTIFFfile.SetFocus();
        return;
    }
    if (txbSaveToFolder.Text().trimmed().isEmpty()) {
        Msg(QStringLiteral("No folder name supplied yet."));
        txbSaveToFolder.SetFocus();
        return;
    }
    if (ui::MsgBox(
            QStringLiteral("Proceed to split-save the multi-page TIFF file?") + kCrLf + kCrLf +
                QStringLiteral("(Saved file names will be the original plus running numerical suffices)"),
            int16_t(ui::vbYesNo | ui::vbQuestion), kTitle) == ui::vbNo)
        return;
    // Exit is locked for the run. A close by other means is noticed between pages by
    // SplitSaveAllPages.
    cmdExit.setEnabled(false);
    Busy = true;
    setMousePointer(ui::vbHourglass);
    const int32_t n = SplitSaveAllPages(txbTIFFfile.Text());
    setMousePointer(ui::vbDefault);
    cmdExit.setEnabled(true);
    Busy = false;
    if (CloseWaiting() || !IsLoaded())
        return; // the pages written stay; the window goes without a count
    // The count can be lower than the number of pages: if page 4 of 10 fails, its own message
    // comes first and then a total of 3.
    if (n > 0)
        Msg(QStringLiteral("Total of ") + QString::number(n) +
            QStringLiteral(" single-page TIFF files saved."));
    else
        Msg(QStringLiteral("A problem encountered attempting to split-save the TIFF file."));
}

// Writes each page as its own TIFF and returns how many were completed. The first failing page
// ends the loop after a message; files already written remain.
int32_t frmQvSplitSaveTIFF::SplitSaveAllPages(const QString &TIFFFile) {
    QString prefix = txbSaveToFolder.Text();
    if (!prefix.endsWith(u'/'))
        prefix += u'/';
    // With folder "/out" and name part "scan", page 1 becomes "/out/scan_001.tiff".
    prefix += ParseFilePath(TIFFFile, 5) + u'_';
    // The file is read once and each page decoded once; a page without alpha is written from its
    // decoded pixels, its palette and indices kept where its depth is kept.
    GdipPagedFile file;
    // A failed open is not reported here but at the first page, where OverLimit can tell an
    // oversized file from an unreadable one.
    const bool opened = file.Open(TIFFFileSpec, kPageLimit);
    clsDIB local;
    int32_t written = 0;
    for (int32_t p = 0; p < TIFFPageCount; ++p) {
        const int32_t n = p + 1;
        // An existing file of the name is replaced by the writer once the new page is complete;
        // nothing is deleted first, so a failed page leaves the old file as it was.
        const QString path = prefix + PageNumberText(n) + QStringLiteral(".tiff");
        const QString page = QStringLiteral("Page:  ") + QString::number(n) + kCrLf;
        const int32_t w = cTIFF.Width(p), h = cTIFF.Height(p);
        if (w < 1 || h < 1) {
            Msg(QStringLiteral("Page ") + QString::number(n) + kCrLf +
                    QStringLiteral("Failed to load this file."),
                ui::vbInformation);
            break;
        }
        if (TooLarge(w, h)) {
            Msg(QStringLiteral("Page ") + QString::number(n) + kCrLf + kTooLarge);
            break;
        }
        if (!opened || !file.SelectPage(p)) {
            if (file.OverLimit())
                Msg(QStringLiteral("Page ") + QString::number(n) + kCrLf + kTooLarge);
            else
                Msg(page + QStringLiteral("Failed to read this page."), ui::vbInformation);
            break;
        }
        // The alpha sizes set below come from the probe, so the decoded page has to agree with
        // them.
        if (file.PageWidth() != w || file.PageHeight() != h) {
            Msg(page + QStringLiteral("Discrepancy found in width/height data."), ui::vbInformation);
            break;
        }
        // There are three outcomes: Ok means the page is written, Declined sends it through the
        // decoding below, and any other value leaves ok false and ends the split with the save
        // message.
        const GdipPagedFile::Written direct = file.SaveOpaquePageAsTIFF(path);
        bool ok = direct == GdipPagedFile::Written::Ok;
        if (direct == GdipPagedFile::Written::Declined) {
            bool alpha = false;
            if (!file.LoadPageToDIB(local, alpha, 0xFFFFFF, 25, true)) {
                Msg(page + QStringLiteral("Failed to read this page."), ui::vbInformation);
                break;
            }
            if (alpha) {
                // Here the plane goes straight into AlphaPlaneOut, without ChoosePageToSave, so
                // its sizes must be set as well or SavePageAsTIFF would drop the alpha.
                TakeAlpha(local, AlphaPlaneOut);
                AlphaOutW = w;
                AlphaOutH = h;
                if (!file.LoadPageFrameToDIB(DIBunpremul, 0xFFFFFF)) {
                    Msg(page + QStringLiteral("Failed to obtain unpremultiplied image."), ui::vbInformation);
                    break;
                }
                ok = SavePageAsTIFF(path, true, DIBunpremul);
            } else {
                ok = SavePageAsTIFF(path, false, local);
            }
        }
        if (!ok) {
            Msg(page + QStringLiteral("Failed to save this page."), ui::vbInformation);
            break;
        }
        // Counted before events run, so a page finished just before a close is still included.
        ++written;
        // Each page is a whole file of its own: between two pages the window answers (a window
        // manager otherwise takes it for hung), and a close of it that waits ends the split here.
        ui::DoEvents();
        if (CloseWaiting() || !IsLoaded())
            break;
    }
    // Reached by each way out of the loop, so the last page's plane does not linger.
    AlphaPlaneOut.clear();
    local.ClearUp();
    setMousePointer(ui::vbDefault);
    return written;
}
