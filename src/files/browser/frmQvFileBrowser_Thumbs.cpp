// The file browser's thumbnail panels: counting panels, drawing one panel's tiles through the
// browse loader (JPEG tiles decoded ahead on worker threads), the panel navigation and the tiles'
// mouse handling.
#include "files/browser/frmQvFileBrowser.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFontMetrics>

#include <cmath>

namespace {

// Background of the tile last clicked; PaintTile with white takes the mark away again.
constexpr int32_t kHighlight = 0xC0C000;

// The toolkit's Val of a text: the leading number, 0 for none.
double ValOf(const QString &t) {
    // Like LeadingNumber but with decimal points: "2.5 x" gives 2.5. The scan takes in every
    // point, so "1.2.3" reaches the conversion whole, fails there and gives 0.
    const QString s = t.trimmed();
    int k = 0;
    if (k < s.size() && (s[k] == QLatin1Char('-') || s[k] == QLatin1Char('+')))
        ++k;
    while (k < s.size() && (s[k].isDigit() || s[k] == QLatin1Char('.')))
        ++k;
    bool ok = false;
    const double v = s.left(k).toDouble(&ok);
    return ok ? v : 0;
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int32_t Round(double v) {
    return int32_t(std::nearbyint(v));
}

} // namespace

QString frmQvFileBrowser::ThumbnailCaption(const QString &inName,
                                           const std::function<bool(const QString &)> &inFits) {
    QString caption = inName;
    // Names over 18 characters become their first 18 plus " ..", 21 in all. One of at most 21
    // characters whose dot falls among characters 16 to 18 is kept whole, since the cut would save
    // nothing: "holiday_beach_01.jpeg" has 21 characters and its dot is the 17th.
    if (inName.size() > 18) {
        const QString head = inName.left(18);
        if (!head.right(3).contains(QLatin1Char('.')) || inName.size() > 21)
            caption = head + QStringLiteral(" ..");
    }
    // Drops one character at a time from the end until the text fits. Captions of 8 characters or
    // fewer are not measured, and if not even 8 fit, the caption is returned as it stands.
    if (caption.size() > 8)
        for (qsizetype n = caption.size(); n >= 8; --n)
            if (inFits(caption.left(n)))
                return caption.left(n);
    return caption;
}

void frmQvFileBrowser::BuildThumbnailPanels() {
    mFileCount = FilList->ListCount();
    lblPanelCount->setCaption(QString());
    txbPanelNum->setText(QString());
    if (mFileCount == 0) {
        for (ui::CommandButton *b : {cmdUp.get(), cmdDown.get(), cmdGo.get(), cmdNext.get(), cmdPrev.get()})
            b->setEnabled(false);
        return;
    }
    // Rounds up so that a partly filled last panel counts: 100 files at 48 per panel give 2 + 1 =
    // 3 panels, 96 give exactly 2.
    const int32_t total = mFileCount / mThumbsPerPanel + (mFileCount % mThumbsPerPanel != 0 ? 1 : 0);
    lblPanelCount->setCaption(QStringLiteral("Total:  ") + QString::number(total) + QStringLiteral(" ") +
                              (total < 2 ? QStringLiteral("panel") : QStringLiteral("panels")));
    mPanelCount = total;
    // The panel number box is the input of DrawThumbnailPanel, which also checks it against
    // mPanelCount, so both are set before the call.
    txbPanelNum->setText(QStringLiteral("1"));
    // Drawing handles events between tiles, so these controls are disabled to keep the user from
    // starting a show or changing panels halfway through.
    for (ui::CommandButton *b : {cmdSlideShow.get(), cmdFullScreenView.get(), cmdUp.get(), cmdDown.get(),
                                 cmdGo.get(), cmdPrev.get(), cmdNext.get()})
        b->setEnabled(false);
    txbPanelNum->setEnabled(false);
    lblPanelCount->setEnabled(false);
    fraCover->setVisible(true);
    fraCover->ZOrder(0);
    DrawThumbnailPanel();
    // Records what is on screen, so that cmdGo_Click redraws only when the box names another
    // panel.
    mCurrentPanel = 1;
    mHighlightedThumb = -1;
    cmdSlideShow->setEnabled(true);
    cmdFullScreenView->setEnabled(true);
    cmdDown->setEnabled(mPanelCount > 1);
    cmdGo->setEnabled(mPanelCount > 1);
    cmdUp->setEnabled(false);
    // The previous and next buttons mirror the up and down buttons, here and in both step
    // handlers, so the pairs cannot disagree.
    cmdPrev->setEnabled(cmdUp->Enabled());
    cmdNext->setEnabled(cmdDown->Enabled());
    txbPanelNum->setEnabled(true);
    lblPanelCount->setEnabled(true);
    fraCover->setVisible(false);
    ui::DoEvents();
}

void frmQvFileBrowser::DrawTile(int32_t inK, bool inValid) {
    ui::PictureBox &t = *picTemp;
    // Expects picTemp to hold the scaled picture already, or a blank face for an invalid file. The
    // border and the word are drawn over it before the image is taken below.
    t.Line(0, 0, 99, 99, 0x000000, ui::Canvas::LineKind::Box);
    if (!inValid) {
        const QString invalid = QStringLiteral("Invalid");
        // Centres the word in the 100 pixel square: a text 40 wide starts at 30.
        t.setCurrentX((100 - t.TextWidth(invalid)) / 2);
        t.setCurrentY((100 - t.TextHeight(invalid)) / 2);
        t.setForeColor(0x000000);
        t.Print(invalid, false);
    }
    gdi::PicturePtr image = t.Image();
    // Tile 0 is the one the others are loaded from and is not loaded here. Tiles that were only
    // hidden for a pattern refresh still exist and are reused.
    if (inK > 0 && !optThumbnail.Exists(int16_t(inK)))
        optThumbnail.Load(int16_t(inK));
    if (!optThumbnail.Exists(int16_t(inK)))
        return;
    ui::PictureBox &tile = optThumbnail(int16_t(inK));
    tile.setVisible(false);
    tile.setBackColor(0xFFFFFF);
    const QFontMetrics fm(picContainerRight->Font());
    // Tile 0 serves as the measure for all tiles; the 10 pixels keep the caption clear of the
    // edges.
    const double limit = optThumbnail(0).Width() - 10;
    const QString caption =
        ThumbnailCaption(mFileName, [&](const QString &s) { return fm.horizontalAdvance(s) < limit; });
    // The tag keeps the full name, since the caption may be cut; optThumbnail_MouseMove turns it
    // into the tool tip.
    tile.setTag(mFileName);
    tile.setToolTipText(QString());
    // Stored before painting, because PaintTile draws from this map.
    tileFaces_[int16_t(inK)] = {image, caption};
    PaintTile(int16_t(inK), 0xFFFFFF);
}

// Redraws a tile from its stored face, so setting or removing the highlight needs only another
// background and no second decoding of the file.
void frmQvFileBrowser::PaintTile(int16_t inK, int32_t inBack) {
    if (!optThumbnail.Exists(inK))
        return;
    ui::PictureBox &tile = optThumbnail(inK);
    tile.setBackColor(inBack);
    tile.Cls();
    const auto face = tileFaces_.find(inK);
    // A tile without a stored face is left blank in the given colour.
    if (face == tileFaces_.end())
        return;
    // The tile's face: its picture centred in the upper part, the caption beneath it.
    tile.PaintPicture(face->second.picture.get(), (tile.ScaleWidth() - 100) / 2, 4);
    tile.setForeColor(0x000000);
    // A caption wider than the tile starts at 0, so its beginning stays readable.
    tile.setCurrentX(std::max(0.0, (tile.ScaleWidth() - tile.TextWidth(face->second.caption)) / 2));
    tile.setCurrentY(108);
    tile.Print(face->second.caption, false);
}

QString frmQvFileBrowser::ThumbCaption(int16_t inK) const {
    const auto face = tileFaces_.find(inK);
    return face == tileFaces_.end() ? QString() : face->second.caption;
}

void frmQvFileBrowser::DrawThumbnailPanel() {
    // A pattern refresh only hides the tiles, so DrawTile can use them again; otherwise they are
    // unloaded.
    if (mPatternRefresh)
        SetThumbnailButtonsVisible(false);
    else
        UnloadThumbnailButtons();
    // Cleared before tile 0 is painted, which therefore comes out blank rather than with its
    // former picture.
    tileFaces_.clear();
    PaintTile(0, 0xFFFFFF);
    optThumbnail(0).setVisible(false);
    mPanelThumbCount = 0;
    if (FilList->ListCount() == 0 || txbPanelNum->Text().isEmpty())
        return;
    const int32_t panel = Round(ValOf(txbPanelNum->Text()));
    if (panel > mPanelCount || panel < 1)
        return;
    // Panel 3 at 48 per panel starts at row 96; with 100 files it holds min(4, 48) = 4 tiles.
    const int32_t first = (panel - 1) * mThumbsPerPanel;
    mPanelThumbCount = std::min(mFileCount - first, mThumbsPerPanel);
    ui::Screen::setMousePointer(ui::vbHourglass);
    mFolder = FolList->Path();
    if (!mFolder.endsWith(QLatin1Char('/')))
        mFolder += QLatin1Char('/');
    ResetProgressBar(*picProgressContainer, *picProgress, true, true);
    picTemp->setFontSize(8);
    // Events are handled while the loop runs. This flag makes the navigation, the tile clicks and
    // the loading of a selected file return until the panel is finished.
    mLoadingThumbnails = true;
    mStopLoading = false;

    // This panel's and the next panel's JPEG tiles are decoded ahead while the tiles are drawn.
    if (!Loader)
        Loader = std::make_unique<BrowseLoader>();
    QStringList ahead;
    // Two panels' worth of rows, cut off at the end of the list: for panel 1 of 100 files, rows 0
    // to 95.
    for (int32_t i = first; i < std::min(mFileCount, first + 2 * mThumbsPerPanel); ++i)
        ahead << mFolder + FilList->List(i).trimmed();
    // Waiting for a worker, the window goes on answering.
    Loader->Prefetch.Yield = [] { ui::DoEvents(); };
    Loader->Prefetch.Start(ahead);

    // i is the row in the list and k the tile, starting at 0 on each panel. mStopLoading is tested
    // here and again in the body, since it can be set while events are handled.
    for (int32_t i = first, k = 0; i <= mFileCount - 1 && i - first <= mThumbsPerPanel - 1 && !mStopLoading;
         ++i, ++k) {
        if (mPanelThumbCount > 0)
            UpdateProgressBar(*picProgressContainer, *picProgress,
                              Round((i - first + 1) * 100.0 / mPanelThumbCount), false);
        // A close of the browser, or of the main window, waiting for this loop ends the panel here,
        // as a stop does: the close is carried out once the loop has returned.
        if (!IsLoaded() || mStopLoading || CloseWaiting())
            break;
        picAuto->Cls();
        mFileName = FilList->List(i).trimmed();
        mFileSpec = mFolder + mFileName;
        picTemp->setPicture(nullptr);
        picTemp->setBackColor(0xFFFFFF);
        picTemp->Cls();
        bool valid = false;
        if (FileExists(mFileSpec)) {
            mThumbDIB.ClearUp();
            const bool loaded = LoadPicFileToDIBbrowse(mFileSpec, mThumbDIB, true);
            // Loading may handle events while it waits for a worker, so the window can have been
            // unloaded in the meantime; nothing of it may be drawn on after that.
            if (!IsLoaded())
                break;
            if (loaded) {
                int32_t x = 0, y = 0, w = 0, h = 0;
                mThumbDIB.GetBestFitPointAndSize(100, 100, x, y, w, h, false);
                // Only the fitted size is kept; the position is worked out anew to centre it. A
                // fit of 100 x 50 goes to x 0, y 25, and a height of 75 gives 12.5, rounded to 12.
                x = Round((100 - w) / 2.0);
                y = Round((100 - h) / 2.0);
                mThumbDIB.StretchPaintFromDIBToPic(mThumbDIB, picTemp.get(), true, x, y, w, h);
                valid = true;
            }
        }
        // A missing or unreadable file still gets its tile, marked invalid. This keeps tile k
        // equal to row first + k, which optThumbnail_MouseUp relies on.
        DrawTile(k, valid);
        ui::DoEvents();
    }
    if (!IsLoaded())
        return; // closed meanwhile: the unload has stopped the decoding ahead
    Loader->Prefetch.Stop();
    picAuto->Cls();
    picTemp->Cls();
    mThumbDIB.ClearUp();
    ResetProgressBar(*picProgressContainer, *picProgress, false, true);
    mLoadingThumbnails = false;
    picContainerRight_Resize();
    ui::Screen::setMousePointer(ui::vbDefault);
}

// ---- panel navigation ----------------------------------------------------------------------------

void frmQvFileBrowser::cmdUp_Click() {
    // Changes only the number in the box and the buttons; the panel is drawn by cmdGo_Click.
    if (mLoadingThumbnails || txbPanelNum->Text().isEmpty())
        return;
    const int32_t n = Round(ValOf(txbPanelNum->Text()));
    if (mPanelCount == 1) {
        ui::MsgBox(QStringLiteral("This is the only panel."), ui::vbOKOnly, kTitle);
    } else if (txbPanelNum->Text() != QLatin1String("1")) {
        txbPanelNum->setText(QString::number(n - 1));
        cmdDown->setEnabled(true);
        // Works with the new number: from panel 3 to 2 the button stays enabled, from 2 to 1 it is
        // disabled.
        cmdUp->setEnabled(n - 1 > 1);
        cmdPrev->setEnabled(cmdUp->Enabled());
        cmdNext->setEnabled(cmdDown->Enabled());
    } else {
        ui::MsgBox(QStringLiteral("This is the first panel."), ui::vbOKOnly, kTitle);
    }
}

void frmQvFileBrowser::cmdDown_Click() {
    if (mLoadingThumbnails || txbPanelNum->Text().isEmpty())
        return;
    const int32_t n = Round(ValOf(txbPanelNum->Text()));
    if (mPanelCount == 1) {
        ui::MsgBox(QStringLiteral("This is the only panel."), ui::vbOKOnly, kTitle);
    } else if (ValOf(txbPanelNum->Text()) != mPanelCount) {
        txbPanelNum->setText(QString::number(n + 1));
        cmdUp->setEnabled(true);
        // Stepping from 2 to 3 of 3 panels disables the button, as 3 < 3 is false.
        cmdDown->setEnabled(n + 1 < mPanelCount);
        cmdPrev->setEnabled(cmdUp->Enabled());
        cmdNext->setEnabled(cmdDown->Enabled());
    } else {
        ui::MsgBox(QStringLiteral("This is the last panel."), ui::vbOKOnly, kTitle);
    }
}

void frmQvFileBrowser::cmdGo_Click() {
    if (mLoadingThumbnails)
        return;
    // Pending events are handled before the box is read.
    ui::DoEvents();
    if (ValOf(txbPanelNum->Text()) != mCurrentPanel) {
        DrawThumbnailPanel();
        mCurrentPanel = Round(ValOf(txbPanelNum->Text()));
    }
}

void frmQvFileBrowser::cmdNext_Click() {
    if (mLoadingThumbnails)
        return;
    // The step changes the number and cmdGo_Click then draws, because it differs from
    // mCurrentPanel. On the last panel the step only shows its message, the number stays and
    // nothing is redrawn.
    cmdDown_Click();
    cmdGo_Click();
}

void frmQvFileBrowser::cmdPrev_Click() {
    if (mLoadingThumbnails)
        return;
    cmdUp_Click();
    cmdGo_Click();
}

void frmQvFileBrowser::vsbThumbnail_Change() {
    // The strip of tiles moves up inside its container by the bar's value: 300 puts its top at
    // -300. The focus then goes to the container instead of staying on the bar.
    picThumbDisp->setTop(-vsbThumbnail->Value());
    picContainerRight->SetFocus();
}

// ---- tiles ---------------------------------------------------------------------------------------

void frmQvFileBrowser::optThumbnail_MouseMove(int16_t Index) {
    if (mBusy || !optThumbnail(0).Visible() || !optThumbnail.Exists(Index))
        return;
    // The tip is filled in on the first move over a tile, since DrawTile leaves it empty.
    optThumbnail(Index).setToolTipText(optThumbnail(Index).Tag());
}

void frmQvFileBrowser::optThumbnail_MouseUp(int16_t Index, int16_t Button) {
    if (mLoadingThumbnails || FilList->ListCount() == 0 || !optThumbnail.Exists(Index))
        return;
    // Turns the tile into a row of the whole list: tile 5 on panel 2 at 48 per panel is (2 - 1) *
    // 48 + 5 = 53. Rows outside the list are ignored.
    const int32_t file = Round((ValOf(txbPanelNum->Text()) - 1) * mThumbsPerPanel + Index);
    if (file < 0 || file > FilList->ListCount() - 1)
        return;
    if (mHighlightedThumb >= 0 && mHighlightedThumb <= FilList->ListCount() - 1 &&
        optThumbnail.Exists(int16_t(mHighlightedThumb)))
        PaintTile(int16_t(mHighlightedThumb), 0xFFFFFF);
    if (Button == ui::vbLeftButton) {
        // Selected quietly first, so that the call of FilList_Click below is what loads the file;
        // that call needs the flag to be off again.
        mLoadingThumbnails = true;
        FilList->setListIndex(file);
        mLoadingThumbnails = false;
        FilList_Click();
        // Loading can ask questions and open windows, so the browser or this tile may be gone when
        // it returns.
        if (!IsLoaded() || !optThumbnail.Exists(Index))
            return;
        // Painted after the load, because LoadSelectedFileToDocument clears the highlight on its
        // way.
        PaintTile(Index, kHighlight);
        mHighlightedThumb = Index;
    } else if (Button == ui::vbRightButton) {
        PaintTile(Index, kHighlight);
        mLoadingThumbnails = true;
        FilList->setListIndex(file);
        mLoadingThumbnails = false;
        // After the selection, whose scrolling of the list clears any highlight.
        mHighlightedThumb = Index;
        UpdateBrowserPopupMenu();
        PopupMenu(*mnuPopUp, 2);
    }
}
