// The 16 standard colours and their near neighbours.
#include "core/IsStandard16Color.h"

#include <gtest/gtest.h>

TEST(IsStandard16Color, TheSixteenAndNothingElse) {
    // Red goes in the low byte, so rgb(255, 0, 0) is 0x0000FF.
    const auto rgb = [](int r, int g, int b) { return int32_t(r | g << 8 | b << 16); };
    for (const int32_t c :
         {rgb(0, 0, 0), rgb(255, 255, 255), rgb(255, 0, 0), rgb(128, 0, 0), rgb(0, 255, 0), rgb(0, 128, 0),
          rgb(0, 0, 255), rgb(0, 0, 128), rgb(255, 255, 0), rgb(128, 128, 0), rgb(255, 0, 255),
          rgb(128, 0, 128), rgb(0, 255, 255), rgb(0, 128, 128), rgb(128, 128, 128), rgb(192, 192, 192)}) {
        bool flag = false;
        IsStandard16Color(c, flag);
        EXPECT_TRUE(flag) << std::hex << c;
        // The flag is still true from the call before; a miss here would show because the function
        // clears it before searching.
        IsStandard16Color(c | int32_t(0x7F000000), flag); // the top byte is not part of the colour
        EXPECT_TRUE(flag) << std::hex << c;
    }
    // Some differ from a table entry by one step in one channel, such as red 127 beside 128.
    for (const int32_t c : {rgb(224, 224, 224), rgb(64, 64, 64), rgb(221, 0, 0), rgb(127, 0, 0),
                            rgb(0, 0, 129), rgb(192, 192, 193)}) {
        // Starts true, so the test passes only if the call itself clears it.
        bool flag = true;
        IsStandard16Color(c, flag);
        EXPECT_FALSE(flag) << std::hex << c;
    }
}
