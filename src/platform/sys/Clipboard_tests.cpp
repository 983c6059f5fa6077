/*
 * Exercises the clipboard through its public functions: who may open it, what may change while it
 * is open, how text and picture share it, and how changes are counted and announced. The clipboard
 * is one store for the whole process, so the fixture resets it around each test. MakeImage builds
 * pictures with a known byte pattern and Same compares them after a round trip. The last test may
 * create a QGuiApplication of its own, which also brings the desktop's clipboard into play.
 */
#include "platform/sys/Clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The bytes rise by 7 and wrap at 256, so no value repeats within the first 256 bytes and a
// swapped channel, pixel or row shows up in a comparison. With seed 40, byte 20 is 40 + 140 = 180.
sys::ClipImage MakeImage(int w, int h, uint8_t seed) {
    sys::ClipImage img;
    img.width = w;
    img.height = h;
    img.bgra.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < img.bgra.size(); ++i)
        img.bgra[i] = uint8_t(seed + 7 * i);
    return img;
}

// Compares the fourth byte of each pixel too, so a lost or altered alpha counts as a difference.
bool Same(const sys::ClipImage &a, const sys::ClipImage &b) {
    return a.width == b.width && a.height == b.height && a.bgra == b.bgra;
}

// Global because a listener is a plain function pointer and can carry no state of its own.
int gNotified = 0;
void CountChange() {
    ++gNotified;
}

// Every test starts and ends with a closed, empty clipboard that nobody else holds.
class Clipboard : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        // The simulated holder goes first: while it holds the clipboard, CloseClipboard returns
        // false, which would end the loop at once, and the OpenClipboard after it would fail.
        sys::SimulateClipboardHeldByOtherWindow(0);
        while (sys::CloseClipboard()) {
        }
        ASSERT_TRUE(sys::OpenClipboard(1));
        // Emptying needs an open clipboard, hence the open and close around it. It also notifies
        // listeners, so counts are only meaningful from a point after SetUp.
        ASSERT_TRUE(sys::EmptyClipboard());
        ASSERT_TRUE(sys::CloseClipboard());
    }
};

} // namespace

TEST_F(Clipboard, OpenAndCloseFollowTheOwner) {
    EXPECT_EQ(sys::GetOpenClipboardWindow(), 0u);
    EXPECT_FALSE(sys::IsClipboardOpen());
    ASSERT_TRUE(sys::OpenClipboard(7));
    EXPECT_EQ(sys::GetOpenClipboardWindow(), 7u);
    EXPECT_TRUE(sys::IsClipboardOpen());
    EXPECT_FALSE(sys::OpenClipboard(8)) << "held open by another owner";
    EXPECT_EQ(sys::GetOpenClipboardWindow(), 7u);
    // Opening again does not nest: the single close below ends both opens, and the next one
    // returns false.
    EXPECT_TRUE(sys::OpenClipboard(7)) << "the same owner may open it again";
    EXPECT_TRUE(sys::CloseClipboard());
    EXPECT_FALSE(sys::CloseClipboard()) << "already closed";
    EXPECT_EQ(sys::GetOpenClipboardWindow(), 0u);

    // Opened without a window: open, but no window to name; others are still kept out.
    ASSERT_TRUE(sys::OpenClipboard(0));
    EXPECT_TRUE(sys::IsClipboardOpen());
    EXPECT_EQ(sys::GetOpenClipboardWindow(), 0u);
    EXPECT_FALSE(sys::OpenClipboard(5));
    EXPECT_TRUE(sys::CloseClipboard());
}

TEST_F(Clipboard, ContentsChangeOnlyWhileOpen) {
    const auto img = MakeImage(3, 2, 1);
    sys::ClipImage out;
    EXPECT_FALSE(sys::EmptyClipboard());
    EXPECT_FALSE(sys::SetClipboardImage(img));
    // Asked after the refused placement, this shows that nothing was stored by it.
    EXPECT_FALSE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP));

    ASSERT_TRUE(sys::OpenClipboard(1));
    ASSERT_TRUE(sys::SetClipboardImage(img));
    ASSERT_TRUE(sys::CloseClipboard());
    EXPECT_FALSE(sys::GetClipboardImage(out)) << "reading needs an open clipboard too";
    EXPECT_TRUE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP)) << "asking does not";
}

