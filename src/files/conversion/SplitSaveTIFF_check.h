#pragma once
// The check of a split page against libtiff's own split (tiffsplit), shared by the tests and the
// benchmark of Split-Save All: the same size and the same colour in every pixel (as libtiff's RGBA
// reader gives them), and for a paletted page kept at its depth the same index in every pixel and
// the same palette at 8 bits a channel, written at full scale: each 16-bit entry of ours is the
// reference's entry as libtiff's reader takes it (its high byte) times 257. The program holds
// palettes of 8-bit colours, so the low byte of the reference's entries is not kept; PaletteLowByte
// gives the largest difference of a 16-bit entry that this leaves.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace splitcheck {

struct Page {
    bool ok = false;
    uint32_t w = 0, h = 0;
    uint16_t bits = 0, samples = 0, photometric = 0;
    std::vector<uint16_t> map;   // the palette (red, green, blue) of a paletted page
    std::vector<uint8_t> rows;   // the stored rows of a page of one sample
    std::vector<uint32_t> pixels; // ABGR, top row first
};

inline Page ReadPage(const QString &path) {
    Page r;
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!t)
        return r;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &r.w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &r.h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &r.bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &r.samples);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &r.photometric);
    bool ok = r.w > 0 && r.h > 0;
    if (ok && r.photometric == PHOTOMETRIC_PALETTE && r.bits <= 8) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        const size_t n = size_t(1) << r.bits;
        ok = TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue) != 0;
        if (ok)
            for (const uint16_t *c : {red, green, blue})
                r.map.insert(r.map.end(), c, c + n);
    }
    if (ok && r.samples == 1 && r.bits <= 8 && !TIFFIsTiled(t)) {
        const size_t line = (size_t(r.w) * r.bits + 7) / 8;
        std::vector<uint8_t> buf(size_t(TIFFScanlineSize(t)) + line);
        for (uint32_t y = 0; ok && y < r.h; ++y) {
            ok = TIFFReadScanline(t, buf.data(), y, 0) >= 0;
            r.rows.insert(r.rows.end(), buf.begin(), buf.begin() + std::ptrdiff_t(line));
        }
        if (ok && r.w * r.bits % 8 != 0) // the bits after the last pixel of a row carry nothing
            for (size_t y = 0; y < r.h; ++y)
                r.rows[y * line + line - 1] &= uint8_t(0xFF00u >> (r.w * r.bits % 8));
    }
    if (ok) {
        r.pixels.resize(size_t(r.w) * r.h);
        ok = TIFFReadRGBAImageOriented(t, r.w, r.h, r.pixels.data(), ORIENTATION_TOPLEFT, 0) != 0;
    }
    TIFFClose(t);
    r.ok = ok;
    return r;
}

// Empty when the written page equals libtiff's page as the header describes; else what differs.
inline QString Differences(const QString &written, const QString &reference) {
    const Page a = ReadPage(written), b = ReadPage(reference);
    if (!a.ok || !b.ok)
        return QStringLiteral("unreadable");
    if (a.w != b.w || a.h != b.h)
        return QStringLiteral("size");
    size_t off = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        off += a.pixels[i] != b.pixels[i];
    if (off)
        return QString::number(off) + QStringLiteral(" pixels");
    if (b.photometric == PHOTOMETRIC_PALETTE && a.bits == b.bits) {
        if (a.photometric != PHOTOMETRIC_PALETTE || a.map.size() != b.map.size())
            return QStringLiteral("palette");
        for (size_t i = 0; i < a.map.size(); ++i)
            if (a.map[i] != (b.map[i] >> 8) * 257)
                return QStringLiteral("palette entry %1: %2, the reference's %3 at 8 bits is %4")
                    .arg(i)
                    .arg(a.map[i])
                    .arg(b.map[i])
                    .arg((b.map[i] >> 8) * 257);
        if (a.rows != b.rows)
            return QStringLiteral("indices");
    }
    return QString();
}

// The largest difference of a 16-bit palette entry between the written page and the reference (0
// for pages without palettes, -1 when either is unreadable).
inline int32_t PaletteLowByte(const QString &written, const QString &reference) {
    const Page a = ReadPage(written), b = ReadPage(reference);
    if (!a.ok || !b.ok)
        return -1;
    int32_t most = 0;
    if (a.map.size() == b.map.size())
        for (size_t i = 0; i < a.map.size(); ++i)
            most = std::max(most, std::abs(int32_t(a.map[i]) - int32_t(b.map[i])));
    return most;
}

// libtiff's split of a file into dir (its pages in order); empty when tiffsplit fails.
inline QStringList TiffSplit(const QString &file, const QString &dir) {
    QDir().mkpath(dir);
    QProcess p;
    p.start(QStringLiteral("tiffsplit"), {file, dir + QStringLiteral("/page_")});
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QStringList pages;
    for (const QString &n : QDir(dir).entryList({QStringLiteral("page_*")}, QDir::Files, QDir::Name))
        pages << dir + u'/' + n;
    return pages;
}

} // namespace splitcheck
