#pragma once
// The record of one of the icon editor's six containers. Texts are kept without the blanks that
// padded them to their fixed lengths; they are compared trimmed.
#include <QString>

#include <cstdint>

struct IconContainer {
    int16_t Position = 0;   // the container's own index 0..5, never copied with an icon
    bool Occupied = false;  // the container holds an icon
    QString Source;         // "New icon", "ICO file", "CUR file", "Imported", ...
    int32_t ColorCount = 0; // 2, 16, 256; -1 for more than 256; 0 not counted
    int16_t BPP = 0;        // 1, 4, 8, 24 or 32
    bool HasAlpha = false;  // the alpha channel lies in the container's alpha arrays
    bool AlphaReplaced = false;
    int32_t HeaderColorCount = 0; // as the file's entry states it
    int16_t HeaderBPP = 0;
    bool InEditingArea = false; // this container's icon stands in the editing planes
    int16_t IconWidth = 32;
    int16_t IconHeight = 32;
    QString FileSpec;       // the file's path, or a marker such as "Untitled"
    bool MultiItem = false; // one item of the multi-image file FileSpec
    int16_t MultiItemIndex = 0;
    bool IsCursor = false;
    int16_t HotspotX = 0;
    int16_t HotspotY = 0;
    bool Unsaved = false; // came in without a file it can be saved back to
    bool Changed = false; // edited since it was loaded or last saved
};
