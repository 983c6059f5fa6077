// The colour chart's mixer, its direct entry of a colour value and its CMYK entry.
#include "dialogs/colour/frmQvColorChart.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>
#include <optional>

namespace {

// Packs three channels with red in the lowest byte: Rgb(255, 128, 0) is 255 + 256 * 128 = 33023,
// or 0x80FF. Nothing is masked, so each argument must be 0 to 255, or the excess would carry into
// the next channel.
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return r + 256 * g + 65536 * b;
}

// Writes no leading zeros, so 10 gives "A"; Hex2 below keeps the low byte only and pads it to two
// digits, "0A".
QString Hex(int32_t v) {
    return QString::number(uint32_t(v), 16).toUpper();
}

QString Hex2(int32_t v) {
    return QStringLiteral("%1").arg(v & 255, 2, 16, QLatin1Char('0')).toUpper();
}

// The leading decimal number of a text (leading blanks passed over), 0 when none starts it.
double ValOf(const QString &t) {
    // Reading stops at the first character that is not a digit: "12x" gives 12, while "-5" and
    // "x12" give 0. The test below 128 shuts out the digits of other scripts, which isDigit
    // accepts.
    int i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' '))
        ++i;
    QString digits;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
        digits += t[i];
    return digits.isEmpty() ? 0.0 : digits.toDouble();
}

// Text in a base as a number: nothing when it is not a number of that base.
std::optional<double> ReadNumber(const QString &t, bool inHex) {
    if (t.isEmpty())
        return std::nullopt;
    static const QString kDigits = QStringLiteral("0123456789ABCDEF");
    double v = 0;
    for (const QChar ch : t) {
        // A digit's position in kDigits is its value, so "A" is 10 and passes the range test in
        // hexadecimal only.
        const qsizetype d = kDigits.indexOf(ch.toUpper());
        if (d < 0 || d >= (inHex ? 16 : 10))
            return std::nullopt;
        // Adding up in a double lets a long pasted number pass the 32-bit range without integer
        // overflow; the callers cut it to kMax before they convert it to int32_t.
        v = v * (inHex ? 16 : 10) + double(d);
    }
    return v;
}

constexpr double kMax = 16777215.0;

} // namespace

// ---- direct entry ----------------------------------------------------------------------------------

void frmQvColorChart::txbDirectEntryColorValue_KeyPress(int16_t &KeyAscii) {
    if (ckbAsHexColorValue.Value() == 1)
        FilterHexKeyAscii(KeyAscii);
    else
        FilterDigitKeyAscii(KeyAscii);
}

void frmQvColorChart::txbDirectEntryColorValue_Change() {
    // mSettingControls marks text that the code sets itself, so that it is not handled as if the
    // user had entered it.
    if (mSettingControls)
        return;
    const QString t = txbDirectEntryColorValue.Text();
    if (t.isEmpty()) {
        lblRGBDirectEntry.setCaption(QString());
        return;
    }
    // Text that is not a number of the box's base (pasted) reads as an empty box.
    double v = ReadNumber(t, mHexEntry).value_or(0.0);
    if (v > kMax) {
        mSettingControls = true;
        txbDirectEntryColorValue.setText(mHexEntry ? QStringLiteral("FFFFFF") : QStringLiteral("16777215"));
        mSettingControls = false;
        v = kMax;
    }
    const int32_t value = int32_t(v);
    // The lowest byte is red, so the hexadecimal text reads blue, green, red: "FF8000" shows as
    // "RGB  00, 80, FF", the reverse of the HTML order.
    const int32_t r = value & 255, g = (value / 256) & 255, b = (value / 65536) & 255;
    if (mHexEntry)
        lblRGBDirectEntry.setCaption(QStringLiteral("RGB  ") + Hex2(r) + QStringLiteral(", ") + Hex2(g) +
                                     QStringLiteral(", ") + Hex2(b));
    else
        lblRGBDirectEntry.setCaption(QStringLiteral("RGB  ") + QString::number(r) + QStringLiteral(", ") +
                                     QString::number(g) + QStringLiteral(", ") + QString::number(b));
}

