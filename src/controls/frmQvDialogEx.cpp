// The open dialog's preview pane.
#include "controls/frmQvDialogEx.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "app/basQvRegPro.h"
#include "codecs/icons/basICOaux.h"
#include "controls/basQvDialogExHook.h"
#include "core/basFreeImage.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/painting/Pictures.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QPainter>

#include <cmath>

namespace {

// Shows a thumbnail and a few facts about the file chosen in the open dialog. The click handlers
// go through reloadCurrent to LoadPreview, which picks a reader by the format of the bytes, brings
// the picture into m_DIB, has drawPictures fit it into the box and then writes the labels. m_DIB2
// is a second buffer for blending over the chessboard, and the m_ flags carry facts from the
// readers to the labels. Form_Load must run first, since it starts GDI+ and builds the list of
// accepted extensions. Pictures beyond the size limits are refused, where possible before they are
// decoded.
bool withinLimits(int64_t w, int64_t h) {
    return w >= 1 && h >= 1 && w <= frmQvDialogEx::kMaxSide && h <= frmQvDialogEx::kMaxSide &&
           w * h <= frmQvDialogEx::kMaxPixels;
}

// The same limit, handed to the graphics library's loads: each refuses a picture whose file states
// more before it decodes anything.
constexpr gdiplus::PixelLimit kPreviewLimit{frmQvDialogEx::kMaxSide, frmQvDialogEx::kMaxPixels};

// The first bytes of a file (fewer when it is shorter).
std::vector<uint8_t> head(const QString &path, qint64 n) {
    QFile f(path);
    // A file that cannot be opened gives no bytes, and the seek or the final ok() in headerSize
    // then reports failure.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.read(n);
    return std::vector<uint8_t>(b.begin(), b.end());
}

} // namespace

// Returns true only when the size fields were read whole. False means the size is unknown here,
// either for another format or for a short file, and LoadPreview then goes on to the reader's own
// limit.
bool frmQvDialogEx::headerSize(const QString &path, const QString &ext, int64_t &w, int64_t &h) {
    if (ext == QLatin1String(".BMP")) {
        // 26 bytes are 14 of file header, 4 of info header size and up to 8 for width and height.
        const std::vector<uint8_t> b = head(path, 26);
        io::ByteReader r(b);
        if (!r.seek(14))
            return false;
        const uint32_t size = r.u32le();
        // The 12-byte core header stores the sizes as unsigned 16-bit numbers; the longer headers
        // use signed 32-bit ones.
        if (size == 12) {
            w = r.u16le();
            h = r.u16le();
        } else {
            w = r.i32le();
            // A negative height marks a picture stored top down. It is widened before abs, because
            // the lowest 32-bit value has no positive counterpart in 32 bits.
            h = std::abs(int64_t(r.i32le()));
        }
        return r.ok();
    }
    if (ext == QLatin1String(".PNG") || ext == QLatin1String(".APNG")) {
        const std::vector<uint8_t> b = head(path, 24);
        io::ByteReader r(b);
        // The 8-byte signature, the chunk length and the chunk type come first; width and height
        // follow, high byte first.
        if (!r.seek(16))
            return false;
        w = r.u32be();
        h = r.u32be();
        return r.ok();
    }
    if (ext == QLatin1String(".TGA")) {
        const std::vector<uint8_t> b = head(path, 18);
        io::ByteReader r(b);
        if (!r.seek(12))
            return false;
        w = r.u16le();
        h = r.u16le();
        return r.ok();
    }
    if (ext == QLatin1String(".PCX")) {
        const std::vector<uint8_t> b = head(path, 12);
        io::ByteReader r(b);
        if (!r.seek(4))
            return false;
        // The header holds the corners of the picture, both included: 0 to 639 is 640 wide.
        // Corners in reverse order can give zero or less, which withinLimits refuses.
        const int64_t x1 = r.u16le(), y1 = r.u16le(), x2 = r.u16le(), y2 = r.u16le();
        w = x2 - x1 + 1;
        h = y2 - y1 + 1;
        return r.ok();
    }
    return false;
}

