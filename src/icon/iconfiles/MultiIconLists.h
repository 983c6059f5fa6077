#pragma once
// The lines the multi-item window shows for its open file in one of its list modes (0 to 4), the
// per-item values behind them, the preferred first line of mode 0 and the items identical to the
// editor's current icon. Worked out from the byte model alone, so the window only copies the
// result into its list boxes.
#include "codecs/icons/MultiIconFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace multiicon {

struct ItemLists {
    // Per item, in file order.
    std::vector<bool> ItemIsPNG;
    std::vector<int32_t> ItemColors, ItemBPP, ItemActualColors, ItemActualBPP;
    std::vector<int32_t> HotspotX, HotspotY;

    QStringList Icons;      // lisIcons(0) in modes 0, 3 and 4; lisIcons(1) or lisIcons(2) in modes 1 and 2
    QStringList OtherIcons; // lisOtherIcons
    QStringList ModeList;   // lisFullList (mode 3) or lisReposition (mode 4); empty otherwise
    int32_t PreferredLine = -1; // mode 0: the line of Icons selected first (-1: line 0)

    int32_t DuplicateCount = 0;
    int32_t FirstDuplicate = -1;
    // An item of no known kind, or a bitmap entry without byte count or offset, stopped the build:
    // the lines before it are kept in ModeList (and in Icons in modes 1 and 2); Icons of modes 0, 3
    // and 4 and OtherIcons are left empty.
    bool Refused = false;
};

// The colour text of a bitmap item: "With Alpha", "True-Color" or "N-Color".
QString ColorText(int32_t inColors, int32_t inBitCount);
// The bits-per-pixel text: two digits at least ("04", "32").
QString BPPText(int32_t inBitCount);

// Builds the lines of mode inMode for the model. inIconBPP, inImageWidth and inImageHeight describe
// the editor's current icon for the duplicate count.
ItemLists BuildItemLists(const MultiIconFile &inModel, bool inIsCursorFile, int16_t inMode, int32_t inIconBPP,
                         int32_t inImageWidth, int32_t inImageHeight);

} // namespace multiicon
