#pragma once
// What the text windows' tests share: the two fonts shipped beside the tests registered with the
// font system (so pictures do not depend on the machine's fonts), the program-wide settings of the
// text windows back at their start values, and readers of the picture boxes' pixels.
#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/PictureBox.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>

namespace texttest {

inline const QString kSans = QStringLiteral("Quillora Test Sans");
inline const QString kCJK = QStringLiteral("Quillora Test CJK");

// Registers the shipped fonts once; true when both are there.
inline bool RegisterTestFonts() {
    static const bool ok = [] {
        const QString dir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/dialogs/testdata/");
        const int a = QFontDatabase::addApplicationFont(dir + QStringLiteral("QuilloraTestSans.ttf"));
        const int b = QFontDatabase::addApplicationFont(dir + QStringLiteral("QuilloraTestCJK.otf"));
        return a >= 0 && b >= 0;
    }();
    return ok;
}

// The text windows' settings as the program starts, "Arial" standing for the shipped font and the
// two Unicode faces for the shipped CJK font.
inline void ResetTextSettings() {
    SetProgramStartValues();
    gWinVersion = 20;
    gTextLastText.clear();
    gTextPro2LastText.clear();
    gTextPro3LastText.clear();
    gdi::OverrideFaceStandIn(QStringLiteral("Arial"), kSans);
    gdi::OverrideFaceStandIn(QStringLiteral("Arial Unicode MS"), kCJK);
    gdi::OverrideFaceStandIn(QStringLiteral("SimSun"), kCJK);
}

inline void ClearFaceOverrides() {
    for (const char *f : {"Arial", "Arial Unicode MS", "SimSun"})
        gdi::OverrideFaceStandIn(QString::fromLatin1(f), QString());
}

// A picture box's size in pixels and its pixel (x, y) as 0x00BBGGRR.
inline int W(const ui::PictureBox &b) {
    return int(b.ScaleWidth());
}
inline int H(const ui::PictureBox &b) {
    return int(b.ScaleHeight());
}
inline int32_t Px(const ui::PictureBox &b, int x, int y) {
    return b.Point(x, y);
}

// The pixels of the picture and mask do not contradict: the mask is black exactly where the
// picture is not black (text colours never black in these tests). Returns the count of text pixels.
inline int CheckMaskMatches(const ui::PictureBox &pic, const ui::PictureBox &mask) {
    EXPECT_EQ(W(pic), W(mask));
    EXPECT_EQ(H(pic), H(mask));
    int text = 0, wrong = 0;
    for (int y = 0; y < H(pic); ++y)
        for (int x = 0; x < W(pic); ++x) {
            const bool t = Px(pic, x, y) != 0;
            const int32_t m = Px(mask, x, y);
            text += t;
            wrong += t ? m != 0 : m != 0xFFFFFF;
        }
    EXPECT_EQ(wrong, 0);
    return text;
}

// Proceed in an open text window when no opener takes the text: the window says so, keeps Proceed
// and Cancel usable and stays open; then it is cancelled. True when it stayed open.
template <class Window> bool ProceedIsRefusedForWantOfAReceiver(Window &w) {
    ui::MsgBoxService::ClearLog();
    w.cmdProceed_Click();
    const bool stayed = w.IsLoaded();
    EXPECT_EQ(ui::MsgBoxService::Prompts(),
              QStringList{QStringLiteral(
                  "The text could not be handed over: the window that asked for it is not open.")});
    EXPECT_TRUE(w.cmdProceed.Enabled() && w.cmdCancel.Enabled());
    w.cmdCancel_Click();
    return stayed;
}

} // namespace texttest
