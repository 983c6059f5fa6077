/*
 * Turns a multi-item model into display lines and per-item values in one pass over the items in
 * file order. Each item is told apart by its own bytes as bitmap or PNG, while its size comes from
 * the directory entry; the mode and size then decide which lists its line joins. An item that is
 * neither kind ends the pass, and the lists are trimmed afterwards. Nothing is kept between calls,
 * and the model is only read.
 */
#include "icon/iconfiles/MultiIconLists.h"

#include "icon/iconfiles/MultiIconLines.h"

namespace multiicon {

namespace {
const QString kTab = QStringLiteral("\t");
const QString kFullListHint = QStringLiteral("(\"Full List\" to view/save/add/convert...)");

// A directory entry has one byte per side, in which 256 does not fit and is stored as 0.
int32_t Side(uint8_t inByte) {
    return inByte == 0 ? 256 : inByte;
}
} // namespace

// The colour count decides first and the bit count matters only without one: (16, 4) gives
// "16-Color", (0, 32) "With Alpha" and (0, 24) "True-Color".
QString ColorText(int32_t inColors, int32_t inBitCount) {
    if (inColors <= 0)
        return inBitCount == 32 ? QStringLiteral("With Alpha") : QStringLiteral("True-Color");
    return QString::number(inColors) + QStringLiteral("-Color");
}

QString BPPText(int32_t inBitCount) {
    QString s = QString::number(inBitCount);
    if (s.size() == 1)
        s.prepend(QLatin1Char('0'));
    return s;
}

ItemLists BuildItemLists(const MultiIconFile &inModel, bool inIsCursorFile, int16_t inMode, int32_t inIconBPP,
                         int32_t inImageWidth, int32_t inImageHeight) {
    ItemLists out;
    const int32_t n = inModel.Count();
    // An empty model, or one whose entries and item bytes differ in number, gives empty lists with
    // Refused still false.
    if (n < 1 || int32_t(inModel.mItemBytes.size()) != n)
        return out;
    out.ItemIsPNG.assign(size_t(n), false);
    out.ItemColors.assign(size_t(n), 0);
    out.ItemBPP.assign(size_t(n), 0);
    out.ItemActualColors.assign(size_t(n), 0);
    out.ItemActualBPP.assign(size_t(n), 0);
    // The hotspot vectors are one longer than the others, so index n can be read too and gives 0.
    out.HotspotX.assign(size_t(n) + 1, 0);
    out.HotspotY.assign(size_t(n) + 1, 0);
    const bool singleList = inMode == 1 || inMode == 2;

    for (int32_t i = 0; i < n; ++i) {
        const IconDirEntry &e = inModel.mEntries[size_t(i)];
        const std::vector<uint8_t> &item = inModel.mItemBytes[size_t(i)];
        const QString ref = QStringLiteral("Ref ") + QString::number(i + 1);
        const int32_t w = Side(e.bWidth), h = Side(e.bHeight);
        const QString wxh = QString::number(w) + QStringLiteral(" x ") + QString::number(h);
        const QString wxh3 = Pad3(w) + QStringLiteral(" x ") + Pad3(h);
        // The length test comes first because byte 14 is read below.
        if (item.size() >= 16 && MultiIconFile::IsBitmapItem(item)) {
            if (e.dwBytesInRes == 0 || e.dwImageOffset == 0) {
                out.Refused = true;
                break;
            }
            // The low byte of the bit count in the bitmap's own header, which may differ from what
            // the directory entry says.
            const int32_t b = item[14];
            // In a cursor file the entry's planes and bit count fields hold the hotspot, so the
            // depth has to come from the item itself.
            if (inIsCursorFile) {
                out.ItemColors[size_t(i)] = MultiIconFile::EntryColorCount(e, b);
                out.ItemBPP[size_t(i)] = b;
                out.HotspotX[size_t(i)] = e.wPlanes;
                out.HotspotY[size_t(i)] = e.wBitCount;
            } else {
                out.ItemColors[size_t(i)] = MultiIconFile::EntryColorCount(e, e.wBitCount);
                out.ItemBPP[size_t(i)] = e.wBitCount;
            }
            out.ItemActualColors[size_t(i)] = MultiIconFile::EntryColorCount(e, b);
            out.ItemActualBPP[size_t(i)] = b;
            const QString head =
                ref + QStringLiteral("  ") + kTab + BPPText(b) + QStringLiteral(" BPP") + kTab;
            const QString color = ColorText(out.ItemColors[size_t(i)], b);
            if (singleList) {
                out.Icons << head + color + kTab + QStringLiteral("  ") + wxh;
            } else {
                // Both sides must be within 8 to 128: a 16 x 256 item fails by its height and goes
                // to OtherIcons.
                const bool editable = w >= 8 && w <= 128 && h >= 8 && h <= 128;
                if (editable) {
                    if (inIsCursorFile)
                        out.Icons << head +
                                         QStringLiteral("Hotspot [%1, %2]").arg(e.wPlanes).arg(e.wBitCount) +
                                         kTab + wxh3;
                    else
                        out.Icons << head + color + kTab + QStringLiteral("  ") + wxh3;
                    if (inMode == 0 && w == 32 && (out.ItemBPP[size_t(i)] == 8 || out.PreferredLine < 0))
                        out.PreferredLine = int32_t(out.Icons.size()) - 1;
                } else {
                    out.OtherIcons << head + QStringLiteral("----") + kTab + wxh + kTab + kFullListHint;
                }
                if (inMode == 3 || inMode == 4)
                    out.ModeList << head + color + kTab + QStringLiteral("  ") + wxh3;
            }
            // Depth and size alone make a duplicate; the pixels are not compared.
            if (b == inIconBPP && w == inImageWidth && h == inImageHeight) {
                ++out.DuplicateCount;
                if (out.FirstDuplicate < 0)
                    out.FirstDuplicate = i;
            }
        } else if (MultiIconFile::IsPNGItem(item)) {
            out.ItemIsPNG[size_t(i)] = true;
            const QString bpp = BPPText(e.wBitCount) + QStringLiteral(" BPP");
            const QString line = ref + QStringLiteral("  ") + kTab + bpp + kTab + QStringLiteral("(PNG)") +
                                 kTab + QStringLiteral("  ") + wxh;
            // A PNG item never joins Icons in modes 0, 3 and 4, whatever its size.
            if (inMode == 0)
                out.OtherIcons << ref + kTab + bpp + kTab + QStringLiteral("(PNG)") + kTab + wxh + kTab +
                                      kFullListHint;
            else if (singleList)
                out.Icons << line;
            else if (inMode == 3 || inMode == 4)
                out.ModeList << line;
        } else {
            out.Refused = true;
            break;
        }
    }
    // Trimming waits until after the loop, as earlier items have already added lines.
    // PreferredLine and the duplicate values stay as they were at the stop, so test Refused before
    // using them.
    if (out.Refused) {
        if (!singleList)
            out.Icons.clear();
        out.OtherIcons.clear();
    }
    return out;
}

} // namespace multiicon
