/*
 * Settles which entry of an icon or cursor file to draw, opens the file in the caller's icon
 * object and paints that entry onto a new 32-bit bitmap. The index comes from the registered
 * chooser, which gets its input and leaves its answer in program-wide variables, or from a default
 * rule when no chooser runs. The usable entries are counted before the file is opened, and the
 * index is checked against the opened file before anything is drawn. Failures and exceptions come
 * back as negative results.
 */
#include "codecs/icons/basICOaux.h"

#include "core/basQvMainPro.h"

#include <QStringList>

namespace {

// The static is built on first use, so a chooser can be registered even during the start-up of
// other static objects.
IconEntryChooser &Chooser() {
    static IconEntryChooser chooser;
    return chooser;
}

// Runs the chooser; false when none is registered. outIndex is -1 when it was closed without a
// choice.
bool RunChooser(const QString &inFileSpec, int32_t inMode, bool inOption, int32_t &outIndex) {
    if (!Chooser())
        return false;
    // The chooser's only argument is the caption, so these variables must be set before the call.
    // Clearing the answer keeps a choice left from an earlier run from being read as this one.
    gFileToOpen = inFileSpec;
    gMultiIconPickMode = inMode;
    gMultiIconPickOption = inOption;
    gDialogString.clear();
    Chooser()(ShortenPathForDisplay(inFileSpec, 80));
    if (gDialogString.isEmpty()) {
        outIndex = -1;
        return true;
    }
    // Only the second field counts: "0/01/32/32/-1/24/0" gives "01", hence index 1.
    const QStringList fields = gDialogString.split(QLatin1Char('/'));
    bool ok = false;
    const int32_t i = fields.size() > 1 ? fields[1].toInt(&ok) : 0;
    outIndex = ok ? i : -3; // an unreadable choice opens and then fails on its index
    return true;
}

} // namespace

IconEntryChooser SetIconEntryChooser(IconEntryChooser inChooser) {
    IconEntryChooser old = std::move(Chooser());
    Chooser() = std::move(inChooser);
    return old;
}

int32_t BPPToColorCount(int32_t inBPP) {
    switch (inBPP) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return -1;
    }
}

int32_t LoadIconFileToDIB(clsICO &inICO, const QString &inFileSpec, clsDIB &inDIB, int16_t inFileType,
                          bool inAllowPicker, bool inAllowPNG, int16_t inPickMode,
                          bool inAlphaInTranspAreaFrom0To255, bool inNoAlphaEffectsForPNG,
                          int32_t inBgdColor) {
    try {
        int32_t i = 0;
        // PNG-form entries are decoded only when the caller allows them and the session can.
        const bool decodePNG = inAllowPNG && gGdiPlusAvailable;
        if (inFileType == 1) {
            int32_t n = 0, f = 0;
            bool pngOnly = false;
            if (gGdiPlusAvailable && inAllowPNG) {
                n = inICO.ValidIcons(inFileSpec);
                f = 0;
                if (n == 0) {
                    inICO.ValidItemsPNG(inFileSpec, n);
                    if (n == 0)
                        return -1;
                    pngOnly = true;
                }
            } else {
                inICO.ValidRealIcons(inFileSpec, f, n);
                if (n == 0)
                    return -1;
            }
            int32_t chosen = 0;
            // A lone bitmap at index 0 leaves nothing to choose. A lone bitmap at index 1 behind a
            // PNG entry has n = 1 but f = 1, so the chooser is still offered. With none registered
            // RunChooser returns false and the default branch runs.
            if (inAllowPicker && (n != 1 || f != 0 || pngOnly) &&
                RunChooser(inFileSpec, inPickMode, inAllowPNG, chosen)) {
                if (chosen == -1)
                    return -2;
                i = chosen;
                // A picked entry may be PNG, so the session alone decides on decoding here, not
                // inAllowPNG.
                if (!inICO.OpenICO(inFileSpec, 1, gGdiPlusAvailable, inAlphaInTranspAreaFrom0To255,
                                   inNoAlphaEffectsForPNG, false, 0xFFFFFF))
                    return -1;
            } else {
                i = f;
                if (!inICO.OpenICO(inFileSpec, 1, decodePNG, inAlphaInTranspAreaFrom0To255,
                                   inNoAlphaEffectsForPNG, false, 0xFFFFFF))
                    return -1;
            }
        } else {
            const int32_t n = inICO.ValidCursor(inFileSpec);
            if (n == 0)
                return -1;
            int32_t chosen = 0;
            if (n != 1 && inAllowPicker && RunChooser(inFileSpec, 3, false, chosen)) {
                if (chosen == -1)
                    return -2;
                i = chosen;
                if (!inICO.OpenICO(inFileSpec, 1, gGdiPlusAvailable, inAlphaInTranspAreaFrom0To255,
                                   inNoAlphaEffectsForPNG, false, 0xFFFFFF))
                    return -1;
            } else {
                i = 0;
                if (!inICO.OpenICO(inFileSpec, 2, false, inAlphaInTranspAreaFrom0To255, false, false,
                                   0xFFFFFF))
                    return -1;
            }
        }
        // This also turns away the -3 of an unreadable choice.
        if (i < 0 || i >= inICO.IconCount())
            return -1;
        const int16_t idx = int16_t(i);
        // An entry that was not decoded (PNG form where PNG cannot or may not be decoded) gives no
        // image.
        if (inICO.IsIconPNG(idx) && !inICO.ProcessedPNG(idx))
            return -1;
        const int32_t W = inICO.IconWidth(idx), H = inICO.IconHeight(idx);
        if (inICO.PropertyError() || W < 1 || H < 1)
            return -1;
        // Only 32-bit entries carry alpha through which the caller's colour can show; the others
        // are drawn over white.
        if (inICO.IconBPP(idx) == 32) {
            if (!inDIB.CreateBlankDIB(W, H, 32, inBgdColor, false))
                return -1;
            inICO.DrawIcon_To_DIB(inDIB, idx, 0, 0, true);
        } else {
            if (!inDIB.CreateBlankDIB(W, H, 32, 0xFFFFFF, false))
                return -1;
            inICO.DrawIcon_To_DIB(inDIB, idx, 0, 0, false);
        }
        return i;
    } catch (...) {
        return -1;
    }
}