namespace {

gdi::PicturePtr drawnPicture(int w, int h, const std::function<void(QPainter &)> &draw) {
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it is filled before drawing.
    img.fill(Qt::white);
    QPainter p(&img);
    draw(p);
    // The painter must be finished before the image is handed on.
    p.end();
    return ui::Pictures::FromQImage(img);
}

// A 14 x 14 swatch: a 12 x 12 two-by-two checker of white and the colour inside a raised edge.
gdi::PicturePtr swatch(int32_t color) {
    return drawnPicture(14, 14, [color](QPainter &p) {
        // The colour has red in its lowest byte: 0xFF0000 is pure blue.
        const QColor c(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        p.fillRect(1, 1, 6, 6, c);
        p.fillRect(7, 7, 6, 6, c);
        p.setPen(QColor(224, 224, 224));
        p.drawLine(0, 0, 13, 0);
        p.drawLine(0, 0, 0, 13);
        p.setPen(QColor(128, 128, 128));
        p.drawLine(13, 1, 13, 13);
        p.drawLine(1, 13, 13, 13);
    });
}

QString yesNo(bool b) {
    return b ? QStringLiteral("Yes") : QStringLiteral("No");
}

} // namespace

frmQvDialogEx::frmQvDialogEx()
    : ui::Form(QStringLiteral("frmQvDialogEx")), ckbShowPreview(*this, QStringLiteral("ckbShowPreview")),
      fraPreview(*this, QStringLiteral("fraPreview")),
      ckbShowTransparency(fraPreview, QStringLiteral("ckbShowTransparency")),
      picBgdPattern(fraPreview, QStringLiteral("picBgdPattern")),
      picPreview(fraPreview, QStringLiteral("picPreview")),
      lblFileSize(fraPreview, QStringLiteral("lblFileSize")),
      lblFileDate(fraPreview, QStringLiteral("lblFileDate")),
      lblPicSize(fraPreview, QStringLiteral("lblPicSize")),
      lblPicColorDepth(fraPreview, QStringLiteral("lblPicColorDepth")),
      lblRemarks(fraPreview, QStringLiteral("lblRemarks")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), picAuto(*this, QStringLiteral("picAuto")),
      picIcon(*this, QStringLiteral("picIcon")), picImage(*this, QStringLiteral("picImage")),
      picMask(*this, QStringLiteral("picMask")), picNoPreview(*this, QStringLiteral("picNoPreview")),
      picScanning(*this, QStringLiteral("picScanning")) {
    setBorderStyle(0);
    setFontName(QStringLiteral("Tahoma"));
    setFontSize(8.25);
    Move(0, 0, 2910, 6765);
    QFont bold(QStringLiteral("Times New Roman"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    ckbShowPreview.Move(150, 270, 1755, 195);
    ckbShowPreview.setCaption(QStringLiteral("Show preview"));
    ckbShowPreview.setFont(bold);
    fraPreview.Move(60, 510, 2745, 4950);
    fraPreview.setCaption(QString());
    QFont times(QStringLiteral("Times New Roman"));
    times.setPointSizeF(8.25);
    ckbShowTransparency.Move(90, 60, 2265, 195);
    ckbShowTransparency.setCaption(QStringLiteral("Show transparency  if any"));
    ckbShowTransparency.setFont(times);
    picBgdPattern.Move(2400, 60, 210, 210);
    picBgdPattern.setBorderStyle(0);
    picBgdPattern.setAutoSize(true);
    picBgdPattern.setToolTipText(QStringLiteral("Chessboard color  (click to change)"));
    picPreview.Move(60, 480, 2615, 2345);
    picPreview.setBackColor(0xFFFFFF);
    picPreview.setBorderStyle(1);
    picPreview.setAppearance(1);
    picPreview.setAutoRedraw(true);
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    for (ui::Label *l : {&lblFileSize, &lblFileDate, &lblPicSize})
        l->setFont(sans);
    for (ui::Label *l : {&lblPicColorDepth, &lblRemarks})
        l->setFont(arial);
    lblFileSize.Move(90, 3090, 2565, 255);
    lblFileDate.Move(90, 3390, 2565, 255);
    lblPicSize.Move(90, 3720, 2565, 255);
    lblPicColorDepth.Move(90, 4020, 2565, 255);
    lblRemarks.Move(90, 4320, 2565, 255);
    // Hidden work boxes. They count in pixels and keep what is drawn on them, so they can serve as
    // drawing surfaces without being shown.
    for (ui::PictureBox *p :
         {&picNoAutoRedraw, &picAuto, &picIcon, &picImage, &picMask, &picNoPreview, &picScanning}) {
        p->setVisible(false);
        p->setBorderStyle(0);
        p->setScaleMode(ui::vbPixels);
        p->setAutoRedraw(true);
    }
    picNoAutoRedraw.setAutoSize(true);
    picAuto.setAutoSize(true);
    picNoPreview.setAutoSize(true);
    picScanning.setAutoSize(true);
    picNoPreview.setPicture(drawnPicture(78, 18, [](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.setBrush(QColor(220, 0, 0));
        p.drawEllipse(QRectF(1.5, 1.5, 14, 14));
        p.setPen(QPen(Qt::white, 2));
        p.drawLine(QPointF(4.5, 8.5), QPointF(12.5, 8.5));
        // The interface face's stand-in (Arial's widths): the whole caption fits the picture.
        QFont f = ui::DefaultUiFont();
        // Sized in pixels, not points, because the picture it must fit into has a fixed pixel
        // size.
        f.setPixelSize(10);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(18, 0, 60, 18), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("(No preview)"));
    }));
    picScanning.setPicture(drawnPicture(102, 25, [](QPainter &p) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(13);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QRect(2, 0, 100, 25), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Scanning ....."));
    }));
    // Swatch and colour share one index, which picBgdPattern_Click relies on to keep the two in
    // step.
    for (size_t i = 0; i < imgP.size(); ++i)
        imgP[i] = swatch(kChessColors[i]);
    picBgdPattern.setPicture(imgP[0]);

    // Connected last, so nothing set above can start a preview.
    ckbShowPreview.Click.connect([this] { ckbShowPreview_Click(); });
    ckbShowTransparency.Click.connect([this] { ckbShowTransparency_Click(); });
    picBgdPattern.Click.connect([this] { picBgdPattern_Click(); });
}

frmQvDialogEx::~frmQvDialogEx() = default;

int32_t frmQvDialogEx::boxW() const {
    return picPreview.clientWidthPx();
}
int32_t frmQvDialogEx::boxH() const {
    return picPreview.clientHeightPx();
}

// ---- life cycle -----------------------------------------------------------------------------------

void frmQvDialogEx::Form_Load() {
    // Guards the setValue calls below: the click handlers return at once while this is set.
    // Otherwise loading the form could start a preview and write back the settings it is just
    // reading.
    m_Loading = true;
    // The labels under the thumbnail box, from its bottom edge down (twips of the frame).
    double top = std::nearbyint(picPreview.Top() + picPreview.Height()) + 200;
    const std::array<std::pair<ui::Label *, int>, 5> gaps{{{&lblFileSize, 0},
                                                           {&lblFileDate, 40},
                                                           {&lblPicSize, 50},
                                                           {&lblPicColorDepth, 20},
                                                           {&lblRemarks, 20}}};
    // Each label stands below the one before it by that label's height plus its own gap. With the
    // constructor's figures the box ends at 480 + 2345 = 2825, so the first goes to 3025, the
    // second to 3025 + 255 + 40 = 3320 and the third to 3625.
    for (size_t i = 0; i < gaps.size(); ++i) {
        if (i > 0)
            top += gaps[i - 1].first->Height() + gaps[i].second;
        gaps[i].first->setTop(top);
    }
    setScaleMode(ui::vbPixels);
    picPreview.setScaleMode(ui::vbPixels);
    ClearInfoLabels();
    // The settings are kept as 0 or -1, while a check box takes 0 or 1.
    ckbShowPreview.setValue(gShowPreview != 0 ? 1 : 0);
    ckbShowTransparency.setValue(gShowPreviewTransparency != 0 ? 1 : 0);
    picBgdPattern.setTop(ckbShowTransparency.Top());
    m_DateOrder = GetDateOrderPattern();
    m_ChessColor = kChessColors[0];
    m_PatternIndex = 0;
    picBgdPattern.setPicture(imgP[0]);
    if (gGdiPlusAvailable) {
        if (GdiplusStart(m_GdipToken)) {
            // Remembers that this form started the library, so Form_Unload stops it once and only
            // in that case.
            m_StartedGdip = true;
        } else {
            gGdiPlusStartFailed = true;
            // Cleared for the whole program: LoadPreview then reads PNG through clsPNG and JPEG
            // through the general loader, and gives no TIFF preview.
            gGdiPlusAvailable = false;
        }
    }
    m_AcceptedExt =
        QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.apng;*.tif;*.tiff;*.tga;*.pcx;"
                       "*.ico;*.cur;*.ani");
    if (gFreeImageAvailable)
        m_AcceptedExt +=
            QStringLiteral(";*.JP2;*.J2K;*.PSD;*.PICT;*.PCT;*.JNG;*.PBM;*.PGM;*.PPM;*.HDR;*.EXR");
    m_Loading = false;
}

void frmQvDialogEx::Form_Unload(int16_t &) {
    if (m_StartedGdip) {
        GdiplusStop(m_GdipToken);
        m_StartedGdip = false;
    }
    m_DIB.ClearUp();
    m_DIB2.ClearUp();
    // The readers are dropped here; LoadPreview makes each one again when a file first needs it.
    m_GIF.reset();
    m_PNG.reset();
    m_TGA.reset();
    m_PCX.reset();
    m_EMF.reset();
    m_TIFF.reset();
    m_ICO.reset();
    m_ANI.reset();
}

// ---- status pictures and fact lines ---------------------------------------------------------------

void frmQvDialogEx::ClearInfoLabels() {
    for (ui::Label *l : {&lblFileSize, &lblFileDate, &lblPicSize, &lblPicColorDepth, &lblRemarks})
        l->setCaption(QString());
}

void frmQvDialogEx::showStatusPicture(ui::PictureBox &inSource) {
    picPreview.setPicture(nullptr);
    picPreview.Cls();
    const QSize s = ui::Pictures::SizeOf(inSource.Picture().get());
    // Half the free width on either side: a 78-pixel caption in a box of 170 starts at 46. Halves
    // round to the even number.
    const double left = std::nearbyint((boxW() - s.width()) / 2.0);
    const double top = std::nearbyint((boxH() - s.height()) / 2.0);
    picPreview.PaintPicture(inSource.Picture().get(), left, top);
    // What was painted becomes the box's picture, as drawPictures also does for a thumbnail.
    picPreview.setPicture(picPreview.Image());
    picPreview.Refresh();
    // The facts of the previous file must not stand beside a status picture.
    ClearInfoLabels();
}

void frmQvDialogEx::showScanning() {
    showStatusPicture(picScanning);
}

void frmQvDialogEx::showNoPreview() {
    showStatusPicture(picNoPreview);
}

void frmQvDialogEx::clearThumbnail() {
    picPreview.setPicture(nullptr);
    picPreview.Cls();
    picPreview.Refresh();
    ClearInfoLabels();
}

