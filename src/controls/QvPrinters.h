#pragma once
// The toolkit's printers: Qt's installed printers followed by the PDF printer, which is always
// there, and the current printer (the system's default printer at the start, else the PDF
// printer). Tests may stand in a list of their own.
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class clsQvDialog;
namespace ui {
class Printer;
}

namespace QvPrinters {

inline const QString kPdfPrinter = QStringLiteral("PDF");

QStringList Installed();
QString Current();
void setCurrent(const QString &inDeviceName);
// A list in place of the installed printers (nothing: back to the real ones); the current printer
// becomes its first entry.
void setInstalledForTest(std::optional<QStringList> inList);
// A new print job on the printer of the dialog's last print dialog (the current printer before
// one): the PDF printer writes the file chosen there. The caller applies the dialog's orientation,
// quality, paper size and copies as it needs.
std::unique_ptr<ui::Printer> NewJob(const clsQvDialog *inDialog);

} // namespace QvPrinters
