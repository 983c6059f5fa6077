// The edge tracing window.
#include "dialogs/effects/frmQvTraceEdges.h"

#include "app/basQvMainProState.h"
#include "core/DIBViews.h"
#include "platform/sys/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Traces edges by comparing pixels with a threshold taken from the scroll bar's factor. The
// preview and Proceed follow one path: each copies its source into a work bitmap, RunChosen picks
// the method, and EachRow walks the rows, shows progress and watches for Cancel. Sketch and
// Contour weigh a pixel against its eight neighbours through At, while Cutoff looks at its
// brightness alone. Source and work bitmap must be different images, since a row written in place
// would spoil the neighbours of the next. busy_ keeps the controls' handlers from starting a trace
// during loading or another run.
constexpr int32_t kWhite = 0xFFFFFF;

// The sum over the eight neighbours of (x, y) of one element, and the pixel's own.
struct Laplace {
    // Signed and wider than a byte: a value runs from -1785 (black among white) to 2295 (white
    // among black).
    int32_t b, g, r;
};

// Eight times the pixel less its neighbours, plus 255. A flat area gives exactly 255, and a pixel
// darker than its surroundings gives less: 80 among 100s gives 640 - 800 + 255 = 95. The caller
// must keep x and y at least one pixel inside the image, as nothing here checks the bounds.
Laplace At(const PixelArrayView &v, int32_t x, int32_t y) {
    int32_t sb = 0, sg = 0, sr = 0;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        const BGRA *row = &v(0, y + dy);
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const BGRA &p = row[x + dx];
            sb += p.b;
            sg += p.g;
            sr += p.r;
        }
    }
    const BGRA &c = v(x, y);
    return {8 * c.b - sb + 255, 8 * c.g - sg + 255, 8 * c.r - sr + 255};
}

// Red is the lowest byte of the colour, so 0x00FF00 is pure green. Alpha is not written and keeps
// the value copied from the source.
void SetRGB(BGRA &p, int32_t c) {
    p.r = uint8_t(c & 0xFF);
    p.g = uint8_t((c >> 8) & 0xFF);
    p.b = uint8_t((c >> 16) & 0xFF);
}

} // namespace

