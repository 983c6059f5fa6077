/*
 * Runs one print job through a QPainter held open on a QPrinter from the constructor until EndDoc.
 * Positions are kept in twips and turned into device dots only when text is drawn, while text
 * sizes are measured in dots and turned back into twips. A null painter_ means there is no open
 * document: drawing stops, yet the position and font still change. The destructor ends a document
 * that the caller left open.
 */
#include "platform/ui/Printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace ui {

Printer::Printer(const QString &inDeviceName, const QString &inPdfFile)
    : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    if (inDeviceName == QLatin1String("PDF") || inDeviceName.isEmpty()) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(inPdfFile);
    } else {
        printer_->setPrinterName(inDeviceName);
    }
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get()))
        painter_.reset();
    font_ = QFont(QStringLiteral("Liberation Sans"));
    font_.setPointSizeF(10);
    if (painter_)
        painter_->setFont(font_);
}

Printer::~Printer() {
    if (!ended_)
        EndDoc();
}

bool Printer::IsOpen() const {
    return painter_ != nullptr;
}

// Printer dots, not screen pixels: at 1200 dots per inch a dot is 1.2 twips.
double Printer::twipsPerDot() const {
    return 1440.0 / printer_->resolution();
}

double Printer::ScaleWidth() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).width() * twipsPerDot();
}

double Printer::ScaleHeight() const {
    return printer_->pageLayout().paintRectPixels(printer_->resolution()).height() * twipsPerDot();
}

void Printer::setFontName(const QString &inName) {
    // The face the layer shows under the toolkit's name "Arial".
    font_.setFamily(inName == QLatin1String("Arial") ? QStringLiteral("Liberation Sans") : inName);
    if (painter_)
        painter_->setFont(font_);
}

void Printer::setFontSize(double inPoints) {
    // Qt accepts only point sizes above zero, so another value leaves the current size.
    if (inPoints > 0)
        font_.setPointSizeF(inPoints);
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

double Printer::TextWidth(const QString &inText) const {
    return QFontMetricsF(font_, printer_.get()).horizontalAdvance(inText) * twipsPerDot();
}

double Printer::TextHeight(const QString &) const {
    return QFontMetricsF(font_, printer_.get()).height() * twipsPerDot();
}

void Printer::Print(const QString &inText, bool inLineEnd) {
    if (painter_ && !inText.isEmpty()) {
        const QFontMetricsF m(font_, printer_.get());
        const double d = twipsPerDot();
        // drawText takes the baseline, so the ascent is added to keep the text's top at y_. With
        // 1.2 twips per dot, y_ = 1440 puts the top at dot 1200.
        painter_->drawText(QPointF(x_ / d, y_ / d + m.ascent()), inText);
    }
    // The position moves even when nothing was drawn, so an empty text with a line end still
    // leaves a blank line one font height tall.
    if (inLineEnd) {
        x_ = 0;
        y_ += TextHeight(inText);
    } else {
        x_ += TextWidth(inText);
    }
}

void Printer::NewPage() {
    if (painter_)
        printer_->newPage();
    x_ = y_ = 0;
}

bool Printer::EndDoc() {
    // Set before the painter check so that the destructor does not end the document again. A
    // second call finds no painter and returns false.
    ended_ = true;
    if (!painter_)
        return false;
    const bool ok = painter_->end();
    painter_.reset();
    return ok && printer_->printerState() != QPrinter::Error;
}

} // namespace ui
