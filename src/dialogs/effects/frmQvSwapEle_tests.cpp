// The swap window over a stand-in document: the five orders on the image, the preview, Proceed
// without an order, Cancel, the close box and a Cancel that comes while a swap runs.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/effects/frmQvSwapEle.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "platform/gdi/gdi.h"

#include <QTimer>

namespace {

using dlgtest::Convert;
using dlgtest::HaveConvert;
using dlgtest::Rgb;

// These tests drive the swap window through its own handlers and compare the document image, read
// with At, to values worked out separately. SetUp puts a coloured picture in the host before each
// test, and Run opens the window and hands it to a lambda. Proceed is the short path for tests
// that only need one order carried out. The outcome is read from gCancelFlag and from the pixels
// left in the host. Choosing a list entry runs the preview at once, so a test that sets an index
// and then proceeds has run both paths.
class SwapEle : public dlgtest::DialogTest {
protected:
    // With x up to 39 and y up to 29, the channels reach at most 195, 203 and 200 and never fall
    // below 0, so no value wraps in its byte.
    void SetUp() override {
        DialogTest::SetUp();
        // Every channel differs from the others and from pixel to pixel.
        Picture(
            40, 30, [](int x, int y) { return Rgb(x * 5, y * 7, 200 - x - y); }, 77);
    }
    // Opens the window as the document's Effects menu does and lets `act` work it.
    void Run(const std::function<void(frmQvSwapEle &)> &act) {
        DialogTest::Run<frmQvSwapEle>("frmQvSwapEle", act);
    }
    // The list must be set first, because cmdProceed_Click reads the index once at its start and
    // refuses index 0.
    void Proceed(int order) {
        Run([&](frmQvSwapEle &w) {
            w.cboSwap->setListIndex(order);
            w.cmdProceed_Click();
        });
    }
};

// Works out the expected pixel without the window's table. Red sits in the lowest byte, so
// 0x030201 is red 1, green 2, blue 3; order 3 makes that red 3, green 1, blue 2, which is
// 0x020103. The top byte passes through, since a swap writes only the three colour elements.
uint32_t Permuted(uint32_t px, int order) {
    const int r = px & 0xFF, g = (px >> 8) & 0xFF, b = (px >> 16) & 0xFF;
    const uint32_t a = px & 0xFF000000u;
    switch (order) {
    case 1:
        return a | Rgb(b, g, r);
    case 2:
        return a | Rgb(g, r, b);
    case 3:
        return a | Rgb(b, r, g);
    case 4:
        return a | Rgb(g, b, r);
    case 5:
        return a | Rgb(r, b, g);
    }
    // Order 0 and numbers outside 1 to 5 leave the pixel as it is, matching SwapChannels.
    return px;
}

TEST_F(SwapEle, EachOrderMovesTheElementsOfEveryPixelAndKeepsAlpha) {
    // The reference needs its own bitmap, because each Proceed rewrites the host's image in place.
    clsDIB before;
    before.CreateBlankDIB(40, 30);
    before.PaintFromDIBtoDIB(host.Viewport.DIB, before);
    for (int order = 1; order <= 5; ++order) {
        SCOPED_TRACE(order);
        // The picture is drawn again for each order; otherwise order 2 would act on the result of
        // order 1 and no longer match the single reference.
        Picture(
            40, 30, [](int x, int y) { return Rgb(x * 5, y * 7, 200 - x - y); }, 77);
        Proceed(order);
        EXPECT_EQ(gCancelFlag, 0);
        // Steps of 3 check 10 rows of 14 pixels, 140 for each order.
        for (int y = 0; y < 30; y += 3)
            for (int x = 0; x < 40; x += 3)
                ASSERT_EQ(At(x, y), Permuted(At(before, x, y), order)) << x << "," << y;
    }
}

// Orders 1, 2 and 5 exchange two elements and so undo themselves, while 3 and 4 rotate all three
// and undo each other. This is the property a cancelled Proceed relies on to restore the image.
TEST_F(SwapEle, OrdersUndoThemselvesOrEachOtherAndGreyStaysGrey) {
    clsDIB before;
    before.CreateBlankDIB(40, 30);
    before.PaintFromDIBtoDIB(host.Viewport.DIB, before);
    // Order 3 turns (r, g, b) into (b, r, g), and order 4 turns that back into (r, g, b). Order 3
    // twice would give (g, b, r) instead. The picture is not redrawn between pairs, so each pair
    // starts from what the one before restored.
    const std::pair<int, int> pairs[] = {{1, 1}, {2, 2}, {5, 5}, {3, 4}, {4, 3}};
    for (auto [first, second] : pairs) {
        Proceed(first);
        Proceed(second);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(At(x, y), At(before, x, y)) << first << " then " << second;
    }
    // With equal elements no order can change a pixel, so the five runs can share one picture.
    Picture(9, 5, [](int x, int) { return Rgb(x * 20, x * 20, x * 20); });
    for (int order = 1; order <= 5; ++order) {
        Proceed(order);
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(At(x, 2), 0xFF000000u | Rgb(x * 20, x * 20, x * 20));
    }
}

TEST_F(SwapEle, LoadFillsTheListAndPreviewsASmallImageAtItsOwnSizeCentred) {
    // Alpha 0, as in most pictures opened from files: the preview shows the colours as they are.
    Picture(
        40, 30, [](int x, int) { return x < 20 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); }, 0);
    Run([&](frmQvSwapEle &w) {
        ASSERT_EQ(w.cboSwap->ListCount(), 6);
        EXPECT_EQ(w.cboSwap->List(0), QStringLiteral("Original"));
        EXPECT_EQ(w.cboSwap->List(5), QStringLiteral("R.B.G."));
        EXPECT_EQ(w.cboSwap->ListIndex(), 0);
        EXPECT_EQ(w.Caption(), QStringLiteral("Swap Elements Of Pixels"));
        EXPECT_EQ(w.lblSwapElementsOfPixels(1).Caption(), QStringLiteral("Swap \"R.G.B.\" (current) with:"));
        EXPECT_EQ(int(w.picSample.ScaleWidth()), 40);
        EXPECT_EQ(int(w.picSample.ScaleHeight()), 30);
        EXPECT_EQ(int(w.picSample.Left()), (242 - 40) / 2);
        EXPECT_EQ(int(w.picSample.Top()), (242 - 30) / 2);
        // GetPixel gives red in the low byte, so 0x0000FF is red and 0xFF0000 is blue.
        auto shown = [&](int x, int y) { return gdi::GetPixel(w.picSample.hDC(), x, y) & 0xFFFFFF; };
        EXPECT_EQ(shown(5, 10), 0x0000FFu) << "the sample is the image";
        // Setting the index runs cboSwap_Click before it returns, so the new preview can be read
        // on the next line.
        w.cboSwap->setListIndex(1); // B.G.R.: red becomes blue
        EXPECT_EQ(shown(5, 10), 0xFF0000u);
        EXPECT_EQ(shown(30, 10), 0x0000FFu);
        // Going back works because swaps are made in preview_, a copy, and sample_ is never
        // written.
        w.cboSwap->setListIndex(0);
        EXPECT_EQ(shown(5, 10), 0x0000FFu) << "Original shows the unswapped sample again";
        w.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(5, 10) & 0xFFFFFF, 0x0000FFu) << "the preview never touches the image";
}

TEST_F(SwapEle, ProceedWithoutAnOrderAsksAndStaysOpen) {
    // The answer is queued before the window runs, so it is ready when cmdProceed_Click shows its
    // message.
    ui::MsgBoxService::PushAnswer(ui::vbOK);
    bool stillOpen = false;
    Run([&](frmQvSwapEle &w) {
        w.cmdProceed_Click();
        stillOpen = w.IsLoaded();
        w.cmdCancel_Click();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, QStringLiteral("No swap selected yet."));
    EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));
    EXPECT_EQ(gCancelFlag, -1);
}

