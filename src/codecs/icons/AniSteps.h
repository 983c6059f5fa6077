#pragma once
// The steps of an animated cursor against its frames: the lists, film strips and rates (GetJiffies)
// of the windows count steps, the file's frame list ("LIST" of "icon" chunks) counts frames, and a
// "seq " chunk maps one onto the other.
#include "codecs/icons/clsCurANI.h"

#include <QString>

#include <cstdint>
#include <vector>

// The frame that each step of inFileSpec shows (its position in the frame list, from 0, as
// ExtractFrame counts frames): through the "seq " chunk when there is one, else step k shows frame
// k. Loads the animation of inFileSpec into ioANI as GetFrameCount does. Empty when the file gives
// no animation or a step names no frame.
std::vector<int32_t> AniStepFrames(clsCurANI &ioANI, const QString &inFileSpec);
