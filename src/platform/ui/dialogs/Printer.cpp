/*
 * Opens a print job lazily: settings go straight to the QPrinter, and the first call that needs a
 * page starts a QPainter on it through begin(). Coordinates come in as twips or pixels and are
 * converted with the printer's resolution, so measuring and drawing agree as long as that
 * resolution stays put. Font and text position live in the object and carry over from one call to
 * the next. EndDoc() closes the job and drops the painter, after which another drawing call opens
 * a new job.
 */
#include "platform/ui/dialogs/Printer.h"

#include "platform/ui/Constants.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>

namespace ui {

namespace {

// Custom stands for a code that has no entry here; setPaperSize() then leaves the page size as it
// was.
QPageSize::PageSizeId pageSizeOf(int16_t dmPaper) {
    switch (dmPaper) {
    case 1:
        return QPageSize::Letter;
    case 3:
        return QPageSize::Tabloid;
    case 4:
        return QPageSize::Ledger;
    case 5:
        return QPageSize::Legal;
    case 7:
        return QPageSize::Executive;
    case 8:
        return QPageSize::A3;
    case 9:
        return QPageSize::A4;
    case 11:
        return QPageSize::A5;
    default:
        return QPageSize::Custom;
    }
}

} // namespace

Printer::Printer(const QString &deviceName, const QString &outputFile)
    : device_(deviceName), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // An empty name selects PDF output too, and the comparison ignores case, so "pdf" works as
    // well.
    if (deviceName.isEmpty() || deviceName.compare(kPdfDevice, Qt::CaseInsensitive) == 0) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(outputFile.isEmpty() ? DefaultPdfFile() : outputFile);
    } else {
        printer_->setPrinterName(deviceName);
    }
    // Keeps the painter's origin at the corner of the printable area, inside the margins, which
    // matches the size ScaleWidth() and ScaleHeight() report.
    printer_->setFullPage(false);
    font_ = QFont(QStringLiteral("Arial"));
    font_.setPointSizeF(9);
}

QString Printer::DefaultPdfFile() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("Quillora print.pdf"));
}

Printer::~Printer() {
    // A job still open is ended here, while the printer it paints on still exists.
    if (painter_ && painter_->isActive())
        painter_->end();
}

QString Printer::OutputFileName() const {
    return printer_->outputFileName();
}

void Printer::setOrientation(int16_t v) {
    if (v == 1 || v == 2)
        printer_->setPageOrientation(v == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int16_t Printer::Orientation() const {
    return printer_->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void Printer::setPrintQuality(int16_t v) {
    // Ignored while a job is open, since the painter and the conversions already work at the
    // current resolution.
    if (v > 0 && !painter_)
        printer_->setResolution(v);
}

int16_t Printer::PrintQuality() const {
    return int16_t(printer_->resolution());
}

void Printer::setPaperSize(int16_t dmPaper) {
    const QPageSize::PageSizeId id = pageSizeOf(dmPaper);
    if (id != QPageSize::Custom)
        printer_->setPageSize(QPageSize(id));
}

void Printer::setCopies(int16_t n) {
    if (n >= 1)
        printer_->setCopyCount(n);
}

double Printer::TwipsPerPixelX() const {
    return 1440.0 / printer_->resolution();
}

double Printer::TwipsPerPixelY() const {
    return 1440.0 / printer_->resolution();
}

double Printer::toPx(double v, bool vertical) const {
    if (scaleMode_ == vbPixels)
        return v;
    // At 600 dots per inch a pixel is 1440 / 600 = 2.4 twips, so 1440 twips become 600 pixels.
    return v / (vertical ? TwipsPerPixelY() : TwipsPerPixelX());
}

double Printer::fromPx(double v, bool vertical) const {
    if (scaleMode_ == vbPixels)
        return v;
    return v * (vertical ? TwipsPerPixelY() : TwipsPerPixelX());
}

double Printer::ScaleWidth() const {
    // The paint rectangle is taken at the printer's own resolution, so 4800 pixels at 600 dots per
    // inch come back as 11520 twips.
    return fromPx(printer_->pageLayout().paintRectPixels(printer_->resolution()).width(), false);
}

double Printer::ScaleHeight() const {
    return fromPx(printer_->pageLayout().paintRectPixels(printer_->resolution()).height(), true);
}

void Printer::setFontName(const QString &name) {
    font_.setFamily(name);
    // An open painter holds its own copy of the font and has to be given the changed one.
    if (painter_)
        painter_->setFont(font_);
}

void Printer::setFontBold(bool on) {
    font_.setBold(on);
    if (painter_)
        painter_->setFont(font_);
}

void Printer::setFontItalic(bool on) {
    font_.setItalic(on);
    if (painter_)
        painter_->setFont(font_);
}

bool Printer::IsOpen() {
    return begin();
}

void Printer::setFontSize(double points) {
    if (points > 0)
        font_.setPointSizeF(points);
    if (painter_)
        painter_->setFont(font_);
}

double Printer::TextHeight(const QString &) const {
    // Measured against the printer, not the screen; the height is that of one line in the current
    // font, whatever the text.
    return fromPx(QFontMetricsF(font_, printer_.get()).height(), true);
}

double Printer::TextWidth(const QString &text) const {
    return fromPx(QFontMetricsF(font_, printer_.get()).horizontalAdvance(text), false);
}

bool Printer::begin() {
    // A painter that failed to start stays in place inactive, so later calls return false here
    // without trying the printer again.
    if (painter_)
        return painter_->isActive();
    if (failed_)
        return false;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get())) {
        failed_ = true;
        return false;
    }
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_->setFont(font_);
    return true;
}

bool Printer::Print(const QString &text, bool inLineEnd) {
    if (!begin())
        return false;
    const QFontMetricsF fm(font_, printer_.get());
    painter_->setPen(Qt::black);
    // drawText() places the baseline, so the ascent is added to make the text position the
    // top-left corner. The metrics are already in printer pixels and need no conversion.
    painter_->drawText(QPointF(toPx(curX_, false), toPx(curY_, true) + fm.ascent()), text);
    if (inLineEnd) {
        curX_ = 0;
        curY_ += TextHeight(text);
    } else {
        curX_ += TextWidth(text);
    }
    return true;
}

bool Printer::NewPage() {
    if (!begin())
        return false;
    return printer_->newPage();
}

bool Printer::PaintPicture(const QImage &picture, double x, double y, double w, double h) {
    // The picture is checked first, so a null one does not open a job.
    if (picture.isNull() || !begin())
        return false;
    painter_->drawImage(QRectF(toPx(x, false), toPx(y, true), toPx(w, false), toPx(h, true)), picture);
    return true;
}

bool Printer::EndDoc() {
    if (!begin())
        return false;
    const bool ok = painter_->end();
    // Without a painter, the next begin() starts a fresh job on the same printer with the settings
    // it has.
    painter_.reset();
    return ok && !failed_;
}

} // namespace ui