// ---- the three choices ----------------------------------------------------------------------------

bool frmQvDialogEx::previewFileStillThere() const {
    if (gPreviewFileSpec.isEmpty())
        return false;
    // Tested by opening rather than by looking for the name, so a file that exists but cannot be
    // read counts as gone too.
    QFile f(gPreviewFileSpec);
    return f.open(QIODevice::ReadOnly);
}

void frmQvDialogEx::reloadCurrent() {
    if (previewFileStillThere()) {
        // Put up before the load, which may take a while; LoadPreview begins with DoEvents, which
        // gives the box a chance to paint it.
        showScanning();
        // A copy, because LoadPreview takes a reference and handles events first: a new selection
        // in that moment could change the global under it.
        const QString path = gPreviewFileSpec;
        if (!LoadPreview(path))
            showNoPreview();
    } else {
        clearThumbnail();
    }
}

void frmQvDialogEx::ckbShowPreview_Click() {
    if (m_Loading)
        return;
    if (ckbShowPreview.Value() != 0)
        reloadCurrent();
    else
        clearThumbnail();
    gShowPreview = ckbShowPreview.Value() != 0 ? -1 : 0;
}

void frmQvDialogEx::ckbShowTransparency_Click() {
    if (m_Loading || !HasThumbnail())
        return;
    // The file is read again because the ground is blended into the thumbnail and drawPictures has
    // released the buffers.
    reloadCurrent();
    gShowPreviewTransparency = ckbShowTransparency.Value() != 0 ? -1 : 0;
}

void frmQvDialogEx::picBgdPattern_Click() {
    if (m_Loading)
        return;
    // Wraps to the first swatch after the last. Index, swatch and m_ChessColor change together.
    m_PatternIndex = (m_PatternIndex + 1) % int32_t(imgP.size());
    picBgdPattern.setPicture(imgP[size_t(m_PatternIndex)]);
    m_ChessColor = kChessColors[size_t(m_PatternIndex)];
    // Without a chessboard on show a new colour alters nothing visible, so the file is not read
    // again.
    if (HasThumbnail() && ckbShowTransparency.Value() != 0)
        reloadCurrent();
}

// ---- helpers --------------------------------------------------------------------------------------

int32_t frmQvDialogEx::BPPToColorCount(int32_t inBPP) {
    // The leading :: selects the free function; without it the method would call itself.
    return ::BPPToColorCount(inBPP);
}

// Anything but "mm/dd/yy" puts the day first: the 5th of March begins 03/05 in the one order and
// 05/03 in the other. The year has four digits in both. A missing file, a folder or an invalid
// time gives an empty text.
QString frmQvDialogEx::FormatFileDate(const QString &inFileSpec, const QString &inDateOrder) {
    const QFileInfo fi(inFileSpec);
    if (!fi.exists() || !fi.isFile())
        return QString();
    const QDateTime t = fi.lastModified().toLocalTime();
    if (!t.isValid())
        return QString();
    const QDate d = t.date();
    const QString day = QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
    const QString year = QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
    const QString date = inDateOrder == QLatin1String("mm/dd/yy")
                             ? month + QLatin1Char('/') + day + QLatin1Char('/') + year
                             : day + QLatin1Char('/') + month + QLatin1Char('/') + year;
    return date + QStringLiteral("  ") + t.time().toString(QStringLiteral("HH:mm:ss"));
}

// Walks the segments up to the first frame header without decoding the picture. On failure both
// sizes stay 0, which the JPEG branch of LoadPreview reads as unknown, not as an empty picture.
bool frmQvDialogEx::ReadJpegSize(const QString &inFileSpec, int32_t &outW, int32_t &outH) {
    outW = outH = 0;
    const std::optional<std::vector<uint8_t>> bytes = sys::ReadFileBytes(inFileSpec, int64_t(256) << 20);
    // A JPEG file starts with the bytes FF D8. The read above is limited to 256 MiB.
    if (!bytes || bytes->size() < 2 || (*bytes)[0] != 0xFF || (*bytes)[1] != 0xD8)
        return false;
    io::ByteReader r(*bytes);
    r.seek(2);
    // Four bytes are the least a segment needs here: FF, the marker and a two-byte length.
    while (r.has(4)) {
        if (r.u8() != 0xFF)
            return false;
        // A marker may follow any number of fill bytes (FF), as the decoder reads it.
        uint8_t marker = r.u8();
        // Three bytes must remain, the marker and its length, so the reads after the loop stay
        // inside the data.
        while (marker == 0xFF && r.has(3))
            marker = r.u8();
        const uint16_t len = r.u16be();
        // The length counts its own two bytes, so less than 2 is impossible, and the rest must end
        // before the data does.
        if (len < 2 || size_t(len - 2) >= r.remaining())
            continue; // an out-of-range length: the next four bytes
        const size_t segment = r.pos();
        // Every start-of-frame marker: baseline, extended, progressive and lossless, Huffman or
        // arithmetic coded (C4, C8 and CC are other segments).
        const bool sof =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // Seven is the two length bytes, one for the sample precision and two each for height and
        // width. Height comes first.
        if (sof && len >= 7) {
            r.skip(1);
            const int32_t h = r.u16be(), w = r.u16be();
            if (r.failed() || w > 32767 || h > 32767)
                return false;
            outW = w;
            outH = h;
            return true;
        }
        // Counted from the segment's start: with a length of 16 and the contents starting at 6,
        // the next marker is at 6 + 14 = 20.
        r.seek(segment + len - 2);
    }
    return false;
}

// Makes the squares look the same size after shrinking: the cell grows by the factor the picture
// will lose. A 1600 x 1200 picture in a 160 x 120 box has the factor 10, so a base of 8 gives
// cells of 80, drawn as 8. A picture that fits keeps the base unless inFit asks for scaling, when
// a smaller picture gets smaller cells.
int32_t frmQvDialogEx::ChessCellSize(int32_t W, int32_t H, int32_t inBoxW, int32_t inBoxH, int32_t inBase,
                                     bool inFit) {
    const int32_t base = std::clamp(inBase, 6, 10);
    if (W == inBoxW && H == inBoxH && inFit)
        return base;
    double scale = 1.0;
    // The larger of the two ratios decides, as it does when fitting the picture. The box tests
    // keep out a division by zero.
    if ((W > inBoxW || H > inBoxH || inFit) && inBoxW > 0 && inBoxH > 0)
        scale = std::max(double(W) / inBoxW, double(H) / inBoxH);
    return int32_t(std::nearbyint(scale * base));
}

// ---- icon directory -------------------------------------------------------------------------------

