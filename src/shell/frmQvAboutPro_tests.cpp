// The about window in both roles, the system-information report and its enciphered copy, and the
// acknowledgement window.
#include "shell/ShellTestSupport.h"
#include "shell/clsRC4.h"
#include "shell/frmQvAboutPro.h"
#include "shell/frmQvAcknowledge.h"

#include "core/basINI.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Text1252.h"
#include "platform/ui/Screen.h"

#include <QFile>

#include <sys/stat.h>

using shelltest::ShellTest;

TEST_F(ShellTest, SplashAndDialogRoles) {
    gScreenDpiX = gScreenDpiY = 96;
    gSplashMode = -1;
    {
        frmQvAboutPro f;
        f.Show();
        EXPECT_TRUE(f.Caption().isEmpty());
        EXPECT_EQ(f.BorderStyle(), ui::vbBSNone);
        EXPECT_FALSE(f.cmdOK.Visible());
        EXPECT_FALSE(f.CmdSystemInfo.Visible());
        EXPECT_TRUE(f.picAbout(1).Visible());
        EXPECT_FALSE(f.picAbout(0).Visible());
        EXPECT_EQ(f.lblNotice(0).ForeColor(), 0xFFFFFF);
        EXPECT_EQ(f.picAbout(1).Width(), 350);
        f.Unload();
    }
    gSplashMode = 0;
    gScreenDpiX = gScreenDpiY = 120;
    frmQvAboutPro f;
    f.Show();
    EXPECT_EQ(f.Caption(), QStringLiteral("Quillora"));
    EXPECT_TRUE(f.picAbout(0).Visible());
    EXPECT_EQ(f.picAbout(0).Width(), 438); // 350 x 1.25, halves to even
    EXPECT_EQ(f.picAbout(0).Height(), 96);
    EXPECT_EQ(f.mWinVersion, 20);
    EXPECT_GT(f.mTotalPhys, 0u);
    f.cmdOK.setValue(true);
    EXPECT_FALSE(f.IsLoaded());
    gScreenDpiX = gScreenDpiY = 96;
}

TEST(AboutReport, NumbersAndDepths) {
    EXPECT_EQ(frmQvAboutPro::GetPercentFree(1000, 375), 38);
    EXPECT_EQ(frmQvAboutPro::GetPercentFree(1000, 365), 36);
    EXPECT_EQ(frmQvAboutPro::GetPercentFree(0, 5), 0);
    EXPECT_EQ(frmQvAboutPro::FormatMB(uint64_t(2047.5 * 1048576), QLocale(QLocale::English)),
              QStringLiteral("2,047.5"));
    EXPECT_TRUE(frmQvAboutPro::ColorDepthText(15).isEmpty());
    EXPECT_EQ(frmQvAboutPro::ColorDepthText(24), QStringLiteral("24 BPP (True color)"));
}

TEST_F(ShellTest, SystemInfoLeavesOnlyTheEncipheredCopy) {
    gSplashMode = 0;
    frmQvAboutPro f;
    f.Show();
    f.CmdSystemInfo_Click();
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].title, f.ReportTitle());
    EXPECT_TRUE(
        ui::MsgBoxService::Log()[0].prompt.contains(QStringLiteral("Prog Data Path:   ") + gDataFolder));
    const QString enc = gDataFolder + QStringLiteral("zzSysInfoC.enc");
    EXPECT_FALSE(QFile::exists(gDataFolder + QStringLiteral("zzSysInfoC.txt")));
    ASSERT_TRUE(QFile::exists(enc));
    // Deciphered with the default key it is the plain report.
    auto bytes = *sys::ReadFileBytes(enc);
    clsRC4 rc4;
    rc4.DecryptByte(bytes, QStringLiteral("Pelican5"));
    const QString plain =
        sys::FromCp1252(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("----------\r\n")));
    EXPECT_TRUE(plain.endsWith(QStringLiteral("\r\n----------\r\n")));
    const QString date = plain.mid(12, 10);
    EXPECT_EQ(plain, f.ReportFileText(date));

    // The key comes from the settings file when it names one.
    WriteIniString(QStringLiteral("SysInfo"), QStringLiteral("ReportKey"), QStringLiteral("Heron7"), ini());
    f.CmdSystemInfo_Click();
    bytes = *sys::ReadFileBytes(enc);
    rc4.DecryptByte(bytes, QStringLiteral("Heron7"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(bytes.data()), 10), QByteArray("----------"));

    // A read-only copy from before is kept, and the memo says so.
    chmod(enc.toLocal8Bit().constData(), 0444);
    ui::MsgBoxService::ClearLog();
    f.CmdSystemInfo_Click();
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 2u);
    EXPECT_EQ(ui::MsgBoxService::Log()[1].prompt, QStringLiteral("Memo only:  Info not saved to file."));
    EXPECT_FALSE(QFile::exists(gDataFolder + QStringLiteral("zzSysInfoC.txt")));
    chmod(enc.toLocal8Bit().constData(), 0644);
}

TEST_F(ShellTest, AcknowledgementText) {
    gFreeImageVersion.clear();
    frmQvAcknowledge f;
    f.Show();
    EXPECT_EQ(f.Caption(), QStringLiteral("Acknowledgement"));
    EXPECT_TRUE(f.lblText.Caption().contains(QStringLiteral("FreeImage.dll  v.\r\n\r\nSee ")));
    EXPECT_TRUE(frmQvAcknowledge::AcknowledgementText(QStringLiteral("3.18.0"))
                    .startsWith(QStringLiteral(
                        "For loading of JP2/J2K, PSD, PICT, JNG, PDM, HDR and EXR, the program")));
    f.cmdOK_Click();
    EXPECT_FALSE(f.IsLoaded());
}

TEST_F(ShellTest, AcknowledgementOpensInTheMiddleOfTheMainWindow) {
    ui::Form main(QStringLiteral("frmQvMainPro"));
    main.Move(1500, 1200, 12000, 9000);
    main.Show();
    frmQvAcknowledge f;
    f.Load();
    EXPECT_NEAR(f.Left() + f.Width() / 2, main.Left() + main.Width() / 2, 30);
    EXPECT_NEAR(f.Top() + f.Height() / 2, main.Top() + main.Height() / 2, 30);
    f.Unload();
    main.Unload();
    // Without the main window on screen: the middle of the screen.
    f.Load();
    EXPECT_NEAR(f.Left() + f.Width() / 2, ui::Screen::Width() / 2, 30);
    f.Unload();
}

TEST_F(ShellTest, WithoutADataFolderTheReportStaysAMemo) {
    gDataFolder.clear();
    frmQvAboutPro f;
    f.Load();
    ui::MsgBoxService::ClearLog();
    f.CmdSystemInfo_Click();
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 2u);
    EXPECT_EQ(ui::MsgBoxService::Log()[1].prompt, QStringLiteral("Memo only:  Info not saved to file."));
    EXPECT_FALSE(QFile::exists(QStringLiteral("zzSysInfoC.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("zzSysInfoC.enc")));
    f.Unload();
}