TEST_F(Clipboard, ImagesAndTheirFormats) {
    const auto img = MakeImage(3, 2, 10);
    ASSERT_TRUE(sys::OpenClipboard(1));
    ASSERT_TRUE(sys::SetClipboardImage(img));
    sys::ClipImage out;
    ASSERT_TRUE(sys::GetClipboardImage(out));
    EXPECT_TRUE(Same(out, img));
    ASSERT_TRUE(sys::CloseClipboard());

    EXPECT_TRUE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP));
    EXPECT_TRUE(sys::IsClipboardFormatAvailable(sys::CF_DIB));
    // Only a picture was placed, so text (1) is not offered either, and 0 is none of the listed
    // formats.
    for (uint32_t f :
         {uint32_t(sys::CF_METAFILEPICT), uint32_t(sys::CF_PALETTE), uint32_t(sys::CF_ENHMETAFILE), 1u, 0u})
        EXPECT_FALSE(sys::IsClipboardFormatAvailable(f)) << f;

    // A later placement replaces the picture; sizes that disagree with the bytes are refused and
    // leave it alone.
    ASSERT_TRUE(sys::OpenClipboard(2));
    const auto other = MakeImage(1, 4, 99);
    ASSERT_TRUE(sys::SetClipboardImage(other));
    auto bad = MakeImage(2, 2, 0);
    // A 2 by 2 picture needs 16 bytes; this leaves 15.
    bad.bgra.pop_back();
    EXPECT_FALSE(sys::SetClipboardImage(bad));
    EXPECT_FALSE(sys::SetClipboardImage(sys::ClipImage{}));
    ASSERT_TRUE(sys::GetClipboardImage(out));
    EXPECT_TRUE(Same(out, other));

    ASSERT_TRUE(sys::EmptyClipboard());
    EXPECT_FALSE(sys::GetClipboardImage(out));
    EXPECT_FALSE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP));
    EXPECT_FALSE(sys::IsClipboardFormatAvailable(sys::CF_DIB));
    ASSERT_TRUE(sys::CloseClipboard());
}

TEST_F(Clipboard, TextAndPictureStayTogetherUntilEmptied) {
    const auto img = MakeImage(2, 2, 5);
    ASSERT_TRUE(sys::OpenClipboard(1));
    // Placed before the picture, so that the reads below show a picture replacing only a picture.
    // The line ends must come back as they went in, CR and LF both.
    ASSERT_TRUE(sys::SetClipboardText(QStringLiteral("a\r\nb\r\n")));
    ASSERT_TRUE(sys::SetClipboardImage(img));
    QString text;
    ASSERT_TRUE(sys::GetClipboardText(text));
    EXPECT_EQ(text, QStringLiteral("a\r\nb\r\n"));
    sys::ClipImage out;
    ASSERT_TRUE(sys::GetClipboardImage(out));
    EXPECT_TRUE(Same(out, img));
    ASSERT_TRUE(sys::CloseClipboard());
    EXPECT_TRUE(sys::IsClipboardFormatAvailable(sys::CF_TEXT));
    EXPECT_FALSE(sys::SetClipboardText(QStringLiteral("closed"))); // only while open

    ASSERT_TRUE(sys::OpenClipboard(1));
    ASSERT_TRUE(sys::EmptyClipboard());
    EXPECT_FALSE(sys::GetClipboardText(text));
    ASSERT_TRUE(sys::CloseClipboard());
    EXPECT_FALSE(sys::IsClipboardFormatAvailable(sys::CF_TEXT));
}

TEST_F(Clipboard, AnotherWindowHoldingItOpenKeepsUsOut) {
    ASSERT_TRUE(sys::OpenClipboard(1));
    ASSERT_TRUE(sys::SetClipboardImage(MakeImage(1, 1, 0)));
    ASSERT_TRUE(sys::CloseClipboard());

    sys::SimulateClipboardHeldByOtherWindow(99);
    EXPECT_EQ(sys::GetOpenClipboardWindow(), 99u);
    EXPECT_FALSE(sys::OpenClipboard(1));
    // Tells only whether this process has it open, unlike GetOpenClipboardWindow, which names the
    // other holder.
    EXPECT_FALSE(sys::IsClipboardOpen());
    EXPECT_FALSE(sys::EmptyClipboard());
    EXPECT_FALSE(sys::CloseClipboard()) << "not ours to close";
    EXPECT_TRUE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP));

    sys::SimulateClipboardHeldByOtherWindow(0);
    EXPECT_EQ(sys::GetOpenClipboardWindow(), 0u);
    EXPECT_TRUE(sys::OpenClipboard(1));
    EXPECT_TRUE(sys::CloseClipboard());
}