QString frmQvDialogEx::ChooseIconEntry(const QString &inFileSpec) {
    // The answer is ten numbers joined by slashes: kind (0 none, 1 single, 2 several), bitmap
    // usable, entry index, width, height, colours, bits, colours and bits again, and whether a PNG
    // entry was met. Ten zeros mean failure. LoadIconEntryPreview splits the text by position, so
    // the order must stay the same on both sides.
    const QString fail = QStringLiteral("0/0/0/0/0/0/0/0/0/0");
    const std::optional<std::vector<uint8_t>> bytes = sys::ReadFileBytes(inFileSpec, clsICO::kMaxFileBytes);
    if (!bytes)
        return fail;
    const std::span<const uint8_t> file(*bytes);
    io::ByteReader r(file);
    r.u16le();
    const uint16_t type = r.u16le();
    // Read as signed, so a count above 32767 turns negative and is refused below. Type 1 is an
    // icon file, type 2 a cursor file.
    const int16_t count = r.i16le();
    if (r.failed() || count < 1 || (type != 1 && type != 2))
        return fail;
    struct Dir {
        int32_t w, h, bits, size, offset;
    };
    std::vector<Dir> dir;
    for (int i = 0; i < count; ++i) {
        Dir d;
        const uint8_t bw = r.u8(), bh = r.u8();
        // Passes over the colour count, the reserved byte and the planes field.
        r.skip(4);
        d.bits = r.u16le();
        d.size = r.i32le();
        d.offset = r.i32le();
        // The directory has one byte for each side, so 256 is stored as 0.
        d.w = bw == 0 ? 256 : bw;
        d.h = bh == 0 ? 256 : bh;
        if (r.failed())
            return fail;
        dir.push_back(d);
    }
    // An entry's bytes must lie inside the file.
    const auto inside = [&file](const Dir &d) {
        // Added in 64 bits, so a large offset and size cannot wrap round to a small sum. Values
        // from 2 GiB up read as negative and fail the first tests.
        return d.size > 0 && d.offset > 0 && int64_t(d.offset) + d.size <= int64_t(file.size());
    };
    const auto isPNG = [&file](const Dir &d) {
        io::ByteReader e(file);
        // The number is the start of the PNG signature, 89 50 4E 47, read low byte first.
        return e.seek(size_t(d.offset)) && e.u32le() == 1196314761u;
    };
    struct Header {
        int32_t w = 0, h = 0, bits = 0;
        bool ok = false;
    };
    // The info header of a bitmap entry; a 32-bit entry must hold its whole colour plane.
    const auto header = [&file](const Dir &d) {
        Header out;
        io::ByteReader e(file);
        if (!e.seek(size_t(d.offset)) || e.u32le() < 40)
            return out;
        out.w = e.i32le();
        // The stored height covers the colour plane and the mask beneath it: a 32 x 32 icon states
        // 64.
        out.h = e.i32le() / 2;
        e.u16le();
        out.bits = e.u16le();
        out.ok = e.ok();
        // For 32 x 32 at 32 bits the entry must have at least 40 + 32 * 32 * 4 = 4136 bytes.
        if (out.ok && out.bits == 32 && int64_t(d.size) < 40 + int64_t(std::abs(out.w)) * std::abs(out.h) * 4)
            out.ok = false;
        return out;
    };
    const auto colours = [](int32_t bits) { return BPPToColorCount(bits); };
    const auto fields = [](std::initializer_list<int64_t> v) {
        QStringList s;
        for (int64_t x : v)
            s << QString::number(x);
        return s.join(QLatin1Char('/'));
    };
    if (count == 1) {
        const Dir &d = dir[0];
        if (!inside(d))
            return fail;
        // A single PNG entry answers with the bitmap field 0 and the last field 1, which sends the
        // caller down its PNG path. The sizes are the directory's, because there is no bitmap
        // header to read.
        if (isPNG(d))
            return fields({0, 0, 0, d.w, d.h, 0, 0, 0, 0, 1});
        const Header hd = header(d);
        if (!hd.ok || hd.w < 8 || hd.w > 256 || hd.h < 8 || hd.h > 256)
            return fail;
        return fields({1, 1, 0, hd.w, hd.h, colours(hd.bits), hd.bits, colours(hd.bits), hd.bits, 0});
    }
    // Ranks the standard sizes: 32 beats the others, 48 beats 24 and 16, and 24 beats 16. Within
    // one size a later entry replaces an earlier one if it has at least 8 bits. The entries 16 (4
    // bits), 48 (8 bits), 32 (4 bits), 32 (8 bits) are chosen in turn, and the last ends the
    // search.
    int chosenClass = 0; // 0 none, else 16, 24, 32, 48
    int chosen = -1;
    bool pngSeen = false;
    for (int i = 0; i < count; ++i) {
        const Dir &d = dir[size_t(i)];
        // One entry that points outside the file fails the whole file, as does a broken header
        // below, provided the search gets that far.
        if (!inside(d))
            return fail;
        io::ByteReader e(file);
        e.seek(size_t(d.offset));
        const uint32_t first = e.u32le();
        // An entry starts with its header size, which for the bitmaps accepted here is 40 to 100.
        // A larger number must be the PNG signature; otherwise the file is refused.
        if (first > 100) {
            if (first == 1196314761u) {
                pngSeen = true;
                continue;
            }
            return fail;
        }
        const Header hd = header(d);
        if (!hd.ok)
            return fail;
        const int32_t w = hd.w, h = hd.h, bits = hd.bits;
        const auto take = [&](int cls) {
            chosen = i;
            chosenClass = cls;
        };
        bool stop = false;
        if (w == 16 && h == 16) {
            if (chosenClass == 0)
                take(16);
            else if (chosenClass == 16 && bits >= 8)
                take(16);
        } else if (w == 24 && h == 24) {
            if (chosenClass == 0 || chosenClass == 16)
                take(24);
            else if (chosenClass == 24 && bits >= 8)
                take(24);
        } else if (w == 32 && h == 32) {
            // The else branch also replaces a 48 chosen earlier. The first 32 x 32 entry does not
            // end the search, because a deeper one may follow.
            if (chosenClass == 32) {
                if (bits >= 8) {
                    take(32);
                    stop = true;
                }
            } else {
                take(32);
            }
        } else if (w == 48 && h == 48) {
            if (chosenClass == 0 || chosenClass == 16 || chosenClass == 24)
                take(48);
            else if (chosenClass == 48 && bits >= 8)
                take(48);
        } else if (w >= 8 && w <= 256 && h >= 8 && h <= 256) {
            // Other sizes set the index but no class, so a later one replaces an earlier one and
            // the first standard size displaces both.
            if (chosenClass == 0)
                chosen = i;
        }
        if (stop)
            break;
    }
    // A bitmap wins over PNG entries; the last field still tells that one was seen, but the bitmap
    // field of 1 settles the caller's path.
    if (chosen >= 0) {
        const Header hd = header(dir[size_t(chosen)]);
        return QStringLiteral("2/1/") + fields({chosen, hd.w, hd.h, colours(hd.bits), hd.bits,
                                                colours(hd.bits), hd.bits, pngSeen ? 1 : 0});
    }
    if (pngSeen)
        return fields({0, 0, 0, dir[0].w, dir[0].h, 0, 0, 0, 0, 1});
    return fail;
}

// ---- icon and cursor entries ----------------------------------------------------------------------

