// The editing area's undo history: at most twelve snapshots of the colour plane, the mask and the
// alpha plane side by side in one 3w x h bitmap, and the states that can be redone.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"

namespace {

// UndoList's last entry is the state on screen, so twelve snapshots allow at most eleven steps
// back.
constexpr size_t kMaxSnapshots = 12;

} // namespace

void frmQvIconEdit::ClearUndoHistory() {
    UndoList.clear();
    RedoList.clear();
}

// A redo state is valid only as the direct successor of UndoList's last entry, so a new change or
// a jump over several steps has to drop them.
void frmQvIconEdit::ClearRedoList() {
    RedoList.clear();
}

// Call this after a change, once the planes hold the new state. For a 32 x 32 icon the strip is 96
// x 32: colours at x = 0, mask at 32, alpha at 64.
void frmQvIconEdit::SaveUndoSnapshot() {
    ClearRedoList();
    const int w = num::CLng(picImage.ScaleWidth()), h = num::CLng(picImage.ScaleHeight());
    SizePictureBoxClient(picUndo, 3 * w, h);
    gdi::BitBlt(picUndo.hDC(), 0, 0, w, h, picImage.hDC(), 0, 0, gdi::SRCCOPY);
    gdi::BitBlt(picUndo.hDC(), w, 0, w, h, picMask.hDC(), 0, 0, gdi::SRCCOPY);
    if (Containers[size_t(CurrentContainer)].HasAlpha) {
        // The region's corners are inclusive, hence the + 1: X1 = 4 and X2 = 11 span 8 pixels.
        if (RegionExists && !RegionIsPasted && picAlphaRegion.ScaleWidth() == picImageRegion.ScaleWidth() &&
            picAlphaRegion.ScaleHeight() == picImageRegion.ScaleHeight()) {
            // A lifted region's alpha goes back into the plane before the plane is recorded.
            gdi::BitBlt(picAlpha.hDC(), IconRectX1, IconRectY1, IconRectX2 - IconRectX1 + 1,
                        IconRectY2 - IconRectY1 + 1, picAlphaRegion.hDC(), 0, 0, gdi::SRCCOPY);
            picAlpha.setPicture(picAlpha.Image());
        }
        gdi::BitBlt(picUndo.hDC(), 2 * w, 0, w, h, picAlpha.hDC(), 0, 0, gdi::SRCCOPY);
    }
    // Makes the drawing the box's picture, which the next line stores.
    picUndo.setPicture(picUndo.Image());
    UndoList.push_back(picUndo.Picture());
    if (UndoList.size() > kMaxSnapshots)
        UndoList.erase(UndoList.begin());
    UpdateToolbarState();
    // Pending events run here, so the lists must already be consistent.
    ui::DoEvents();
}

// Goes back to the entry before inIndex, valid from 1 to n - 1. With four entries, 3 is a single
// step and shows entry 2; 1 shows entry 0 and keeps only entry 1 for redo.
void frmQvIconEdit::UndoToSnapshot(int16_t inIndex, bool inClearRedo) {
    const int n = int(UndoList.size());
    if (n <= 1 || inIndex > n - 1 || inIndex < 1)
        return;
    if (inIndex != n - 1)
        ClearRedoList();
    if (inClearRedo)
        ClearRedoList();
    else if (!RegionIsPasted)
        RedoList.push_back(UndoList[size_t(inIndex)]);
    UndoList.erase(UndoList.begin() + inIndex);
    picUndo.setPicture(nullptr);
    picUndo.setPicture(UndoList[size_t(inIndex - 1)]);
    const int w = num::CLng(picImage.ScaleWidth()), h = num::CLng(picImage.ScaleHeight());
    picImage.setPicture(nullptr);
    picMask.setPicture(nullptr);
    gdi::BitBlt(picImage.hDC(), 0, 0, w, h, picUndo.hDC(), 0, 0, gdi::SRCCOPY);
    gdi::BitBlt(picMask.hDC(), 0, 0, w, h, picUndo.hDC(), w, 0, gdi::SRCCOPY);
    picImage.setPicture(picImage.Image());
    picMask.setPicture(picMask.Image());
    ComposeIcon();
    // The entry at inIndex is already erased; this drops the later ones, so the restored state
    // ends up last.
    while (int(UndoList.size()) > inIndex)
        UndoList.pop_back();
    IconContainer &r = Containers[size_t(CurrentContainer)];
    if (r.HasAlpha) {
        SizePictureBoxClient(picAlpha, w, h);
        gdi::BitBlt(picAlpha.hDC(), 0, 0, w, h, picUndo.hDC(), 2 * w, 0, gdi::SRCCOPY);
        picAlpha.setPicture(picAlpha.Image());
        // Needs the mask restored above, because pixels under a white mask read as alpha 255.
        AlphaPlaneToArray();
        // A plane of one single colour counts as replaced alpha.
        r.AlphaReplaced = CountPictureColors(picAlpha) == 1;
    }
    UpdateToolbarState();
}

// Moves the newest undone state back to the end of UndoList and shows it. No size check is needed:
// each entry came out of UndoList, and saving empties RedoList, so both together never exceed
// kMaxSnapshots.
void frmQvIconEdit::RedoSnapshot() {
    if (RedoList.empty())
        return;
    UndoList.push_back(RedoList.back());
    RedoList.pop_back();
    picUndo.setPicture(nullptr);
    picUndo.setPicture(UndoList.back());
    const int w = num::CLng(picImage.ScaleWidth()), h = num::CLng(picImage.ScaleHeight());
    picImage.setPicture(nullptr);
    picMask.setPicture(nullptr);
    gdi::BitBlt(picImage.hDC(), 0, 0, w, h, picUndo.hDC(), 0, 0, gdi::SRCCOPY);
    gdi::BitBlt(picMask.hDC(), 0, 0, w, h, picUndo.hDC(), w, 0, gdi::SRCCOPY);
    picImage.setPicture(picImage.Image());
    picMask.setPicture(picMask.Image());
    // Rebuilds the composed icon from colours and mask, so both must be restored first.
    ComposeIcon();
    IconContainer &r = Containers[size_t(CurrentContainer)];
    if (r.HasAlpha) {
        SizePictureBoxClient(picAlpha, w, h);
        gdi::BitBlt(picAlpha.hDC(), 0, 0, w, h, picUndo.hDC(), 2 * w, 0, gdi::SRCCOPY);
        picAlpha.setPicture(picAlpha.Image());
        AlphaPlaneToArray();
        r.AlphaReplaced = CountPictureColors(picAlpha) == 1;
    }
    UpdateToolbarState();
}
