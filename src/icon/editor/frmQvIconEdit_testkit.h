#pragma once
// The icon editor's test kit: the window shown offscreen with its message boxes and file dialogs
// scripted, the icon and cursor fixtures made once per test program by ImageMagick and icotool
// (icoutils), and readers of the planes and of icotool's extracted PNGs.
#include "app/AppTestSupport.h"
#include "controls/clsQvDialog.h"
#include "icon/RegisterIconWindows.h"
#include "icon/editor/frmQvIconEdit.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace icontest {

inline bool Run(const QString &tool, const QStringList &args, const QString &dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.start(tool, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The fixtures, made once: 32 x 32 icons at 1, 4, 8, 24 and 32 bits, a 16 x 32 icon, sizes 48, 64
// and 128, a three-size file (16, 32, 48), a file with one PNG entry of 256 x 256 and a cursor with its
// hotspot at (5, 7). Colours: red, green and blue quarters, a yellow square, the fourth quarter
// transparent; at 32 bits the square is translucent (alpha 204).
struct Fixtures {
    bool ok = false;
    QString why;
    QString dir;
    QString path(const char *name) const { return dir + QLatin1Char('/') + QString::fromLatin1(name); }
};

inline const Fixtures &Fx() {
    static QTemporaryDir tmp;
    static Fixtures f = [] {
        Fixtures r;
        r.dir = tmp.path();
        const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
        const QString icotool = QStandardPaths::findExecutable(QStringLiteral("icotool"));
        if (convert.isEmpty() || icotool.isEmpty()) {
            r.why = QStringLiteral("convert (ImageMagick) or icotool (icoutils) is not installed");
            return r;
        }
        auto picture = [&](const QString &name, const QString &yellow, int size) {
            const QString s = QString::number(size), h = QString::number(size / 2 - 1),
                          e = QString::number(size - 1), q = QString::number(size * 3 / 4 - 1);
            return Run(convert,
                       {QStringLiteral("-size"),
                        s + QStringLiteral("x") + s,
                        QStringLiteral("xc:none"),
                        QStringLiteral("-fill"),
                        QStringLiteral("#ff0000"),
                        QStringLiteral("-draw"),
                        QStringLiteral("rectangle 0,0 %1,%1").arg(h),
                        QStringLiteral("-fill"),
                        QStringLiteral("#00ff00"),
                        QStringLiteral("-draw"),
                        QStringLiteral("rectangle %1,0 %2,%3").arg(size / 2).arg(e, h),
                        QStringLiteral("-fill"),
                        QStringLiteral("#0000ff"),
                        QStringLiteral("-draw"),
                        QStringLiteral("rectangle 0,%1 %2,%3").arg(size / 2).arg(h, e),
                        QStringLiteral("-fill"),
                        yellow,
                        QStringLiteral("-draw"),
                        QStringLiteral("rectangle %1,%1 %2,%2").arg(size / 2).arg(q),
                        QStringLiteral("PNG32:") + name},
                       r.dir);
        };
        bool ok = picture(QStringLiteral("p32.png"), QStringLiteral("rgba(255,255,0,0.8)"), 32) &&
                  picture(QStringLiteral("pb.png"), QStringLiteral("#ffff00"), 32) &&
                  picture(QStringLiteral("p16.png"), QStringLiteral("#ffff00"), 16) &&
                  picture(QStringLiteral("p48.png"), QStringLiteral("#ffff00"), 48) &&
                  picture(QStringLiteral("p64.png"), QStringLiteral("#ffff00"), 64) &&
                  picture(QStringLiteral("p128.png"), QStringLiteral("#ffff00"), 128) &&
                  picture(QStringLiteral("p256.png"), QStringLiteral("#ffff00"), 256);
        ok = ok && Run(convert,
                       {QStringLiteral("-size"), QStringLiteral("32x32"), QStringLiteral("xc:none"),
                        QStringLiteral("-fill"), QStringLiteral("black"), QStringLiteral("-draw"),
                        QStringLiteral("rectangle 0,0 15,31"), QStringLiteral("-fill"),
                        QStringLiteral("white"), QStringLiteral("-draw"),
                        QStringLiteral("rectangle 16,0 31,15"), QStringLiteral("PNG32:bw.png")},
                       r.dir);
        ok = ok && Run(convert,
                       {QStringLiteral("-size"), QStringLiteral("16x32"), QStringLiteral("xc:#ff0000"),
                        QStringLiteral("PNG32:r1632.png")},
                       r.dir);
        auto ico = [&](QStringList args) {
            return Run(icotool, QStringList{QStringLiteral("-c")} + args, r.dir);
        };
        ok = ok && ico({QStringLiteral("-b"), QStringLiteral("1"), QStringLiteral("-o"),
                        QStringLiteral("b1.ico"), QStringLiteral("bw.png")});
        for (const char *b : {"4", "8", "24"})
            ok = ok && ico({QStringLiteral("-b"), QString::fromLatin1(b), QStringLiteral("-o"),
                            QStringLiteral("b%1.ico").arg(QString::fromLatin1(b)), QStringLiteral("pb.png")});
        ok = ok && ico({QStringLiteral("-b"), QStringLiteral("32"), QStringLiteral("-t"), QStringLiteral("0"),
                        QStringLiteral("-o"), QStringLiteral("b32.ico"), QStringLiteral("p32.png")});
        ok = ok && ico({QStringLiteral("-o"), QStringLiteral("s48.ico"), QStringLiteral("p48.png")});
        ok = ok && ico({QStringLiteral("-o"), QStringLiteral("s64.ico"), QStringLiteral("p64.png")});
        ok = ok && ico({QStringLiteral("-o"), QStringLiteral("s128.ico"), QStringLiteral("p128.png")});
        ok = ok && ico({QStringLiteral("-o"), QStringLiteral("r1632.ico"), QStringLiteral("r1632.png")});
        ok = ok && ico({QStringLiteral("-o"), QStringLiteral("multi.ico"), QStringLiteral("p16.png"),
                        QStringLiteral("pb.png"), QStringLiteral("p48.png")});
        ok = ok && ico({QStringLiteral("-o"), QStringLiteral("item32.ico"), QStringLiteral("pb.png")});
        ok = ok && ico({QStringLiteral("-r"), QStringLiteral("p256.png"), QStringLiteral("-o"),
                        QStringLiteral("png256.ico")});
        ok = ok && ico({QStringLiteral("--cursor"), QStringLiteral("-X"), QStringLiteral("5"),
                        QStringLiteral("-Y"), QStringLiteral("7"), QStringLiteral("-t"), QStringLiteral("0"),
                        QStringLiteral("-o"), QStringLiteral("cur.cur"), QStringLiteral("p32.png")});
        // icotool's own reading of every file: the PNG of each single-entry file.
        for (const char *n : {"b1", "b4", "b8", "b24", "b32", "s64", "s128", "r1632"})
            ok = ok && Run(icotool,
                           {QStringLiteral("-x"), QStringLiteral("-o"),
                            QStringLiteral("%1.x.png").arg(QString::fromLatin1(n)),
                            QStringLiteral("%1.ico").arg(QString::fromLatin1(n))},
                           r.dir);
        ok = ok && Run(icotool,
                       {QStringLiteral("-x"), QStringLiteral("-o"), QStringLiteral("cur.x.png"),
                        QStringLiteral("cur.cur")},
                       r.dir);
        r.ok = ok;
        if (!ok)
            r.why = QStringLiteral("the fixtures could not be made");
        return r;
    }();
    return f;
}

#define REQUIRE_FIXTURES()                                                                                   \
    do {                                                                                                     \
        if (!icontest::Fx().ok)                                                                              \
            GTEST_SKIP() << icontest::Fx().why.toStdString();                                                \
    } while (0)

inline uint32_t Px(ui::PictureBox &b, int x, int y) {
    return gdi::GetPixel(b.hDC(), x, y) & 0xFFFFFF;
}

// 0x00BBGGRR of a QImage pixel.
inline uint32_t Bgr(QRgb c) {
    return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

// The item chooser as the multi-image file window is in its mode 0: it writes the chosen item (the
// 32 x 32 one, item 1) as a one-item file into the private temporary folder, makes the container of
// gDialogString current and loads the item there.
class StandInItemChooser : public ui::Form {
public:
    explicit StandInItemChooser(frmQvIconEdit &ed) : Form(QStringLiteral("frmQvIconMulti")), ed_(ed) {}
    void Form_Activate() override {
        shownWith = gDialogString;
        modeSeen = gIconDialogMode;
        fileSeen = gFileToOpen;
        const QString temp = ProgramTempFolder() + QStringLiteral("tmpFromMultiItem.ico");
        QFile::remove(temp);
        if (!QFile::copy(Fx().path("item32.ico"), temp))
            return;
        gMultiIconEntryIndex = 1;
        const int16_t c = int16_t(gDialogString.toInt());
        ed_.picPanelShow_Click(c);
        ed_.LoadFromMultiIcon(temp, c);
    }
    static inline QString shownWith, fileSeen;
    static inline int16_t modeSeen = -1;

private:
    frmQvIconEdit &ed_;
};

class IconEditTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        if (!gDialog) {
            static clsQvDialog dialog;
            gDialog = &dialog;
        }
        RegisterIconWindows();
        ed = std::make_unique<frmQvIconEdit>();
        ed->Show();
        ui::MsgBoxService::ClearLog();
    }
    void TearDown() override {
        // Closing asks nothing from here on.
        for (auto &c : ed->Containers)
            c.Changed = c.Unsaved = false;
        ed->Unload();
        ed.reset();
        ui::DialogService::Reset();
        AppTest::TearDown();
    }
    // Loads a fixture into the current container without messages or history; the icon there goes
    // without the question about its changes, as a test's set-up gives it up.
    bool Load(const char *name, int16_t kind = 1) {
        IconContainer &c = ed->Containers[size_t(ed->CurrentContainer)];
        c.Changed = c.Unsaved = false;
        return ed->LoadIconFile(Fx().path(name), false, false, kind, false);
    }
    // Sets the canvas room to w x h pixels and lays the canvas out again.
    void Room(int w, int h) {
        ed->picDispContainer(0).Move(0, 50, w, h);
        ed->UpdateCanvasScrollBars();
    }
    std::unique_ptr<frmQvIconEdit> ed;
};

} // namespace icontest