bool frmQvDialogEx::LoadIconEntryPreview(const QString &inFileSpec, int32_t &W, int32_t &H, bool inTransp) {
    const QStringList f = ChooseIconEntry(inFileSpec).split(QLatin1Char('/'));
    if (f.size() != 10)
        return false;
    // Fails when there is neither a usable bitmap nor a PNG entry. A PNG answer also starts with
    // zeros, so its last field has to be looked at first.
    if (f[9] == QLatin1String("0") && (f[0] == QLatin1String("0") || f[1] == QLatin1String("0")))
        return false;
    const bool bitmapPath =
        (f[0] == QLatin1String("1") || f[0] == QLatin1String("2")) && f[1] == QLatin1String("1");
    if (!m_ICO)
        m_ICO = std::make_unique<clsICO>();
    const std::optional<std::vector<uint8_t>> bytes = sys::ReadFileBytes(inFileSpec, clsICO::kMaxFileBytes);
    if (!bytes)
        return false;
    ICONDIR hdr;
    std::vector<ICONDIRENTRY> entries;
    if (!clsICO::ReadHeaderAndDirectory(*bytes, hdr, entries) || entries.empty())
        return false;
    const int16_t index = int16_t(f[2].toInt());
    // The file has been read a second time since the entry was chosen, so the index is checked
    // against the directory just read.
    if (index < 0 || size_t(index) >= entries.size())
        return false;
    const ICONDIRENTRY &e = entries[size_t(index)];
    if (!bitmapPath) {
        // A PNG entry: its bytes, checked to lie inside the file, decoded over white.
        if (!gGdiPlusAvailable || e.dwImageOffset <= 0 || e.dwBytesInRes <= 0 ||
            int64_t(e.dwImageOffset) + e.dwBytesInRes > int64_t(bytes->size()))
            return false;
        const std::vector<uint8_t> png(bytes->begin() + e.dwImageOffset,
                                       bytes->begin() + e.dwImageOffset + e.dwBytesInRes);
        // Taken from the directory bytes, where 0 again stands for 256.
        W = e.bWidth == 0 ? 256 : e.bWidth;
        H = e.bHeight == 0 ? 256 : e.bHeight;
        bool alpha = false;
        if (inTransp) {
            int32_t fw = W, fh = H;
            if (!m_DIB2.CreateBlankDIB(W, H, 32, 0xFFFFFF))
                return false;
            // Scales the base of 8 by the width alone: an entry of 256 in a box 128 wide gets
            // cells of 16. The max guards against a box without width.
            int32_t cell = int32_t(std::nearbyint(double(W) / std::max(1, boxW()) * 8));
            m_DIB2.DrawChessBoard(m_DIB2, cell, m_ChessColor, 0xFFFFFF);
            if (!GdipLoadBytesToDIB(png, m_DIB2, alpha, kPreviewLimit, 0xFFFFFF, 0, 100, false, 0, 0, -1, -1,
                                    true, 0))
                return false;
            // The entry was drawn at full size over the chessboard in m_DIB2; here the fitted size
            // is found, and m_DIB receives the shrunken result. W and H keep the entry's own size
            // for the size line.
            FitSizeInBox(W, H, boxW(), boxH(), fw, fh);
            if (!m_DIB.CreateBlankDIB(fw, fh, 32, 0xFFFFFF))
                return false;
            m_DIB.StretchPaintFromDIBtoDIB(m_DIB2, m_DIB, true);
        } else if (!GdipLoadBytesToDIB(png, m_DIB, alpha, kPreviewLimit, 0xFFFFFF, 0, 100, true, 0, 0, -1, -1,
                                       true, 0)) {
            return false;
        }
        m_MultiImage = hdr.idCount > 1;
        // m_BPP is still 0 from the start of LoadPreview, so the label code reaches its "(PNG
        // item)" text.
        m_PNGItem = true;
        return true;
    }
    W = f[3].toInt();
    H = f[4].toInt();
    const int32_t colours = f[7].toInt();
    m_BPP = int16_t(f[8].toInt());
    if (!m_ICO->OpenICOBytes(*bytes, int16_t(hdr.idType), true)) {
        picImage.Cls();
        picMask.Cls();
        return false;
    }
    // A colour count of -1 is accepted only together with 24 or 32 bits.
    if (colours == -1 && m_BPP != 24 && m_BPP != 32)
        return false;
    m_MultiImage = f[0] == QLatin1String("2");
    return ComposeIconThumbnail(index, inTransp);
}

// Joins the entry's colour and mask planes into one opaque picture in m_DIB, pixel by pixel. It
// needs m_ICO opened on the file and m_BPP set, both done by LoadIconEntryPreview just before.
bool frmQvDialogEx::ComposeIconThumbnail(int16_t inIndex, bool inTransp) {
    clsDIB *image = m_ICO->DIBXOR(inIndex);
    clsDIB *mask = m_ICO->DIBAND(inIndex);
    const IconEntryData *entry = m_ICO->Entry(inIndex);
    if (!image || !mask || !entry || image->DIBhDIB() == 0 || mask->DIBhDIB() == 0)
        return false;
    const int32_t W = image->DIBWidth(), H = image->DIBHeight();
    if (!m_DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF))
        return false;
    // The ground: a chessboard when transparency is shown, else the thumbnail box's colour.
    const int32_t ground = picPreview.BackColor();
    if (inTransp) {
        int32_t cell = ChessCellSize(W, H, boxW(), boxH(), 8, false);
        m_DIB.DrawChessBoard(m_DIB, cell, m_ChessColor, 0xFFFFFF);
    } else {
        m_DIB.ColorBackGroundDIB(m_DIB, ground);
    }
    const Array2D<uint8_t> &alpha = entry->AlphaPlane;
    // The plane must match the picture exactly, since it is indexed with the same x and y: for 32
    // x 32 both upper bounds are 31. If it does not, the mask alone decides.
    const bool hasAlpha = m_BPP > 31 && alpha.ubound(1) == W - 1 && alpha.ubound(2) == H - 1 && W * H > 1;
    const gdi::HDC out = m_DIB.DIBhDC(), img = image->DIBhDC(), msk = mask->DIBhDC();
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // The ground is read from the same surface the result goes to, so it has to be fetched
            // before SetPixel overwrites it.
            const uint32_t bg = gdi::GetPixel(out, x, y);
            const uint32_t px = gdi::GetPixel(img, x, y);
            const bool transparent = (gdi::GetPixel(msk, x, y) & 0xFFFFFF) == 0xFFFFFF;
            // Without alpha, a transparent pixel with black in the image keeps the ground and one
            // with white inverts it; an opaque pixel takes the image's colour.
            uint32_t result;
            if (hasAlpha) {
                // The alpha plane over the ground; pixels the mask leaves transparent stay ground.
                const int a = transparent ? 0 : alpha(x, y);
                const auto mix = [a](uint32_t g, uint32_t i, int shift) {
                    // One channel at a time: alpha 128 with ground 255 and image 100 gives (127 *
                    // 255 + 128 * 100) / 255 = 177.
                    const int gv = int((g >> shift) & 0xFF), iv = int((i >> shift) & 0xFF);
                    return uint32_t(((255 - a) * gv + a * iv) / 255) << shift;
                };
                result = mix(bg, px, 0) | mix(bg, px, 8) | mix(bg, px, 16);
            } else {
                // The mask ANDed into the ground, then the image XORed into it.
                result = ((transparent ? bg : 0) ^ px) & 0xFFFFFF;
            }
            gdi::SetPixel(out, x, y, result);
        }
    return true;
}

// ---- the preview ----------------------------------------------------------------------------------

