#pragma once
// The test kit of the windows with a second image: the dialogs' kit with the graphics library and
// zlib usable, a scripted open and save dialog, fixture files made by ImageMagick, icotool and
// gifsicle, and a loader of each window's kind on hidden boxes.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/secondimage/SecondImageLoader.h"

#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QFile>
#include <QProcess>

namespace sectest {

inline bool HaveTool(const char *name) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}
// Runs a tool; true when it ended with 0.
inline bool Tool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
inline QByteArray ToolOutput(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Places a w x h picture on the clipboard, each pixel from fn(x, y) as 0x00BBGGRR.
inline bool ClipPicture(int w, int h, const std::function<uint32_t(int, int)> &fn) {
    sys::ClipImage img;
    img.width = w;
    img.height = h;
    img.bgra.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = fn(x, y);
            uint8_t *p = &img.bgra[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(c >> 16), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c), p[3] = 255;
        }
    if (!sys::OpenClipboard(0))
        return false;
    sys::EmptyClipboard();
    const bool ok = sys::SetClipboardImage(img);
    sys::CloseClipboard();
    return ok;
}
inline void EmptyTheClipboard() {
    if (sys::OpenClipboard(0)) {
        sys::EmptyClipboard();
        sys::CloseClipboard();
    }
}

class SecondImageTest : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        gGdiPlusAvailable = true;
        gZlibAvailable = 1;
        gDialog = &dialog;
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        EmptyTheClipboard();
    }
    void TearDown() override {
        ui::DialogService::Reset();
        gDialog = nullptr;
        gGdiPlusAvailable = false;
        gZlibAvailable = 0;
        EmptyTheClipboard();
        DialogTest::TearDown();
    }
    QString Path(const QString &name) const { return dir.filePath(name); }
    // convert ARGS... OUT: the file made by ImageMagick (empty when it failed). A last argument
    // "FORMAT:-" names the format of the file written.
    QString Magick(const QString &name, QStringList args) {
        if (!args.isEmpty() && args.last().endsWith(QStringLiteral(":-"))) {
            QString &last = args.last();
            last.chop(1);
            last += Path(name);
        } else {
            args << Path(name);
        }
        return Tool(QStringLiteral("convert"), args) ? Path(name) : QString();
    }
    QString WriteBytes(const QString &name, const QByteArray &b) {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(b);
        return Path(name);
    }
    // Pixel (x, y) of an image counted from its top-left corner, as 0x00BBGGRR.
    static uint32_t Px(const clsDIB &d, int x, int y) { return At(d, x, d.DIBHeight() - 1 - y) & 0xFFFFFF; }
    uint32_t Px(int x, int y) const { return Px(host.Viewport.DIB, x, y); }
    // The prompts of the message boxes shown so far.
    static QStringList Shown() { return ui::MsgBoxService::Prompts(); }

    clsQvDialog dialog;
};

// A plain form holding the two hidden boxes of a loader.
struct LoaderHost {
    explicit LoaderHost(SecondImageLoader::Window w)
        : form(QStringLiteral("frmLoaderHost")), picNoAutoRedraw(form, QStringLiteral("picNoAutoRedraw")),
          picAuto(form, QStringLiteral("picAuto")), loader(w, picNoAutoRedraw, picAuto) {
        loader.AllowedExt = SecondImageLoader::PatternOfLibraries();
    }
    ui::Form form;
    ui::PictureBox picNoAutoRedraw, picAuto;
    SecondImageLoader loader;
};

} // namespace sectest