frmQvTraceEdges::frmQvTraceEdges()
    : SampleDialog(QStringLiteral("frmQvTraceEdges"), QStringLiteral("Trace Edges"), 520, 340),
      lblEdges(*this, QStringLiteral("lblEdges")),
      lblFactorCaption(*this, QStringLiteral("lblFactorCaption")),
      cboEdges(*this, QStringLiteral("cboEdges"), 2), hsrFactor(*this, QStringLiteral("hsrFactor")),
      lblFactor(*this, QStringLiteral("lblFactor")), ckbBWonly(*this, QStringLiteral("ckbBWonly")) {
    lblEdges.Move(14, 20, 220, 17);
    lblEdges.setCaption(QStringLiteral("Method"));
    cboEdges.Move(14, 40, 150, 21);
    lblFactorCaption.Move(14, 84, 120, 17);
    lblFactorCaption.setCaption(QStringLiteral("Factor"));
    lblFactor.Move(140, 84, 60, 17);
    hsrFactor.Move(14, 104, 220, 17);
    // This range gives labels from 0 to 100 and thresholds from 13 to 242. The upper end matters:
    // flat areas score 255 and so always pass the threshold.
    hsrFactor.setMin(5);
    hsrFactor.setMax(95);
    hsrFactor.setSmallChange(1);
    hsrFactor.setLargeChange(5);
    ckbBWonly.Move(14, 140, 150, 21);
    ckbBWonly.setCaption(QStringLiteral("B && W only"));
    // The handlers are connected last, so setting up the controls above cannot call them.
    cboEdges.Click.connect([this] { cboEdges_Click(); });
    ckbBWonly.Click.connect([this] { ckbBWonly_Click(); });
    hsrFactor.Change.connect([this] { hsrFactor_Change(); });
    hsrFactor.Scroll.connect([this] { hsrFactor_Scroll(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
}

int32_t frmQvTraceEdges::FactorLabelValue(int32_t inValue) {
    // Stretches 5..95 onto 0..100 and rounds down: 50 gives 4500 / 90 = 50, and 94 gives 8900 / 90
    // = 98.9, shown as 98.
    return int32_t(std::floor((inValue * 100.0 - 500.0) / 90.0));
}

int32_t frmQvTraceEdges::Threshold(int32_t inFactor) {
    // CLng rounds halves to the even number: factor 50 gives 127.5 and becomes 128, while 70 gives
    // 178.5 and becomes 178.
    return num::CLng(inFactor * 255.0 / 100.0);
}

void frmQvTraceEdges::Form_Load() {
    // Filling the controls below fires their handlers; while this is set they return early, so no
    // preview is made from half-set controls.
    busy_ = true;
    cancelPending_ = false;
    gCancelFlag = 0;
    cboEdges.Clear();
    for (const char *item : {"Sketch", "Contour", "Cutoff"})
        cboEdges.AddItem(QString::fromLatin1(item));
    cboEdges.setListIndex(0);
    ckbBWonly.setValue(0);
    ckbBWonly.setVisible(true);
    PrepareSample(260, 12);
    // Written by hand because hsrFactor_Change does nothing while busy_ is set.
    lblFactor.setCaption(QStringLiteral("50"));
    hsrFactor.setValue(50);
    busy_ = false;
}

void frmQvTraceEdges::Form_Activate() {
    ProgressEnd();
    // The first preview is made here, as loading only prepares the sample.
    UpdateTracePreview();
}

void frmQvTraceEdges::Form_Unload(int16_t &) {
    ReleaseSample();
}

void frmQvTraceEdges::cboEdges_Click() {
    if (busy_)
        return;
    // Only Sketch reads the check box. Hiding it leaves its value alone, so the choice is back
    // when Sketch is picked again.
    ckbBWonly.setVisible(cboEdges.ListIndex() == 0);
    UpdateTracePreview();
}

void frmQvTraceEdges::ckbBWonly_Click() {
    if (busy_)
        return;
    UpdateTracePreview();
}

void frmQvTraceEdges::hsrFactor_Change() {
    if (busy_)
        return;
    lblFactor.setCaption(QString::number(FactorLabelValue(hsrFactor.Value())));
    UpdateTracePreview();
}

void frmQvTraceEdges::hsrFactor_Scroll() {
    // Changes only the number and runs no trace, so it needs no busy_ check.
    lblFactor.setCaption(QString::number(FactorLabelValue(hsrFactor.Value())));
}

// The settings are read once, before the rows start, so moving a control during a run does not
// affect it. With no method selected, ioDst stays the plain copy it was.
void frmQvTraceEdges::RunChosen(clsDIB &inSrc, clsDIB &ioDst) {
    const int32_t factor = hsrFactor.Value();
    switch (cboEdges.ListIndex()) {
    case 0:
        TraceEdgesSketch(inSrc, ioDst, factor, ckbBWonly.Value() == 1, kWhite);
        break;
    case 1:
        TraceEdgesContour(inSrc, ioDst, factor, kWhite);
        break;
    case 2:
        TraceEdgesCutoff(inSrc, ioDst, factor);
        break;
    default:
        break;
    }
}

void frmQvTraceEdges::UpdateTracePreview() {
    if (!BeginRun())
        return;
    clsDIB work;
    if (sample_.DIBhDIB() && work.CreateBlankDIB(sample_.DIBWidth(), sample_.DIBHeight())) {
        // The copy is needed because Sketch and Contour leave some pixels unwritten. sample_
        // itself is never changed, so each preview starts from the untraced picture.
        work.PaintFromDIBtoDIB(sample_, work);
        RunChosen(sample_, work);
        ShowPreview(work);
    }
    work.ClearUp();
    EndRun();
}

void frmQvTraceEdges::cmdProceed_Click() {
    if (!BeginRun())
        return;
    clsDIB *image = HostDIB();
    clsDIB work;
    // Without an image, or without memory for the work copy, nothing changes: Cancel.
    bool done = image && image->DIBhDIB() && work.CreateBlankDIB(gImageWidth, gImageHeight);
    if (done) {
        work.PaintFromDIBtoDIB(*image, work);
        RunChosen(*image, work);
        // A Cancel that came while it ran leaves the image as it was.
        done = !CancelRequested();
        // The document's image is first written here, after the whole trace, so a cancelled run
        // has nothing to undo.
        if (done)
            image->PaintFromDIBtoDIB(work, *image);
    }
    work.ClearUp();
    busy_ = false;
    Finish(done);
}

template <class PerRow> void frmQvTraceEdges::EachRow(clsDIB &inSrc, clsDIB &ioDst, const PerRow &inRow) {
    PixelArrayView s, d;
    MapDIBToPixelArray(s, inSrc);
    MapDIBToPixelArray(d, ioDst);
    if (!s.attached() || !d.attached())
        return;
    // Taking the smaller size keeps both views within their rows if the bitmaps differ.
    const int32_t w = std::min(s.width(), d.width()), h = std::min(s.height(), d.height());
    ProgressStart();
    for (int32_t y = 0; y < h; ++y) {
        inRow(s, d.row(y), y, w, h);
        ProgressRow(y, h);
        // Outside a run, when a method is called directly, busy_ is false and an old Cancel is not
        // looked at. After the break ioDst is only partly traced.
        if (busy_ && CancelRequested())
            break; // the work copy is not wanted
    }
    ProgressEnd();
}

void frmQvTraceEdges::TraceEdgesSketch(clsDIB &inSrc, clsDIB &ioDst, int32_t inFactor, bool inBWonly,
                                       int32_t inBackgroundColor) {
    const int32_t T = Threshold(inFactor);
    EachRow(inSrc, ioDst, [&](const PixelArrayView &s, BGRA *out, int32_t y, int32_t w, int32_t h) {
        // The outermost pixels lack some neighbours and keep the source's colour. An image under 3
        // pixels wide or high has no inner pixels and stays unchanged.
        if (y < 1 || y > h - 2)
            return;
        for (int32_t x = 1; x <= w - 2; ++x) {
            const Laplace l = At(s, x, y);
            // The three values are averaged unclamped, so a strong drop in one element can
            // outweigh a rise in another. The mean may be negative, which counts as below any
            // threshold.
            const int32_t q = (l.b + l.g + l.r) / 3;
            if (inBWonly) {
                const uint8_t v = q > T ? 255 : 0;
                out[x].b = out[x].g = out[x].r = v;
            } else if (q > T) {
                // There is no other branch: at or below T the pixel keeps the source colour
                // already in ioDst.
                SetRGB(out[x], inBackgroundColor);
            }
        }
    });
}

void frmQvTraceEdges::TraceEdgesContour(clsDIB &inSrc, clsDIB &ioDst, int32_t inFactor,
                                        int32_t inBackgroundColor) {
    const int32_t T = Threshold(inFactor);
    EachRow(inSrc, ioDst, [&](const PixelArrayView &s, BGRA *out, int32_t y, int32_t w, int32_t h) {
        if (y < 1 || y > h - 2)
            return;
        for (int32_t x = 1; x <= w - 2; ++x) {
            Laplace l = At(s, x, y);
            // Clamping before the mean limits each element's weight: -400, 255 and 400 would
            // average 85 raw, but give 0, 255, 255 and so 170. It also makes the casts to bytes
            // below lossless.
            l.b = std::clamp(l.b, 0, 255);
            l.g = std::clamp(l.g, 0, 255);
            l.r = std::clamp(l.r, 0, 255);
            const int32_t q = (l.b + l.g + l.r) / 3;
            // A mean equal to T becomes background here, while Sketch keeps such a pixel.
            if (q < T) {
                out[x].b = uint8_t(l.b);
                out[x].g = uint8_t(l.g);
                out[x].r = uint8_t(l.r);
            } else {
                SetRGB(out[x], inBackgroundColor);
            }
        }
    });
}

void frmQvTraceEdges::TraceEdgesCutoff(clsDIB &inSrc, clsDIB &ioDst, int32_t inFactor) {
    const int32_t T = Threshold(inFactor);
    EachRow(inSrc, ioDst, [&](const PixelArrayView &s, BGRA *out, int32_t y, int32_t w, int32_t) {
        const BGRA *in = &s(0, y);
        for (int32_t x = 0; x < w; ++x) {
            // No neighbours are read, so the outermost pixels are treated too. The sum is an int
            // and cannot overflow a byte; the division drops the rest, so 76, 77, 77 averages 76
            // and is black at T = 76.
            const uint8_t v = (in[x].r + in[x].g + in[x].b) / 3 > T ? 255 : 0;
            out[x].b = out[x].g = out[x].r = v;
        }
    });
}
