/*
 * Checks the session protocol, the GUID text conversions and the encoder list. Tokens and the
 * presence switch are global state shared by the tests of one program run, so a test has to leave
 * no token live and the switch on Present. The encoder test relies on its fixture for the live
 * token.
 */
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/gdiplus_testkit.h"

using namespace gdiplus;

TEST(GdiplusSession, TokensPresenceAndObjectsNeedASession) {
    SetPresence(Presence::Present);
    EXPECT_FALSE(IsStarted());
    EXPECT_EQ(Image::Create(4, 4, PixelFormat32bppARGB), nullptr); // no session: nothing is made
    const GdiplusStartupInput in;
    uintptr_t a = 0, b = 0;
    ASSERT_EQ(GdiplusStartup(&a, &in, nullptr), Status::Ok);
    ASSERT_EQ(GdiplusStartup(&b, &in, nullptr), Status::Ok);
    EXPECT_NE(a, b);
    EXPECT_EQ(LiveTokenCount(), 2);
    GdiplusShutdown(a);
    EXPECT_TRUE(IsStarted()); // b still holds it
    EXPECT_NE(Image::Create(4, 4, PixelFormat32bppARGB), nullptr);
    GdiplusShutdown(b);
    GdiplusShutdown(b); // unknown tokens are ignored
    EXPECT_FALSE(IsStarted());

    GdiplusStartupInput v2;
    v2.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&a, &v2, nullptr), Status::UnsupportedGdiplusVersion);
    SetPresence(Presence::StartFails);
    EXPECT_EQ(GdiplusStartup(&a, &in, nullptr), Status::GenericError);
    // StartFails leaves the export probe true; Absent below turns that off as well.
    EXPECT_TRUE(LibraryExports("GdiplusStartup"));
    SetPresence(Presence::Absent);
    EXPECT_FALSE(LibraryExports("GdiplusStartup"));
    // Puts the global switch back for the tests that follow.
    SetPresence(Presence::Present);
    EXPECT_TRUE(LibraryExports("GdiplusStartup"));
    EXPECT_FALSE(LibraryExports("NoSuchEntry"));
}

TEST(GdiplusSession, GuidText) {
    GUID g;
    // The lower-case digits in the first group show that both cases are read.
    ASSERT_TRUE(CLSIDFromString("{557cf406-1A04-11D3-9A73-0000F81EF32E}", g));
    EXPECT_EQ(g, EncoderPNG);
    EXPECT_EQ(StringFromCLSID(FrameDimensionPage), "{7462DC86-6180-4C7E-8E3F-EE7333A7A483}");
    const GUID before = g;
    // The later entries break one rule each: no braces, one digit short (37 characters), a plus in
    // place of a dash, a G among the digits.
    for (const char *bad :
         {"", "557CF406-1A04-11D3-9A73-0000F81EF32E", "{557CF406-1A04-11D3-9A73-0000F81EF32}",
          "{557CF406+1A04-11D3-9A73-0000F81EF32E}", "{557CF4G6-1A04-11D3-9A73-0000F81EF32E}"}) {
        EXPECT_FALSE(CLSIDFromString(bad, g)) << bad;
        EXPECT_EQ(g, before);
    }
}

using Session = gptest::Session;

TEST_F(Session, EncoderList) {
    uint32_t n = 0, size = 0;
    ASSERT_EQ(GetImageEncodersSize(&n, &size), Status::Ok);
    // Stops the test on a mismatch, because list[4] below needs five records.
    ASSERT_EQ(n, 5u);
    std::vector<ImageCodecInfo> list(n);
    EXPECT_EQ(GetImageEncoders(n, size - 1, list.data()), Status::InsufficientBuffer);
    ASSERT_EQ(GetImageEncoders(n, size, list.data()), Status::Ok);
    std::vector<QString> mimes;
    for (const auto &e : list)
        mimes.push_back(QString::fromUtf16(e.MimeType));
    EXPECT_EQ(mimes,
              (std::vector<QString>{"image/bmp", "image/jpeg", "image/gif", "image/tiff", "image/png"}));
    EXPECT_EQ(list[4].Clsid, EncoderPNG);
}
