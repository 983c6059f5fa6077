#pragma once
// The one writer of animated cursors (.ani), for the icon editor's animated-cursor panel and for the
// assembler: a RIFF "ACON" with an INFO list (name and artist), the 36-byte "anih" header, one rate
// per frame and the frames as whole cursor files in a "fram" list. No "seq " chunk is written.
//
// Every frame is given as its bytes, read by the caller before anything is written, and the file is
// written whole through a temporary name: a failure leaves an old file of that name as it was.
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The file's bytes. Texts are stored in Windows-1252 with their zero byte (an empty text as a chunk of
// size 0); a text chunk of odd size is followed by the pad byte. Rates below 1 are written as 1. Nothing when
// the frames and rates differ in number or the file would pass 4 GB.
std::optional<std::vector<uint8_t>> BuildANIFileBytes(const QString &inName, const QString &inArtist,
                                                      const std::vector<std::vector<uint8_t>> &inFrames,
                                                      const std::vector<int32_t> &inRates);

// Writes the file (BuildANIFileBytes, then sys::WriteFileAtomic); false when nothing was written.
bool WriteANIFile(const QString &inPath, const QString &inName, const QString &inArtist,
                  const std::vector<std::vector<uint8_t>> &inFrames, const std::vector<int32_t> &inRates);
