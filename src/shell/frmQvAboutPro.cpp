// The about window and start-up splash, and the system-information report.
#include "shell/frmQvAboutPro.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/Text1252.h"
#include "platform/ui/App.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"
#include "shell/basQvRegPro.h"
#include "shell/basWinVer.h"
#include "shell/clsRC4.h"

#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

// The design pictures, drawn here: the two banners and the lower panel of the splash.
QImage BannerImage(bool splash) {
    QImage img(350, 77, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 350, 77);
    g.setColorAt(0, splash ? QColor(20, 40, 90) : QColor(230, 236, 248));
    g.setColorAt(1, splash ? QColor(70, 20, 80) : QColor(190, 205, 235));
    p.fillRect(img.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    // A quill: a slanted feather over an ink stroke.
    p.setPen(Qt::NoPen);
    p.setBrush(splash ? QColor(240, 200, 90) : QColor(40, 70, 150));
    QPolygonF feather;
    feather << QPointF(22, 66) << QPointF(70, 8) << QPointF(84, 12) << QPointF(30, 66);
    p.drawPolygon(feather);
    p.setPen(QPen(splash ? QColor(255, 255, 255) : QColor(20, 30, 80), 2));
    p.drawLine(QPointF(18, 70), QPointF(110, 70));
    QFont f(QStringLiteral("Sans Serif"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    p.setPen(splash ? QColor(255, 255, 255) : QColor(20, 30, 80));
    p.drawText(QRectF(110, 6, 236, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillora"));
    return img;
}

QImage LowerPanelImage() {
    QImage img(354, 188, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 0, 188);
    g.setColorAt(0, QColor(70, 20, 80));
    g.setColorAt(1, QColor(10, 10, 30));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(255, 255, 255, 40));
    for (int x = -188; x < 354; x += 14)
        p.drawLine(x, 188, x + 188, 0);
    return img;
}

uint64_t MemInfoBytes(const QByteArray &all, const char *key) {
    for (const QByteArray &line : all.split('\n'))
        if (line.startsWith(key)) {
            bool ok = false;
            const qulonglong kb =
                line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').value(0).toULongLong(&ok);
            return ok ? uint64_t(kb) * 1024u : 0u;
        }
    return 0;
}

} // namespace

frmQvAboutPro::frmQvAboutPro()
    : ui::Form(QStringLiteral("frmQvAboutPro")), picLower(*this, QStringLiteral("picLower")),
      picCmdSystemInfoContainer(picLower, QStringLiteral("picCmdSystemInfoContainer")),
      CmdSystemInfo(picCmdSystemInfoContainer, QStringLiteral("CmdSystemInfo")),
      picCmdOKContainer(picLower, QStringLiteral("picCmdOKContainer")),
      cmdOK(picCmdOKContainer, QStringLiteral("cmdOK")), picTemp(*this, QStringLiteral("picTemp")) {
    setCaption(QStringLiteral("Quillora"));
    setBorderStyle(ui::vbFixedDialog);
    setScaleMode(ui::vbPixels);
    for (int16_t i = 0; i <= 1; ++i) {
        ui::PictureBox &b = picAbout.Add(i, *this);
        b.setBorderStyle(0);
        b.setScaleMode(ui::vbPixels);
        b.setAutoRedraw(true);
        b.Move(2, 2, 350, 77);
        ui::Label &l = lblVersion.Add(i, b);
        l.Move(i == 0 ? 128 : 129, 54, 200, 16);
        QFont f(QStringLiteral("Sans Serif"));
        f.setPointSizeF(8.25);
        f.setBold(true);
        l.setFont(f);
        l.setForeColor(0xFF0000);
        l.setVisible(false);
    }
    picAbout(0).setPicture(ui::Pictures::FromQImage(BannerImage(false)));
    picAbout(1).setPicture(ui::Pictures::FromQImage(BannerImage(true)));
    picLower.setBorderStyle(0);
    picLower.setScaleMode(ui::vbPixels);
    picLower.setAutoRedraw(true);
    picLower.Move(2, 79, 354, 188);
    picLower.setPicture(ui::Pictures::FromQImage(LowerPanelImage()));
    static const char *const notices[] = {"Brackwell\u00AE", "Quillora - pictures, icons and animations"};
    for (int16_t i = 0; i <= 1; ++i) {
        ui::Label &l = lblNotice.Add(i, picLower);
        l.setCaption(QString::fromUtf8(notices[i]));
        l.Move(16, 20 + i * 16, 320, 14);
        QFont f(QStringLiteral("Serif"));
        f.setPointSizeF(6.75);
        l.setFont(f);
        l.setForeColor(0x404040);
        l.setVisible(false);
    }
    picCmdSystemInfoContainer.setBorderStyle(0);
    picCmdSystemInfoContainer.Move(16, 140, 150, 34);
    CmdSystemInfo.setCaption(QStringLiteral("&System Info"));
    CmdSystemInfo.Move(0, 0, 2250, 510);
    CmdSystemInfo.Click.connect([this] { CmdSystemInfo_Click(); });
    picCmdOKContainer.setBorderStyle(0);
    picCmdOKContainer.Move(230, 140, 110, 34);
    cmdOK.setCaption(QStringLiteral("OK"));
    cmdOK.Move(0, 0, 1650, 510);
    cmdOK.setDefault(true);
    cmdOK.setCancel(true);
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    picTemp.setVisible(false);
    picTemp.setBorderStyle(0);
    picTemp.setScaleMode(ui::vbPixels);
    picTemp.setAutoRedraw(true);
}

void frmQvAboutPro::Form_Load() {
    const bool splash = gSplashMode != 0;
    ui::DoEvents();
    // Layout: the banners at 2, 2 and the lower panel directly under banner 0.
    for (int16_t i = 0; i <= 1; ++i) {
        picAbout(i).setAutoSize(false);
        picAbout(i).Move(2, 2);
    }
    picLower.setAutoSize(false);
    picLower.Move(picAbout(0).Left(), picAbout(0).Top() + picAbout(0).Height(), picAbout(0).Width());
    picAbout(0).setVisible(!splash);
    picAbout(1).setVisible(splash);

    if (gScreenDpiX > 100) {
        const double fx = gScreenDpiX / 96.0, fy = gScreenDpiY / 96.0;
        for (int16_t i = 0; i <= 1; ++i) {
            ui::PictureBox &b = picAbout(i);
            const int32_t w = num::CLng(b.Width() * fx), h = num::CLng(b.Height() * fy);
            picTemp.Move(0, 0, w, h);
            picTemp.PaintPicture(b.Picture().get(), 0, 0, w, h);
            picTemp.setPicture(picTemp.Image());
            b.setPicture(nullptr);
            b.Move(b.Left(), b.Top(), w, h);
            b.PaintPicture(picTemp.Picture().get(), 0, 0);
            b.setPicture(b.Image());
        }
        picLower.Move(picAbout(0).Left(), picAbout(0).Top() + picAbout(0).Height() + 2, picAbout(0).Width());
        if (splash) {
            const gdi::PicturePtr design = picLower.Picture();
            const int32_t w = num::CLng(picLower.Width()), h = num::CLng(picLower.Height() * fy);
            picTemp.Move(0, 0, w, h);
            picTemp.PaintPicture(design.get(), 0, 0, w, h);
            picLower.PaintPicture(picTemp.Picture().get(), 0, 0);
        }
        picTemp.setPicture(nullptr);
    }
    // The window fits the banner over the panel and stands in the middle of the screen.
    const double tx = ui::Twips::PerPixelX(), ty = ui::Twips::PerPixelY();
    setWidth((picLower.Width() + 4) * tx);
    setHeight((picLower.Top() + picLower.Height() + 2) * ty);
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);

    for (int16_t i = 0; i <= 1; ++i) {
        ui::Label &l = lblVersion(i);
        ui::PictureBox &b = picAbout(i);
        l.setVisible(false);
        l.setCaption(QStringLiteral("Verdane Version %1. %2. %3")
                         .arg(ui::App::Major())
                         .arg(ui::App::Minor())
                         .arg(ui::App::Revision()));
        b.setFont(l.Font());
        b.setForeColor(l.ForeColor());
        b.setCurrentX(l.Left());
        b.setCurrentY(l.Top());
        b.Print(l.Caption());
    }
    for (int16_t i = 0; i <= 1; ++i)
        lblNotice(i).setVisible(false);
    if (splash) {
        for (int16_t i = 0; i <= 1; ++i)
            lblNotice(i).setForeColor(0xFFFFFF);
        setBorderStyle(ui::vbBSNone);
        setCaption(QString());
        CmdSystemInfo.setVisible(false);
        cmdOK.setVisible(false);
        picCmdSystemInfoContainer.setVisible(false);
        picCmdOKContainer.setVisible(false);
    } else {
        picLower.setPicture(nullptr);
    }
    for (int16_t i = 0; i <= 1; ++i) {
        ui::Label &l = lblNotice(i);
        QFont f = l.Font();
        f.setBold(false);
        picLower.setFont(f);
        picLower.setForeColor(l.ForeColor());
        picLower.setCurrentX(l.Left() + 1);
        picLower.setCurrentY(l.Top() + 1);
        picLower.Print(l.Caption());
    }
    picLower.setPicture(picLower.Image());
    if (!splash) {
        GetWinVerInfo();
        GetMemoryInfo();
        GetDisplayInfo();
    }
}

void frmQvAboutPro::Form_Activate() {
    Refresh();
}

void frmQvAboutPro::cmdOK_Click() {
    Unload();
}

void frmQvAboutPro::GetWinVerInfo() {
    mWinVersion = GetWindowsVersion();
    mWinName = GetWindowsVersionName();
    mWinNumber = GetWindowsVersionNumber();
    mSuite = GetWindowsSuiteText();
    mSuite2 = GetWindowsSuiteText2();
    mServicePack = GetServicePackText();
}

void frmQvAboutPro::GetMemoryInfo() {
    // Physical memory from the kernel's counts; "virtual" memory is physical memory and swap.
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray all = f.readAll();
    mTotalPhys = MemInfoBytes(all, "MemTotal:");
    mAvailPhys = MemInfoBytes(all, "MemAvailable:");
    mTotalVirtual = mTotalPhys + MemInfoBytes(all, "SwapTotal:");
    mAvailVirtual = mAvailPhys + MemInfoBytes(all, "SwapFree:");
}

void frmQvAboutPro::GetDisplayInfo() {
    if (const QScreen *s = QGuiApplication::primaryScreen()) {
        mScreenWidth = s->geometry().width();
        mScreenHeight = s->geometry().height();
    }
    mColorDepthText = ColorDepthText(GetScreenBitsPerPixel());
}

QString frmQvAboutPro::ColorDepthText(int32_t inBitsPerPixel) {
    switch (inBitsPerPixel) {
    case 4:
        return QStringLiteral("4 BPP (16 Color)");
    case 8:
        return QStringLiteral("8 BPP (256 Color)");
    case 16:
        return QStringLiteral("16 BPP (High color)");
    case 24:
        return QStringLiteral("24 BPP (True color)");
    case 32:
        return QStringLiteral("32 BPP (True color)");
    default:
        return QString();
    }
}

QString frmQvAboutPro::FormatMB(uint64_t inBytes, const QLocale &inLocale) {
    return inLocale.toString(double(inBytes) / 1048576.0, 'f', 1);
}

int32_t frmQvAboutPro::GetPercentFree(uint64_t inTotal, uint64_t inAvailable) {
    if (inTotal == 0)
        return 0;
    return num::CLng(100.0 * double(inAvailable) / double(inTotal));
}

QString frmQvAboutPro::ReportCipherKey() {
    const QString key =
        ReadIniString(QStringLiteral("SysInfo"), QStringLiteral("ReportKey"), QString(), SettingsFilePath());
    return key.isEmpty() ? QStringLiteral("Pelican5") : key;
}

QString frmQvAboutPro::ReportTitle() const {
    return QStringLiteral("Quillora - %1.%2.%3")
        .arg(ui::App::Major())
        .arg(ui::App::Minor())
        .arg(ui::App::Revision());
}

QString frmQvAboutPro::ReportBody() const {
    const QString sep = QStringLiteral(" -- ");
    QString b;
    b += kCrLf + mWinName + sep + mWinNumber + sep + mSuite + sep + mSuite2 + sep + mServicePack + kCrLf +
         kCrLf;
    b += QStringLiteral("Total RAM (MB):   ") + FormatMB(mTotalPhys) + QStringLiteral("   ") +
         QStringLiteral(" (") + QString::number(GetPercentFree(mTotalPhys, mAvailPhys)) +
         QStringLiteral(" %  free)    ") + kCrLf + kCrLf;
    b += QStringLiteral("Virtual Memory (MB):   ") + FormatMB(mTotalVirtual) + QStringLiteral("   ") +
         QStringLiteral(" (") + QString::number(GetPercentFree(mTotalVirtual, mAvailVirtual)) +
         QStringLiteral(" %  free)    ") + kCrLf + kCrLf;
    b += QStringLiteral("Screen Resolution (Pixel):   ") + QString::number(mScreenWidth) +
         QStringLiteral(" x ") + QString::number(mScreenHeight) + kCrLf + kCrLf;
    b += QStringLiteral("BPP Set:   ") + mColorDepthText + QStringLiteral("     ") + kCrLf + kCrLf;
    b += QStringLiteral("Pixels/Inch Set:   ") + QString::number(gScreenDpiX) + kCrLf + kCrLf;
    b += QStringLiteral("Prog Path:   ") + gProgramFolder + kCrLf + kCrLf;
    b += QStringLiteral("Prog Data Path:   ") + gDataFolder + kCrLf + kCrLf;
    b += QStringLiteral("WD:   ") + gWindowsFolder + kCrLf + kCrLf;
    b += QStringLiteral("WSD:   ") + gSystemFolder + kCrLf + kCrLf;
    b += QStringLiteral("DD Format:   ") + GetDateOrderPattern() + kCrLf + kCrLf;
    b += QStringLiteral("User:   ") + GetLoginUserName() + kCrLf + kCrLf;
    return b;
}

QString frmQvAboutPro::ReportFileText(const QString &inDate) const {
    return QStringLiteral("----------") + kCrLf + inDate + kCrLf + kCrLf + ReportTitle() + kCrLf +
           ReportBody() + kCrLf + QStringLiteral("----------") + kCrLf;
}

void frmQvAboutPro::CmdSystemInfo_Click() {
    picCmdSystemInfoContainer.SetFocus();
    const QString title = ReportTitle();
    ui::MsgBox(ReportBody(), ui::vbInformation, title);

    // The date as mm/dd/yyyy with the system's date separator.
    QString separator = QStringLiteral("/");
    for (QChar c : QLocale::system().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter()) {
            separator = c;
            break;
        }
    const QDate today = QDate::currentDate();
    const QString date = QStringLiteral("%1%2%3%4%5")
                             .arg(today.month(), 2, 10, QLatin1Char('0'))
                             .arg(separator)
                             .arg(today.day(), 2, 10, QLatin1Char('0'))
                             .arg(separator)
                             .arg(today.year(), 4, 10, QLatin1Char('0'));
    const auto memoOnly = [] {
        ui::MsgBox(QStringLiteral("Memo only:  Info not saved to file."), ui::vbInformation,
                   QStringLiteral("Quillora"));
    };
    // Without a data folder the report stays a memo (it is never written elsewhere).
    if (gDataFolder.isEmpty()) {
        memoOnly();
        return;
    }
    const QString plain = gDataFolder + QStringLiteral("zzSysInfoC.txt");
    const QByteArray bytes = sys::ToCp1252(ReportFileText(date));
    if (!sys::WriteFileAtomic(plain,
                              std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                                       size_t(bytes.size()))))
        return;
    if (!FileExists(plain))
        return;
    const QString enc = plain.left(plain.size() - 4) + QStringLiteral(".enc");
    bool ok = false;
    {
        clsRC4 rc4;
        ok = rc4.RC4EncryptFile(plain, enc, ReportCipherKey(), true);
    }
    DeleteFileIfAllowed(plain);
    if (!FileExists(enc) || !ok)
        memoOnly();
}
