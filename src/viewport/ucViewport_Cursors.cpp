// The cursor over picDisp: the current tool's, or over a floating selection or the glass what a
// press would do there.
#include "viewport/ucViewport.h"

#include "viewport/ViewportCursors.h"

namespace {
// Maps the active tool, the pointer position and the state of a floating region to one pointer
// shape. UpdateCanvasCursor chooses a name and hands it to SetDispCursor, which touches picDisp
// only when the name or the pointer type differs from what is there. cursorName_ holds the last
// name, and RemoveDispCursor resets it together with the pointer. Tools with a fixed shape return
// early; tools 11 and 12 go on to zone tests against the box from DragX1, DragY1 to DragX2,
// DragY2.
const QString kArrow;
const QString kSizeNS = QStringLiteral("SIZENS");
const QString kSizeWE = QStringLiteral("SIZEWE");
} // namespace

// The sizing arrows are the standard pointers (north-south, east-west), which the region tools read
// back at the press; every other shape is a custom icon.
void ucViewport::SetDispCursor(const QString &name) {
    const int16_t pointer = name == kSizeNS ? ui::vbSizeNS : name == kSizeWE ? ui::vbSizeWE : ui::vbCustom;
    // The name alone is not enough: after RemoveDispCursor the stored name is the arrow but the
    // pointer is vbDefault, so a request for the arrow must still go through.
    if (name == cursorName_ && picDisp.MousePointer() == pointer)
        return;
    cursorName_ = name;
    if (pointer != ui::vbCustom) {
        picDisp.setMousePointer(pointer);
        return;
    }
    picDisp.setMousePointer(ui::vbCustom);
    picDisp.setMouseIcon(name.isEmpty() ? QCursor(Qt::ArrowCursor) : ViewportCursors::Cursor(name));
}

void ucViewport::RemoveDispCursor() {
    cursorName_ = kArrow;
    picDisp.setMousePointer(ui::vbDefault);
}

