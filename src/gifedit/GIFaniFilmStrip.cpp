// The frame preview's film strip.
#include "gifedit/GIFaniFilmStrip.h"

#include "app/basQvMainProUI.h"
#include "gif/clsGIF.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/ScrollBar.h"
#include "platform/ui/painting/PictureBox.h"

#include <cmath>

// Composes frames one at a time into DIBFrame, carries them through the temp_ box and shrinks them
// onto the film box, four numbered cells at a time. LayoutFilmStrip must run first, because it
// computes the Geometry that sizing, drawing and hit-testing read; FitThumbnailSize then derives
// the thumbnail size that DrawFilmStrip uses. A scroll ends in a full DrawFilmStrip, while a click
// only changes the combo box selection and repaints the outlines. FilmFirstFrame ties the two
// together: it records which frame cell 1 shows.
GIFaniFilmStrip::GIFaniFilmStrip(ui::PictureBox &inFilm, ui::ScrollBar &inScroll, ui::PictureBox &inEdge,
                                 ui::PictureBox &inTemp, ui::ComboBox &inFrameList)
    : film_(inFilm), scroll_(inScroll), edge_(inEdge), temp_(inTemp), frames_(inFrameList),
      wheel_(nullptr, &inScroll, nullptr, {&inFilm}) {}

// Turns the zero-based list index into a frame number; an index of -1 gives 0, which matches no
// cell because frames count from 1.
int16_t GIFaniFilmStrip::currentFrame() const {
    return int16_t(frames_.ListIndex() + 1);
}

void GIFaniFilmStrip::LayoutFilmStrip() {
    film_.setPicture(nullptr);
    film_.Cls();
    const int32_t W = film_.clientWidthPx(), H = film_.clientHeightPx();
    const int32_t E = int32_t(std::nearbyint(edge_.ScaleWidth()));
    const int32_t TH = int32_t(std::nearbyint(edge_.ScaleHeight()));
    Geometry = FilmStripGeometry::For(W, H, E);
    const gdi::HDC dc = film_.hDC();
    // The step is one less than the tile height, so each tile overlaps the last row of the one
    // above; the TH > 1 test keeps a step of zero from looping forever.
    for (int32_t y = 0; y <= H + TH && TH > 1; y += TH - 1) {
        gdi::BitBlt(dc, 19, y, E, TH, edge_.hDC(), 0, 0, gdi::SRCCOPY);
        gdi::BitBlt(dc, W - E, y, E, TH, edge_.hDC(), 0, 0, gdi::SRCCOPY);
    }
    film_.setPicture(film_.Image());
    // Integer division matches cellHeight: a film 470 pixels high gets dividers at 117, 234 and
    // 351.
    for (int32_t i = 1; i <= 3; ++i)
        film_.Line(E + 19, (H / 4) * i, W - 8, (H / 4) * i, 0x000000);
    film_.Refresh();
    scroll_.setTop(film_.Top());
    scroll_.setHeight(film_.Height());
}

// Reads Geometry, so it belongs after LayoutFilmStrip; with no frames or no GIF the previous
// thumbnail size stays.
void GIFaniFilmStrip::FitThumbnailSize() {
    stop();
    if (frames_.ListCount() == 0 || !GIF)
        return;
    FitFilmThumbnail(Geometry, GIF->BgdWidth(), GIF->BgdHeight(), ThumbWidth, ThumbHeight);
}

// Fills exactly the gap between the edges: the left one ends at column E + 18 and the right one
// starts at cellWidth - E + 18. The frame number survives.
void GIFaniFilmStrip::clearCell(int32_t i) {
    const int32_t top = Geometry.CellTop(i), E = Geometry.edgeWidth;
    // Corners (E + 19, top) and (StripWidth - E + 17, top + CellHeight - 2), both included.
    FillRectColor(film_.hDC(), FilmBackColor, E + 19, top, Geometry.cellWidth - 2 * E - 1,
                  Geometry.cellHeight - 1);
}

// Drawn two pixels inside the area clearCell fills and outside the largest thumbnail, so drawing
// it again in FilmBackColor erases it without touching the picture.
void GIFaniFilmStrip::outline(int32_t i, int32_t inColor) {
    const int32_t top = Geometry.CellTop(i), E = Geometry.edgeWidth;
    film_.setDrawWidth(2);
    film_.Line(E + 21, top + 2, Geometry.cellWidth - E + 15, top + Geometry.cellHeight - 4, inColor,
               ui::Canvas::LineKind::Box);
    film_.setDrawWidth(1);
}

