#pragma once
// What the animated-cursor windows need of the icon editor's animated-cursor panel: a frame drawn
// into a picture box, and a frame record's bit depth. The editor sets itself as the provider while
// its panel holds an animation; with none set, the windows draw and report nothing.
#include <cstdint>

namespace ui {
class PictureBox;
}

class IAniFrameServices {
public:
    virtual ~IAniFrameServices() = default;
    // Draws frame inFrame (from 1) into inPic at inSize x inSize over inBackColor.
    virtual void getStdPic(int32_t inFrame, ui::PictureBox &inPic, int32_t inSize, int32_t inBackColor) = 0;
    // The bit depth of frame record inRecord (from 0).
    virtual int32_t getFrameBPP(int32_t inRecord) = 0;

    static IAniFrameServices *Current();
    static void setCurrent(IAniFrameServices *inServices);
};