void ucViewport::UpdateCanvasCursor(float &x, float &y) {
    const ViewportState &s = st_;
    // Tool 20 scrolls by hand. The hand shapes need something to scroll, and a drag that leaves
    // the client area falls back to the arrow.
    if (canvasOp_ == 20) {
        if (fitInView_ == 1) {
            cursorName_ = kArrow;
            picDisp.setMouseIcon(QCursor(Qt::ArrowCursor));
            return;
        }
        if (!handScrollEnabled_ || !HasScrollBarVisible())
            SetDispCursor(kArrow);
        else if (s.HandDragging)
            SetDispCursor(x >= 0 && x < clientWidthPx() && y >= 0 && y < clientHeightPx()
                              ? QStringLiteral("HANDON")
                              : kArrow);
        else
            SetDispCursor(QStringLiteral("HANDOFF"));
        return;
    }
    // Both ends count as inside, since DragX2 and DragY2 name the last pixel of the box.
    const bool inside = s.DragX1 <= x && x <= s.DragX2 && s.DragY1 <= y && y <= s.DragY2;
    switch (canvasOp_) {
    case 0:
        SetDispCursor(QStringLiteral("PAINT"));
        return;
    case 1:
        SetDispCursor(QStringLiteral("ERASE"));
        return;
    case 19:
        SetDispCursor(QStringLiteral("FILTERPIXELS"));
        return;
    case 2:
        SetDispCursor(QStringLiteral("FILL"));
        return;
    case 3:
        SetDispCursor(QStringLiteral("POLYGON"));
        return;
    case 4:
        SetDispCursor(QStringLiteral("LINE"));
        return;
    case 5:
        SetDispCursor(QStringLiteral("ARC"));
        return;
    case 6:
        SetDispCursor(s.BezierInProgress ? kArrow : QStringLiteral("BEZIERSTART"));
        return;
    case 7:
    case 8:
        SetDispCursor(QStringLiteral("RECTANGLE"));
        return;
    case 9:
    case 10:
        SetDispCursor(QStringLiteral("OVAL"));
        return;
    case 13:
        SetDispCursor(QStringLiteral("STAMP"));
        return;
    case 14:
        SetDispCursor(QStringLiteral("SPRAY"));
        return;
    case 16:
        SetDispCursor(QStringLiteral("REPLACE"));
        return;
    case 17:
        SetDispCursor(QStringLiteral("COLORPICKER"));
        return;
    case 18:
        SetDispCursor(inside && IsPointInDragOval(x, y) ? QStringLiteral("REGIONDRAG") : kArrow);
        return;
    case 15:
        // Once the lasso can be moved, RegionDragging is tested before the outline, so the drag
        // shape holds even if the pointer gets outside it.
        if (!regionMoveReady_)
            SetDispCursor(QStringLiteral("LASSO"));
        else if (s.RegionDragging || IsPointInLasso(x, y))
            SetDispCursor(QStringLiteral("REGIONDRAG"));
        else
            SetDispCursor(kArrow);
        return;
    case 11:
    case 12:
        break;
    default:
        SetDispCursor(kArrow);
        return;
    }
    // The rectangle and oval selections.
    if (!regionMoveReady_) {
        SetDispCursor(QStringLiteral("REGION"));
        return;
    }
    // A pasted item is tested by its box alone, even with tool 12, and gets no sizing zones.
    if (pasteOn_ || pasteOnText_) {
        SetDispCursor(inside ? QStringLiteral("PASTEDRAG") : kArrow);
        return;
    }
    // The +1 counts both end pixels: DragX1 10 with DragX2 25 makes 16 and passes, with 24 it
    // makes 15. A region short in either direction offers moving only.
    if (!(s.DragX2 - s.DragX1 + 1 >= 16 && s.DragY2 - s.DragY1 + 1 >= 16) || suspendRegionResize_) {
        if (inside && (canvasOp_ == 11 || IsPointInDragOval(x, y)))
            SetDispCursor(QStringLiteral("REGIONDRAG"));
        else
            SetDispCursor(kArrow);
        return;
    }
    const bool dragging = s.RegionEdge >= 1 && s.RegionEdge <= 4;
    if (canvasOp_ == 11) {
        // Each zone runs from 7 pixels outside the edge to 5 inside, so DragY1 100 gives 93 to
        // 105. The order top, right, bottom, left settles overlaps at the corners. During an edge
        // drag, RegionEdge (1 to 4 in that same order) lets only the dragged edge's zone keep its
        // sizing arrow.
        if (s.DragY1 - 7 <= y && y <= s.DragY1 + 5 && s.DragX1 <= x && x <= s.DragX2)
            SetDispCursor(s.RegionEdge == 0 || s.RegionEdge == 1 ? kSizeNS : kArrow);
        else if (s.DragX2 - 5 <= x && x <= s.DragX2 + 7 && s.DragY1 <= y && y <= s.DragY2)
            SetDispCursor(s.RegionEdge == 0 || s.RegionEdge == 2 ? kSizeWE : kArrow);
        else if (s.DragY2 - 5 <= y && y <= s.DragY2 + 7 && s.DragX1 <= x && x <= s.DragX2)
            SetDispCursor(s.RegionEdge == 0 || s.RegionEdge == 3 ? kSizeNS : kArrow);
        else if (s.DragX1 - 7 <= x && x <= s.DragX1 + 5 && s.DragY1 <= y && y <= s.DragY2)
            SetDispCursor(s.RegionEdge == 0 || s.RegionEdge == 4 ? kSizeWE : kArrow);
        else if (dragging)
            SetDispCursor(kArrow);
        else
            SetDispCursor(inside ? QStringLiteral("REGIONDRAG") : kArrow);
        return;
    }
    // An oval touches its box only at the middle of each side, so its zones are cut to 5 pixels
    // either way of the midpoint: DragX1 0 and DragX2 100 give 45 to 55.
    const float midX = s.DragX1 + (s.DragX2 - s.DragX1) / 2, midY = s.DragY1 + (s.DragY2 - s.DragY1) / 2;
    if (s.DragY1 - 7 <= y && y <= s.DragY1 + 5 && midX - 5 <= x && x <= midX + 5)
        SetDispCursor(kSizeNS);
    else if (s.DragX2 - 5 <= x && x <= s.DragX2 + 7 && midY - 5 <= y && y <= midY + 5)
        SetDispCursor(kSizeWE);
    else if (s.DragY2 - 5 <= y && y <= s.DragY2 + 7 && midX - 5 <= x && x <= midX + 5)
        SetDispCursor(kSizeNS);
    else if (s.DragX1 - 7 <= x && x <= s.DragX1 + 5 && midY - 5 <= y && y <= midY + 5)
        SetDispCursor(kSizeWE);
    else if (dragging)
        SetDispCursor(kArrow);
    else
        SetDispCursor(inside && IsPointInDragOval(x, y) ? QStringLiteral("REGIONDRAG") : kArrow);
}