bool frmQvDialogEx::LoadPreview(const QString &inFileSpec) {
    // Pending events are handled before the box is measured and before the load starts.
    ui::DoEvents();
    const int32_t bw = boxW(), bh = boxH();
    const qsizetype n = inFileSpec.size();
    // The dot must stand fourth or fifth from the end, as in ".bmp" or ".jpeg". The length test
    // comes first because n - 5 would otherwise be a negative index.
    if (n < 5 || (inFileSpec[n - 4] != QLatin1Char('.') && inFileSpec[n - 5] != QLatin1Char('.')))
        return false;
    const QString name = ParseFilePath(inFileSpec, 6).toUpper();
    if (name.size() < 4 || !m_AcceptedExt.toUpper().contains(name))
        return false;
    // Offered by its name, shown by its bytes: the reader of the format they name, when that is one
    // of the formats the dialog offers.
    const QString ext = ReadingExtensionWithin(inFileSpec, name, m_AcceptedExt);
    // These members outlive a load, so facts left by the previous file would otherwise show up in
    // this one's labels.
    m_BPP = 0;
    m_MultiImage = m_PNGItem = m_Animated = m_MultiPage = false;
    m_GifDecoded = false;
    const bool transp = ckbShowTransparency.Value() != 0;
    int32_t W = 0, H = 0;
    bool ok = false;
    bool fromThumbnail = false; // JPEG and TIFF come box-sized: no depth step
    // Shared way out: releases both buffers and leaves the box and the labels to the caller, which
    // shows the "(No preview)" picture in reloadCurrent.
    const auto fail = [this]() {
        m_DIB.ClearUp();
        m_DIB2.ClearUp();
        return false;
    };
    int64_t hw = 0, hh = 0;
    // Refuses on the size the header states, before a reader is chosen. An unreadable header is no
    // reason to stop here.
    if (headerSize(inFileSpec, ext, hw, hh) && !withinLimits(hw, hh))
        return fail();
    const QFileInfo info(inFileSpec);
    if (!info.isFile())
        return fail();
    const auto chessCell = [&](int32_t w, int32_t h) { return ChessCellSize(w, h, bw, bh, 8, false); };

    if (QStringLiteral(".JP2/.J2K/.PSD/.PICT/.PCT/.JNG/.PBM/.PGM/.PPM/.HDR/.EXR").contains(ext)) {
        if (!gFreeImageAvailable)
            return fail();
        int32_t bpp = 0;
        if (!FreeImageLoadToDIB(inFileSpec, m_DIB, transp, W, H, bpp, kPreviewLimit, 0xFFFFFF) ||
            !withinLimits(W, H))
            return fail();
        m_BPP = int16_t(bpp);
        if (bpp == 32 && transp) {
            int32_t cell = chessCell(W, H);
            // The flag is set just for the blend. The result is a flat picture, so the flag is
            // taken back before drawing.
            m_DIB.setDIBhasAlpha(true);
            m_DIB.Display_DIB_With_Alpha(m_DIB, m_DIB.DIBhDC(), 0xFFFFFF, false, true, cell, m_ChessColor);
            m_DIB.setDIBhasAlpha(false);
        }
        fromThumbnail = true; // the library's depth stands
        ok = true;
    } else if (ext == QLatin1String(".ICO") || ext == QLatin1String(".CUR")) {
        ok = LoadIconEntryPreview(inFileSpec, W, H, transp);
        fromThumbnail = true;
    } else if (ext == QLatin1String(".ANI")) {
        if (!m_ANI)
            m_ANI = std::make_unique<clsCurANI>();
        if (!m_ICO)
            m_ICO = std::make_unique<clsICO>();
        // The first frame goes through a temporary file, because it is then read like an ordinary
        // icon file.
        const QString tmp = ProgramTempFolder() + QStringLiteral("ANI_Tmp_00");
        if (!m_ANI->ExtractFrame(tmp, inFileSpec, 0, 0))
            return fail();
        const int32_t index =
            LoadIconFileToDIB(*m_ICO, tmp, m_DIB, 2, false, true, 0, false, false, transp ? -1 : 0xFFFFFF);
        if (index < 0)
            return fail();
        DeleteFileIfAllowed(tmp);
        W = m_DIB.DIBWidth();
        H = m_DIB.DIBHeight();
        // The depth comes from the icon reader, and fromThumbnail below keeps the later depth step
        // from replacing it.
        m_BPP = m_ICO->IconBPP(int16_t(index));
        if (transp) {
            // The frame over the chessboard.
            if (!m_DIB2.CreateBlankDIB(W, H, 32, 0xFFFFFF))
                return fail();
            int32_t cell = chessCell(W, H);
            m_DIB2.DrawChessBoard(m_DIB2, cell, m_ChessColor, 0xFFFFFF);
            if (!m_ICO->DrawIcon_To_DIB(m_DIB2, int16_t(index), 0, 0, true))
                return fail();
            // Copied back because drawPictures reads m_DIB.
            m_DIB.CloneDIB(m_DIB2, m_DIB);
        }
        fromThumbnail = true;
        ok = true;
    } else if (ext == QLatin1String(".TGA")) {
        if (!m_TGA)
            m_TGA = std::make_unique<clsTGA>();
        // The limit is given to the reader and the resulting size is tested again before a buffer
        // of that size is made.
        if (!m_TGA->LoadTGA(inFileSpec, true, kPreviewLimit) || !m_TGA->isTGA() ||
            !withinLimits(m_TGA->TGAWidth(), m_TGA->TGAHeight()))
            return fail();
        W = m_TGA->TGAWidth();
        H = m_TGA->TGAHeight();
        if (!m_DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return fail();
        m_TGA->DrawTGA(m_DIB.DIBhDC());
        m_BPP = int16_t(m_TGA->BPP());
        if (m_TGA->AlphaChannelTGA() && m_TGA->ArrAlphaExistTGA()) {
            Array2D<uint8_t> plane;
            m_TGA->getAlphaByteTGA(plane);
            // The colours move to m_DIB2, m_DIB is painted white, and the colours are then blended
            // back through the alpha plane. The chessboard appears only with transparency on;
            // otherwise white shows through.
            m_DIB2.CloneDIB(m_DIB, m_DIB2);
            m_DIB2.setDIBhasAlpha(true);
            int32_t cell = chessCell(W, H);
            m_DIB.ColorBackGroundDIB(m_DIB, 0xFFFFFF);
            m_DIB2.Display_DIB_With_Alpha_2(m_DIB2, m_DIB.DIBhDC(), plane, 0xFFFFFF, false, transp, cell,
                                            m_ChessColor);
            m_DIB2.setDIBhasAlpha(false);
        }
        // The reader's data is released after its last use, while the object stays for the next
        // file.
        m_TGA->ClearUp();
        ok = true;
    } else if (ext == QLatin1String(".PCX")) {
        if (!m_PCX)
            m_PCX = std::make_unique<clsPCX>();
        if (!m_PCX->LoadPCX(inFileSpec, kPreviewLimit) || !m_PCX->IsPCX() ||
            !withinLimits(m_PCX->PCXWidth(), m_PCX->PCXHeight()))
            return fail();
        W = m_PCX->PCXWidth();
        H = m_PCX->PCXHeight();
        if (!m_DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return fail();
        m_PCX->DrawPCX(m_DIB.DIBhDC());
        m_PCX->ClearUp();
        ok = true;
    } else if ((ext == QLatin1String(".APNG") || ext == QLatin1String(".PNG")) && gGdiPlusAvailable) {
        bool alpha = false;
        if (!GdipLoadFileToDIB(inFileSpec, m_DIB, alpha, kPreviewLimit, 0xFFFFFF, 25, 100, true, 0, 0, -1, -1,
                               true, 0, nullptr) ||
            !withinLimits(m_DIB.DIBWidth(), m_DIB.DIBHeight()))
            return fail();
        m_BPP = int16_t(m_DIB.BPPperActualDIB(m_DIB));
        // Fills the gPNG globals for this file, so it must precede the tests on colour type and
        // transparent colour below.
        if (!ScanPNGChunks(inFileSpec))
            return fail();
        W = m_DIB.DIBWidth();
        H = m_DIB.DIBHeight();
        int32_t cell = chessCell(W, H);
        // Colour types 4 and 6 are grey and true colour with an alpha channel. The depth is given
        // as 32 whether or not the chessboard is shown.
        if (alpha && (gPNGColorType == 4 || gPNGColorType == 6)) {
            m_BPP = 32;
            if (transp) {
                // The first load has already put the picture over white, so the frame is loaded
                // once more into m_DIB2 and blended from there onto m_DIB.
                if (!GdipLoadFileFrameToDIB(inFileSpec, m_DIB2, 0xFFFFFF, kPreviewLimit, 0))
                    return fail();
                m_DIB2.setDIBhasAlpha(true);
                m_DIB2.Display_DIB_With_Alpha(m_DIB2, m_DIB.DIBhDC(), 0xFFFFFF, false, true, cell,
                                              m_ChessColor);
                m_DIB2.setDIBhasAlpha(false);
            }
        } else if (gPNGTransparentColor >= 0 && gPNGTransparentColor <= 0xFFFFFF) {
            // A value from 0 to 0xFFFFFF is a single transparent colour. When it is white, the
            // picture already loaded over white can be used, and its white gives way to the
            // chessboard.
            if (transp && gPNGTransparentColor == 0xFFFFFF) {
                m_DIB.AddChessboardBackground(m_DIB, 0xFFFFFF, cell, m_ChessColor);
            } else if (transp) {
                // For another colour the file is decoded again over the file's background colour,
                // or white if it has none, and that colour is then replaced by the chessboard.
                const int32_t excl = (gPNGBackgroundColor >= 0 && gPNGBackgroundColor <= 0xFFFFFF)
                                         ? gPNGBackgroundColor
                                         : 0xFFFFFF;
                if (!GdipLoadFileToDIB(inFileSpec, m_DIB, alpha, kPreviewLimit, excl, 25, 100, true, 0, 0, -1,
                                       -1, true, 0, nullptr))
                    return fail();
                m_DIB.AddChessboardBackground(m_DIB, excl, cell, m_ChessColor);
            } else if (gPNGTransparentColor != 0xFFFFFF && gPNGBitsPerPixel != 1) {
                // With transparency off, the picture is decoded over its own transparent colour,
                // so those pixels show in that colour. A palette with alpha values is put over
                // white instead.
                const int32_t over =
                    (gPNGColorType == 3 && gPNGPaletteAlpha) ? 0xFFFFFF : gPNGTransparentColor;
                if (!GdipLoadFileToDIB(inFileSpec, m_DIB, alpha, kPreviewLimit, over, 25, 100, true, 0, 0, -1,
                                       -1, true, 0, nullptr))
                    return fail();
            }
        }
        fromThumbnail = true;
        ok = true;
    } else if (ext == QLatin1String(".APNG") || ext == QLatin1String(".PNG")) {
        if (!gZlibAvailable)
            return fail();
        if (!m_PNG)
            m_PNG = std::make_unique<clsPNG>();
        m_PNG->ClearUp();
        m_PNG->setZLib_To_Use_On_Load(1);
        // Must come before the lines below, which take size, colour type and transparent colour
        // from the globals it fills.
        if (!ScanPNGChunks(inFileSpec))
            return fail();
        if (transp) {
            // The size comes from the file and goes into the cell calculation, so it is tested
            // before it is used.
            if (!withinLimits(gPNGWidth, gPNGHeight))
                return fail();
            m_PNG->setUseOwnerBkgdColor(false);
            m_PNG->setUseOwnerBkgdPattern(true);
            m_PNG->setSuspendTransparency(false);
            m_PNG->setPatternSize(chessCell(gPNGWidth, gPNGHeight));
            m_PNG->setPatternColor(m_ChessColor);
        } else {
            m_PNG->setUseOwnerBkgdColor(true);
            const bool tc = gPNGTransparentColor >= 0 && gPNGTransparentColor <= 0xFFFFFF;
            // White for the types with an alpha channel and for pictures without transparency;
            // otherwise the transparent colour itself, as in the GDI+ branch.
            m_PNG->setBKGDColorToUse((gPNGColorType == 4 || gPNGColorType == 6) ? 0xFFFFFF
                                     : tc                                       ? gPNGTransparentColor
                                                                                : 0xFFFFFF);
        }
        // OpenPNG reports success as 0.
        if (m_PNG->OpenPNG(inFileSpec, kPreviewLimit, false) != 0 ||
            !withinLimits(m_PNG->Width(), m_PNG->Height()))
            return fail();
        W = m_PNG->Width();
        H = m_PNG->Height();
        if (!m_DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return fail();
        m_PNG->DrawPNG(m_DIB.DIBhDC(), 0, 0, 0, 0, false);
        m_BPP = int16_t(m_PNG->BitmapBPP());
        m_PNG->ClearUp();
        fromThumbnail = true;
        ok = true;
    } else if (ext == QLatin1String(".TIF") || ext == QLatin1String(".TIFF")) {
        if (!gGdiPlusAvailable)
            return fail();
        if (!m_TIFF)
            m_TIFF = std::make_unique<clsTIFFsupp>();
        if (!m_TIFF->TestTIFF(inFileSpec, false))
            return fail();
        m_MultiPage = m_TIFF->PageCount() > 1;
        // Size and depth are those of the first page. They stay in W and H although m_DIB will
        // hold just the thumbnail, so the size line describes the page.
        W = m_TIFF->Width(0);
        H = m_TIFF->Height(0);
        m_BPP = int16_t(m_TIFF->BPP(0));
        // The thumbnail decodes the whole first page: a page larger than the limits is no preview,
        // on the size its tags state, before anything is decoded.
        if (!withinLimits(W, H))
            return fail();
        int32_t boxw = bw, boxh = bh, white = 0xFFFFFF;
        if (!GdipLoadThumbnail(inFileSpec, m_DIB, boxw, boxh, white, true, kPreviewLimit, false))
            return fail();
        fromThumbnail = true;
        ok = true;
    } else if (ext == QLatin1String(".GIF") && info.size() <= kLargeGIF) {
        if (!m_GIF)
            m_GIF = std::make_unique<clsGIF>();
        // Drops what an earlier GIF left in the reader. A GIF above kLargeGIF does not come here
        // but goes to the general loader at the end.
        m_GIF->ClearUp();
        if (m_GIF->LoadFirstFrameFromGIFFile(inFileSpec) != 0)
            return fail();
        // Copied into members because ClearUp below empties the reader before the size line is
        // written.
        m_GifBgdW = m_GIF->BgdWidth();
        m_GifBgdH = m_GIF->BgdHeight();
        m_GifFrameW = m_GIF->FrameWidth(1);
        m_GifFrameH = m_GIF->FrameHeight(1);
        m_Animated = m_GIF->FramesCount() > 1;
        int32_t ox = 0, oy = 0;
        // An animated file shows its first frame alone, so the buffer has the frame's size and the
        // drawing is shifted back by the frame's position: a frame at 10, 5 is drawn at -10, -5
        // and lands in the corner. A still GIF keeps its whole canvas and no shift.
        if (m_Animated) {
            W = m_GifFrameW;
            H = m_GifFrameH;
            ox = m_GIF->FrameLeft(1);
            oy = m_GIF->FrameTop(1);
        } else {
            W = m_GifBgdW;
            H = m_GifBgdH;
        }
        if (W < 1 || H < 1 || !m_DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF))
            return fail();
        if (transp) {
            int32_t cell = chessCell(W, H);
            m_DIB.DrawChessBoard(m_DIB, cell, m_ChessColor, 0xFFFFFF);
        }
        m_GIF->FrameDraw(m_DIB.DIBhDC(), 1, int16_t(-ox), int16_t(-oy), !transp, true);
        m_GIF->ClearUp();
        m_GifDecoded = true;
        m_BPP = 8;
        ok = true;
    } else if (ext == QLatin1String(".WMF") || ext == QLatin1String(".EMF")) {
        if (!m_EMF)
            m_EMF = std::make_unique<clsEMF>();
        if (!m_EMF->Load_EMForWMF(inFileSpec, m_DIB, &picNoAutoRedraw))
            return fail();
        W = m_DIB.DIBWidth();
        H = m_DIB.DIBHeight();
        ok = true;
    } else if ((ext == QLatin1String(".JPG") || ext == QLatin1String(".JPEG") ||
                ext == QLatin1String(".JPE")) &&
               gGdiPlusAvailable) {
        // The result is not needed: sizes of 0 say that the walk found none.
        ReadJpegSize(inFileSpec, W, H);
        // The thumbnail decodes the whole picture, so the size limits come first: on the frame
        // header the walk found, and on the decoder's own reading of the header, which also passes
        // over stray bytes between segments where the walk stops.
        const QSize declared = ui::Pictures::StatedSize(inFileSpec);
        // Each reading is tested only when it gave a size, and either can refuse the file. If
        // neither did, kPreviewLimit still holds in the load below.
        if (((W != 0 || H != 0) && !withinLimits(W, H)) ||
            (declared.isValid() && !withinLimits(declared.width(), declared.height())))
            return fail();
        int32_t boxw = bw, boxh = bh, white = 0xFFFFFF;
        if (!GdipLoadThumbnail(inFileSpec, m_DIB, boxw, boxh, white, false, kPreviewLimit, false))
            return fail();
        m_BPP = 24;
        fromThumbnail = true;
        ok = true;
    } else {
        // Takes what the branches above left: BMP, a GIF above kLargeGIF, and JPEG when GDI+ is
        // not available.
        gdi::PicturePtr pic = ui::Pictures::LoadPicture(inFileSpec, kPreviewLimit);
        if (!pic)
            return fail();
        const QSize s = ui::Pictures::SizeOf(pic.get());
        if (!withinLimits(s.width(), s.height())) {
            picNoAutoRedraw.setPicture(nullptr);
            return fail();
        }
        if (!m_DIB.CreateDIBFromPic(pic.get(), true))
            return fail();
        W = m_DIB.DIBWidth();
        H = m_DIB.DIBHeight();
        ok = true;
    }
    if (!ok)
        return fail();

    // The bit depth of the formats that did not report one.
    if (!fromThumbnail) {
        if (ext == QLatin1String(".GIF")) {
            m_BPP = 8;
        } else if (ext == QLatin1String(".BMP")) {
            // Above kLargeBMP the depth is taken from the picture already loaded. Smaller files
            // are read a second time to find out whether they carry alpha.
            if (int64_t(W) * H > kLargeBMP) {
                m_BPP = int16_t(m_DIB.BPPperActualDIB(m_DIB));
            } else {
                clsDIB again;
                if (!again.CreateDIBFromFile(inFileSpec, kPreviewLimit, true, true))
                    return fail();
                W = again.DIBWidth();
                H = again.DIBHeight();
                if (again.DIBhasAlpha()) {
                    m_BPP = int16_t(again.DIBbpp());
                    // With alpha present, m_DIB is made anew and the second reading is blended
                    // into it, over the chessboard or over white.
                    if (!m_DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF))
                        return fail();
                    int32_t cell = chessCell(W, H);
                    again.Display_DIB_With_Alpha(again, m_DIB.DIBhDC(), 0xFFFFFF, false, transp, cell,
                                                 m_ChessColor);
                    again.setDIBhasAlpha(false);
                } else {
                    m_BPP = int16_t(m_DIB.BPPperActualDIB(m_DIB));
                }
            }
        } else if (ext != QLatin1String(".TGA") || m_BPP <= 24) {
            // Reached by PCX, WMF, EMF and JPEG from the general loader, and by TGA up to 24 bits.
            // A deeper TGA keeps the depth its reader gave.
            m_BPP = int16_t(m_DIB.BPPperActualDIB(m_DIB));
        }
    }
    if (m_DIB.DIBhDIB() == 0)
        return fail();
    // Comes after the depth step, because it releases m_DIB and m_DIB2. The labels below use the
    // locals and members saved so far.
    drawPictures();

    // The fact lines.
    const qint64 size = info.size();
    lblFileSize.setCaption((size == 0 ? QString() : QLocale::system().toString(size)) +
                           QStringLiteral("  Bytes"));
    lblFileDate.setCaption(FormatFileDate(inFileSpec, m_DateOrder));
    // An animated GIF whose first frame differs in size from its canvas shows both, canvas first:
    // "200x100 / 50x40  Pixels".
    if (m_GifDecoded && m_Animated && (m_GifFrameW != m_GifBgdW || m_GifFrameH != m_GifBgdH) &&
        m_GifFrameW > 0 && m_GifFrameH > 0)
        lblPicSize.setCaption(QStringLiteral("%1x%2 / %3x%4  Pixels")
                                  .arg(m_GifBgdW)
                                  .arg(m_GifBgdH)
                                  .arg(m_GifFrameW)
                                  .arg(m_GifFrameH));
    else
        lblPicSize.setCaption(QStringLiteral("%1 x %2  Pixels").arg(W).arg(H));
    const QString depthLine = QStringLiteral("Actual color depth %1 BPP").arg(m_BPP);
    // Emptied first, since several branches below set no text and would leave the previous file's
    // line standing.
    lblPicColorDepth.setCaption(QString());
    lblRemarks.setCaption(QString());
    if (ext == QLatin1String(".CUR") || ext == QLatin1String(".ICO")) {
        // A file with several images has no single depth to state, so the line stays empty unless
        // the entry shown is a PNG.
        if (!m_MultiImage && m_BPP != 0)
            lblPicColorDepth.setCaption(depthLine);
        else if (m_PNGItem)
            lblPicColorDepth.setCaption(QStringLiteral("(PNG item)"));
        lblRemarks.setCaption((ext == QLatin1String(".ICO") ? QStringLiteral("Multi-icon file:  ")
                                                            : QStringLiteral("Multi-cursor file:  ")) +
                              yesNo(m_MultiImage));
    } else if (ext == QLatin1String(".GIF")) {
        lblPicColorDepth.setCaption(QStringLiteral("8 BPP"));
        lblRemarks.setCaption(QStringLiteral("Animated GIF:  ") + yesNo(m_Animated));
    } else if (ext == QLatin1String(".TIF") || ext == QLatin1String(".TIFF")) {
        // Pages may differ in depth, so the depth appears just for a file with one page.
        if (!m_MultiPage && m_BPP != 0)
            lblPicColorDepth.setCaption(depthLine);
        lblRemarks.setCaption(QStringLiteral("Multi-page TIFF:  ") + yesNo(m_MultiPage));
    } else if (ext == QLatin1String(".JPEG") || ext == QLatin1String(".JPG") ||
               ext == QLatin1String(".JPE")) {
        lblPicColorDepth.setCaption(QStringLiteral("24 BPP"));
    } else {
        lblPicColorDepth.setCaption(depthLine);
    }
    return true;
}

void frmQvDialogEx::drawPictures() {
    picPreview.setPicture(nullptr);
    picPreview.Cls();
    int32_t x = 0, y = 0, w = 0, h = 0;
    // Yields the position and the size at which the picture fits the box; the frame lines below
    // use the same four numbers.
    m_DIB.GetBestFitPointAndSize(boxW(), boxH(), x, y, w, h, false);
    m_DIB.StretchPaintFromDIBToPic(m_DIB, &picPreview, true, x, y, w, h);
    // Released as soon as the picture is on the box, so a later change of ground has to load the
    // file again.
    m_DIB.ClearUp();
    m_DIB2.ClearUp();
    // The frame runs one pixel outside the picture and is drawn on a pair of sides only where the
    // margin exceeds one pixel. A 100 x 60 picture at 35, 45 gets lines at columns 34 and 135 and
    // at rows 44 and 105.
    if (x > 1) {
        picPreview.Line(x - 1, y - 1, x - 1, y + h, kFrameColor);
        picPreview.Line(x + w, y - 1, x + w, y + h + 1, kFrameColor);
    }
    if (y > 1) {
        picPreview.Line(x - 1, y - 1, x + w, y - 1, kFrameColor);
        picPreview.Line(x - 1, y + h, x + w + 1, y + h, kFrameColor);
    }
    picPreview.setPicture(picPreview.Image());
    picPreview.Refresh();
}
