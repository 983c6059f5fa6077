// The window that swaps the colour elements of pixels.
#include "dialogs/effects/frmQvSwapEle.h"

#include "app/basQvMainProState.h"
#include "core/DIBViews.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <array>

namespace {

// Which old element (0 blue, 1 green, 2 red in the stored byte order) becomes the new blue,
// green and red, by list index.
constexpr std::array<std::array<uint8_t, 3>, 6> kOrders = {{
    {0, 1, 2}, // Original
    {2, 1, 0}, // B.G.R.: red <- blue, green <- green, blue <- red
    {0, 2, 1}, // G.R.B.: red <- green, green <- red, blue <- blue
    {1, 2, 0}, // B.R.G.: red <- blue, green <- red, blue <- green
    {2, 0, 1}, // G.B.R.: red <- green, green <- blue, blue <- red
    {1, 0, 2}, // R.B.G.: red <- red, green <- blue, blue <- green
}};
// The order that takes each order back.
constexpr int32_t kInverse[6] = {0, 1, 2, 4, 3, 5};

} // namespace

frmQvSwapEle::frmQvSwapEle()
    : SampleDialog(QStringLiteral("frmQvSwapEle"), QStringLiteral("Swap Elements Of Pixels"), 520, 340) {
    ui::Frame &panel = fraPanel.Add(14, *this);
    panel.Move(10, 12, 236, 150);
    // Inside the frame places are in twips.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    ui::Label &lead = lblSwapElementsOfPixels.Add(1, panel);
    place(lead, 10, 14, 216, 34);
    lead.setCaption(QStringLiteral("Swap \"R.G.B.\" (current) with:"));
    cboSwap = std::make_unique<ui::ComboBox>(panel, QStringLiteral("cboSwap"), 2);
    place(*cboSwap, 10, 52, 140, 21);
    ui::Label &remark = lblSwapElementsOfPixels.Add(2, panel);
    place(remark, 10, 86, 216, 50);
    remark.setWordWrap(true);
    remark.setCaption(
        QStringLiteral("(Remarks: If current image is of mono color, no change will take place)"));
    cboSwap->Click.connect([this] { cboSwap_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
}

void frmQvSwapEle::Form_Load() {
    busy_ = true;
    cancelPending_ = false;
    gCancelFlag = 0;
    cboSwap->Clear();
    for (const char *item : {"Original", "B.G.R.", "G.R.B.", "B.R.G.", "G.B.R.", "R.B.G."})
        cboSwap->AddItem(QString::fromLatin1(item));
    cboSwap->setListIndex(0);
    preview_.ClearUp();
    PrepareSample(260, 12);
    busy_ = false;
}

void frmQvSwapEle::Form_Activate() {
    ProgressEnd();
}

void frmQvSwapEle::cboSwap_Click() {
    if (!BeginRun())
        return;
    const int32_t order = cboSwap->ListIndex();
    if (order <= 0) {
        ShowPreview(sample_);
    } else if (preview_.CreateBlankDIB(sample_.DIBWidth(), sample_.DIBHeight())) {
        preview_.PaintFromDIBtoDIB(sample_, preview_);
        SwapChannels(preview_, order);
        ShowPreview(preview_);
    }
    EndRun();
}

void frmQvSwapEle::cmdProceed_Click() {
    if (busy_)
        return;
    const int32_t order = cboSwap->ListIndex();
    if (order <= 0) {
        ui::MsgBox(QStringLiteral("No swap selected yet."), ui::vbOKOnly, QStringLiteral("Quillora"));
        return;
    }
    BeginRun();
    clsDIB *image = HostDIB();
    bool done = image && SwapChannels(*image, order);
    if (done && CancelRequested()) {
        // Cancelled while it ran: the inverse order puts every pixel back.
        SwapChannels(*image, kInverse[order]);
        done = false;
    }
    busy_ = false;
    // A swap that could not run (no image, no memory for its work copy) changed nothing: Cancel.
    Finish(done);
}

void frmQvSwapEle::Form_Unload(int16_t &) {
    ReleaseSample();
    preview_.ClearUp();
}

bool frmQvSwapEle::SwapChannels(clsDIB &ioImage, int32_t inOrder) {
    if (!ioImage.DIBhDIB())
        return false;
    const int32_t w = ioImage.DIBWidth(), h = ioImage.DIBHeight();
    clsDIB copy;
    if (!copy.CreateBlankDIB(w, h))
        return false;
    copy.PaintFromDIBtoDIB(ioImage, copy);
    PixelArrayView from, to;
    MapDIBToPixelArray(from, copy);
    MapDIBToPixelArray(to, ioImage);
    if (!from.attached() || !to.attached())
        return false;
    ProgressStart();
    const bool known = inOrder >= 1 && inOrder <= 5;
    const auto &o = kOrders[size_t(known ? inOrder : 0)];
    for (int32_t y = 0; y < h; ++y) {
        if (known) {
            const BGRA *src = from.row(y);
            BGRA *dst = to.row(y);
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t c[3] = {src[x].b, src[x].g, src[x].r};
                dst[x].b = c[o[0]];
                dst[x].g = c[o[1]];
                dst[x].r = c[o[2]];
            }
        }
        ProgressRow(y, h);
    }
    from.detach();
    to.detach();
    copy.ClearUp();
    ProgressEnd();
    return true;
}