TEST_F(Clipboard, ChangesAreCountedAndAnnounced) {
    static bool added = false;
    // Listeners cannot be removed, so a second registration, when the tests are repeated in one
    // process, would count each change twice.
    if (!added)
        sys::AddClipboardChangeListener(&CountChange);
    added = true;
    gNotified = 0;
    const uint64_t s0 = sys::GetClipboardSequenceNumber();
    ASSERT_TRUE(sys::OpenClipboard(1));
    EXPECT_EQ(sys::GetClipboardSequenceNumber(), s0) << "opening changes nothing";
    ASSERT_TRUE(sys::EmptyClipboard());
    EXPECT_EQ(gNotified, 1);
    ASSERT_TRUE(sys::SetClipboardImage(MakeImage(2, 2, 3)));
    EXPECT_EQ(gNotified, 2);
    EXPECT_FALSE(sys::SetClipboardImage(sys::ClipImage{}));
    EXPECT_EQ(gNotified, 2) << "a refused placement changes nothing";
    ASSERT_TRUE(sys::CloseClipboard());
    // A lower bound, for the one empty and the one placement; changes seen on the desktop's
    // clipboard may add to the number.
    EXPECT_GE(sys::GetClipboardSequenceNumber(), s0 + 2);
}

// With a GUI application the desktop's clipboard sees our pictures (opaque) and we see theirs.
TEST_F(Clipboard, MirrorsTheDesktopClipboard) {
    // Qt allows one application object per process, so a non-GUI one cannot be joined by the
    // QGuiApplication needed here.
    if (QCoreApplication::instance() && !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        GTEST_SKIP() << "a non-GUI application exists";
    // Must be set before the application is constructed, which is when Qt picks its platform. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are
    // static.
    static int argc = 1;
    static char name[] = "Clipboard_tests";
    static char *argv[] = {name, nullptr};
    // An application made here is destroyed when the test body ends, so TearDown then runs without
    // one.
    std::unique_ptr<QGuiApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QGuiApplication>(argc, argv);
    QClipboard *cb = QGuiApplication::clipboard();
    ASSERT_NE(cb, nullptr);

    // Ours, as the desktop sees it: the same colours, opaque; we read back our own bytes.
    sys::ClipImage img = MakeImage(3, 2, 40);
    // A fourth byte of 0 tells the two copies apart: the desktop must see 255, while our own read
    // must still give 0.
    for (size_t i = 3; i < img.bgra.size(); i += 4)
        img.bgra[i] = 0;
    ASSERT_TRUE(sys::OpenClipboard(1));
    ASSERT_TRUE(sys::SetClipboardImage(img));
    ASSERT_TRUE(sys::CloseClipboard());
    const QImage seen = cb->image();
    ASSERT_EQ(seen.size(), QSize(3, 2));
    // The last pixel, at byte offset (1 * 3 + 2) * 4 = 20, holds blue 180, green 187 and red 194,
    // so the desktop should show qRgba(194, 187, 180, 255).
    const QRgb p = seen.pixel(2, 1);
    const uint8_t *q = img.bgra.data() + (1 * 3 + 2) * 4;
    EXPECT_EQ(p, qRgba(q[2], q[1], q[0], 255));
    sys::ClipImage out;
    ASSERT_TRUE(sys::OpenClipboard(1));
    ASSERT_TRUE(sys::GetClipboardImage(out));
    EXPECT_TRUE(Same(out, img));
    ASSERT_TRUE(sys::CloseClipboard());

    // Another program's picture.
    const uint64_t before = sys::GetClipboardSequenceNumber();
    QImage theirs(2, 1, QImage::Format_ARGB32);
    theirs.setPixel(0, 0, qRgba(10, 20, 30, 128));
    theirs.setPixel(1, 0, qRgba(200, 100, 50, 255));
    cb->setImage(theirs);
    EXPECT_GT(sys::GetClipboardSequenceNumber(), before);
    EXPECT_TRUE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP));
    ASSERT_TRUE(sys::OpenClipboard(1));
    ASSERT_TRUE(sys::GetClipboardImage(out));
    EXPECT_EQ(out.width, 2);
    EXPECT_EQ(out.height, 1);
    // Blue comes first, so qRgba(10, 20, 30, 128) reads back as 30, 20, 10, 128. The alpha of a
    // picture from the desktop is kept, not made opaque.
    EXPECT_EQ(out.bgra, (std::vector<uint8_t>{30, 20, 10, 128, 50, 100, 200, 255}));
    ASSERT_TRUE(sys::CloseClipboard());

    // Text only: no picture formats. Emptying empties the desktop's clipboard.
    cb->setText(QStringLiteral("text"));
    // The text replaced the desktop's picture, and the picture read from there earlier must not
    // linger as an offer.
    EXPECT_FALSE(sys::IsClipboardFormatAvailable(sys::CF_BITMAP));
    EXPECT_FALSE(sys::IsClipboardFormatAvailable(sys::CF_DIB));
    ASSERT_TRUE(sys::OpenClipboard(1));
    EXPECT_FALSE(sys::GetClipboardImage(out));
    ASSERT_TRUE(sys::EmptyClipboard());
    ASSERT_TRUE(sys::CloseClipboard());
    EXPECT_TRUE(cb->text().isEmpty());
}
