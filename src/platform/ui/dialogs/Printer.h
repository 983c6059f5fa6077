#pragma once
// The printer as a drawing surface, over QPrinter and QPainter: the device chosen by name (the PDF
// printer writes a file), its orientation, print quality (dots per inch), paper size (a DMPAPER
// code) and copies, set before the first drawing; the printable area in twips or device pixels with
// its top-left corner as the origin; a font (name, size, bold, italic), a text position and text
// with or without a line end; pictures stretched into a rectangle; new pages; and the end of the
// job, which sends the pages.
#include <QFont>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class QPrinter;

namespace ui {

class Printer {
public:
    // kPdfDevice names the PDF printer, which writes outputFile (or, when that is empty,
    // DefaultPdfFile()).
    static inline const QString kPdfDevice = QStringLiteral("PDF");
    explicit Printer(const QString &deviceName, const QString &outputFile = QString());
    // The file the PDF printer offers first: "Quillora print.pdf" in the user's documents folder,
    // or in the home folder where there is no documents folder.
    static QString DefaultPdfFile();
    ~Printer();
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    QString DeviceName() const { return device_; }
    // False when the printer cannot start a document.
    bool IsOpen();
    QString OutputFileName() const;

    // 1 portrait, 2 landscape.
    void setOrientation(int16_t v);
    int16_t Orientation() const;
    // Dots per inch when positive; other values keep the device's own resolution.
    void setPrintQuality(int16_t v);
    int16_t PrintQuality() const;
    void setPaperSize(int16_t dmPaper);
    void setCopies(int16_t n);

    // vbTwips (1) or vbPixels (3).
    void setScaleMode(int16_t mode) { scaleMode_ = mode; }
    int16_t ScaleMode() const { return scaleMode_; }
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // The printable area in the current unit.
    double ScaleWidth() const;
    double ScaleHeight() const;

    void setFontName(const QString &name);
    void setFontSize(double points);
    void setFontBold(bool on);
    void setFontItalic(bool on);
    QString FontName() const { return font_.family(); }
    double FontSize() const { return font_.pointSizeF(); }
    bool FontBold() const { return font_.bold(); }
    bool FontItalic() const { return font_.italic(); }
    QFont Font() const { return font_; }
    double TextHeight(const QString &text) const;
    double TextWidth(const QString &text) const;
    double CurrentX() const { return curX_; }
    double CurrentY() const { return curY_; }
    void setCurrentX(double x) { curX_ = x; }
    void setCurrentY(double y) { curY_ = y; }
    // Text at the text position (its top-left corner). With inLineEnd the position then moves to
    // the start (x 0) of the next line, else to the right by the text's width.
    bool Print(const QString &text, bool inLineEnd = true);
    // The picture stretched into the rectangle (current unit), pixel for pixel without smoothing.
    bool PaintPicture(const QImage &picture, double x, double y, double w, double h);
    // Ends the page and starts the next one.
    bool NewPage();
    // Ends the job: the pages go to the printer (an empty page when nothing was drawn).
    bool EndDoc();

private:
    double toPx(double v, bool vertical) const;
    double fromPx(double v, bool vertical) const;
    bool begin();

    QString device_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    int16_t scaleMode_ = 1;
    double curX_ = 0, curY_ = 0;
    bool failed_ = false;
};

} // namespace ui
