// The colour-depth menu: reduction to an optimal palette of 256 or 16 colours, to the web-safe
// colours, or to black and white by one of four dithering methods.
#include "document/imagecommands/frmQuillora_ImageCommands.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

// Any answer other than Yes counts as a refusal; the callers then return before the hourglass or a
// palette is touched.
bool ImageCommands::Ask(const QString &prompt) const {
    return ui::MsgBox(prompt, ui::vbQuestion | ui::vbYesNo) == ui::vbYes;
}

// A reduction that failed ends with no undo step and no changed flag.
void ImageCommands::EndReduction(bool ok, bool navigator) {
    // The palette and the ditherer are emptied after success and failure alike. The callers switch
    // the hourglass on, and this is where it goes off again.
    cPAL.ClearUp();
    cPalDither.ClearUp();
    if (ok)
        Finish(navigator);
    if (h.Hourglass)
        h.Hourglass(false);
}

void ImageCommands::mnuBPPSub_Click(int16_t Index) {
    if (!HasImage() || Busy())
        return;
    Call(h.AbortUnfinishedShape);
    if (t.RegionMoveReady)
        Call(h.CommitFloatingRegion);
    t.RegionMoveReady = false;
    const int32_t d = t.DIB->BPPperActualDIB(*t.DIB, false);
    // Index 0 converts nothing: it refreshes the three enabled flags from the depth. At d = 8 they
    // become false, true, true; at d = 1 all three are false.
    if (Index == 0) {
        Busy() = true;
        ReductionEnabled[0] = d >= 24;
        ReductionEnabled[1] = d >= 8;
        ReductionEnabled[2] = d >= 4;
        Busy() = false;
        return;
    }
    if (Index != 2)
        return;
    if (d == 1) {
        ui::MsgBox(QStringLiteral("Current image is black and white only, no need to convert to websafe"),
                   ui::vbInformation);
        return;
    }
    if (!Ask(QStringLiteral("Proceed to convert websafe?\n")))
        return;
    if (h.Hourglass)
        h.Hourglass(true);
    // The palette has to be filled before the ditherer is handed it.
    cPAL.CreateWebsafe();
    const bool ok = cPalDither.DitherToPalette256(*t.DIB, cPAL, true);
    EndReduction(ok, true);
}

void ImageCommands::mnuColorReductionSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index >= 2)
        return;
    if (!Ask(QStringLiteral("Proceed to change BPP?\n")))
        return;
    PlainBegin();
    if (h.Hourglass)
        h.Hourglass(true);
    // The palette is computed from the image before dithering changes it, and its size must match
    // the ditherer chosen next: Index 0 pairs 256 colours with DitherToPalette256, Index 1 pairs
    // 16 with DitherToPalette16.
    cPAL.CreateOptimal(*t.DIB, Index == 0 ? 256 : 16, 8, -1);
    const bool ok = Index == 0 ? cPalDither.DitherToPalette256(*t.DIB, cPAL, true)
                               : cPalDither.DitherToPalette16(*t.DIB, cPAL, true);
    EndReduction(ok, true);
}

void ImageCommands::mnuColorReductionBWSub_Click(int16_t Index) {
    if (!HasImage() || Index < 0 || Index > 3)
        return;
    if (!Ask(QStringLiteral("As B & W image?\n")))
        return;
    PlainBegin();
    if (h.Hourglass)
        h.Hourglass(true);
    bool ok = false;
    switch (Index) {
    case 0:
        ok = cPalDither.DitherToBW_Stucki(*t.DIB, 15);
        break;
    case 1:
        ok = cPalDither.DitherToBW_FloydSteinberg(*t.DIB, 15);
        break;
    case 2:
        ok = cPalDither.DitherToBW_Burke(*t.DIB, 15);
        break;
    // The range check at the top leaves only Index 3 for this branch.
    default:
        ok = cPalDither.DitherToBW_Ordered(*t.DIB);
        break;
    }
    // No palette was built here; false makes Finish skip the panoramic repaint that the palette
    // reductions ask for.
    EndReduction(ok, false);
}
