// The bevel window: raised or sunken, a border of 1 to 30 rings, a factor of 1 to 10.
#include "dialogs/geometry/frmQvBevel.h"

#include "core/DIBViews.h"
#include "dialogs/geometry/DialogNumbers.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>

frmQvBevel::frmQvBevel()
    : ShapeDialog(QStringLiteral("frmQvBevel"), QStringLiteral("Bevel image"), QStringLiteral("ViewportA"),
                  QStringLiteral("Image size:   "), false),
      cboType(picContainer, QStringLiteral("cboType"), 2),
      cboBorderWidth(picContainer, QStringLiteral("cboBorderWidth"), 2),
      cboBevelFactor(picContainer, QStringLiteral("cboBevelFactor"), 2),
      lblType(picContainer, QStringLiteral("lblType")),
      lblBorderWidth(picContainer, QStringLiteral("lblBorderWidth")),
      lblBevelFactor(picContainer, QStringLiteral("lblBevelFactor")) {
    AddOption(cboType, lblType, QStringLiteral("Type"), 48);
    AddOption(cboBorderWidth, lblBorderWidth, QStringLiteral("Border width:"), 56);
    AddOption(cboBevelFactor, lblBevelFactor, QStringLiteral("Bevel Factor"), 60);
}

void frmQvBevel::FillOptions() {
    cboType.Clear();
    cboType.AddItem(QStringLiteral("1"));
    cboType.AddItem(QStringLiteral("2"));
    cboType.setListIndex(0);
    cboBorderWidth.Clear();
    for (int b = 1; b <= 30; ++b)
        cboBorderWidth.AddItem(QString::number(b));
    cboBorderWidth.setListIndex(14);
    cboBevelFactor.Clear();
    for (int i = 10; i <= 100; ++i)
        cboBevelFactor.AddItem(i % 10 == 0 ? QString::number(i / 10) : QString::number(i / 10.0, 'f', 1));
    cboBevelFactor.setListIndex(40);
}

int32_t frmQvBevel::OuterChange(double inFactor) {
    return int32_t(std::nearbyint((inFactor + 2.5) * 10));
}

bool frmQvBevel::Bevel(clsDIB &ioWork, int32_t inType, int32_t inBorder, double inFactor) {
    PixelArrayView v;
    MapDIBToPixelArray(v, ioWork);
    if (!ioWork.DIBhDIB() || !v.attached())
        return false;
    const int32_t W = v.width(), H = v.height(), b = inBorder;
    if (4 * b > W - 1 || 4 * b > H - 1) {
        ui::MsgBox(QStringLiteral("Border Width set exceeds 25% of image width or height.\r\n"
                                  "Please set a smaller Border Width.\r\n"),
                   ui::vbOKOnly, QStringLiteral("Quillora"));
        return false;
    }
    float c = float(OuterChange(inFactor));
    float e = c / float(b);
    if (inType == 1)
        e = -e, c = -c;
    auto give = [](BGRA &p, float a) {
        auto one = [a](uint8_t &ch) {
            const int32_t n = int32_t(std::nearbyint(float(ch) + a));
            ch = uint8_t(n < 0 ? 0 : n > 255 ? 255 : n);
        };
        one(p.r), one(p.g), one(p.b);
    };
    // Rows of the array are in memory order: row 0 is the bottom row of the image.
    for (int32_t x = 0; x < W; ++x)
        for (int32_t r = 0; r < b; ++r) {
            if (x < r || x > W - 1 - r)
                continue;
            const float A = c - float(r) * e;
            give(v(x, r), A);
            give(v(x, H - 1 - r), -A);
        }
    for (int32_t y = 0; y < H; ++y)
        for (int32_t r = 0; r < b; ++r) {
            if (y < r || y > H - 1 - r)
                continue;
            const float A = c - float(r) * e;
            give(v(r, y), -A);
            give(v(W - 1 - r, y), A);
        }
    v.detach();
    return true;
}

bool frmQvBevel::BevelImage(clsDIB &mDIBwork) {
    return Bevel(mDIBwork, cboType.ListIndex() + 1, cboBorderWidth.Text().toInt(),
                 dlgnum::TextValue(cboBevelFactor.Text()));
}