void frmQvColorChart::ckbAsHexColorValue_Click() {
    if (mSettingControls)
        return;
    // The check box already shows the new base, while mHexEntry still names the base of the text
    // in the box. The text is read in the old base and written in the new, so "FF" becomes "255";
    // mHexEntry may change only after that.
    const bool toHex = ckbAsHexColorValue.Value() == 1;
    // The text as it stands: a shorter length limit must not cut it before it is converted.
    const QString t = txbDirectEntryColorValue.Text();
    mSettingControls = true;
    lblRGBDirectEntry.setCaption(QString());
    lblGeneral.setCaption(toHex ? QStringLiteral("0 to FFFFFF") : QStringLiteral("0 to 16777215"));
    txbDirectEntryColorValue.setMaxLength(toHex ? 6 : 8);
    if (!t.isEmpty()) {
        double v = ReadNumber(t, mHexEntry).value_or(0.0);
        if (v > kMax)
            v = kMax;
        const int32_t value = int32_t(v);
        txbDirectEntryColorValue.setText(toHex ? Hex(value) : QString::number(value));
    }
    mSettingControls = false;
    mHexEntry = toHex;
    // Called directly because the flag held back the handler during the conversion. It must follow
    // the change of mHexEntry, since it reads the box in that base; it also fills the caption
    // cleared above.
    txbDirectEntryColorValue_Change();
    txbDirectEntryColorValue.SetFocus();
}

void frmQvColorChart::cmdDirectEntryColorValue_Click() {
    const QString t = txbDirectEntryColorValue.Text();
    // An empty box, or text that is not a number of the base, reads as 0, so the button then
    // chooses black.
    double v = ReadNumber(t, mHexEntry).value_or(0.0);
    if (v > kMax) {
        txbDirectEntryColorValue.setText(mHexEntry ? QStringLiteral("FFFFFF") : QStringLiteral("16777215"));
        v = kMax;
    }
    choose(picColorToUse, int32_t(v));
    txbDirectEntryColorValue.SetFocus();
}

// ---- mixer -----------------------------------------------------------------------------------------

int32_t frmQvColorChart::MixGradientBand(int32_t n, int32_t R, int32_t G, int32_t B) {
    // The five colours the strip passes through: each channel alone, then red with green and green
    // with blue. A1 to A5 in the next comment are rows 0 to 4 here.
    const int32_t A[5][3] = {{R, 0, 0}, {0, G, 0}, {0, 0, B}, {R, G, 0}, {0, G, B}};
    // Bands 1-25: A1 to A4, 26-50: A4 to A2, 51-75: A2 to A5, 76-100: A5 to A3.
    int from = 0, to = 3, k = n - 1;
    if (n > 75) {
        from = 4, to = 2, k = n - 75;
    } else if (n > 50) {
        from = 1, to = 4, k = n - 50;
    } else if (n > 25) {
        from = 3, to = 1, k = n - 25;
    }
    int32_t c[3];
    for (int i = 0; i < 3; ++i) {
        const int32_t a = A[from][i], b = A[to][i];
        // k runs from 1 to 25 and is divided by 26, so no band reaches either end colour exactly.
        // With R 255 and G 100, band 1 has green 100 / 26, rounded to 4, and band 25 has 2500 /
        // 26, rounded to 96.
        c[i] = num::CLng(double(a) + double(k * (b - a)) / 26.0);
    }
    return Rgb(c[0], c[1], c[2]);
}

void frmQvColorChart::DrawMixGradient() {
    // The channels come from the three swatches, not from the scroll bars, so a caller must set
    // the PicRGB colours before it calls this.
    const int32_t R = PicRGB(0).BackColor() & 255, G = (PicRGB(1).BackColor() >> 8) & 255,
                  B = (PicRGB(2).BackColor() >> 16) & 255;
    ui::PictureBox &box = picMixGradient;
    const double oldHeight = box.ScaleHeight();
    // With a height of 100 units, band n fills y from n - 1 to n whatever the size of the box. The
    // old height is put back afterwards because the mouse handlers use Y as a pixel row for
    // GetPixel.
    box.setScaleHeight(100);
    const double w = box.ScaleWidth();
    for (int32_t n = 1; n <= 100; ++n)
        box.Line(0, n - 1, w, n, MixGradientBand(n, R, G, B), ui::Canvas::LineKind::BoxFill);
    box.Refresh();
    box.setScaleHeight(oldHeight);
    // Waiting events are handled here, so other handlers can run before this returns;
    // HsrRGB_Change and ApplyCMYKToMixer disable the scroll bars around the call.
    ui::DoEvents();
}

