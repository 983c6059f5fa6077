// The editor window's Modify settings panel (delay, disposal, position, palette scope, sorted flag,
// interlacing, loops and comment of one frame or of all frames, with one-step undo) and the
// per-frame data list.
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <cmath>

namespace {

// Reads one frame's settings out of cGIF into the panel's controls, writes chosen ones back to
// that frame or to all frames, and rebuilds the frame data list from the result. Opening the panel
// saves the whole animation to mRestoreFile, and Undo reloads that file, so it goes back to the
// state at opening however many times Set ran. The enabled state of button 1 (Undo) doubles as the
// record that a Set is in effect, and Close commits the changes on that sign. A visible button 4
// means that the panel is playing, and the handlers stop playback through it before they act.
const QString kQuote = QStringLiteral("\"");

// The numeric value of a text as the lists and boxes give it (leading digits, 0 for none).
double NumericValue(const QString &inText) {
    bool ok = false;
    const double v = inText.trimmed().toDouble(&ok);
    if (ok)
        return v;
    const QString t = inText.trimmed();
    int end = 0;
    while (end < t.size() &&
           (t[end].isDigit() || (end == 0 && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))))
        ++end;
    return t.left(end).toDouble();
}

// Rounds first and clamps after, so the cast to 16 bits cannot overflow: 40000 becomes 32767. In
// the default rounding mode nearbyint takes halves to the even neighbour, 2.5 giving 2.
int16_t ToInt16(double v) {
    return int16_t(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

} // namespace

// The size comes back both as the result and in outSize. Without the clamp a plain cast to 16 bits
// would wrap, 65537 turning into 1 and giving the smallest palette instead of the largest.
int16_t PaletteSizeForColorCount(int32_t inCount, int16_t &outSize) {
    // The model's rule; a count beyond 16 bits is above 128 all the same.
    outSize = PaletteSizeForCount(int16_t(std::clamp<int32_t>(inCount, -32768, 32767)));
    return outSize;
}

// Playback stops even when there are no frames. The backup is written before the panel shows, so a
// failed save leaves the panel closed and the animation as it was; Undo relies on this one file.
void frmQvGIFani::OpenModifySettingsPanel() {
    StopAnimation();
    if (mFrameCount == 0)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    if (!SaveWhole(mRestoreFile)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to save backup for undo; operation cancelled."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    // The panel must be visible before ShowFrameSettings runs, since that method returns at once
    // while panel 2 is hidden. Undo starts disabled because nothing has been set yet, and buttons
    // 3 and 4 start in their stopped look.
    ShowOperationPanel(2);
    cmdModifySettings(0).setEnabled(true);
    cmdModifySettings(1).setEnabled(false);
    cmdModifySettings(4).setVisible(false);
    cmdModifySettings(3).setVisible(true);
    ShowFrameSettings();
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvGIFani::FillPositionLists() {
    if (mFrameCount == 0)
        return;
    mBusy = true;
    auto fill = [](ui::ComboBox &c, int32_t size) {
        c.Clear();
        // The offered positions end 20 pixels short of the background size: a width of 40 lists 0
        // to 20, which is 21 rows. At 32 pixels or less the list holds a single "0" and is
        // disabled.
        if (size > 32) {
            for (int32_t i = 0; i <= size - 20; ++i)
                c.AddItem(QString::number(i));
            c.setEnabled(true);
        } else {
            c.AddItem(QStringLiteral("0"));
            c.setEnabled(false);
        }
        c.setListIndex(0);
    };
    fill(*cboPosLeft, cGIF.BgdWidth());
    fill(*cboPosTop, cGIF.BgdHeight());
    // The flag is cleared outright, not put back to its earlier value, so a caller that needs
    // mBusy raised must set it after this call.
    mBusy = false;
}

// Frames count from 1 here while list rows count from 0. Besides opening the panel, button 2 uses
// this method to throw away edits that were not set and show the frame's stored values again.
void frmQvGIFani::ShowFrameSettings() {
    if (!fraOperation(2).Visible())
        return;
    const int16_t n = ListFrame();
    if (n < 1 || n > cGIF.FramesCount())
        return;
    // Runs before mBusy is raised below, because it lowers the flag on its way out. It also has to
    // come before the rows are searched for the frame's position.
    FillPositionLists();
    const int16_t delay = cGIF.FrameDelay(n);
    const uint8_t disposal = cGIF.FrameDisposalMethod(n);
    mBusy = true;
    // The row number is the delay itself, up to row 180. A frame with a delay of 250 therefore
    // shows 180, and a Set that includes the delay writes 180.
    cboDelay->setListIndex(delay < 0 ? 0 : std::min<int32_t>(delay, 180));
    cboDisposal->setListIndex(disposal <= 2 ? disposal : 3);
    auto position = [](ui::ComboBox &c, int32_t v) {
        // Row 0 is chosen first, so a position that has no row shows as 0; a left of 25 on a
        // background 40 wide is such a case, as its list ends at 20.
        c.setListIndex(0);
        for (int32_t i = 0; i < c.ListCount(); ++i)
            if (NumericValue(c.List(i)) == v) {
                c.setListIndex(i);
                break;
            }
    };
    position(*cboPosLeft, cGIF.FrameLeft(n));
    position(*cboPosTop, cGIF.FrameTop(n));
    cboPaletteScope->setListIndex(cGIF.LocalPaletteUsed(n) ? 1 : 0);
    const bool transparent = cGIF.FrameUseTransparentColor(n);
    lblSettings(4).setCaption(QStringLiteral("Transparent:   ") +
                              (transparent ? QStringLiteral("Y") : QStringLiteral("N")));
    picFrameTransparentColor->setVisible(transparent);
    if (transparent) {
        // The colour keeps red in its lowest byte, then green, then blue: 0x0000FF reads as
        // RGB(255, 0, 0).
        const int32_t c = cGIF.FrameTransparentColor(n);
        picFrameTransparentColor->setBackColor(c & 0xFFFFFF);
        picFrameTransparentColor->setToolTipText(QStringLiteral("RGB(") + QString::number(c & 0xFF) +
                                                 QStringLiteral(", ") + QString::number((c >> 8) & 0xFF) +
                                                 QStringLiteral(", ") + QString::number((c >> 16) & 0xFF) +
                                                 QStringLiteral(")"));
    }
    ckbInterlaced->setValue(cGIF.FrameInterlaced(n) ? 1 : 0);
    // The sorted flag belongs to a palette, not to a frame. A frame on the global palette
    // therefore shows the global flag, and its own local flag counts when it has a local palette
    // or no global one exists.
    bool sorted = cGIF.LocalPaletteSorted(n);
    if (cGIF.GlobalPaletteExists() && !cGIF.LocalPaletteUsed(n))
        sorted = cGIF.GlobalPaletteSorted();
    cboPaletteSorted->setListIndex(sorted ? 1 : 0);
    txbLoops->setText(QString::number(cGIF.NetscapeLoops()));
    txbModifyComment->setText(cGIF.CommentText());
    mBusy = false;
}

// Buttons 0 to 5 are Set, Undo, show again, play, stop and close. Other handlers call this method
// with 4 to stop playback, so that path has to work without a real click.
void frmQvGIFani::cmdModifySettings_Click(int16_t Index) {
    switch (Index) {
    case 0:
        ModifySettingsSet();
        break;
    case 1:
        ModifySettingsUndo();
        break;
    case 2:
        if (cmdModifySettings(4).Visible())
            cmdModifySettings_Click(4);
        ShowFrameSettings();
        break;
    case 3:
    case 4:
        PanelPlay(cmdModifySettings, 3, 4, Index == 3);
        break;
    case 5:
        ModifySettingsClose();
        break;
    default:
        break;
    }
}

// One frame still on the global palette is enough to keep it. Otherwise the flag, the entry count
// and the colour bytes are cleared together, so no old colours stay behind a palette marked as
// absent. Callers that still need the global entry count must read it first.
void frmQvGIFani::RemoveGlobalPaletteIfUnused() {
    for (int16_t f = 1; f <= mFrameCount; ++f)
        if (!cGIF.LocalPaletteUsed(f))
            return;
    cGIF.setGlobalPaletteExists(false);
    cGIF.setGlobalPaletteEntries(0);
    const std::array<uint8_t, 1024> zero{};
    cGIF.CopyToGlobalPalette(zero.data(), 1024);
}

// inItem is the row of the item list: 0 writes all the settings handled here, 1 the delay, 2 the
// disposal, 3 the position and 5 interlacing. The palette scope (4), sorted flag (6), loops (7)
// and comment (8) touch a palette or the whole animation, so ModifySettingsSet writes those
// itself.
void frmQvGIFani::ApplyToFrame(int16_t inFrame, int32_t inItem, int16_t inDelay, uint8_t inDisposal,
                               int16_t inLeft, int16_t inTop, bool inInterlaced, bool inSortedWanted) {
    (void)inSortedWanted;
    if (inItem == 0 || inItem == 1)
        cGIF.setFrameDelay(inFrame, inDelay);
    if (inItem == 0 || inItem == 2)
        cGIF.setFrameDisposalMethod(inFrame, inDisposal);
    if (inItem == 0 || inItem == 3) {
        cGIF.setFrameLeft(inFrame, inLeft);
        cGIF.setFrameTop(inFrame, inTop);
    }
    if (inItem == 0 || inItem == 5)
        cGIF.setFrameInterlaced(inFrame, inInterlaced);
}

// Works in three stages: read the controls, refuse or ask, then write. The animation is not
// changed until the question is answered with something other than No, so the early returns leave
// both it and the Undo button as they were.
void frmQvGIFani::ModifySettingsSet() {
    if (cmdModifySettings(4).Visible())
        cmdModifySettings_Click(4);
    if (mFrameCount < 1 || cGIF.FramesCount() < 1)
        return;
    // The selected frame and the strip position are noted before the lists are rebuilt, for the
    // RestoreFrameSelection call at the end.
    mRememberedFrame = ListFrame();
    mRememberedFilmTop = int16_t(vsbFilm.Value());
    const int32_t item = cboScopeModifySettingsSpecificItem->ListIndex();
    // Row 1 means the current frame alone; any other value takes the branch for all frames.
    const int32_t scope = cboScopeModifySettings->ListIndex();
    const int16_t delay = ToInt16(NumericValue(cboDelay->Text()));
    // With no row selected the index is -1, which the clamp turns into disposal 0 before the cast
    // to an unsigned byte.
    const uint8_t disposal = uint8_t(std::clamp(cboDisposal->ListIndex(), 0, 3));
    const int16_t left = ToInt16(NumericValue(cboPosLeft->Text()));
    const int16_t top = ToInt16(NumericValue(cboPosTop->Text()));
    const bool localWanted = cboPaletteScope->ListIndex() == 1;
    const bool interlaced = ckbInterlaced->Value() == 1;
    const bool sortedWanted = cboPaletteSorted->ListIndex() == 1;
    // The loop box holds at most four digits; a larger value pasted into it counts as 9999.
    const int16_t loops = int16_t(std::clamp(NumericValue(txbLoops->Text()), 0.0, 9999.0));
    const QString comment = txbModifyComment->Text().trimmed();

    // Both flags describe the frames as they stand before this Set. The questions and the palette
    // conversions below rely on that, even after other settings have been written.
    bool anyGlobalFrame = false, localInUse = false;
    for (int16_t f = 1; f <= mFrameCount; ++f) {
        if (cGIF.LocalPaletteUsed(f))
            localInUse = true;
        else
            anyGlobalFrame = true;
    }
    // A global palette that none of the frames uses counts as not in use here, which selects the
    // question about creating one.
    const bool globalInUse = cGIF.GlobalPaletteExists() && anyGlobalFrame;
    // The last accepted position is the size less one: on a background 40 wide, 39 passes and 40
    // is refused.
    const bool outside = left > cGIF.BgdWidth() - 1 || top > cGIF.BgdHeight() - 1;
    auto positionMessage = [&](int16_t f) {
        ui::MsgBox(QStringLiteral("Frame ") + QString::number(f) +
                       QStringLiteral("    [Left, Top] position reaches background width and/or height."),
                   ui::vbOKOnly);
    };
    const QString removeNote = QStringLiteral("(Processes will remove any unused/duplicate palette entries)");

    if (scope == 1) {
        const int16_t n = ListFrame();
        if ((item == 0 || item == 3) && outside) {
            positionMessage(n);
            return;
        }
        const bool onGlobal = !cGIF.LocalPaletteUsed(n);
        // The sorted flag of a global palette is shared with the other frames on it, so it cannot
        // change for one frame alone. With item 0 the whole Set is refused, the delay and the rest
        // included, until the list shows the palette's present state again.
        if (onGlobal && (item == 0 || item == 6) && sortedWanted != cGIF.GlobalPaletteSorted()) {
            ui::MsgBox(QStringLiteral("You have selected to change setting of a single frame only;") + kCrLf +
                           QStringLiteral("since current frame is using global palette, you cannot change") +
                           kCrLf + QStringLiteral("the ") + kQuote + QStringLiteral("palette sorted") +
                           kQuote + QStringLiteral(" status.") + kCrLf + kCrLf +
                           QStringLiteral("Please change ") + kQuote + QStringLiteral("palette sorted") +
                           kQuote + QStringLiteral(" back to original status first.") + kCrLf,
                       ui::vbOKOnly, kTitle);
            return;
        }
        const QString proceed = QStringLiteral("Proceed to change setting of current frame?");
        QString q;
        if (localWanted && globalInUse)
            q = onGlobal ? QStringLiteral("Sure to change current frame to use local palette only?")
                         : proceed;
        else if (!localWanted && globalInUse)
            q = onGlobal
                    ? proceed
                    : QStringLiteral("You have selected to change from local to global palette.   It will") +
                          kCrLf +
                          QStringLiteral("be subject to the resultant color count not exceeding 256.") +
                          kCrLf + removeNote + kCrLf + kCrLf + proceed;
        else if (!localWanted)
            q = QStringLiteral("No global palette in existence currently; will create one.") + kCrLf +
                removeNote + kCrLf + kCrLf + proceed;
        else
            q = proceed;
        if (ui::MsgBox(q, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
            return;
        ApplyToFrame(n, item, delay, disposal, left, top, interlaced, sortedWanted);
        // A frame on the global palette is left out here; the check above has already made sure
        // that its wanted state equals the global one.
        if ((item == 0 || item == 6) && cGIF.LocalPaletteUsed(n) &&
            cGIF.LocalPaletteSorted(n) != sortedWanted)
            cGIF.setLocalPaletteSorted(n, sortedWanted);
        // Loops and comment are single values of the animation, so they are written even when the
        // scope is one frame.
        if (item == 0 || item == 7)
            cGIF.setNetscapeLoops(loops);
        if (item == 0 || item == 8)
            cGIF.setCommentText(comment);
        if (item == 0 || item == 4) {
            if (localWanted && !cGIF.LocalPaletteUsed(n)) {
                // The count has to be taken over before RemoveGlobalPaletteIfUnused runs, because
                // that call may set the global entry count to 0.
                if (cGIF.LocalPaletteEntries(n) < 1)
                    cGIF.setLocalPaletteEntries(n, cGIF.GlobalPaletteEntries());
                cGIF.setLocalPaletteUsed(n, true);
                RemoveGlobalPaletteIfUnused();
            } else if (!localWanted && localInUse && cGIF.LocalPaletteUsed(n)) {
                // Unused entries leave both palettes before the merge, to make room under the
                // limit of 256. A global palette of 200 and a local one of 100 entries can still
                // fit together if only 150 and 80 of them are used.
                if (cGIF.GlobalPaletteExists())
                    RemoveUnusedGlobalPaletteEntries(cGIF);
                RemoveUnusedLocalPaletteEntries(cGIF, n);
                // The transparent index is read again after the conversion, since the frame now
                // refers to another palette, and the mask is made from that index. A failure only
                // shows the message: settings written earlier in this Set stay, and Undo can take
                // them back.
                if (ConvertFrameToGlobalPalette(cGIF, n))
                    cGIF.FrameMask(n, cGIF.FrameTransparentColorIndex(n));
                else
                    ui::MsgBox(QStringLiteral("Failed to change current frame to global palette"),
                               ui::vbOKOnly, kTitle);
            }
        }
    } else {
        const QString proceed = QStringLiteral("Proceed to change settings of all frames?");
        QString q;
        if (localWanted && globalInUse)
            q = QStringLiteral("Sure to change all frames to use local palette only?");
        else if (!localWanted && globalInUse && localInUse)
            q = QStringLiteral("You have selected to change from local to global palette.  Frames") + kCrLf +
                QStringLiteral("to change will be subject to the resultant color count not exceeding 256.") +
                kCrLf + kCrLf + removeNote + kCrLf + kCrLf + proceed;
        else if (!localWanted && !globalInUse)
            q = QStringLiteral("No global palette in existence currently; will create one.   Frames to") +
                kCrLf +
                QStringLiteral("change will be subject to the resultant color count not exceeding 256.") +
                kCrLf + kCrLf + removeNote + kCrLf + kCrLf + proceed;
        else
            q = proceed;
        if (ui::MsgBox(q, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
            return;
        // The position and the background are the same for all frames, so an outside position ends
        // this loop at frame 1, before anything has been written.
        for (int16_t f = 1; f <= mFrameCount; ++f) {
            if ((item == 0 || item == 3) && outside) {
                positionMessage(f);
                return;
            }
            ApplyToFrame(f, item, delay, disposal, left, top, interlaced, sortedWanted);
            if (item == 0 || item == 7)
                cGIF.setNetscapeLoops(loops);
        }
        if (item == 0 || item == 8)
            cGIF.setCommentText(comment);
        if (item == 0 || item == 6) {
            // While a global palette exists only its flag is set, and the local palettes keep
            // theirs; the local flags are written when there is no global palette.
            if (cGIF.GlobalPaletteExists()) {
                if (cGIF.GlobalPaletteSorted() != sortedWanted)
                    cGIF.setGlobalPaletteSorted(sortedWanted);
            } else {
                for (int16_t f = 1; f <= mFrameCount; ++f)
                    if (cGIF.LocalPaletteUsed(f) && cGIF.LocalPaletteSorted(f) != sortedWanted)
                        cGIF.setLocalPaletteSorted(f, sortedWanted);
            }
        }
        if (item == 0 || item == 4) {
            if (localWanted) {
                for (int16_t f = 1; f <= mFrameCount; ++f)
                    if (!cGIF.LocalPaletteUsed(f)) {
                        if (cGIF.LocalPaletteEntries(f) < 1)
                            cGIF.setLocalPaletteEntries(f, cGIF.GlobalPaletteEntries());
                        cGIF.setLocalPaletteUsed(f, true);
                    }
                // The loop above has moved all frames to local palettes, so this call does remove
                // the global one. It comes after the loop because the loop still reads the global
                // entry count.
                RemoveGlobalPaletteIfUnused();
            } else if (localInUse) {
                if (cGIF.GlobalPaletteExists())
                    RemoveUnusedGlobalPaletteEntries(cGIF);
                int16_t L = 0;
                for (int16_t f = 1; f <= mFrameCount; ++f)
                    if (cGIF.LocalPaletteUsed(f)) {
                        RemoveUnusedLocalPaletteEntries(cGIF, f);
                        // Counts the frames that need conversion, for the comparison below: with 5
                        // to convert and 3 converted, the message says that 3 changed and 2 did
                        // not.
                        ++L;
                    }
                const int16_t converted = ConvertAllFramesToGlobalPalette(cGIF);
                if (converted == 0) {
                    ui::MsgBox(QStringLiteral("Failed to change any frame to global palette"), ui::vbOKOnly,
                               kTitle);
                } else {
                    // Converted frames have new colour indices, so masks made from the old
                    // transparent indices would no longer match them.
                    cGIF.Remask_All_Frames();
                    if (converted < L)
                        ui::MsgBox(QString::number(converted) +
                                       QStringLiteral(" changed to use global palette; ") +
                                       QString::number(L - converted) + QStringLiteral(" not changed."),
                                   ui::vbOKOnly, kTitle);
                }
            }
        }
    }
    // Reached only after the settings were written. It offers Undo and at the same time tells
    // ModifySettingsClose that there is something to commit.
    cmdModifySettings(1).setEnabled(true);
    mPanelChanged = true;
    FillFrameDataList();
    ShowFrameCountInfo();
    RestoreFrameSelection();
}

// Reloads the backup made when the panel opened, so two Sets in a row are undone by one click. The
// panel stays open, and the button stays disabled until the next Set.
void frmQvGIFani::ModifySettingsUndo() {
    if (cmdModifySettings(4).Visible())
        cmdModifySettings_Click(4);
    mRememberedFrame = ListFrame();
    mRememberedFilmTop = int16_t(vsbFilm.Value());
    if (!FileExists(mRestoreFile)) {
        cmdModifySettings(1).setEnabled(false);
        ui::MsgBox(QStringLiteral("Temporary file for restore missing."), ui::vbExclamation, kTitle);
        return;
    }
    cmdModifySettings(1).setEnabled(false);
    ReloadAnimation(mRestoreFile, false);
    ShowFrameCountInfo();
    mPanelChanged = false;
    cmdPaletteBrightenDarken(2).setEnabled(false);
    FillFrameDataList();
    ShowFrameCountInfo();
    RestoreFrameSelection();
}

void frmQvGIFani::ModifySettingsClose() {
    if (cmdModifySettings(4).Visible())
        cmdModifySettings_Click(4);
    // True only when a Set has gone through and was not undone. Otherwise the panel closes without
    // marking the animation as changed.
    if (cmdModifySettings(1).Enabled()) {
        ShowCurrentFileSize();
        SnapshotPalettes();
        CommitChanges();
    }
    mBusy = true;
    // The position lists shrink back to a lone "0"; the next opening fills them again for the
    // background of that time.
    for (ui::ComboBox *c : {cboPosLeft.get(), cboPosTop.get()}) {
        c->Clear();
        c->AddItem(QStringLiteral("0"));
        c->setListIndex(0);
    }
    cboPaletteSorted->setListIndex(0);
    txbLoops->setText(QStringLiteral("0"));
    mBusy = false;
    ShowOperationPanel(0);
}

// Setting the text raises this handler again. The second pass finds "0", which is neither empty
// nor negative, so the recursion ends there. The upper bound is applied later, when the settings
// are set.
void frmQvGIFani::txbLoops_Change() {
    const QString t = txbLoops->Text();
    if (t.isEmpty() || NumericValue(t) < 0)
        txbLoops->setText(QStringLiteral("0"));
}

void frmQvGIFani::txbLoops_KeyPress(int16_t &KeyAscii) {
    FilterDigitKeyAscii(KeyAscii);
}

void frmQvGIFani::picFrameTransparentColor_Click() {
    if (cmdModifySettings(4).Visible())
        cmdModifySettings_Click(4);
    ui::MsgBox(QStringLiteral("Transparency setting can be modified at Edit Palette screen."),
               ui::vbInformation, kTitle);
}

// Builds one row of the data list, for example "2    20x10  [5, 5]    Delay: 20    Transp: Y ...".
// The method is const, so it reaches the clsGIF accessors through a const_cast and calls nothing
// but getters on the animation.
QString frmQvGIFani::FrameDataLine(int16_t n) const {
    clsGIF &g = const_cast<clsGIF &>(cGIF);
    const QString four = QStringLiteral("    "), two = QStringLiteral("  ");
    QString s = QString::number(n) + four;
    s += QString::number(g.FrameWidth(n)) + QStringLiteral("x") + QString::number(g.FrameHeight(n)) + two;
    s += QStringLiteral("[") + QString::number(g.FrameLeft(n)) + QStringLiteral(", ") +
         QString::number(g.FrameTop(n)) + QStringLiteral("]") + four;
    s += QStringLiteral("Delay: ") + QString::number(g.FrameDelay(n)) + four;
    const bool transparent = g.FrameUseTransparentColor(n);
    s += QStringLiteral("Transp: ") + (transparent ? QStringLiteral("Y") : QStringLiteral("N")) + two;
    if (transparent) {
        const int32_t c = g.FrameTransparentColor(n);
        s += QStringLiteral("At ") + QString::number(g.FrameTransparentColorIndex(n)) +
             QStringLiteral(" / RGB(") + QString::number(c & 0xFF) + QStringLiteral(",") +
             QString::number((c >> 8) & 0xFF) + QStringLiteral(",") + QString::number((c >> 16) & 0xFF) +
             QStringLiteral(")");
    } else {
        s += QStringLiteral("(No transp color)");
    }
    s += four;
    const char *disposals[4] = {"Unspecified", "Don't dispose", "To background", "To previous"};
    const uint8_t d = g.FrameDisposalMethod(n);
    // The range check keeps a disposal value above 3 from reading past the four names; such a
    // frame shows "Disposal ?".
    s += (d <= 3 ? QString::fromLatin1(disposals[d]) : QStringLiteral("Disposal ?")) + four;
    const bool local = g.LocalPaletteUsed(n);
    const int32_t entries = local ? g.LocalPaletteEntries(n) : g.GlobalPaletteEntries();
    s += (local ? QStringLiteral("Local") : QStringLiteral("Global")) + QStringLiteral("-") +
         QString::number(entries);
    int16_t size = 0;
    PaletteSizeForColorCount(entries, size);
    // The note appears when the palette is stored in a larger size than it has entries: 5 local
    // entries give "Local-5 (as 8)", while 16 entries fill their size and get no note.
    if (entries < size)
        s += QStringLiteral(" (as ") + QString::number(size) + QStringLiteral(")");
    s += four;
    s += QStringLiteral("I'laced: ") + (g.FrameInterlaced(n) ? QStringLiteral("Y") : QStringLiteral("N"));
    return s;
}

// Takes the frame count afresh from cGIF and recomputes the three mAny flags from nothing, so it
// must run after any change to frames or palettes. With no frames it returns with an empty list
// and all three flags false.
void frmQvGIFani::FillFrameDataList() {
    mFrameCount = cGIF.FramesCount();
    cboFrameData.Clear();
    mAnyLocalPalette = mAnyTransparency = mAnyInterlaced = false;
    for (int16_t n = 1; n <= mFrameCount; ++n) {
        cboFrameData.AddItem(FrameDataLine(n));
        mAnyTransparency = mAnyTransparency || cGIF.FrameUseTransparentColor(n);
        mAnyLocalPalette = mAnyLocalPalette || cGIF.LocalPaletteUsed(n);
        mAnyInterlaced = mAnyInterlaced || cGIF.FrameInterlaced(n);
    }
    if (cboFrameData.ListCount() == 0)
        return;
    // The earlier value is put back instead of false, so a caller that already holds mBusy raised
    // keeps it. The row follows cboFrame, and a missing selection (-1) falls back to row 0.
    const bool busy = mBusy;
    mBusy = true;
    cboFrameData.setListIndex(cboFrame.ListCount() > 0 ? std::max(0, cboFrame.ListIndex()) : 0);
    mBusy = busy;
}
