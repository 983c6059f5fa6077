// The icon editor's Inquiry menu: the properties report of the current icon, its count of colours,
// its bytes as a single-icon file, the reload of its file, the items of its multi-item file, the
// preview panel and the blink of a cursor's hotspot.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basQvMainPro.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

namespace {

// A whole number in groups of three digits ("###,###"): nothing for 0.
QString groupedDigits(qint64 n) {
    // The sign is handled apart from the digits, so it never counts towards a group: -1234 is
    // grouped as 1234 and gets its minus back at the end, giving "-1,234".
    if (n == 0)
        return QString();
    QString digits = QString::number(n < 0 ? -n : n), out;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes in front of a digit when the digits still to come, this one included, are a
        // multiple of three. For 1234567 that is at i = 1 (six left) and i = 4 (three left),
        // giving "1,234,567"; the i > 0 test keeps 123456 from starting with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += QLatin1Char(',');
        out += digits[i];
    }
    return n < 0 ? QStringLiteral("-") + out : out;
}

} // namespace

// Sets the items afresh from the current container's record. The click handler tests most of these
// conditions again, so a change here usually needs its counterpart there.
void frmQvIconEdit::mnuInquiry_Click() {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const bool E = r.InEditingArea;
    for (int16_t i : {0, 2, 3, 9})
        mnuInquirySub(i).setEnabled(E);
    // Item 5 reloads the file, which is only of use when the depth or colour count in the file's
    // header differs from the one recorded for the icon.
    mnuInquirySub(5).setEnabled(E && (r.BPP != r.HeaderBPP || r.ColorCount != r.HeaderColorCount));
    mnuInquirySub(7).setEnabled(E && r.MultiItem);
    mnuInquirySub(10).setEnabled(E && r.HasAlpha && !r.AlphaReplaced);
    mnuInquirySub(11).setEnabled(E && r.IsCursor);
}