TEST_F(SwapEle, TheCloseBoxIsCancel) {
    Run([&](frmQvSwapEle &w) {
        w.cboSwap->setListIndex(2);
        EXPECT_TRUE(w.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1) << "the opener must not record an undo step";
}

// The swap runs to its end even when cancelled, and the inverse order then restores the pixels.
// Pixel (7, 9) is (35, 63, 184) and would be (184, 35, 63) if order 3 stayed in place.
TEST_F(SwapEle, ACancelWhileTheSwapRunsWaitsForItsEndAndLeavesTheImage) {
    const uint32_t before = At(7, 9);
    bool busySeen = false;
    Run([&](frmQvSwapEle &w) {
        // The order is chosen before the timer is queued, so the preview it causes is over and the
        // timer can only fire during Proceed.
        w.cboSwap->setListIndex(3);
        // Pressed while the run lets events through: the close box and Cancel both wait.
        QTimer::singleShot(0, [&] {
            // Proves that the timer fired inside the run and not after it.
            busySeen = w.Busy();
            EXPECT_FALSE(w.UnloadWith(ui::vbFormControlMenu));
            w.cmdCancel_Click();
            // The undo must still use the inverse of order 3, which Proceed holds in a local,
            // whatever the list shows by then.
            w.cboSwap->setListIndex(1); // another choice is refused while busy
        });
        w.cmdProceed_Click();
    });
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_EQ(At(7, 9), before) << "the cancelled swap is taken back";
}

TEST_F(SwapEle, AnEmptyImageIsLeftAloneAndEndsAsCancel) {
    host.Viewport.DIB.ClearUp();
    // The global size is cleared with the bitmap, so the host describes an image that does not
    // exist.
    gImageWidth = gImageHeight = 0;
    Proceed(1);
    EXPECT_EQ(gCancelFlag, -1);
    // SwapChannels can be called on a window that was never shown; with no bitmap it returns
    // before it touches the progress bar.
    frmQvSwapEle w;
    clsDIB none;
    EXPECT_FALSE(w.SwapChannels(none, 1));
}

TEST_F(SwapEle, EachOrderMatchesImageMagicksChannelReorderOnAPhoto) {
    if (!HaveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const int W = 120, H = 90;
    const QString photo = dir.path() + QStringLiteral("/photo.ppm");
    // One command writes the picture to the file and sends the same pixels to standard output, so
    // both sides start from equal data. The fixed seed makes the picture repeatable.
    const QByteArray src = Convert({QStringLiteral("-seed"), QStringLiteral("3"), QStringLiteral("-size"),
                                    QStringLiteral("%1x%2").arg(W).arg(H), QStringLiteral("plasma:fractal"),
                                    QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("-write"),
                                    photo, QStringLiteral("rgb:-")});
    ASSERT_EQ(src.size(), W * H * 3);
    // The old channel (0 red, 1 green, 2 blue) that becomes the new red, green and blue, by order.
    const int from[6][3] = {{0, 1, 2}, {2, 1, 0}, {1, 0, 2}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}};
    for (int order = 1; order <= 5; ++order) {
        SCOPED_TRACE(order);
        Picture(W, H, [&](int x, int y) {
            const auto *p = reinterpret_cast<const uint8_t *>(src.constData()) + (size_t(y) * W + x) * 3;
            return Rgb(p[0], p[1], p[2]);
        });
        Proceed(order);
        ASSERT_EQ(gCancelFlag, 0);
        QStringList args{photo, QStringLiteral("-separate")};
        // The clones are added behind the three separated channels, so indexes 0 to 2 stay valid
        // until those are deleted. Combine then takes the clones as red, green and blue.
        for (int k = 0; k < 3; ++k)
            args << QStringLiteral("(") << QStringLiteral("-clone") << QString::number(from[order][k])
                 << QStringLiteral(")");
        args << QStringLiteral("-delete") << QStringLiteral("0-2") << QStringLiteral("-combine")
             << QStringLiteral("-depth") << QStringLiteral("8") << QStringLiteral("rgb:-");
        const QByteArray want = Convert(args);
        ASSERT_EQ(want.size(), W * H * 3);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto *p = reinterpret_cast<const uint8_t *>(want.constData()) + (size_t(y) * W + x) * 3;
                // The raw stream carries no alpha, so the top byte is masked off.
                ASSERT_EQ(At(x, y) & 0xFFFFFF, Rgb(p[0], p[1], p[2])) << x << "," << y;
            }
    }
}

} // namespace
