#pragma once
// The GIF editor's test kit: a fresh data and temporary folder per test, the message boxes and file
// dialogs scripted, the editor opened as its callers open it (gDialogString, a modal show that a
// driver works), stand-ins for the companion windows of later windows, and fixtures made once per
// test program by gifsicle and ImageMagick, the outside oracles.
#include "app/AppTestSupport.h"
#include "gif/GIFMessageService.h"
#include "gifedit/RegisterGifEditWindows.h"
#include "gifedit/editor/frmQvGIFani.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace giftest {

inline bool Have(const char *tool) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

// Runs a tool; its standard output, or nothing (ok false) when it failed.
inline QByteArray Tool(const QString &tool, const QStringList &args, bool *ok = nullptr,
                       const QString &dir = {}) {
    QProcess p;
    // A folder that exists: a test before may have left the current folder deleted, and the tools
    // then add a warning to what they print.
    p.setWorkingDirectory(dir.isEmpty() ? QDir::tempPath() : dir);
    p.start(tool, args);
    const bool done = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? p.readAllStandardOutput() + p.readAllStandardError() : QByteArray();
}

// The fixtures, made once: "disposals.gif" (gifsicle: four frames on a 40 x 30 screen, every
// disposal, transparency, offsets, loop count 3, a comment), "interlaced.gif" (the same interlaced
// on one global palette), "transp.gif" (the same with yellow, index 3, transparent in every
// frame), "im.gif" (ImageMagick: three frames, local colour tables, dispose
// previous and background, loop 0), "ten.gif" (ten frames of 64 x 48), "one.gif" (one frame).
inline const QString &FixtureDir() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made && dir.isValid() && Have("convert") && Have("gifsicle")) {
        made = true;
        const QString d = dir.path();
        auto convert = [&](const QStringList &a) { Tool(QStringLiteral("convert"), a, nullptr, d); };
        convert({"-size", "40x30", "xc:red", "-fill", "lime", "-draw", "rectangle 20,0 39,29", "a.gif"});
        convert({"-size", "20x10", "xc:blue", "-fill", "white", "-draw", "rectangle 0,0 9,4", "-transparent",
                 "white", "b.gif"});
        convert({"-size", "10x10", "xc:yellow", "c.gif"});
        convert({"-size", "16x12", "xc:magenta", "-fill", "black", "-draw", "rectangle 4,4 11,7",
                 "-transparent", "black", "d.gif"});
        Tool(QStringLiteral("gifsicle"),
             {"--no-warnings", "--logical-screen", "40x30", "--loopcount=3", "--comment", "made by gifsicle",
              "-d10",          "--disposal",       "none",  "a.gif",         "-d20",      "--disposal",
              "background",    "--position",       "5,5",   "b.gif",         "-d5",       "--disposal",
              "previous",      "--position",       "20,10", "c.gif",         "-d8",       "--disposal",
              "none",          "--position",       "2,15",  "d.gif",         "-o",        "disposals.gif"},
             nullptr, d);
        Tool(QStringLiteral("gifsicle"),
             {"--no-warnings", "--interlace", "--colors", "256", "disposals.gif", "-o", "interlaced.gif"},
             nullptr, d);
        Tool(QStringLiteral("gifsicle"),
             {"--no-warnings", "-t", "#FFFF00", "disposals.gif", "-o", "transp.gif"}, nullptr, d);
        convert({"-delay",   "12",         "-loop",     "0",        "-comment", "made by convert",
                 "-size",    "30x20",      "xc:navy",   "-dispose", "Previous", "(",
                 "-size",    "12x8",       "xc:orange", "-repage",  "+4+3",     ")",
                 "-dispose", "Background", "(",         "-size",    "8x8",      "xc:teal",
                 "-repage",  "+20+10",     ")",         "im.gif"});
        QStringList ten = {"-delay", "10", "-loop", "0"};
        for (int i = 0; i < 10; ++i)
            ten << "-size"
                << "64x48" << QStringLiteral("xc:rgb(%1,%2,%3)").arg(20 * i).arg(255 - 20 * i).arg(100);
        ten << "ten.gif";
        convert(ten);
        convert({"-size", "30x20", "xc:purple", "one.gif"});
    }
    static const QString path = dir.path();
    return path;
}

inline QString Fixture(const char *name) {
    return FixtureDir() + QStringLiteral("/") + QString::fromLatin1(name);
}

// Every frame of a GIF as ImageMagick shows it: coalesced and flattened over a colour, RGB bytes.
inline QByteArray CoalescedRGB(const QString &gif, const QString &bgd = QStringLiteral("#C0C0C0")) {
    return Tool(QStringLiteral("convert"), {gif, "-coalesce", "-background", bgd, "-alpha", "remove",
                                            "-alpha", "off", "-depth", "8", "rgb:-"});
}

// A stand-in for a companion window that the window under test opens by its registered name (the
// text tool, a rotation, a palette editor ...), so that the test sees the hand-over alone: when it
// is shown it does what the real window would leave behind (onShow), then closes.
class StandIn : public ui::Form {
public:
    StandIn(const QString &name, std::function<void()> onShow) : Form(name), onShow_(std::move(onShow)) {}
    void Form_Load() override {
        if (onShow_)
            onShow_();
    }

private:
    std::function<void()> onShow_;
};

class GIFEditTest : public apptest::AppTest {
protected:
    static void SetUpTestSuite() { FixtureDir(); }
    void SetUp() override {
        AppTest::SetUp();
        if (!Have("convert") || !Have("gifsicle"))
            GTEST_SKIP() << "ImageMagick and gifsicle make the fixtures";
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/tmp")));
        gTempFolder = dir.path() + QStringLiteral("/tmp/");
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        RegisterGifEditWindows();
        // The model's messages reach the message-box service, as the start-up has them do.
        GIFMessageService::setHook([](const QString &text, const QString &title, GIFMessageService::Icon) {
            ui::MsgBox(text, ui::vbInformation, title);
        });
        gDialogMode = 0;
        gDialogString2.clear();
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        GIFMessageService::setHook({});
        AppTest::TearDown();
    }
    // A stand-in companion of that name.
    void Companion(const QString &name, std::function<void()> onShow) {
        WindowRegistry::setFormFactory(name,
                                       [name, onShow] { return std::make_unique<StandIn>(name, onShow); });
    }
    // Opens the editor on a file as the main window does and lets `act` work it while it is shown.
    void Open(const QString &path, const std::function<void(frmQvGIFani &)> &act) {
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *e = dynamic_cast<frmQvGIFani *>(&f))
                act(*e);
        });
        gDialogString = path;
        gDialogString2.clear();
        ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
    }
    // A copy of a fixture in the data folder (tests may change or delete it).
    QString Copy(const char *name) {
        const QString to = gDataFolder + QString::fromLatin1(name);
        QFile::remove(to);
        QFile::copy(Fixture(name), to);
        return to;
    }
    static QStringList Prompts() { return ui::MsgBoxService::Prompts(); }
};

} // namespace giftest
