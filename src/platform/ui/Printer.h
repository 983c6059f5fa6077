#pragma once
// The toolkit's Printer object, the least of it: a document on one of Qt's printers or on the PDF
// printer (a file), a print position in twips of the page (CurrentX, CurrentY), the font (name,
// size, bold, italic), Print of a text with or without a line end (the position moves as the
// toolkit's Print moves it), TextWidth and TextHeight, NewPage and EndDoc, the page's size in twips.
#include <QFont>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace ui {

class Printer {
public:
    // inDeviceName: a printer's name, or "PDF" for the PDF printer, which writes inPdfFile.
    Printer(const QString &inDeviceName, const QString &inPdfFile);
    ~Printer();
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    // False when the printer could not start a document.
    bool IsOpen() const;

    double ScaleWidth() const;  // the page's printable width in twips
    double ScaleHeight() const; // and its height
    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    void setCurrentX(double v) { x_ = v; }
    void setCurrentY(double v) { y_ = v; }

    QString FontName() const { return font_.family(); }
    void setFontName(const QString &inName);
    double FontSize() const { return font_.pointSizeF(); }
    void setFontSize(double inPoints);
    bool FontBold() const { return font_.bold(); }
    void setFontBold(bool on);
    bool FontItalic() const { return font_.italic(); }
    void setFontItalic(bool on);

    // The text at the print position, its top there. With inLineEnd the position goes to the left
    // margin (x 0) of the next line, else it moves right by the text's width.
    void Print(const QString &inText, bool inLineEnd = true);
    double TextWidth(const QString &inText) const;
    double TextHeight(const QString &inText) const;
    void NewPage();
    // Ends the document; false when the printer reports a failure.
    bool EndDoc();

private:
    double twipsPerDot() const;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
    QFont font_;
    double x_ = 0, y_ = 0;
    bool ended_ = false;
};

} // namespace ui
