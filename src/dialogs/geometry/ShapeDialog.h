#pragma once
// The frame the slant, perspective and bevel windows share: a strip of option lists and the four
// buttons Preview, Reload, Abort and Proceed along the top, a sizable preview of a private
// full-size working copy of the active document's image (fitted into the viewer or at full size
// with scroll bars), and the two size labels. Preview runs the window's transform once on the
// working copy; Reload takes a fresh copy of the document's image; Proceed writes the working copy
// into the document's canvas; Abort and the close box leave it unchanged (gCancelFlag -1).
//
// A result over 32760 pixels a side or 25,000,000 pixels is refused before anything is made, and a
// working copy that cannot be made leaves the document as it was.
#include "controls/ucViewportA.h"
#include "core/clsDIB.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ShapeDialog : public ui::Form {
public:
    // inViewerName: the viewer control's name; inSizeLead: the text before the size in lblSize(0);
    // inScratch: the window draws into a scratch bitmap and shows the new size in lblSize(1).
    ShapeDialog(const QString &inName, const QString &inCaption, const QString &inViewerName,
                const QString &inSizeLead, bool inScratch);

    ui::PictureBox picContainer;
    ui::ControlArray<ui::CommandButton> cmdAction{QStringLiteral("cmdAction")};
    ui::CheckBox ckbBestFit;
    ucViewportA ucViewportA1;
    ui::ControlArray<ui::Label> lblSize{QStringLiteral("lblSize")};

    clsDIB mDIBwork, mDIBscratch;
    int32_t mOrigWidth = 0, mOrigHeight = 0;
    int32_t mViewerLeft = 0, mViewerTop = 0;
    int32_t mMargin = 7;
    bool mBusy = false;

    // The smallest window, in twips.
    static constexpr double kMinWidthTwips = 10245, kMinHeightTwips = 7335;
    static constexpr int64_t kMaxSide = 32760, kMaxArea = 25000000;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
    void Form_Unload(int16_t &Cancel) override;
    void picContainer_Resize();
    void ckbBestFit_Click();
    void cmdAction_Click(int16_t Index);

    bool Previewed() const { return previewed_; }

protected:
    // The window's transform of the working copy: true when it changed it.
    virtual bool Transform(clsDIB &ioWork) = 0;
    // The size the transform will give a w x h working copy (for the limits).
    virtual std::pair<int64_t, int64_t> ResultSize(int32_t w, int32_t h) const { return {w, h}; }
    // Fills the option lists with their defaults.
    virtual void FillOptions() = 0;
    // The option lists and their labels, placed left to right in the strip.
    void AddOption(ui::ComboBox &inList, ui::Label &inLabel, const QString &inCaption, int32_t inWidth);
    // The working copy replaced by a new w x h image drawn from the scratch; false (the copy kept,
    // and the user told) when it cannot be made.
    bool ReplaceWork(clsDIB &ioWork, int32_t w, int32_t h, bool inHalftone);
    // Tells the user that the result cannot be made.
    static void TellNoMemory();
    void ShowNewSize(int32_t w, int32_t h);

private:
    bool CopyDocument();
    void SetEditing(bool inEditing);
    void MakeFitBase(int32_t inFitWidth, int32_t inFitHeight);
    static void SetAlpha(clsDIB &ioImage, uint8_t inAlpha);

    std::vector<ui::ComboBox *> options_;
    int32_t nextOptionLeft_ = 8;
    bool scratch_ = false;
    bool previewed_ = false;
    QString sizeLead_;
    // The working copy halved for the fitted preview; each new working copy counts a generation,
    // and the base belongs to one.
    clsDIB fitBase_;
    uint64_t workGeneration_ = 1, baseOf_ = 0;
};