void frmQvIconEdit::mnuInquirySub_Click(int16_t Index) {
    // The reports read the icon the user sees: a stroke still held is in it first.
    finishStrokeBeforeChange();
    if (!Containers[size_t(CurrentContainer)].InEditingArea)
        return;
    // CurrentIconIsModified answers false while panel 1 is shown, so leaving that panel here lets
    // the multi-item branch ask about unsaved changes.
    if (ShownPanel() == 1)
        ShowPanel(0);
    ui::DoEvents();
    // Taken after the yield, because an event handled there may have changed CurrentContainer.
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    switch (Index) {
    case 0: {
        QString t = QStringLiteral("PROPERTIES OF CURRENT ICON: ") + kCrLf + kCrLf + kCrLf;
        // Positions are kept from zero and shown from one, and so is the index in a multi-icon
        // file below.
        t += QStringLiteral("Position in Icons Panel:    ") + QString::number(r.Position + 1) + kCrLf;
        const QString source = r.Source.trimmed();
        t += QStringLiteral("Source:    ") + source + kCrLf + kCrLf;
        // A source text of three characters or fewer leaves out the path, the multi-item lines and
        // the hotspot.
        if (source.size() > 3) {
            QString P = ShortenPathForDisplay(r.FileSpec.trimmed(), 80);
            // The path is shown only when it ends in an extension of three or four characters,
            // that is, with a dot fourth or fifth from the end. The length test must come first:
            // it keeps both index expressions from going below zero, and "a.ico" with five
            // characters is the shortest path that passes.
            if (P.size() < 5 || (P[P.size() - 4] != QLatin1Char('.') && P[P.size() - 5] != QLatin1Char('.')))
                P.clear();
            if (!P.isEmpty()) {
                t += QStringLiteral("File spec:    ") + P + QStringLiteral("    ") + kCrLf;
                // Existence and size are asked with the full path, since P may have been shortened
                // for display.
                if (FileExists(r.FileSpec.trimmed()))
                    t += QStringLiteral("File size:   ") +
                         groupedDigits(QFileInfo(r.FileSpec.trimmed()).size()) + QStringLiteral("  bytes") +
                         kCrLf + kCrLf;
            }
            if (!r.MultiItem)
                t += QStringLiteral("Multi-Item File:  No") + kCrLf + kCrLf;
            else
                t += QStringLiteral("Multi-Item File:  Yes") + kCrLf + QStringLiteral("(Index Ref ") +
                     QString::number(r.MultiItemIndex + 1) + QStringLiteral(" in multi-icon file)") + kCrLf;
            if (source.left(3) == QLatin1String("CUR") && r.IsCursor)
                t += QStringLiteral("Hotspot:    ") + QStringLiteral("[") + QString::number(r.HotspotX) +
                     QStringLiteral(", ") + QString::number(r.HotspotY) + QStringLiteral("]") + kCrLf + kCrLf;
        }
        t += QStringLiteral("Image size:    ") + QString::number(r.IconWidth) + QStringLiteral(" x ") +
             QString::number(r.IconHeight) + kCrLf + kCrLf;
        // The count recorded for the icon: 0 leaves the line out, a positive number is a number of
        // colours, and a negative one means true colour, or alpha at 32 BPP.
        if (r.ColorCount != 0) {
            if (r.ColorCount > 0)
                t += QStringLiteral("Color-depth per orig/last change:   ") + QString::number(r.ColorCount) +
                     QStringLiteral("-color  ") + QString::number(r.BPP);
            else
                t += (r.BPP == 32 ? QStringLiteral("Color-depth per original/last change:   With Alpha  ")
                                  : QStringLiteral("Color-depth per original/last change:   True-Color  ")) +
                     QString::number(r.BPP);
            t += QStringLiteral(" BPP   ") + kCrLf + kCrLf;
        }
        // Measured from the picture itself, so after drawing it can differ from the recorded depth
        // reported above.
        const int32_t C = ICO.GetColorBitCount_Image(picImage);
        // Tested before the measured count, so an alpha icon that uses only a few colours is still
        // reported as 32 BPP.
        if (r.BPP == 32 && r.HasAlpha && !r.AlphaReplaced)
            t += QStringLiteral("Current color-depth:   With Alpha  32 BPP") + kCrLf;
        else if (C < 1)
            t += QStringLiteral("Current color-depth:   True-color  24 BPP") + kCrLf;
        else
            t += QStringLiteral("Current color-depth:   ") + QString::number(C) + QStringLiteral("-color") +
                 QStringLiteral("  ") + QString::number(ColorCountToBPP(C)) + QStringLiteral(" BPP") + kCrLf;
        t += kCrLf;
        t += (r.Changed ? QStringLiteral("Change made (since last save):    Yes")
                        : QStringLiteral("Change made (since last save):    No")) +
             kCrLf + kCrLf + kCrLf;
        ui::MsgBox(t, ui::vbInformation | ui::vbOKOnly, kTitle);
        break;
    }
    case 2: {
        const int32_t n = CountPictureColors(picImage);
        ui::MsgBox(QStringLiteral("COUNT OF COLORS:") + kCrLf + kCrLf +
                       QStringLiteral("Actual count of colors used:   ") + QString::number(n) + kCrLf,
                   ui::vbInformation | ui::vbOKOnly, kTitle);
        break;
    }
    case 3: {
        const int32_t C = ICO.GetColorBitCount_Image(picImage);
        // The depth follows the recorded 32 BPP first, then the measured colour count; a count
        // below 1 means more colours than a palette depth holds and gives 24.
        const int16_t D = r.BPP == 32 ? int16_t(32) : (C >= 1 ? ColorCountToBPP(C) : int16_t(24));
        // The 22 extra bytes are the ICO format's 6-byte file header and its single 16-byte
        // directory entry.
        const int32_t bytes = clsICO::CalculateDataBytes(C, D, r.IconWidth, r.IconHeight) + 22;
        ui::MsgBox(QString::number(bytes) + QStringLiteral(" bytes when saved to a single-icon file."),
                   ui::vbInformation | ui::vbOKOnly, kTitle);
        break;
    }
    case 5: {
        // Nothing to reload when the header agrees with the record, or when no colour count was
        // recorded.
        if ((r.HeaderColorCount == r.ColorCount && r.HeaderBPP == r.BPP) || r.ColorCount == 0)
            break;
        gFileToOpen = r.FileSpec.trimmed();
        if (!FileExists(gFileToOpen)) {
            ui::MsgBox(gFileToOpen + kCrLf + QStringLiteral("file not found."),
                       ui::vbExclamation | ui::vbOKOnly, kTitle);
            break;
        }
        // The index travels to the loader in this global and not as an argument, so it has to be
        // set before LoadIconFile runs.
        gMultiIconEntryIndex = r.MultiItemIndex;
        // The tests run from left to right, so the question does not appear when the cancel flag
        // is set or the file has gone.
        if (gCancelFlag == 0 && FileExists(gFileToOpen) &&
            ui::MsgBox(QStringLiteral("Load salvaged file ") + gFileToOpen + QStringLiteral("?"),
                       ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbYes)
            LoadIconFile(gFileToOpen, true, false, 1, true);
        break;
    }
    case 7: {
        if (!r.MultiItem)
            break;
        if (ShownPanel() != 0 && !picANIContainer(0).Visible())
            ShowPanel(0);
        // A copy of the path, which stays valid even if the load overwrites the record that r
        // refers to.
        const QString P = r.FileSpec.trimmed();
        if (!FileExists(P)) {
            ui::MsgBox(P + kCrLf + QStringLiteral("file can no longer be found!"),
                       ui::vbExclamation | ui::vbOKOnly, kTitle);
            break;
        }
        // Answers 0 (cancelled) and 1 (not saved) stop the command. After 2 or 3
        // AskSaveCurrentIcon has left a grant for this icon, so MayReplaceCurrentIcon does not put
        // the same question a second time during the load.
        if (CurrentIconIsModified()) {
            const int16_t a = AskSaveCurrentIcon(QString());
            if (a == 0 || a == 1)
                break;
        }
        LoadIconFile(P, true, true, 1, true);
        break;
    }
    case 9:
        // The panel's screen-colour and alpha views come with the colour panel's work.
        ShowPanel(6);
        break;
    case 10:
        if (r.HasAlpha && !r.AlphaReplaced)
            ShowPanel(6);
        break;
    case 11:
        // A blink that is still running is left to finish and not started again.
        if (r.IsCursor && !r.AlphaReplaced && !CursorHotspotBlink.Running())
            BlinkHotspotPixel(r.HotspotX, r.HotspotY);
        break;
    default:
        break;
    }
}
