#pragma once
// Frames of an AVI file: the first video stream, its frame count, its duration in milliseconds, the
// frame size, and frame i decoded and converted into 32-bit pixels (blue, green, red, 255), top row
// first. A file of any other container, whatever its name, is not opened.
//
// Open reads the container's header only: size and count can be judged (and a file refused) before
// a single frame is decoded. A stream whose frames state a size beyond the caller's limit is
// refused there, and a frame that turns out of more pixels than it allows is not decoded. Frames asked for in
// order are decoded in order; only a step backwards goes back to the start of the stream. A stream
// whose header gives no frame count is counted by reading its packets, without decoding them.
#include "platform/gdi/PixelLimit.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace media {

class VideoFrameReader {
public:
    VideoFrameReader();
    ~VideoFrameReader();
    VideoFrameReader(const VideoFrameReader &) = delete;
    VideoFrameReader &operator=(const VideoFrameReader &) = delete;

    // Opens the file and finds its first video stream; false (and closed) when there is none, when
    // its frames are beyond the limit, or when the file cannot be read.
    bool Open(const QString &inPath, const gdi::PixelLimit &inLimit);
    void Close();
    bool IsOpen() const;

    int32_t Width() const;
    int32_t Height() const;
    // The number of frames of the stream; 0 when it has none or they cannot be counted.
    int64_t FrameCount();
    // The length of the stream in milliseconds, rounded down.
    int64_t DurationMs();
    // Frame inIndex (from 0), decoded and converted, into outPixels: Height rows of inStride bytes,
    // the first row the top of the picture, 4 bytes a pixel. False when the frame is not there or does
    // not decode.
    bool ReadFrame(int64_t inIndex, uint8_t *outPixels, int32_t inStride);

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace media
