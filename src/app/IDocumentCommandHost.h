#pragma once
// What the document's image menus, Options and Windows menus, palette button and custom brush,
// pattern and stamp commands need of the main window: its mode and zoom controls, the full-screen
// button, the arranging of the document windows, the lasso option, the colour swatches, and the
// picture boxes that hold the program's one custom brush, pattern and stamp with the palette
// options that select them. The main window installs itself at start-up; until then (and in tests
// that install nothing) a quiet host stands in that keeps what it is given and holds no pictures.
#include <QString>

#include <cstdint>

namespace ui {
class PictureBox;
}

// The main window's holders of the custom brush, pattern and stamp.
enum class HolderKind { CustomBrush, CustomBrushMask, CustomPattern, Stamp, StampMask };

class IDocumentCommandHost {
public:
    virtual ~IDocumentCommandHost() = default;

    // ---- mode and zoom ------------------------------------------------------------------------------
    // The tool palette is shown (paint mode).
    virtual bool PaintMode() = 0;
    // The paint-mode zoom frame is shown.
    virtual bool PaintMagnifyVisible() = 0;
    // Selects the first entry ("1") of the zoom list; its Click runs as for any change.
    virtual void SelectFirstZoomEntry() = 0;
    virtual QString ZoomListText() = 0;
    virtual QString ZoomScaleText() = 0; // the view-mode zoom text

    // ---- windows -----------------------------------------------------------------------------------
    virtual bool FullScreenButtonVisible() = 0;
    virtual void imgFullScreenView_Click(int16_t inIndex) = 0;
    // 0 cascade, 1 tile horizontally, 2 tile vertically, 3 arrange icons.
    virtual void Arrange(int16_t inArrangement) = 0;

    // ---- palette options -----------------------------------------------------------------------------
    virtual bool LassoOptionVisible() = 0;
    // Selects an entry of the lasso's mark-pen list; its Click runs as for any change.
    virtual void SelectLassoMarkPen(int16_t inIndex) = 0;
    // The back colour of a colour swatch (0 first, 1 second).
    virtual int32_t SwatchColor(int16_t inIndex) = 0;
    // A holder (nullptr when the main window has none).
    virtual ui::PictureBox *Holder(HolderKind inKind) = 0;
    // Selects the brush style "Custom" and enables the brush translucency list, under
    // gSettingControls so that the palette does not call the document back.
    virtual void SelectCustomBrushStyle() = 0;
    // Selects the fill pattern "Custom", under gSettingControls.
    virtual void SelectCustomFillPattern() = 0;
    // The list indexes of the custom brush's shape and apply manner.
    virtual int16_t CustomBrushShapeIndex() = 0;
    virtual int16_t CustomBrushApplyMannerIndex() = 0;
};

// The installed host (never nullptr: the quiet stand-in until one is installed).
IDocumentCommandHost &DocumentCommandHost();
// Installs a host (nullptr puts the stand-in back).
void SetDocumentCommandHost(IDocumentCommandHost *inHost);

// The stand-in: reports paint mode, keeps what it is given, counts the calls; no holders.
class QuietDocumentCommandHost : public IDocumentCommandHost {
public:
    bool paintMode = true, paintMagnify = true, fullScreen = true, lassoVisible = false;
    QString zoomList = QStringLiteral("1"), zoomScale = QStringLiteral("1");
    int firstZoomSelections = 0, fullScreenClicks = 0, brushStyleSelections = 0, patternSelections = 0;
    int16_t arranged = -1, lassoMarkPen = -1;
    int32_t swatch[2] = {0, 0xFFFFFF};

    bool PaintMode() override { return paintMode; }
    bool PaintMagnifyVisible() override { return paintMagnify; }
    void SelectFirstZoomEntry() override {
        ++firstZoomSelections;
        zoomList = QStringLiteral("1");
    }
    QString ZoomListText() override { return zoomList; }
    QString ZoomScaleText() override { return zoomScale; }
    bool FullScreenButtonVisible() override { return fullScreen; }
    void imgFullScreenView_Click(int16_t) override { ++fullScreenClicks; }
    void Arrange(int16_t a) override { arranged = a; }
    bool LassoOptionVisible() override { return lassoVisible; }
    void SelectLassoMarkPen(int16_t i) override { lassoMarkPen = i; }
    int32_t SwatchColor(int16_t i) override { return i == 0 ? swatch[0] : swatch[1]; }
    ui::PictureBox *Holder(HolderKind) override { return nullptr; }
    void SelectCustomBrushStyle() override { ++brushStyleSelections; }
    void SelectCustomFillPattern() override { ++patternSelections; }
    int16_t brushShape = 0, brushApplyManner = 0;
    int16_t CustomBrushShapeIndex() override { return brushShape; }
    int16_t CustomBrushApplyMannerIndex() override { return brushApplyManner; }
};
