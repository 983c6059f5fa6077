#pragma once
// The film strip of the frame preview that the colour-depth, superimpose and palette windows show
// beside their display: four numbered thumbnails of the host's animation between two perforated
// edges, a scroll bar and click-to-select. The host owns the controls and the bitmaps and hands
// them over; what differs between hosts (the flat backdrop, the background choice, when a click or
// a scroll is refused) is the host's part, through the fields and callbacks below.
//
// The host calls, after each load of an animation: LayoutFilmStrip, FitThumbnailSize,
// ResetFilmStripScroll, DrawFilmStrip(1); when its selected frame changes, MarkFilmStripSelection
// with FilmFirstFrame; it connects its scroll bar's Change and Scroll to vsbFilm_Change and the
// strip's MouseUp to picFilm_MouseUp.
#include "gifedit/basGIFaniCompose.h"
#include "platform/ui/controls/WheelScroll.h"

#include <cstdint>
#include <functional>

class clsDIB;
class clsGIF;
namespace ui {
class ComboBox;
class PictureBox;
class ScrollBar;
} // namespace ui

class GIFaniFilmStrip {
public:
    GIFaniFilmStrip(ui::PictureBox &inFilm, ui::ScrollBar &inScroll, ui::PictureBox &inEdge,
                    ui::PictureBox &inTemp, ui::ComboBox &inFrameList);

    // ---- what the host gives -----------------------------------------------------------------------
    clsGIF *GIF = nullptr;
    // The scratch canvas of a thumbnail and the two backdrops, all of the background size.
    clsDIB *DIBFrame = nullptr, *DIBBackground = nullptr, *DIBPattern = nullptr;
    // The background choice (the host's cboBgdPattern index).
    std::function<int16_t()> BackgroundChoice;
    // Stops the host's playback (its StopAnimation).
    std::function<void()> StopAnimation;
    // True while the host loads, reloads or refills its lists: nothing is drawn, marked or clicked.
    std::function<bool()> Busy;
    // Extra refusals of scrolling and clicking (the superimpose window's empty or floating viewport);
    // a refused scroll gives the host the chance to put the bar back.
    std::function<bool()> RefuseScroll, RefuseClick;

    // ---- state ------------------------------------------------------------------------------------
    int16_t FrameTotal = 0;
    int16_t FilmFirstFrame = 1;
    int16_t FilmCellCount = 4;
    int32_t FilmBackColor = kGIFaniGrey;
    FilmStripGeometry Geometry;
    int32_t ThumbWidth = 0, ThumbHeight = 0;

    // ---- operations -------------------------------------------------------------------------------
    void LayoutFilmStrip();
    void FitThumbnailSize();
    void DrawFilmStrip(int16_t inFirst);
    void MarkFilmStripSelection(int16_t inFirst);
    void ResetFilmStripScroll();
    void vsbFilm_Change();
    void vsbFilm_Scroll() { vsbFilm_Change(); }
    void picFilm_MouseUp(int16_t Button, int16_t Shift, float X, float Y);

private:
    bool busy() const { return Busy && Busy(); }
    void stop() const {
        if (StopAnimation)
            StopAnimation();
    }
    int16_t currentFrame() const;
    void outline(int32_t inCell, int32_t inColor);
    void clearCell(int32_t inCell);

    ui::PictureBox &film_;
    ui::ScrollBar &scroll_;
    ui::PictureBox &edge_;
    ui::PictureBox &temp_;
    ui::ComboBox &frames_;
    bool settingScroll_ = false;
    // The wheel over the strip or its bar: a view of four frames (the bar's LargeChange).
    ui::WheelScroll wheel_;
};
