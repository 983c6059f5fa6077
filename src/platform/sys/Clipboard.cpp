/*
 * Keeps one process-wide clipboard holding a picture and a text, and mirrors it to the desktop's
 * clipboard when a QGuiApplication exists. A caller opens it, empties, sets or reads, then closes;
 * format queries and the sequence number need no opening. Setting stores the value in the shared
 * state, publishes everything held as one object, then raises the sequence and calls the
 * listeners. Reading takes the desktop's data when another program has replaced ours, and the held
 * copy otherwise. The state has no lock, so calls must not overlap between threads.
 */
#include "platform/sys/Clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPointer>

#include <optional>

namespace sys {

namespace {

struct ClipboardState {
    bool open = false;        // opened by this process
    uint64_t owner = 0;       // who opened it
    uint64_t heldByOther = 0; // test hook: another window holds it open
    std::optional<ClipImage> image;
    std::optional<QString> text;
    // Turns null when the clipboard deletes the data, so a later object at the same address is not
    // mistaken for ours.
    QPointer<QMimeData> published; // the data we handed to the desktop's clipboard
    QPointer<QClipboard> watched;  // the desktop clipboard whose changes we count
    uint64_t sequence = 1;
    std::vector<ClipboardListener> listeners;
};

ClipboardState &State() {
    static ClipboardState s;
    return s;
}

void NotifyListeners() {
    for (ClipboardListener l : State().listeners)
        l();
}

void Changed() {
    // Raised before the listeners run, so one that asks for the sequence number sees the new
    // value.
    ++State().sequence;
    NotifyListeners();
}

// The desktop's clipboard, when a QGuiApplication exists.
QClipboard *DesktopClipboard() {
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return nullptr;
    QClipboard *cb = QGuiApplication::clipboard();
    auto &s = State();
    // Connects once per clipboard object; a second connection would count each change twice. The
    // pointer turns null with its clipboard, so a later one is watched afresh.
    if (cb && s.watched != cb) {
        s.watched = cb;
        QObject::connect(cb, &QClipboard::dataChanged, cb, [cb] {
            auto &st = State();
            // Not counted here because the setters call Changed() themselves after Publish().
            if (st.published && cb->mimeData() == st.published.data())
                return; // our own placement
            ++st.sequence;
            // While this process has the clipboard open its contents stay what it saw; objects
            // made from them are released at the next empty or placement.
            if (!st.open)
                NotifyListeners();
        });
    }
    return cb;
}

// True while the desktop's clipboard still holds what this process placed on it.
bool DesktopHoldsOurs(QClipboard *cb) {
    const auto &s = State();
    return s.published && cb->mimeData() == s.published.data();
}

bool OpenedHere() {
    return State().open && State().heldByOther == 0;
}

bool ValidImage(const ClipImage &img) {
    if (img.width <= 0 || img.height <= 0)
        return false;
    // Widened before multiplying: 65536 x 65536 x 4 would not fit in 32 bits. Rows are packed
    // without padding, so a 2 x 3 picture must have exactly 24 bytes.
    const uint64_t n = uint64_t(img.width) * uint64_t(img.height) * 4;
    return n == img.bgra.size();
}

QImage ToQImage(const ClipImage &img) {
    // The fourth source byte is dropped and every pixel becomes opaque. Bytes 10, 20, 30 are blue,
    // green, red and become qRgb(30, 20, 10).
    QImage q(img.width, img.height, QImage::Format_RGB32);
    if (q.isNull())
        return q;
    for (int y = 0; y < img.height; ++y) {
        const uint8_t *src = img.bgra.data() + size_t(y) * size_t(img.width) * 4;
        auto *dst = reinterpret_cast<QRgb *>(q.scanLine(y));
        for (int x = 0; x < img.width; ++x)
            dst[x] = qRgb(src[4 * x + 2], src[4 * x + 1], src[4 * x]);
    }
    return q;
}

// Writes out only on success.
bool FromQImage(const QImage &in, ClipImage &out) {
    if (in.isNull())
        return false;
    // Gives every source format 32-bit pixels with alpha not premultiplied, which the QRgb cast
    // below relies on.
    const QImage q = in.convertToFormat(QImage::Format_ARGB32);
    if (q.isNull())
        return false;
    ClipImage img;
    img.width = q.width();
    img.height = q.height();
    img.bgra.resize(size_t(img.width) * size_t(img.height) * 4);
    for (int y = 0; y < img.height; ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(q.constScanLine(y));
        uint8_t *dst = img.bgra.data() + size_t(y) * size_t(img.width) * 4;
        for (int x = 0; x < img.width; ++x) {
            dst[4 * x + 0] = uint8_t(qBlue(src[x]));
            dst[4 * x + 1] = uint8_t(qGreen(src[x]));
            dst[4 * x + 2] = uint8_t(qRed(src[x]));
            dst[4 * x + 3] = uint8_t(qAlpha(src[x]));
        }
    }
    out = std::move(img);
    return true;
}

// The encoded picture formats other programs offer besides Qt's own image type, in order of preference.
const char *const kEncodedImageTypes[] = {"image/png",  "image/bmp", "image/x-bmp",
                                          "image/jpeg", "image/gif", "image/tiff"};

// Looks at the offered types without decoding, so true does not promise that ImageOf() yields a
// picture.
bool OffersEncodedImage(const QMimeData *md) {
    for (const char *t : kEncodedImageTypes)
        if (md->hasFormat(QString::fromLatin1(t)))
            return true;
    return false;
}

// The picture of a desktop clipboard's data: Qt's image type, else the first encoded picture that decodes.
QImage ImageOf(const QMimeData *md) {
    if (!md)
        return QImage();
    if (md->hasImage()) {
        const QImage q = qvariant_cast<QImage>(md->imageData());
        if (!q.isNull())
            return q;
    }
    for (const char *t : kEncodedImageTypes) {
        const QString type = QString::fromLatin1(t);
        if (!md->hasFormat(type))
            continue;
        const QImage q = QImage::fromData(md->data(type));
        if (!q.isNull())
            return q;
    }
    return QImage();
}

// Hands what this process holds (picture and text together) to the desktop's clipboard.
void Publish() {
    auto &s = State();
    s.published = nullptr;
    QClipboard *cb = DesktopClipboard();
    if (!cb)
        return;
    // One object carries both formats, because setMimeData replaces the whole contents: placing
    // text alone would remove the picture.
    auto *md = new QMimeData; // the clipboard takes ownership
    if (s.image) {
        const QImage q = ToQImage(*s.image);
        if (!q.isNull())
            md->setImageData(q);
    }
    if (s.text)
        md->setText(*s.text);
    // Set before the hand-over, since dataChanged may fire inside setMimeData and its handler must
    // recognise the data as ours.
    s.published = md;
    cb->setMimeData(md);
}

bool HasImage() {
    if (QClipboard *cb = DesktopClipboard(); cb && !DesktopHoldsOurs(cb)) {
        const QMimeData *md = cb->mimeData();
        return md && (md->hasImage() || OffersEncodedImage(md));
    }
    return State().image.has_value();
}

bool HasText() {
    if (QClipboard *cb = DesktopClipboard(); cb && !DesktopHoldsOurs(cb)) {
        const QMimeData *md = cb->mimeData();
        return md && md->hasText();
    }
    return State().text.has_value();
}

} // namespace

// Opening again with the same owner succeeds but is not counted: one CloseClipboard() ends it.
bool OpenClipboard(uint64_t owner) {
    auto &s = State();
    if (s.heldByOther != 0)
        return false;
    if (s.open && s.owner != owner)
        return false;
    s.open = true;
    s.owner = owner;
    return true;
}

bool CloseClipboard() {
    auto &s = State();
    if (!OpenedHere())
        return false;
    s.open = false;
    s.owner = 0;
    return true;
}

bool EmptyClipboard() {
    auto &s = State();
    if (!OpenedHere())
        return false;
    s.image.reset();
    s.text.reset();
    // Forgotten before the clear, so a change signal from it is not taken for our own placement.
    // Such a signal can raise the sequence besides Changed(), so compare sequence numbers for
    // difference, not by how far they moved.
    s.published = nullptr;
    if (QClipboard *cb = DesktopClipboard())
        cb->clear();
    Changed();
    return true;
}

// An owner of 0 gives 0 even while open; IsClipboardOpen() tells the two apart.
uint64_t GetOpenClipboardWindow() {
    const auto &s = State();
    if (s.heldByOther != 0)
        return s.heldByOther;
    return s.open ? s.owner : 0;
}

bool IsClipboardOpen() {
    return OpenedHere();
}

bool IsClipboardFormatAvailable(uint32_t format) {
    switch (format) {
    case CF_BITMAP:
    case CF_DIB:
        return HasImage();
    case CF_TEXT:
        return HasText();
    default:
        return false;
    }
}

bool SetClipboardImage(const ClipImage &image) {
    auto &s = State();
    if (!OpenedHere() || !ValidImage(image))
        return false;
    // Stored first because Publish() reads from the state. Held text stays and is published along
    // with the picture until EmptyClipboard() drops it.
    s.image = image;
    Publish();
    Changed();
    return true;
}

bool SetClipboardText(const QString &text) {
    auto &s = State();
    if (!OpenedHere())
        return false;
    s.text = text;
    Publish();
    Changed();
    return true;
}

// Leaves out untouched when it returns false.
bool GetClipboardText(QString &out) {
    const auto &s = State();
    if (!OpenedHere())
        return false;
    if (QClipboard *cb = DesktopClipboard(); cb && !DesktopHoldsOurs(cb)) {
        const QMimeData *md = cb->mimeData();
        if (!md || !md->hasText())
            return false;
        out = md->text();
        return true;
    }
    if (!s.text)
        return false;
    out = *s.text;
    return true;
}

bool GetClipboardImage(ClipImage &out) {
    const auto &s = State();
    if (!OpenedHere())
        return false;
    // Once another program's data is there, the held picture is not a fallback, even if that data
    // has no picture.
    if (QClipboard *cb = DesktopClipboard(); cb && !DesktopHoldsOurs(cb)) {
        return FromQImage(ImageOf(cb->mimeData()), out);
    }
    if (!s.image)
        return false;
    out = *s.image;
    return true;
}

uint64_t GetClipboardSequenceNumber() {
    // Desktop changes made before watching begins are not counted.
    DesktopClipboard(); // starts watching the desktop's clipboard when there is one
    return State().sequence;
}

// A null listener is ignored; one added twice is called twice per change.
void AddClipboardChangeListener(ClipboardListener listener) {
    if (listener)
        State().listeners.push_back(listener);
}

// A nonzero owner makes opening, setting and reading fail; 0 lifts this, and a clipboard opened
// earlier is open again for its owner.
void SimulateClipboardHeldByOtherWindow(uint64_t otherOwner) {
    State().heldByOther = otherOwner;
}

} // namespace sys
