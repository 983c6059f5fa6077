#pragma once
// Test support of the document window: the window registry's document factory set to frmQuillora,
// a quiet main-window host with panel texts, and fixture files of each format.
#include "app/AppTestSupport.h"
#include "app/IMainWindowHost.h"
#include "core/basGDIProc.h"
#include "core/basQvMainPro.h"
#include "document/frmQuillora.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <vector>

namespace doctest {

// A picture with a red top half and a blue bottom half and a green square at the top-left corner.
inline QImage Picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    QPainter p(&img);
    p.fillRect(0, 0, w, h / 2, QColor(255, 0, 0));
    p.fillRect(0, 0, std::max(1, w / 5), std::max(1, h / 5), QColor(0, 255, 0));
    return img;
}

inline void PutLE(QByteArray &b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A one-image 16 x 16 icon at 32 bits per pixel, every pixel opaque red.
inline QByteArray IconBytes() {
    QByteArray img;
    PutLE(img, 40, 4);
    PutLE(img, 16, 4);
    PutLE(img, 32, 4);
    PutLE(img, 1, 2);
    PutLE(img, 32, 2);
    for (int i = 0; i < 6; ++i)
        PutLE(img, 0, 4);
    for (int i = 0; i < 256; ++i)
        PutLE(img, 0xFFFF0000u, 4);
    for (int i = 0; i < 16; ++i)
        PutLE(img, 0, 4);
    QByteArray f;
    PutLE(f, 0, 2);
    PutLE(f, 1, 2);
    PutLE(f, 1, 2);
    f.append(char(16)).append(char(16)).append(char(0)).append(char(0));
    PutLE(f, 1, 2);
    PutLE(f, 32, 2);
    PutLE(f, uint32_t(img.size()), 4);
    PutLE(f, 22, 4);
    return f + img;
}

// An animated cursor of one frame (the icon above).
inline QByteArray AniBytes(uint32_t frames = 1) {
    const QByteArray icon = IconBytes();
    QByteArray anih("anih");
    PutLE(anih, 36, 4);
    PutLE(anih, 36, 4);
    PutLE(anih, frames, 4);
    PutLE(anih, frames, 4);
    for (int i = 0; i < 4; ++i)
        PutLE(anih, 0, 4);
    PutLE(anih, 10, 4);
    PutLE(anih, 1, 4);
    QByteArray fram("fram");
    for (uint32_t k = 0; k < frames; ++k) {
        fram += "icon";
        PutLE(fram, uint32_t(icon.size()), 4);
        fram += icon;
    }
    QByteArray list("LIST");
    PutLE(list, uint32_t(fram.size()), 4);
    list += fram;
    QByteArray body = QByteArray("ACON") + anih + list;
    QByteArray riff("RIFF");
    PutLE(riff, uint32_t(body.size()), 4);
    return riff + body;
}

// A PNG that announces a size and holds no pixels (the limits are tested on its header).
inline QByteArray PngHeaderOnly(uint32_t w, uint32_t h) {
    QImage tiny(1, 1, QImage::Format_RGB32);
    tiny.fill(Qt::white);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    tiny.save(&buf, "PNG");
    // The IHDR's width and height at bytes 16 to 23; its CRC is recomputed.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char((w >> (24 - 8 * i)) & 0xFF);
        png[20 + i] = char((h >> (24 - 8 * i)) & 0xFF);
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        crc ^= uint8_t(png[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char((crc >> (24 - 8 * i)) & 0xFF);
    return png;
}

// A GIF whose logical screen and first image announce w x h, with a tiny image block.
inline QByteArray GifHeaderOnly(uint16_t w, uint16_t h) {
    QByteArray g("GIF89a");
    PutLE(g, w, 2);
    PutLE(g, h, 2);
    g.append(char(0x80)).append(char(0)).append(char(0));
    g.append(QByteArray(6, 0));
    g.append(char(0x2C));
    PutLE(g, 0, 2);
    PutLE(g, 0, 2);
    PutLE(g, w, 2);
    PutLE(g, h, 2);
    g.append(char(0));
    g.append(char(2)).append(char(2)).append(char(0x4C)).append(char(0x01)).append(char(0));
    g.append(char(0x3B));
    return g;
}

// A 4 x 4 BMP at 32 bits per pixel, opaque red but for a transparent pixel at (1, 1).
inline QByteArray AlphaBmpBytes() {
    QByteArray px;
    for (int row = 3; row >= 0; --row)
        for (int x = 0; x < 4; ++x)
            PutLE(px, (x == 1 && row == 1) ? 0x00000000u : 0xFFFF0000u, 4);
    QByteArray f("BM");
    PutLE(f, uint32_t(54 + px.size()), 4);
    PutLE(f, 0, 4);
    PutLE(f, 54, 4);
    PutLE(f, 40, 4);
    PutLE(f, 4, 4);
    PutLE(f, 4, 4);
    PutLE(f, 1, 2);
    PutLE(f, 32, 2);
    for (int i = 0; i < 6; ++i)
        PutLE(f, 0, 4);
    return f + px;
}

class DocumentTest : public apptest::AppTest {
protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        WindowRegistry::setDocumentFactory([] { return std::make_unique<frmQuillora>(); });
        SetMainWindowHost(&host);
        gTempFolder = ProgramTempFolder();
        gGdiPlusAvailable = true;
        gSecondColorAsBkgd = 0;
        gWinVersion = 20;
    }
    void TearDown() override {
        apptest::AppTest::TearDown();
        SetMainWindowHost(nullptr);
    }
    // A document made by a creation mode, shown (its first activation builds it).
    frmQuillora *Open(int32_t mode, const QString &file = QString(), const QString &caption = QString()) {
        gOpenMode = mode;
        gFileToOpen = file;
        const int16_t slot = AllocDocumentSlot();
        DocumentWindow *w = ShowDocumentInSlot(slot, caption.isNull() ? QStringLiteral("doc") : caption);
        return dynamic_cast<frmQuillora *>(w);
    }
    // A loaded, unshown document window to call the dispatcher on: its blank picture counts as
    // unchanged, so the load's question about a changed picture does not come.
    frmQuillora *Blank() {
        gImageWidth = 8;
        gImageHeight = 8;
        frmQuillora *doc = Open(4);
        if (doc)
            doc->MarkDirty(false);
        return doc;
    }
    QString saveImage(const QString &name, const QImage &img, const char *format) {
        const QString p = gDataFolder + name;
        img.save(p, format);
        return p;
    }
    // A GIF or TIFF made by ImageMagick from a PNG of the picture.
    QString convertTo(const QString &name, const QImage &img) {
        const QString png = saveImage(name + QStringLiteral(".src.png"), img, "PNG");
        const QString out = gDataFolder + name;
        QProcess::execute(QStringLiteral("convert"),
                          {png, QStringLiteral("-compress"), QStringLiteral("lzw"), out});
        return out;
    }
    QString saveWithGdip(const QString &name, const QImage &img, int32_t format) {
        clsDIB d;
        d.CreateBlankDIB(img.width(), img.height(), 32, 0xFFFFFF);
        const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            std::memcpy(d.DIBBitsPtr() + size_t(img.height() - 1 - y) * size_t(d.BytesPerScanline()),
                        rgb.constScanLine(y), size_t(img.width()) * 4);
        const QString p = gDataFolder + name;
        GdipSaveDIBAs(d, p, format);
        return p;
    }
    // The colour of an image pixel of the canvas (0x00RRGGBB).
    static uint32_t PixelAt(clsDIB &dib, int x, int y) {
        const int row = dib.BottomUp() ? y : dib.DIBHeight() - 1 - y;
        const uint8_t *p = dib.DIBBitsPtr() + size_t(row) * size_t(dib.BytesPerScanline()) + size_t(x) * 4;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // Every image pixel of the canvas, row by row from the top (PixelAt).
    static std::vector<uint32_t> PixelsOf(clsDIB &dib) {
        std::vector<uint32_t> v;
        v.reserve(size_t(dib.DIBWidth()) * size_t(dib.DIBHeight()));
        for (int y = 0; y < dib.DIBHeight(); ++y)
            for (int x = 0; x < dib.DIBWidth(); ++x)
                v.push_back(PixelAt(dib, x, y));
        return v;
    }
    QuietMainWindowHost host;
};

} // namespace doctest
