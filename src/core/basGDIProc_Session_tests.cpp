/*
 * Exercises the export probe, the start and stop protocol, the encoder lookup and the texts for a
 * missing library. SetPresence makes the graphics library appear present, absent or unable to
 * start, so each path runs on one machine. The availability flags, the version number and the
 * message hook are globals shared between tests, so tests set the values they depend on, and some
 * put the flags back at the end.
 */
#include "core/basGDIProc_testkit.h"

using gdiptest::Started;

TEST(DllExportsProc, RealLibrariesAndTheGraphicsLibrary) {
    // Needs a real zlib on the machine, as this name goes through the system loader.
    EXPECT_TRUE(DllExportsProc("libz.so.1", "crc32"));
    EXPECT_FALSE(DllExportsProc("libz.so.1", "NoSuchFunction")); // loads, lacks the export
    EXPECT_FALSE(DllExportsProc("libnosuchlibrary.so", "crc32"));
    gdiplus::SetPresence(gdiplus::Presence::Present);
    EXPECT_TRUE(DllExportsProc("gdiplus.dll", "GdiplusStartup"));
    EXPECT_TRUE(DllExportsProc("GDIPLUS.DLL", "GdiplusStartup"));
    gdiplus::SetPresence(gdiplus::Presence::Absent);
    EXPECT_FALSE(DllExportsProc("gdiplus.dll", "GdiplusStartup"));
    // The probe has to be repeated after each change of presence, because the flag keeps its last
    // result.
    TestGdiPlusAvailability();
    EXPECT_FALSE(gGdiPlusAvailable);
    gdiplus::SetPresence(gdiplus::Presence::Present);
    TestGdiPlusAvailability();
    EXPECT_TRUE(gGdiPlusAvailable);
    EXPECT_FALSE(gGdiPlusStartFailed);
}

TEST(GdiplusStart, TheHolderProtocol) {
    gdiplus::SetPresence(gdiplus::Presence::Present);
    gGdiPlusAvailable = true;
    gGdiPlusStartFailed = false;
    uintptr_t a = 0, b = 0;
    ASSERT_TRUE(GdiplusStartForHolder(a));
    ASSERT_TRUE(GdiplusStartForHolder(b));
    // Two starts give two live tokens, so stopping the first leaves the library running for the
    // second.
    EXPECT_EQ(gdiplus::LiveTokenCount(), 2);
    GdiplusStop(a);
    EXPECT_TRUE(gdiplus::IsStarted()); // each holder stops only its own
    GdiplusStop(b);
    // A failed start clears the flag for the rest of the run; later holders do not try again.
    gdiplus::SetPresence(gdiplus::Presence::StartFails);
    // An arbitrary non-zero value, so that a write on failure would be noticed.
    uintptr_t c = 77;
    EXPECT_FALSE(GdiplusStart(c));
    EXPECT_EQ(c, 77u); // unchanged on failure
    EXPECT_FALSE(GdiplusStartForHolder(c));
    EXPECT_TRUE(gGdiPlusStartFailed);
    EXPECT_FALSE(gGdiPlusAvailable);
    gdiplus::SetPresence(gdiplus::Presence::Present);
    // The library could start again by now, but the cleared flag stops the attempt, and the token
    // count below stays 0.
    EXPECT_FALSE(GdiplusStartForHolder(c));
    EXPECT_EQ(gdiplus::LiveTokenCount(), 0);
    // Puts the flags back for the tests that follow.
    gGdiPlusAvailable = true;
    gGdiPlusStartFailed = false;
}

TEST_F(Started, EncoderLookupGuidsAndWideStrings) {
    gdiplus::CLSID id;
    // The lookup ignores letter case and counts from 1.
    EXPECT_EQ(GetEncoderClsid("IMAGE/PNG", id), 5);
    EXPECT_EQ(id, gdiplus::EncoderPNG);
    EXPECT_EQ(GetEncoderClsid("image/bmp", id), 1);
    const gdiplus::CLSID before = id;
    EXPECT_EQ(GetEncoderClsid("image/x-unknown", id), -1);
    // A failed lookup must leave the caller's identifier as it was.
    EXPECT_EQ(id, before);
    EXPECT_EQ(GuidFromString("{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}"), gdiplus::FrameDimensionTime);
    EXPECT_TRUE(GuidFromString("not a guid").isNull());
    EXPECT_EQ(StringFromWideAddress(u"image/gif"), "image/gif");
    EXPECT_EQ(StringFromWideAddress(u""), "");
    EXPECT_EQ(StringFromWideAddress(nullptr), "");
}

TEST(ReportGdiplusMissing, TheTextsThroughTheHook) {
    QString shown, title;
    int32_t icon = -1;
    // The hook captures local variables by reference, so it has to be removed before this test
    // returns.
    SetGdiplusMessageHook(
        [&](const QString &t, const QString &c, int32_t i) { shown = t, title = c, icon = i; });
    const QString L = "\r\n";
    gGdiPlusStartFailed = false;
    gWinVersion = 20;
    ReportGdiplusMissing("");
    EXPECT_TRUE(shown.startsWith("Cannot proceed to carry out the operation because the" + L));
    EXPECT_EQ(shown, "Cannot proceed to carry out the operation because the" + L +
                         "file GDIplus.dll not found in your system.   If this program" + L +
                         "fails to trace it, please copy one to Windows system folder" + L + "/usr/lib" + L +
                         L + "XP or later should have system-supplied gdiplus.dll in disk." + L + L +
                         "Please refer Help." + L);
    EXPECT_EQ(title, "Quillora");
    EXPECT_EQ(icon, 64);
    ReportGdiplusMissing("Resize");
    EXPECT_TRUE(shown.startsWith("Resize" + L + L + "Cannot proceed"));
    // 6 is below the XP limit of 7 and is not 1, so it reaches the download advice.
    gWinVersion = 6;
    EXPECT_TRUE(
        GdiplusMissingMessage("").text.endsWith("If you don't have gdiplus.dll, you can download one from" +
                                                L + "Microsoft." + L + L + "Please refer Help." + L));
    gWinVersion = 1;
    // The context "x" is expected to be absent from this text.
    EXPECT_EQ(GdiplusMissingMessage("x").text, "Cannot proceed to carry out the operation because the" + L +
                                                   "file GDIplus.dll not found in your system. " + L + L +
                                                   "Note that Win95 users cannot run Microsoft gdiplus.dll." +
                                                   L);
    // A failed start takes precedence over the text for a missing file, whatever the version.
    gGdiPlusStartFailed = true;
    EXPECT_EQ(GdiplusMissingMessage("x").text, "Note that Win95 users cannot run Microsoft gdiplus.dll.");
    EXPECT_EQ(GdiplusMissingMessage("x").icon, 0);
    gWinVersion = 20;
    const GdiplusMessage failed = GdiplusMissingMessage("context not shown");
    EXPECT_EQ(failed.text, "Failed to load gdiplus.dll" + L + L +
                               "(If you have gdiplus.dll in the same folder of this program," + L +
                               "then run the program directly from within that folder.)" + L + L +
                               "Please refer Help.");
    gGdiPlusStartFailed = false;
    SetGdiplusMessageHook(nullptr);
    // With the hook empty the call must simply return.
    ReportGdiplusMissing("nothing shown, nothing breaks");
}