void frmQvColorChart::mixerButtons(int32_t R, int32_t G, int32_t B) {
    // Button 0 lightens and button 1 darkens. One is disabled only when no channel can move
    // further its way: at (255, 0, 0) both still work.
    if (R == 255 && G == 255 && B == 255) {
        cmdAdjMix(0).setEnabled(false);
        cmdAdjMix(1).setEnabled(true);
    } else if (R == 0 && G == 0 && B == 0) {
        cmdAdjMix(0).setEnabled(true);
        cmdAdjMix(1).setEnabled(false);
    } else {
        cmdAdjMix(0).setEnabled(true);
        cmdAdjMix(1).setEnabled(true);
    }
}

// With inAllChannels false the channel swatches are left alone, and the caller sets the one that
// belongs to the moved bar. A caption gives both bases: 200 reads "200 / C8".
void frmQvColorChart::refreshMixer(int32_t R, int32_t G, int32_t B, bool inAllChannels) {
    PicRGBMix.setBackColor(Rgb(R, G, B));
    const int32_t v[3] = {R, G, B};
    for (int16_t i = 0; i < 3; ++i) {
        lblRGB(i).setCaption(QString::number(v[i]) + QStringLiteral(" / ") + Hex(v[i]));
        if (inAllChannels)
            PicRGB(i).setBackColor(i == 0 ? Rgb(R, 0, 0) : i == 1 ? Rgb(0, G, 0) : Rgb(0, 0, B));
    }
}

void frmQvColorChart::mixerFromColor(int32_t inColor) {
    const int32_t c = inColor & 0xFFFFFF;
    const int32_t R = c & 255, G = (c >> 8) & 255, B = (c >> 16) & 255;
    const int32_t v[3] = {R, G, B};
    for (int16_t i = 0; i < 3; ++i) {
        HsrRGB(i).setMax(255);
        HsrRGB(i).setValue(v[i]);
    }
    refreshMixer(R, G, B, true);
    DrawMixGradient();
    if (R == 255 && G == 255 && B == 255)
        cmdAdjMix(0).setEnabled(false);
    if (R == 0 && G == 0 && B == 0)
        cmdAdjMix(1).setEnabled(false);
    // The list is rebuilt on each call; without the Clear, the 26 steps from 5 to 30 would be
    // added again.
    cboIntervalColor.Clear();
    for (int i = 5; i <= 30; ++i)
        cboIntervalColor.AddItem(QString::number(i));
    cboIntervalColor.setListIndex(12); // "17"
}

void frmQvColorChart::HsrRGB_Change(int16_t Index) {
    if (mSettingControls)
        return;
    // The bar is disabled while the strip is drawn, because DrawMixGradient handles waiting events
    // and the user could otherwise move this bar in the middle of the refresh.
    HsrRGB(Index).setEnabled(false);
    const int32_t R = HsrRGB(0).Value(), G = HsrRGB(1).Value(), B = HsrRGB(2).Value();
    mixerButtons(R, G, B);
    refreshMixer(R, G, B, false);
    PicRGB(Index).setBackColor(Index == 0 ? Rgb(R, 0, 0) : Index == 1 ? Rgb(0, G, 0) : Rgb(0, 0, B));
    lblMix.setCaption(QString());
    DrawMixGradient();
    HsrRGB(Index).setEnabled(true);
    // Filling the CMYK boxes must not count as typing: txbCMYK_Change would pass the values back
    // to the bars through ApplyCMYKToMixer.
    mSettingControls = true;
    cmyk().setRGB(Rgb(R, G, B));
    ShowCMYKValues();
    mSettingControls = false;
    PicRGBMix.SetFocus();
}

void frmQvColorChart::HsrRGB_Scroll(int16_t Index) {
    // While the thumb is dragged only the swatches and captions follow; the strip and the CMYK
    // boxes are left to HsrRGB_Change.
    const int32_t R = HsrRGB(0).Value(), G = HsrRGB(1).Value(), B = HsrRGB(2).Value();
    mixerButtons(R, G, B);
    refreshMixer(R, G, B, false);
    PicRGB(Index).setBackColor(Index == 0 ? Rgb(R, 0, 0) : Index == 1 ? Rgb(0, G, 0) : Rgb(0, 0, B));
    lblMix.setCaption(QString());
}