void GIFaniFilmStrip::DrawFilmStrip(int16_t inFirst) {
    if (busy())
        return;
    stop();
    if (frames_.ListCount() == 0 || !GIF)
        return;
    FilmFirstFrame = inFirst;
    int32_t X = 0, Y0 = 0;
    FilmThumbnailPlace(Geometry, ThumbWidth, ThumbHeight, X, Y0);
    const int32_t W = GIF->BgdWidth(), H = GIF->BgdHeight(), cellH = Geometry.cellHeight;
    SizePictureBoxClient(temp_, W, H);
    const int32_t tempBack = temp_.BackColor();
    // Cls on temp_ must leave the film colour around a frame smaller than the background; the old
    // colour is put back at the end.
    temp_.setBackColor(FilmBackColor);
    const gdi::HDC dc = film_.hDC();
    // Wipes the number column, since printing new numbers would leave the old digits underneath.
    FillRectColor(dc, FilmBackColor, 0, 0, 18, film_.clientHeightPx());
    GIFaniBackdrop b;
    b.choice = BackgroundChoice ? BackgroundChoice() : int16_t(kBgdOriginal);
    b.grey = DIBBackground;
    b.pattern = DIBPattern;
    int32_t i = 1;
    for (; i <= FilmCellCount; ++i) {
        // Cell i shows frame inFirst + i - 1: with inFirst 7, cell 2 shows frame 8.
        const int32_t k = inFirst + i - 1;
        if (k > FrameTotal || k < 1)
            break;
        clearCell(i);
        if (DIBFrame && DIBFrame->DIBhDIB()) {
            DrawFrameOverBackground(*GIF, int16_t(k), b, *DIBFrame);
            if (b.choice == kBgdActualFrameSize) {
                temp_.setPicture(nullptr);
                temp_.Cls();
                // For this choice DrawFrameOverBackground has put the frame at the canvas origin,
                // so it is copied from (0, 0) back to its own place.
                gdi::BitBlt(temp_.hDC(), GIF->FrameLeft(int16_t(k)), GIF->FrameTop(int16_t(k)),
                            GIF->FrameWidth(int16_t(k)), GIF->FrameHeight(int16_t(k)), DIBFrame->DIBhDC(), 0,
                            0, gdi::SRCCOPY);
            } else {
                gdi::BitBlt(temp_.hDC(), 0, 0, W, H, DIBFrame->DIBhDC(), 0, 0, gdi::SRCCOPY);
            }
        }
        film_.setCurrentX(2);
        film_.setCurrentY(cellH / 3 + (i - 1) * cellH);
        film_.Print(k < 10 ? QStringLiteral(" ") + QString::number(k) : QString::number(k));
        StretchHalftone(dc, X, Y0 + (i - 1) * (cellH + 1), ThumbWidth, ThumbHeight, temp_.hDC(), W, H);
        if (k == currentFrame())
            outline(i, 0xFF0000);
    }
    // Continues from where the loop above stopped, so a single-frame GIF clears cells 2 to 4.
    for (; i <= FilmCellCount; ++i)
        clearCell(i);
    film_.setPicture(film_.Image());
    film_.Refresh();
    temp_.setBackColor(tempBack);
}

void GIFaniFilmStrip::MarkFilmStripSelection(int16_t inFirst) {
    if (busy())
        return;
    stop();
    if (frames_.ListCount() == 0)
        return;
    // Every shown cell is repainted, which removes the old outline without knowing where it was;
    // inFirst must be the frame cell 1 really shows.
    for (int32_t i = 1; i <= FilmCellCount && inFirst + i - 1 <= FrameTotal; ++i)
        outline(i, inFirst + i - 1 == currentFrame() ? 0xFF0000 : FilmBackColor);
    film_.setPicture(film_.Image());
    film_.Refresh();
}

void GIFaniFilmStrip::ResetFilmStripScroll() {
    settingScroll_ = true;
    scroll_.setMin(0);
    // The largest value still fills all four cells: 10 frames give 6, which shows frames 7 to 10.
    scroll_.setMax(FrameTotal < 4 ? 0 : FrameTotal - 4);
    scroll_.setSmallChange(1);
    scroll_.setLargeChange(4);
    // Cleared before the value is set, so a Change raised by setValue can redraw, while those
    // raised by the range changes are ignored.
    settingScroll_ = false;
    scroll_.setValue(0);
}

void GIFaniFilmStrip::vsbFilm_Change() {
    if (settingScroll_ || busy())
        return;
    // Asked before the value is read; a host that moves the bar in here while busy has the nested
    // Change stopped by the test above.
    if (RefuseScroll && RefuseScroll())
        return;
    if (frames_.ListCount() > 0)
        DrawFilmStrip(int16_t(scroll_.Value() + 1));
    ui::DoEvents();
}

void GIFaniFilmStrip::picFilm_MouseUp(int16_t, int16_t, float, float Y) {
    if (busy())
        return;
    if (RefuseClick && RefuseClick())
        return;
    stop();
    if (frames_.ListCount() == 0)
        return;
    const int32_t c = FilmStripFrameAt(Y, Geometry.cellHeight, scroll_.Value());
    // A click below the last frame lands in an empty cell and leaves the selection alone.
    if (c > FrameTotal)
        return;
    frames_.setListIndex(c - 1);
    frames_.Refresh();
    MarkFilmStripSelection(FilmFirstFrame);
}
