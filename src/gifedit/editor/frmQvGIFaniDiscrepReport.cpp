// The GIF editor's two reports on its animation: duplicate palette entries and data discrepancies.
#include "gifedit/editor/frmQvGIFaniDiscrepReport.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "gif/basGIFaniMinimize.h"
#include "gif/clsGIF.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Examines the loaded editor's animation and shows the findings as one text. Form_Load puts this
// waiting line into the box, and the first Form_Activate replaces it with the report that
// gDialogMode selects. Both report functions are static and take the animation as an argument, so
// they also work without the window. They return a closing sentence of their own when nothing is
// found.
const QString kWaiting = QStringLiteral("  In progress, please wait .....");

QString N(int64_t v) {
    return QString::number(v);
}

} // namespace

// The form's width and height are set in twips, hence the factors, while the controls are placed
// in pixels under the scale mode chosen first. At 15 twips a pixel the width is 560 * 15 = 8400.
frmQvGIFaniDiscrepReport::frmQvGIFaniDiscrepReport()
    : Form(QStringLiteral("frmQvGIFaniDiscrepReport")), txbReport(*this, QStringLiteral("txbReport"), true),
      cmdOK(*this, QStringLiteral("cmdOK")) {
    setCaption(QStringLiteral("Report on GIF data discrepancy"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    setWidth(560 * ui::Screen::TwipsPerPixelX());
    setHeight(420 * ui::Screen::TwipsPerPixelY());
    txbReport.Move(8, 8, 536, 330);
    txbReport.setText(QStringLiteral("Text1"));
    txbReport.setLocked(true);
    cmdOK.Move(232, 348, 90, 28);
    cmdOK.setCaption(QStringLiteral("OK"));
    cmdOK.Click.connect([this] { cmdOK_Click(); });
}

void frmQvGIFaniDiscrepReport::Form_Load() {
    txbReport.setText(kWaiting);
}

// The report is made here and not in Form_Load, so that the window is already up with its waiting
// text. Without a loaded editor, or in another mode, that text stays.
void frmQvGIFaniDiscrepReport::Form_Activate() {
    if (mReported)
        return;
    // Activation can come again whenever the window regains the focus; setting the flag before
    // DoEvents also covers an activation raised during that call.
    mReported = true;
    // Lets the waiting text be painted before the scan occupies the thread.
    ui::DoEvents();
    cmdOK.setEnabled(false);
    frmQvGIFani *editor = frmQvGIFani::Loaded();
    if (editor && (gDialogMode == 1 || gDialogMode == 2)) {
        ui::Screen::setMousePointer(ui::vbHourglass);
        txbReport.setText(gDialogMode == 1 ? ReportDuplicateEntries(editor->cGIF)
                                           : ReportDiscrepancies(editor->cGIF));
        ui::Screen::setMousePointer(ui::vbDefault);
    }
    cmdOK.setEnabled(true);
}

void frmQvGIFaniDiscrepReport::cmdOK_Click() {
    txbReport.setText(QString());
    Unload();
}

// Reports at most one pair per frame, the first one found from the low indexes up. Black entries
// count just when the image uses them, since unused black is usually filler at the end of a
// palette.
QString frmQvGIFaniDiscrepReport::ReportDuplicateEntries(clsGIF &G) {
    QString text;
    int32_t reported = 0;
    const int16_t frames = G.FramesCount();
    for (int16_t f = 1; f <= frames; ++f) {
        std::vector<uint8_t> pal;
        G.getLocalPalette(f, pal);
        // Four bytes for each of 256 entries, so any index up to 255 can be read below even if the
        // frame's palette came back shorter.
        pal.resize(1024, 0);
        // A frame with a palette of its own is scanned to its own entry count.
        const int32_t entries = G.LocalPaletteUsed(f) || !G.GlobalPaletteExists() ? G.LocalPaletteEntries(f)
                                                                                  : G.GlobalPaletteEntries();
        // Last index to scan. With no entries it is -1, the loops do not run and the frame is
        // passed over.
        const int32_t last = std::min(entries - 1, 255);
        // Whether the image uses a black entry, asked once per entry.
        std::array<int8_t, 256> used{};
        // -1 means not asked yet, 0 unused, 1 used. The inner loop meets the same black entries
        // again for each j, and the cache spares repeated queries of the image.
        used.fill(-1);
        auto uses = [&](int32_t i) {
            if (used[size_t(i)] < 0)
                used[size_t(i)] = FrameUsesPaletteIndex(G, f, int16_t(i)) ? 1 : 0;
            return used[size_t(i)] == 1;
        };
        auto black = [&](int32_t i) { return pal[4 * i] == 0 && pal[4 * i + 1] == 0 && pal[4 * i + 2] == 0; };
        int32_t blacks = 0, pj = -1, pk = -1;
        for (int32_t j = 0; j <= last && pj < 0; ++j) {
            bool takesPart = true;
            if (black(j)) {
                // The counter rises on a black entry and falls on a coloured one, so a run of
                // black ends the scan: after a coloured entry 0, black at 1 to 4 brings it to 4
                // and entry 5 stops the loop. Scattered black entries are worked off by the
                // colours between them.
                if (blacks == 4)
                    break;
                ++blacks;
                takesPart = uses(j);
            } else {
                blacks = std::max(0, blacks - 1);
            }
            if (!takesPart || j >= last)
                continue;
            for (int32_t k = j + 1; k <= last; ++k) {
                // The counter does not limit this search: k runs to the last entry, so a coloured
                // duplicate behind a long black run is still found.
                if (black(k) && !uses(k))
                    continue;
                if (pal[4 * k] == pal[4 * j] && pal[4 * k + 1] == pal[4 * j + 1] &&
                    pal[4 * k + 2] == pal[4 * j + 2]) {
                    pj = j;
                    pk = k;
                    break;
                }
            }
        }
        if (pj < 0)
            continue;
        if (++reported == 1)
            text = QStringLiteral("Duplicate entries found in following:") + kCrLf + kCrLf;
        // Palette bytes lie in the order blue, green, red, so offset 2 is printed first to give
        // RGB.
        text += QStringLiteral("Frame ") + N(f) + QStringLiteral("   Color RGB(") + N(pal[4 * pj + 2]) +
                QStringLiteral(", ") + N(pal[4 * pj + 1]) + QStringLiteral(", ") + N(pal[4 * pj]) +
                QStringLiteral(")") + kCrLf + QStringLiteral("At indexes ") + N(pj) +
                QStringLiteral(" and ") + N(pk);
        if (G.FrameUseTransparentColor(f) &&
            (G.FrameTransparentColorIndex(f) == pj || G.FrameTransparentColorIndex(f) == pk))
            text += QStringLiteral("  (One is the transparent color.)");
        text += kCrLf + kCrLf;
        // The dots mean that frames after this one were not examined, not that they hold
        // duplicates. When the tenth reported frame is the last, they are left out.
        if (reported == 10 && f < frames) {
            text += QStringLiteral("......") + kCrLf + QStringLiteral("......");
            break;
        }
    }
    if (reported == 0)
        return QStringLiteral("No duplicate entry found in any frame.");
    const QString q = QStringLiteral("\"");
    return text + kCrLf + kCrLf + QStringLiteral("To rectify, you can run ") + q +
           QStringLiteral("Minimize") + q + QStringLiteral(" (tick ") + q +
           QStringLiteral("Rectify Duplicate Palette Entries") + q + QStringLiteral(" there).");
}

// Runs the checks one after another over the frames, so findings are grouped by check and not by
// frame. The order is part of the result: a finding for frame 3 may stand before one for frame 2.
QString frmQvGIFaniDiscrepReport::ReportDiscrepancies(clsGIF &G) {
    QString text;
    // Each finding brings its own leading line break, so a report without the palette message
    // below begins with an empty line.
    auto add = [&](const QString &finding) { text += kCrLf + finding; };
    const int16_t frames = G.FramesCount();
    const bool global = G.GlobalPaletteExists();
    const int32_t globalEntries = G.GlobalPaletteEntries();
    // Reads the frame's own flag alone, so it can be true with no global palette present; the
    // count below relies on that.
    auto globalStatus = [&](int16_t f) { return !G.LocalPaletteUsed(f); };
    // The global palette and the frames' status.
    int32_t onGlobal = 0;
    for (int16_t f = 1; f <= frames; ++f)
        if (globalStatus(f))
            ++onGlobal;
    if (global && onGlobal == 0)
        text = QStringLiteral("Global palette exists, but no local palette uses global status");
    else if (!global && onGlobal > 0)
        text = QStringLiteral("Global palette not exists, but ") + N(onGlobal) +
               QStringLiteral(" frames coded as using global.");
    // The background colour index.
    const int32_t bgd = G.BgdColorIndex();
    // Index 0 is accepted even without a global palette. The number given as the limit is the
    // highest valid index, not the count: with 16 entries, index 200 is reported against 15.
    if (bgd != 0) {
        if (global && bgd > globalEntries - 1)
            add(QStringLiteral("Background Color Index not coded at 0, but at ") + N(bgd) +
                QStringLiteral(" which is outside the Global Palette Entries of ") + N(globalEntries - 1));
        else if (!global)
            add(QStringLiteral("Background Color Index not coded at 0, but at ") + N(bgd) +
                QStringLiteral(" while there is no Global Palette in existence."));
    }
    // Transparent indexes beyond their palettes, global then local.
    if (global) {
        const uint8_t limit = uint8_t(globalEntries - 1);
        // The transparency flag is not consulted here, so an index out of range is listed even for
        // a frame that does not use it. The pass over local palettes skips such frames.
        for (int16_t f = 1; f <= frames; ++f)
            if (globalStatus(f) && G.FrameTransparentColorIndex(f) > limit)
                add(QStringLiteral("Frame ") + N(f) + QStringLiteral(": Transparent Color Index at ") +
                    N(G.FrameTransparentColorIndex(f)) +
                    QStringLiteral(" is outside the possible limit set by Global Palette Entries of ") +
                    N(limit));
    }
    for (int16_t f = 1; f <= frames; ++f) {
        if (globalStatus(f) || !G.FrameUseTransparentColor(f))
            continue;
        const uint8_t limit = uint8_t(G.LocalPaletteEntries(f) - 1);
        if (G.FrameTransparentColorIndex(f) > limit)
            add(QStringLiteral("Frame ") + N(f) + QStringLiteral(": Transparent Color Index at ") +
                N(G.FrameTransparentColorIndex(f)) +
                QStringLiteral(" is outside the possible limit set by its Local Palette Entries of ") +
                N(limit));
    }
    // Entry counts of frames on the global palette.
    for (int16_t f = 1; f <= frames; ++f)
        if (globalStatus(f) && G.LocalPaletteEntries(f) != globalEntries)
            add(QStringLiteral("Frame ") + N(f) + QStringLiteral(": Local Palette Entry of ") +
                N(G.LocalPaletteEntries(f)) +
                QStringLiteral(" is discrepant to its Global Palette Entry of ") + N(globalEntries));
    // A transparent index that no pixel holds.
    for (int16_t f = 1; f <= frames; ++f) {
        if (!G.FrameUseTransparentColor(f))
            continue;
        clsDIB &img = G.FrameDIBXOR(f);
        const uint8_t t = G.FrameTransparentColorIndex(f);
        bool found = false;
        // The search compares bytes with the index, which fits images of one byte per pixel. A
        // frame with no image or another depth leaves found false and is listed.
        if (img.DIBhDIB() && img.DIBbpp() == 8)
            for (int32_t y = 0; y < img.DIBHeight() && !found; ++y) {
                const uint8_t *row = clsGIF::PixelRow(img, y);
                // The search ends at the image width, because bitmap rows are padded to four
                // bytes: at width 10 the last two of 12 bytes are no pixels.
                found = std::find(row, row + img.DIBWidth(), t) != row + img.DIBWidth();
            }
        if (!found)
            add(QStringLiteral("Frame ") + N(f) +
                QStringLiteral(" code transparent, but no transparent color found in palette."));
    }
    // Colours of frames on the global palette against it.
    for (int16_t f = 1; f <= frames; ++f) {
        if (!globalStatus(f))
            continue;
        for (int32_t k = 0; k < std::min(globalEntries, 256); ++k)
            if (G.LocalPaletteColor(f, int16_t(k)) != G.GlobalPaletteColor(int16_t(k))) {
                add(QStringLiteral("Frame ") + N(f) +
                    QStringLiteral(
                        ": One or more Local Palette Colors not identical to Global Palette Colors at "
                        "corresponding positions."));
                // One differing colour is enough for the frame's line; without the break the same
                // line would be repeated for every differing entry.
                break;
            }
    }
    // Positions outside the screen.
    for (int16_t f = 1; f <= frames; ++f) {
        // Just the top left corner is tested: on a screen 40 wide, left 40 is reported and left 39
        // is not, however far the frame reaches beyond the right edge.
        if (G.FrameLeft(f) > G.BgdWidth() - 1)
            add(QStringLiteral("Frame ") + N(f) +
                QStringLiteral(": Frame Left is coded greater than (background screen width - 1)."));
        if (G.FrameTop(f) > G.BgdHeight() - 1)
            add(QStringLiteral("Frame ") + N(f) +
                QStringLiteral(": Frame Top is coded greater than (background screen height -1)."));
    }
    if (text.isEmpty())
        return QStringLiteral("No discrepancy found.") + kCrLf +
               QStringLiteral(
                   "(If you suspect there is a problem with your currrent file, please try to save it with "
                   "this program, then re-open the saved file.)");
    return text + kCrLf + kCrLf +
           QStringLiteral("(You may try to run Minimize to rectify the listed discrepancies.)");
}
