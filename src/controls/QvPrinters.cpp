/*
 * Answers which printers exist and which is current, and turns a dialog's choice into a print job.
 * The functions share one process-wide State whose two optionals override what Qt reports: a set
 * value wins even when it is empty. A job without a usable printer name takes the current printer,
 * which itself falls back on the installed list.
 */
#include "controls/QvPrinters.h"

#include "controls/clsQvDialog.h"
#include "platform/ui/dialogs/Printer.h"

#include <QPrinterInfo>

namespace {
struct State {
    std::optional<QStringList> test;
    std::optional<QString> current;
};
State &st() {
    static State s;
    return s;
}
} // namespace

QStringList QvPrinters::Installed() {
    if (st().test)
        return *st().test;
    QStringList out = QPrinterInfo::availablePrinterNames();
    out << kPdfPrinter;
    return out;
}

QString QvPrinters::Current() {
    if (st().current)
        return *st().current;
    const QStringList all = Installed();
    // With a test list the system default is skipped, so the machine's own printers can't show
    // through.
    if (!st().test) {
        const QString def = QPrinterInfo::defaultPrinterName();
        if (!def.isEmpty())
            return def;
    }
    return all.isEmpty() ? QString() : all.front();
}

void QvPrinters::setCurrent(const QString &inDeviceName) {
    st().current = inDeviceName;
}

void QvPrinters::setInstalledForTest(std::optional<QStringList> inList) {
    st().test = std::move(inList);
    // A printer chosen from the previous list may not be in the new one.
    st().current.reset();
}

std::unique_ptr<ui::Printer> QvPrinters::NewJob(const clsQvDialog *inDialog) {
    QString device = inDialog ? inDialog->PrinterName() : QString();
    // Before a print dialog the name is the creation text (" default " and the current printer).
    if (device.isEmpty() || device.startsWith(QLatin1Char(' ')) || device.startsWith(QLatin1Char('(')))
        device = Current();
    if (device.compare(kPdfPrinter, Qt::CaseInsensitive) == 0)
        device = ui::Printer::kPdfDevice;
    return std::make_unique<ui::Printer>(device, inDialog ? inDialog->PrintFileName() : QString());
}
