// The palette window's other panels: transparency, deleting an entry by replacement, the background
// colour index and the palette inquiries.
#include "gifedit/editors/frmQvGIFaniEditPalette.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>

namespace {

// True for a Yes and false for every other result, so callers can return at once and leave the
// palette copy as it was.
bool Ask(const QString &inText) {
    return ui::MsgBox(inText, ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbYes;
}

// inIcon is combined with the OK-only style; the default 0 adds no icon.
void Tell(const QString &inText, int32_t inIcon = 0) {
    ui::MsgBox(inText, ui::vbOKOnly | inIcon, kTitle);
}

} // namespace

// ---- transparency ---------------------------------------------------------------------------------------

void frmQvGIFaniEditPalette::cboOnOffTransparentColor_Click(int16_t) {
    // While SuppressEvents is set the handler does nothing, so code that moves the list itself
    // does not stop a running preview.
    if (!SuppressEvents)
        StopPreview();
}

// Common tail of a transparency change. A GIF's background index refers to the global colour
// table, so without such a table it is put back to 0 before the frame and the film strip are
// redrawn.
void frmQvGIFaniEditPalette::AfterTransparencyChange() {
    if (!cGIFcopy.GlobalPaletteExists() && cGIFcopy.BgdColorIndex() != 0)
        cGIFcopy.setBgdColorIndex(0);
    cboFrame_Click();
    RedrawFilmAtScroll();
    MarkEdited();
}

// Sets or abolishes the transparent colour for the frames of a scope: 1 is the frames on the
// global palette, 2 the frames with a local palette, 3 the current frame, and anything else is
// every frame. All checks and the question come before the first write to cGIFcopy, so leaving
// early changes nothing in it.
void frmQvGIFaniEditPalette::cmdSetUnsetTransparentColor_Click() {
    StopPreview();
    if (SuppressEvents || !GridDrawn || AnimFramesCount < 1)
        return;
    const int16_t n = CurrentFrame;
    const int32_t scope = cboOnOffTransparentColor(1).ListIndex();
    const int16_t count = cGIFcopy.FramesCount();
    // Frame numbers run from 1 to count. Tells whether at least one frame is on the given kind of
    // palette, which is how an empty scope is refused before the user is asked anything.
    auto anyFrame = [&](bool local) {
        for (int16_t f = 1; f <= count; ++f)
            if (cGIFcopy.LocalPaletteUsed(f) == local)
                return true;
        return false;
    };
    // Scope 1 needs both a global palette and a frame reading it, since a frame without a local
    // palette does not by itself show that a global one exists.
    if (scope == 1 && !(cGIFcopy.GlobalPaletteExists() && anyFrame(false))) {
        Tell(QStringLiteral("No frame using global palette.  Please select another scope."));
        return;
    }
    if (scope == 2 && !anyFrame(true)) {
        Tell(QStringLiteral("No frame uses local palette.  Please select another scope."));
        return;
    }
    if (scope == 3 && !cGIFcopy.LocalPaletteUsed(n)) {
        Tell(QStringLiteral("Current frame does not use local palette.  Please select another scope."));
        return;
    }
    // Usable entries run from 0 to PaletteEntries - 1: with 16 entries, 15 passes and 16 is
    // refused. This and the next check stand before the on/off choice is read, so abolishing
    // transparency also needs a valid selection.
    if (SelectedIndex >= PaletteEntries) {
        Tell(QStringLiteral("Currently selected index is outside the palette entries."));
        return;
    }
    // A click on a cell beyond the entries leaves SelectedIndex at -1, which ends up here.
    if (SelectedIndex < 0) {
        Tell(QStringLiteral("No currently selected index yet."));
        return;
    }
    const bool set = cboOnOffTransparentColor(0).ListIndex() == 1;
    // Looks at the current frame alone, even when the scope is wider. It picks the wording of the
    // question when setting, and when abolishing it decides whether to go on at all.
    const bool has = cGIFcopy.FrameUseTransparentColor(n);
    if (set) {
        if (!Ask(has ? QStringLiteral("Transparency exists for current frame,") + kCrLf +
                           QStringLiteral("sure to proceed with the selected color?")
                     : QStringLiteral("Sure to create transparency with the selected color?")))
            return;
    } else {
        if (!has) {
            Tell(QStringLiteral("No transparency exists for current frame"));
            return;
        }
        if (!Ask(QStringLiteral("Sure to abolish current transparency setting?")))
            return;
    }
    // An unselected list (-1) falls to the default branch just as row 0 does, and so covers every
    // frame.
    auto inScope = [&](int16_t f) {
        switch (scope) {
        case 1:
            return !cGIFcopy.LocalPaletteUsed(f);
        case 2:
            return cGIFcopy.LocalPaletteUsed(f);
        case 3:
            return f == n;
        default:
            return true;
        }
    };
    // Setting takes two passes: the first writes flag and index for the frames in scope, the
    // second passes each transparent frame's index to FrameMask.
    if (set) {
        for (int16_t f = 1; f <= count; ++f)
            if (inScope(f)) {
                cGIFcopy.setFrameUseTransparentColor(f, true);
                cGIFcopy.setFrameTransparentColorIndex(f, uint8_t(SelectedIndex));
            }
        // Not limited to the scope. A frame outside it that was already transparent at index 7 is
        // masked again with 7, not with SelectedIndex.
        for (int16_t f = 1; f <= count; ++f)
            if (cGIFcopy.FrameUseTransparentColor(f))
                cGIFcopy.FrameMask(f, cGIFcopy.FrameTransparentColorIndex(f));
        // Drops the top byte so that just the 24 colour bits reach the button.
        cmdTranspColor.setBackColor(cGIFcopy.FrameTransparentColor(n) & 0xFFFFFF);
    } else {
        for (int16_t f = 1; f <= count; ++f)
            if (inScope(f)) {
                // The flag is cleared before the palette update below, so the update already finds
                // the frame without transparency.
                cGIFcopy.setFrameUseTransparentColor(f, false);
                // The global variant needs both conditions: a global palette must exist and the
                // frame must not have its own. Every other case goes through the local variant.
                if (cGIFcopy.GlobalPaletteExists() && !cGIFcopy.LocalPaletteUsed(f))
                    cGIFcopy.UpdateLocalPalettePerGlobal(f);
                else
                    cGIFcopy.UpdateLocalPalettePerLocal(f);
            }
        // Marker and SelectedIndex are moved together, otherwise the next command would act on an
        // entry other than the one marked.
        PlaceMarker(0);
        SelectedIndex = 0;
        lblTranspColor.setCaption(QStringLiteral("  (No transparent color)"));
    }
    AfterTransparencyChange();
}

// With Index 1 the transparent index moves to the selected entry and no colour is altered. With
// another Index the transparent index stays and its entry gets a colour from the dialog. On a
// global palette both forms reach other frames too; on a local palette they touch the current
// frame alone.
void frmQvGIFaniEditPalette::cmdChangeTranspColor_Click(int16_t Index) {
    StopPreview();
    const int16_t n = CurrentFrame;
    if (!cGIFcopy.FrameUseTransparentColor(n)) {
        Tell(QStringLiteral("Current frame does not have transparent color"));
        return;
    }
    const bool global = OnGlobalPalette(n);
    const int16_t count = cGIFcopy.FramesCount();
    int32_t colour = 0;
    if (Index == 1) {
        if (SelectedIndex >= PaletteEntries) {
            Tell(QStringLiteral("Currently selected index is outside the palette entries."));
            return;
        }
        if (SelectedIndex < 0) {
            Tell(QStringLiteral("No currently selected index yet."));
            return;
        }
        // Moving the index onto itself would change nothing, so it is reported instead of being
        // asked about and marked as an edit.
        if (SelectedIndex == cGIFcopy.FrameTransparentColorIndex(n)) {
            Tell(QStringLiteral("Current position is already the transparent color index"),
                 ui::vbExclamation);
            return;
        }
        const QString which = global ? QStringLiteral("global") : QStringLiteral("local");
        if (!Ask(QStringLiteral("Current frame uses ") + which +
                 QStringLiteral(" palette.  Change transparent color of ") + which +
                 QStringLiteral(" palette ") + QStringLiteral("to that of current index on palette.") +
                 kCrLf + kCrLf))
            return;
        int16_t r = 0, g = 0, b = 0;
        // Moves the index just in global-palette frames that already have transparency; opaque
        // frames stay opaque. The current frame is among those moved, because its flag was checked
        // at the top.
        if (global) {
            for (int16_t f = 1; f <= count; ++f)
                if (!cGIFcopy.LocalPaletteUsed(f) && cGIFcopy.FrameUseTransparentColor(f)) {
                    cGIFcopy.setFrameTransparentColorIndex(f, uint8_t(SelectedIndex));
                    cGIFcopy.FrameMask(f, uint8_t(SelectedIndex));
                }
            cGIFcopy.GlobalPaletteR_G_B_Get(SelectedIndex, r, g, b);
        } else {
            cGIFcopy.setFrameTransparentColorIndex(n, uint8_t(SelectedIndex));
            cGIFcopy.FrameMask(n, uint8_t(SelectedIndex));
            cGIFcopy.LocalPaletteR_G_B_Get(n, SelectedIndex, r, g, b);
        }
        // Packs the channels with red in the lowest byte: 0, 128, 255 becomes 0xFF8000.
        colour = (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
    } else {
        // A negative result ends the command before anything has been written.
        const int32_t c = AskColor();
        if (c < 0)
            return;
        colour = c & 0xFFFFFF;
        // Reverses the packing: 0xFF8000 gives red 0, green 128 and blue 255.
        const uint8_t r = uint8_t(c & 0xFF), g = uint8_t((c >> 8) & 0xFF), b = uint8_t((c >> 16) & 0xFF);
        const uint8_t t = cGIFcopy.FrameTransparentColorIndex(n);
        if (global) {
            if (!Ask(QStringLiteral(
                         "Current frame uses global palette.  Change transparent color of global palette?") +
                     kCrLf + kCrLf))
                return;
            // The entry is shared, so opaque frames showing this index change colour as well. That
            // is why the loop below updates every frame on the global palette but masks just the
            // transparent ones.
            cGIFcopy.GlobalPaletteR_G_B_Change(t, r, g, b);
            for (int16_t f = 1; f <= count; ++f)
                if (!cGIFcopy.LocalPaletteUsed(f)) {
                    cGIFcopy.UpdateLocalPalettePerGlobal(f);
                    if (cGIFcopy.FrameUseTransparentColor(f))
                        cGIFcopy.FrameMask(f, cGIFcopy.FrameTransparentColorIndex(f));
                }
        } else {
            if (!Ask(QStringLiteral(
                         "Current frame uses local palette.  Change transparent color of local palette?") +
                     kCrLf + kCrLf))
                return;
            // A local entry belongs to one frame, so a single palette update and a single mask are
            // enough; t is still the transparent index.
            cGIFcopy.LocalPaletteR_G_B_Change(n, t, r, g, b);
            cGIFcopy.UpdateLocalPalettePerLocal(n);
            cGIFcopy.FrameMask(n, t);
        }
    }
    cmdTranspColor.setBackColor(colour);
    DrawPaletteGrid();
    // Borrows the colour button's handler to bring marker, SelectedIndex and label onto the
    // transparent entry of the grid just drawn.
    cmdTranspColor_Click();
    MarkEdited();
    cboFrame_Click();
    RedrawFilmAtScroll();
}

// Jumps the selection to the current frame's transparent entry. It needs a drawn grid to place the
// marker in, and does nothing for a frame without transparency.
void frmQvGIFaniEditPalette::cmdTranspColor_Click() {
    if (SuppressEvents || !GridDrawn)
        return;
    StopPreview();
    const int16_t n = CurrentFrame;
    if (!cGIFcopy.FrameUseTransparentColor(n))
        return;
    const int16_t t = cGIFcopy.FrameTransparentColorIndex(n);
    PlaceMarker(t);
    SelectedIndex = t;
    // Pending events are handled first, so a handler they run cannot overwrite the label text set
    // next.
    ui::DoEvents();
    lblPalette.setCaption(EntryText(t, "  "));
}

// ---- deleting an entry ------------------------------------------------------------------------------------

void frmQvGIFaniEditPalette::cboScope_Click() {
    if (!SuppressEvents)
        StopPreview();
}

// The two labels are the store for the picks: an empty caption means no pick, otherwise it holds
// the index as decimal text. The handler checks picks and scope, leaves question and deletion to
// DeletePaletteEntryByReplacement, then refreshes the window.
void frmQvGIFaniEditPalette::cmdDeleteColor_Click() {
    StopPreview();
    const QString del = lblIndexToDelete(0).Caption(), rep = lblIndexToDelete(1).Caption();
    // Puts the focus back on the command container after the message; returning its void result
    // ends the handler in one statement.
    auto refuse = [&](const QString &text) {
        Tell(text);
        picCmdContainer.SetFocus();
    };
    if (del.isEmpty())
        return refuse(QStringLiteral("No palette index selected to delete yet."));
    if (rep.isEmpty())
        return refuse(QStringLiteral("No palette index to be replaced with yet."));
    if (del == rep)
        return refuse(QStringLiteral("Index to delete and index to be replaced with cannot be the same"));
    const int16_t n = CurrentFrame;
    const int32_t scope = cboScope.ListIndex();
    const bool local = cGIFcopy.LocalPaletteUsed(n);
    // Scope 0 is the global palette and 1 the current frame's local one. The picks come from the
    // grid of the current frame's palette, so with the wrong scope the same numbers would name
    // entries of another palette.
    if (!local && scope == 1)
        return refuse(
            QStringLiteral("You have selected to apply to a local palette, but selected frame is using "
                           "global palette."));
    if (local && scope == 0)
        return refuse(QStringLiteral(
            "You have selected to apply to global palette, but selected frame is using local palette."));
    if (scope == 1 && !local) {
        Tell(QStringLiteral("Current frame does not use local palette.  Please select another scope."));
        return;
    }
    if (scope == 0) {
        bool any = false;
        for (int16_t f = 1; f <= cGIFcopy.FramesCount(); ++f)
            any = any || !cGIFcopy.LocalPaletteUsed(f);
        if (!cGIFcopy.GlobalPaletteExists() || !any) {
            Tell(QStringLiteral("No frame using global palette.  Please select another scope."));
            return;
        }
    }
    // Keeps the handlers that test this flag quiet while indexes are being moved.
    SuppressEvents = true;
    DeletePaletteEntryByReplacement(int16_t(scope), int16_t(del.toInt()), int16_t(rep.toInt()));
    SuppressEvents = false;
    // List row and scroll position are put back with events suppressed; the redraws then follow as
    // explicit calls, in a fixed order.
    const int32_t index = cboFrame.ListIndex(), scroll = vsbFilm.Value();
    SuppressEvents = true;
    cboFrame.setListIndex(index);
    vsbFilm.setValue(scroll);
    SuppressEvents = false;
    RedrawFilmAtScroll();
    cboBgdPattern_Click();
    cboFrame_Click();
    ui::DoEvents();
    const int16_t d = int16_t(del.toInt());
    // The palette may now be shorter than the deleted index. With 4 entries left and d = 7 the
    // marker goes to 3; with no entries it goes to 0.
    PlaceMarker(PaletteEntries < 1 ? int16_t(0) : std::min<int16_t>(d, int16_t(PaletteEntries - 1)));
    picCmdContainer.SetFocus();
    // Entries behind the deleted one have moved down, so the old picks could name different
    // colours.
    ClearDeletePicks();
    MarkEdited();
}

// Deletes entry D and gives its pixels the colour of R, for the global palette when inScope is 0
// and otherwise for the frame chosen in cboFrame. Deleting 5 in favour of 200 lowers the indexes
// above 5 by one, so pixels of 5 end up at 199. D and R are not checked here: the caller must pass
// two different, existing indexes.
void frmQvGIFaniEditPalette::DeletePaletteEntryByReplacement(int16_t inScope, int16_t D, int16_t R) {
    const QString tail = QStringLiteral("(To turn transparent color") +
                         QStringLiteral(" into non-transparent, go back to previous screen instead)") +
                         kCrLf + kCrLf;
    const QString plain = QStringLiteral("Proceed to delete color at palette index ") + QString::number(D) +
                          QStringLiteral("?");
    auto hideBar = [&] { picProgress.setVisible(false); };
    // Palette update first, then the mask. The transparent index is read at this point, after the
    // deletion, rather than carried over from before it.
    auto remask = [&](int16_t f) {
        if (cGIFcopy.GlobalPaletteExists() && !cGIFcopy.LocalPaletteUsed(f))
            cGIFcopy.UpdateLocalPalettePerGlobal(f);
        else
            cGIFcopy.UpdateLocalPalettePerLocal(f);
        cGIFcopy.FrameMask(f, cGIFcopy.FrameTransparentColorIndex(f));
    };
    if (inScope != 0) {
        // List rows count from 0 and frames from 1. With nothing selected (-1) this gives frame 1.
        const int16_t n = int16_t(std::max(0, cboFrame.ListIndex()) + 1);
        // An index left in a frame whose transparency is off does not count, so the flag is tested
        // too.
        const bool isTransp =
            cGIFcopy.FrameUseTransparentColor(n) && cGIFcopy.FrameTransparentColorIndex(n) == D;
        const QString q = isTransp ? QStringLiteral("Index ") + QString::number(D) +
                                         QStringLiteral(" is the transparent index for current") +
                                         QStringLiteral(" frame.   Sure to delete it?") + kCrLf + kCrLf + tail
                                   : plain;
        // Asked before the progress bar appears, so a No has nothing to clean up.
        if (!Ask(q))
            return;
        ResetProgressBar(picProgressContainer, picProgress, true, true);
        UpdateProgressBar(picProgressContainer, picProgress, 30, true);
        if (!DeleteLocalPaletteEntry(cGIFcopy, n, D, R)) {
            Tell(QStringLiteral("Failed to delete color for current frame."));
            hideBar();
            return;
        }
        UpdateProgressBar(picProgressContainer, picProgress, 50, true);
        remask(n);
    } else {
        // For the global palette one transparent index is compared, not that of each frame.
        const bool isTransp = cGIFcopy.GlobalTransparentColorIndex() == D;
        const QString q = isTransp ? QStringLiteral("Index ") + QString::number(D) +
                                         QStringLiteral(" is the transparent index.") +
                                         QStringLiteral(" Sure to delete it?") + kCrLf + kCrLf + tail
                                   : plain;
        if (!Ask(q))
            return;
        ResetProgressBar(picProgressContainer, picProgress, true, true);
        UpdateProgressBar(picProgressContainer, picProgress, 30, true);
        if (!DeleteGlobalPaletteEntry(cGIFcopy, D, R)) {
            Tell(QStringLiteral("Failed to delete color entry for frames using global palette."));
            hideBar();
            return;
        }
        UpdateProgressBar(picProgressContainer, picProgress, 60, true);
        // One global deletion affects every frame without a local palette, so each of them is
        // updated; frames with their own palette are left alone.
        for (int16_t f = 1; f <= cGIFcopy.FramesCount(); ++f)
            if (!cGIFcopy.LocalPaletteUsed(f))
                remask(f);
    }
    UpdateProgressBar(picProgressContainer, picProgress, 100, true);
    hideBar();
}

// ---- panels, background index, inquiries
// --------------------------------------------------------------------

void frmQvGIFaniEditPalette::cmdSwitch_Click(int16_t Index) {
    StopPreview();
    const bool globalWithEntries = cGIFcopy.GlobalPaletteExists() && cGIFcopy.GlobalPaletteEntries() > 0;
    // The tidy can remove or merge entries and so renumber them. It runs before the background
    // panel lists the indexes, so that the list matches the palette the user chooses from.
    if (Index == 1 && TidyPending && globalWithEntries)
        TidyPalettes();
    // Button 0 shows panel 1 (deletion), button 1 shows panel 2 (background index), and any other
    // button returns to panel 0.
    const int16_t show = Index == 0 ? 1 : Index == 1 ? 2 : 0;
    for (int16_t i = 0; i < 3; ++i)
        fraOperationType(i).setVisible(i == show);
    if (Index == 0) {
        lblPalette.setCaption(QString());
        ClearDeletePicks();
        // Preselects the scope that fits the current frame, the one cmdDeleteColor_Click will
        // accept.
        cboScope.setListIndex(cGIFcopy.LocalPaletteUsed(CurrentFrame) ? 1 : 0);
    } else if (Index == 1) {
        lblPalette.setCaption(QString());
        lblBackgroundColorIndex(2).setCaption(QStringLiteral("Current index:  ") +
                                              QString::number(cGIFcopy.BgdColorIndex()));
        // Emptied first, or each visit would append the numbers again. Row i holds index i, which
        // lets cmdSetBackgroundColorIndex_Click use the row as the colour index.
        cboNewBgdColorIndex.Clear();
        if (globalWithEntries) {
            for (int16_t i = 0; i < cGIFcopy.GlobalPaletteEntries(); ++i)
                cboNewBgdColorIndex.AddItem(QString::number(i));
            cboNewBgdColorIndex.setListIndex(0);
        }
        cboNewBgdColorIndex.setEnabled(globalWithEntries);
        cmdSetBackgroundColorIndex.setEnabled(globalWithEntries);
        lblBackgroundColorIndex(4).setVisible(!globalWithEntries);
    } else {
        cboFrame_Click();
    }
}

void frmQvGIFaniEditPalette::cmdSetBackgroundColorIndex_Click() {
    StopPreview();
    // The same condition that disables the button, tested again because the handler can also be
    // called directly.
    if (!cGIFcopy.GlobalPaletteExists() || cGIFcopy.GlobalPaletteEntries() < 1)
        return;
    cGIFcopy.setBgdColorIndex(uint8_t(std::max(0, cboNewBgdColorIndex.ListIndex())));
    lblBackgroundColorIndex(2).setCaption(QStringLiteral("Current index:  ") +
                                          QString::number(cGIFcopy.BgdColorIndex()));
    // The argument false records the edit without enabling the Restore button.
    MarkEdited(false);
}

// Index 0 reports the frame's colour count, 1 locates its transparent entry, and any other value
// looks for the first pair of equal entries.
void frmQvGIFaniEditPalette::cmdInquiry_Click(int16_t Index) {
    if (SuppressEvents || cboFrame.ListCount() == 0)
        return;
    StopPreview();
    const int16_t n = CurrentFrame;
    auto info = [&](const QString &text) {
        ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation, kTitle);
        picCmdContainer.SetFocus();
    };
    if (Index == 0) {
        info(QStringLiteral("Color count of current frame:  ") +
             QString::number(cGIFcopy.FrameColorCount(n)) + QStringLiteral("   "));
        return;
    }
    // The remaining inquiries refer to the grid, so the palette view is brought back if the film
    // strip or the player has replaced it.
    if (!PaletteViewShown())
        cmdOperation_Click(0);
    if (Index == 1) {
        if (!cGIFcopy.FrameUseTransparentColor(n)) {
            info(QStringLiteral("Current frame does not have a transparent color."));
            return;
        }
        const int16_t t = cGIFcopy.FrameTransparentColorIndex(n);
        PlaceMarker(t);
        lblPalette.setCaption(EntryText(t, "  "));
        SelectedIndex = t;
        const auto &e = FramePalette[size_t(t)];
        info(QStringLiteral("Transparent color at Index  ") + QString::number(t) +
             QStringLiteral("    RGB(") + QString::number(e[0]) + QStringLiteral(", ") +
             QString::number(e[1]) + QStringLiteral(", ") + QString::number(e[2]) + QStringLiteral(")  "));
        return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int16_t entries =
        std::min<int16_t>(256, cGIFcopy.GlobalPaletteExists() ? cGIFcopy.GlobalPaletteEntries()
                                                              : cGIFcopy.LocalPaletteEntries(n));
    // Black needs special care because unused table slots are commonly filled with it and would be
    // reported as duplicates of each other.
    auto black = [&](int16_t i) {
        const auto &e = FramePalette[size_t(i)];
        return e[0] == 0 && e[1] == 0 && e[2] == 0;
    };
    int16_t foundI = -1, foundJ = -1;
    int blacks = 0;
    // The counter rises with each black entry and falls with each other colour, not below 0:
    // black, black, white, black gives 1, 2, 1, 2. A black entry met at 4 ends the search, so five
    // blacks in a row stop it at the fifth.
    for (int16_t i = 0; i < entries && foundI < 0; ++i) {
        bool candidate = true;
        if (!black(i)) {
            if (blacks > 0)
                --blacks;
        } else {
            if (blacks == 4)
                break;
            ++blacks;
            // A black entry takes part just when the frame has pixels using it; other colours are
            // compared without that test.
            candidate = FrameUsesPaletteIndex(cGIFcopy, n, i);
        }
        if (!candidate || i == entries - 1)
            continue;
        // Starting behind i compares each pair once and finds the nearest partner: with red, blue,
        // red the result is 0 and 2.
        for (int16_t j = int16_t(i + 1); j < entries; ++j) {
            // The same rule for the partner. The pixel test runs for black entries alone, which
            // spares a lookup for the rest.
            if (black(j) && !FrameUsesPaletteIndex(cGIFcopy, n, j))
                continue;
            if (FramePalette[size_t(i)] == FramePalette[size_t(j)]) {
                foundI = i;
                foundJ = j;
                break;
            }
        }
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    if (foundI < 0) {
        info(QStringLiteral("No duplicate color entry found."));
        return;
    }
    const auto &e = FramePalette[size_t(foundI)];
    // Either half of the pair may be the transparent one, and both are tested so that the message
    // can warn about it.
    const bool transp =
        cGIFcopy.FrameUseTransparentColor(n) && (cGIFcopy.FrameTransparentColorIndex(n) == foundI ||
                                                 cGIFcopy.FrameTransparentColorIndex(n) == foundJ);
    info(QStringLiteral("Duplicate color entries found in current palette:  ") + kCrLf + kCrLf +
         QStringLiteral("Color RGB(") + QString::number(e[0]) + QStringLiteral(", ") + QString::number(e[1]) +
         QStringLiteral(", ") + QString::number(e[2]) + QStringLiteral(")") + kCrLf +
         QStringLiteral("At indexes ") + QString::number(foundI) + QStringLiteral(" and ") +
         QString::number(foundJ) + kCrLf + kCrLf +
         (transp
              ? QStringLiteral("(Warning: One of the duplicates is currently the transparent color.)")
              : QStringLiteral("(It would be safe to remove the duplicate, since neither is a designated ") +
                    QStringLiteral("transparent color.)")) +
         kCrLf);
}
