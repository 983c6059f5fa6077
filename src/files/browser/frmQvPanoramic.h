#pragma once
// The panoramic navigator: a small tool window, always on top at the bottom right of the screen,
// that shows the whole image of the active document reduced to fit, with a red rectangle around
// the part the document's canvas shows. Dragging the rectangle scrolls the document; a right click
// outside it centres the document's view on the clicked point. The document calls Repaint (through
// the form's Refresh) after every change of its image, zoom or scroll.
#include "platform/gdi/gdi.h"
#include "platform/ui/forms/Form.h"

#include <cstdint>

class clsDIB;
class ucViewport;

class frmQvPanoramic : public ui::Form {
public:
    frmQvPanoramic();

    // Draws the reduced image and the rectangle again.
    void Repaint();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Paint() override;
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
    void Form_Unload(int16_t &Cancel) override;

    // ---- state (read by the tests) ---------------------------------------------------------------
    int32_t mDIBWidth = 0, mDIBHeight = 0;
    int32_t mFitLeft = 0, mFitTop = 0, mFitWidth = 0, mFitHeight = 0;
    gdi::RECT mViewRect{};
    float mRatioX = 0, mRatioY = 0;
    int32_t mDragX = -1, mDragY = -1;
    int16_t mDragging = 0;
    int32_t mBackColor = 0;
    int16_t mClosing = 0;
    int16_t mPainting = 0;

    // The opening size in twips and the largest size the resize handler allows.
    static constexpr double kMinWidth = 3765, kMinHeight = 2835;
    static constexpr double kMaxWidth = 5647.5, kMaxHeight = 4252.5;

private:
    // The active document's canvas and image, or nullptr when there is none.
    ucViewport *DocumentViewport() const;
    clsDIB *DocumentImage() const;
    void PlaceAtBottomRight();
    void Layout();
    // The fitted rectangle and the image size of the last layout, from the image now shown.
    void FitToClient(clsDIB &inDIB);
    void FillAroundImage(int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom);
    bool InsideViewRect(float X, float Y) const;
    // Keeps the pointer over the reduced image during a drag (the pointer cannot be confined here).
    void HoldPointerOverImage(float X, float Y);
    void EndDrag();
    void CloseForNoImage();
    bool grabbed_ = false;
    bool firstActivation_ = true;
};