void frmQvColorChart::cmdAdjMix_Click(int16_t Index) {
    // The three bars change one after another. The flag keeps HsrRGB_Change from refreshing on a
    // half-changed colour; one refresh follows when all are set.
    mSettingControls = true;
    const int32_t step = num::CLng(ValOf(cboIntervalColor.Text()));
    if (Index == 0 || Index == 1) {
        for (int16_t i = 0; i < 3; ++i) {
            int32_t v = HsrRGB(i).Value() + (Index == 0 ? step : -step);
            // Each channel is held to 0 to 255 on its own, so lightening and then darkening need
            // not lead back: with step 17, (250, 100, 0) becomes (255, 117, 17) and then (238,
            // 100, 0).
            HsrRGB(i).setValue(v > 255 ? 255 : (v < 0 ? 0 : v));
        }
    } else {
        // The remaining button loads the bars from the current colour, which is why it does not
        // choose a colour at the end.
        const int32_t c = picColorToUse.BackColor() & 0xFFFFFF;
        HsrRGB(0).setValue(c & 255);
        HsrRGB(1).setValue((c >> 8) & 255);
        HsrRGB(2).setValue((c >> 16) & 255);
    }
    mSettingControls = false;
    const int32_t R = HsrRGB(0).Value(), G = HsrRGB(1).Value(), B = HsrRGB(2).Value();
    mixerButtons(R, G, B);
    refreshMixer(R, G, B, true);
    lblMix.setCaption(QString());
    DrawMixGradient();
    if (Index != 2)
        choose(picColorToUse, Rgb(R, G, B));
    PicRGBMix.SetFocus();
}

void frmQvColorChart::PicRGB_MouseUp(int16_t Index, int16_t, int16_t, float X, float Y) {
    ui::PictureBox &box = PicRGB(Index);
    // Letting the button go outside the swatch chooses nothing.
    if (X < 0 || Y < 0 || X > box.ScaleWidth() || Y > box.ScaleHeight())
        return;
    choose(picColorToUse, box.BackColor() & 0xFFFFFF);
}

void frmQvColorChart::PicRGBMix_MouseUp(int16_t, int16_t, float, float) {
    choose(picColorToUse, PicRGBMix.BackColor() & 0xFFFFFF);
}

void frmQvColorChart::PicRGBMix_MouseMove(int16_t, int16_t, float, float) {
    // The hexadecimal part is the packed value, with blue first and no leading zeros: (255, 128,
    // 0) reads "h80FF".
    const int32_t R = HsrRGB(0).Value(), G = HsrRGB(1).Value(), B = HsrRGB(2).Value();
    PicRGBMix.setToolTipText(QStringLiteral("h") + Hex(Rgb(R, G, B)) + QStringLiteral("  RGB(") +
                             QString::number(R) + QStringLiteral(", ") + QString::number(G) +
                             QStringLiteral(", ") + QString::number(B) + QStringLiteral(")"));
}

namespace {
// The strip's pixel at a whole-pixel position, or nothing.
std::optional<int32_t> StripPixel(ui::PictureBox &box, float X, float Y) {
    const gdi::COLORREF c = gdi::GetPixel(box.hDC(), num::IntL(X), num::IntL(Y));
    // This must be tested before the mask, which would turn the invalid value into 0xFFFFFF, a
    // white that was never on the strip.
    if (c == gdi::CLR_INVALID)
        return std::nullopt;
    return int32_t(c & 0xFFFFFF);
}
} // namespace

void frmQvColorChart::picMixGradient_MouseDown(int16_t, int16_t, float X, float Y) {
    const auto c = StripPixel(picMixGradient, X, Y);
    if (!c) {
        lblMix.setCaption(QString());
        return;
    }
    // The press chooses at once, and the release chooses again at its own position, so after a
    // drag the colour under the release stands.
    choose(picColorToUse, *c);
}

void frmQvColorChart::picMixGradient_MouseMove(int16_t, int16_t, float X, float Y) {
    ui::PictureBox &box = picMixGradient;
    if (!(X > 0 && X < box.ScaleWidth() && Y > 0 && Y < box.ScaleHeight()))
        return;
    // The marker is four units high and centred on the pointer, from Y - 2 to Y + 2.
    shpMix.Move(0, Y - 2, box.ScaleWidth() - 1, 4);
    shpMix.setVisible(true);
    const auto c = StripPixel(box, X, Y);
    if (!c) {
        lblMix.setCaption(QString());
        return;
    }
    lblMix.setCaption(QStringLiteral("RGB: ") + QString::number(*c & 255) + QStringLiteral(", ") +
                      QString::number((*c >> 8) & 255) + QStringLiteral(", ") +
                      QString::number((*c >> 16) & 255));
}

