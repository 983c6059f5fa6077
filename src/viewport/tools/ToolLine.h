#pragma once
// The line tool (CanvasOp 4): the press anchors the line on a zoom cell, the drag shows a rubber band
// with its measurement (squared to horizontal, vertical or 45 degrees while Shift, Ctrl or Alt is
// held), and the release draws the line into the image in one of the twelve line types of LineType.
// Also the renderers only the line tool uses (dashed and dotted lines, arrow heads, wavy lines) and
// the rubber band that the line, polygon and Bezier tools share.
#include "viewport/tools/ToolEngine.h"

#include <cstdint>

// The rubber band from (LineX1, LineY1) to (LineX2, LineY2) over picDisp, through the cell centres:
// inverted and dotted, or the grey line of the alternative marquee. With measure, DispMeasureLine
// reports the two ends in image pixels and the direction in degrees, 0 up to but not including 180.
void ShowLinePreview(ToolEngine &e, bool measure);

// Squares the rubber band while a modifier key is held: the direction angle (whole degrees) picks
// horizontal inside the bands horizontal(a), vertical inside vertical(a); then both legs take the
// larger difference (a horizontal or vertical band keeps its zero leg).
void SnapRubberBand(ToolEngine &e, bool (*horizontal)(int32_t), bool (*vertical)(int32_t));

// Line types 2 to 5: dashes ("Dash", "Dash Dot", "Dash Dot Dot") or round dots ("Dotted line").
void DrawPatternLine(ToolEngine &e, float x1, float y1, float x2, float y2, int32_t color, int32_t width,
                     int32_t type);
// A filled triangle at (x2, y2) pointing away from (x1, y1); with bothEnds not 0 a second one at
// (x1, y1) pointing away from (x2, y2).
void DrawArrowHead(ToolEngine &e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                   int32_t width, int32_t bothEnds);
// Line type 11: WavyLineNumOfCycle sine cycles of WavyLineAmplitude pixels along the line.
void DrawWavyLine(ToolEngine &e, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color,
                  int32_t width);
// The angle of the wave point (s, w) seen from the line's start, in radians.
float WavePointAngle(float s, float w);

class ToolLine : public ToolBranch {
public:
    void Press(ToolEngine &e, int16_t Button, int16_t Shift, float X, float Y) override;
    void Move(ToolEngine &e, int16_t Button, int16_t Shift, float &X, float &Y) override;
    bool Release(ToolEngine &e, bool left, bool right, int16_t Shift, float X, float Y) override;
    // Taken back as a release of the right button ends it: nothing drawn.
    bool TakeBackBand(ToolEngine &e) override {
        Release(e, false, true, 0, 0, 0);
        return true;
    }

private:
    // The rubber band of the last motion (none while the pointer is back on the pressed cell),
    // drawn once for the motions handled together: each motion takes its end point at once, and
    // the release draws a band that still waits before it clears it.
    void drawBand();
    ToolEngine *engine_ = nullptr;
    bool band_ = false;
    ui::CoalescedWork bandWork_{[this] { drawBand(); }};
};