void frmQvColorChart::picMixGradient_MouseUp(int16_t, int16_t, float X, float Y) {
    ui::PictureBox &box = picMixGradient;
    if (!(X > 0 && X < box.ScaleWidth() && Y > 0 && Y < box.ScaleHeight()))
        return;
    if (const auto c = StripPixel(box, X, Y))
        choose(picColorToUse, *c);
}

void frmQvColorChart::fraColorMixer_MouseMove(int16_t, int16_t, float, float) {
    lblMix.setCaption(QString());
}

// ---- CMYK entry ------------------------------------------------------------------------------------

void frmQvColorChart::ShowCMYKValues() {
    clsCMYK &m = cmyk();
    // Holds a component to 0 to 255: -3 becomes 0 and 300 becomes 255. A component is written back
    // only when that changes it.
    const auto held = [](int32_t v) { return v < 0 ? 0 : (v >= 256 ? 255 : v); };
    if (m.C() != held(m.C()))
        m.setC(held(m.C()));
    if (m.M() != held(m.M()))
        m.setM(held(m.M()));
    if (m.y() != held(m.y()))
        m.sety(held(m.y()));
    if (m.k() != held(m.k()))
        m.setk(held(m.k()));
    // The flag is a plain bool, not a counter: it is false on return even if the caller had set
    // it, so a caller must not rely on it after this call.
    mSettingControls = true;
    txbCMYK(0).setText(QString::number(m.C()));
    txbCMYK(1).setText(QString::number(m.M()));
    txbCMYK(2).setText(QString::number(m.y()));
    txbCMYK(3).setText(QString::number(m.k()));
    mSettingControls = false;
}

void frmQvColorChart::txbCMYK_KeyPress(int16_t, int16_t &KeyAscii) {
    if (mSettingControls)
        return;
    FilterDigitKeyAscii(KeyAscii);
}

void frmQvColorChart::txbCMYK_Change(int16_t Index) {
    if (mSettingControls)
        return;
    ui::TextBox &box = txbCMYK(Index);
    if (box.Text().isEmpty())
        box.setText(QStringLiteral("0"));
    else if (ValOf(box.Text()) > 255)
        box.setText(QStringLiteral("255"));
    const QString t = box.Text();
    // ValOf reads leading digits only, so "12x" passes the limit test above and is caught here.
    // The loop ends at the first such character, which gives one message and resets the box to 0.
    for (const QChar ch : t) {
        if (ch < u'0' || ch > u'9') {
            ui::MsgBox(QStringLiteral("Illegal character found."), ui::vbOKOnly, QStringLiteral("Quillora"));
            box.setText(QStringLiteral("0"));
            break;
        }
    }
    const int32_t v = num::CLng(ValOf(box.Text()));
    clsCMYK &m = cmyk();
    switch (Index) {
    case 0:
        m.setC(v);
        break;
    case 1:
        m.setM(v);
        break;
    case 2:
        m.sety(v);
        break;
    default:
        m.setk(v);
        break;
    }
    ApplyCMYKToMixer();
}

void frmQvColorChart::ApplyCMYKToMixer() {
    // The flag stays set until the end, event handling included, so bar changes made here do not
    // start HsrRGB_Change. The mix is only shown; a click on PicRGBMix chooses it.
    mSettingControls = true;
    clsCMYK &m = cmyk();
    HsrRGB(0).setValue(m.r());
    HsrRGB(1).setValue(m.g());
    HsrRGB(2).setValue(m.b());
    for (int16_t i = 0; i < 3; ++i)
        HsrRGB(i).setEnabled(false);
    const int32_t R = HsrRGB(0).Value(), G = HsrRGB(1).Value(), B = HsrRGB(2).Value();
    mixerButtons(R, G, B);
    refreshMixer(R, G, B, true);
    lblMix.setCaption(QString());
    DrawMixGradient();
    ui::DoEvents();
    for (int16_t i = 0; i < 3; ++i)
        HsrRGB(i).setEnabled(true);
    mSettingControls = false;
}
