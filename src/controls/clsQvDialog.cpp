// The common-dialog object.
#include "controls/clsQvDialog.h"

#include "app/basQvMainProState.h"
#include "controls/QvPrinters.h"
#include "controls/basQvDialogExHook.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/EventPump.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/DialogOwner.h"
#include "platform/ui/dialogs/FileDialogSize.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/dialogs/Printer.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

// Turns each request for a file, a colour or a printer into a record, hands it to
// ui::DialogService and keeps the answer in members. The open and save calls fill their own part
// of a request and meet in showFile, which adds the name and the filters, runs the dialog and
// writes the result back to the caller. ShowPrinter also passes a callable that runs the real
// print dialog, and commits its members only after the last check has passed. Filter text is split
// in one place, so the Qt name filters and the raw pairs come from the same parse.
clsQvDialog *gDialog = nullptr;

namespace {
// OpenFlags and SaveFlags combine these Win32 values into the request's flags word. The tests
// compare that word with plain hex numbers, so a changed value shows up there.
constexpr int32_t OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
                  OFN_ENABLEHOOK = 0x20, OFN_ALLOWMULTISELECT = 0x200, OFN_FILEMUSTEXIST = 0x1000,
                  OFN_EXPLORER = 0x80000, OFN_ENABLESIZING = 0x800000;
constexpr int32_t PD_SELECTION = 0x1, PD_PAGENUMS = 0x2, PD_NOSELECTION = 0x4, PD_NOPAGENUMS = 0x8,
                  PD_RETURNDC = 0x100, PD_USEDEVMODECOPIESANDCOLLATE = 0x40000,
                  PD_DISABLEPRINTTOFILE = 0x80000;
constexpr int kButtonFace = 15;

// The file a print on the PDF printer goes to, asked for when the print dialog named none: a save
// dialog that starts at the printer's default file; a file that exists already is replaced only
// when the user says so (else the dialog comes again). "" when the user cancels.
QString AskPrintFile() {
    // Carries the last refused path from one turn of the loop to the next, so the dialog reopens
    // on the folder and name the user just tried.
    QString start = ui::Printer::DefaultPdfFile();
    for (;;) {
        ui::FileDialogRequest r;
        r.kind = ui::FileDialogRequest::Kind::Save;
        r.title = QStringLiteral("Print to PDF File");
        r.nameFilters = QStringList{QStringLiteral("PDF file (*.pdf)")};
        r.descriptions = QStringList{QStringLiteral("PDF file")};
        r.patterns = QStringList{QStringLiteral("*.pdf")};
        r.initDir = QFileInfo(start).absolutePath();
        r.fileName = QFileInfo(start).fileName();
        r.defaultExt = QStringLiteral("pdf");
        // A print usually goes to a new file, so the name need not exist; whether an existing one
        // may be replaced is settled further down.
        r.fileMustExist = false;
        r.hideReadOnly = true;
        const QStringList chosen = ui::DialogService::GetFiles(r);
        if (chosen.isEmpty() || chosen.front().isEmpty())
            return QString();
        QString file = chosen.front();
        // The extension is added before the existence check, so the question concerns the name
        // that is returned: "fresh" is looked up as "fresh.pdf".
        if (QFileInfo(file).suffix().isEmpty())
            file += QStringLiteral(".pdf");
        const QFileInfo info(file);
        if (info.isDir()) {
            ui::MsgBox(file + QStringLiteral("\r\nis a folder. Please choose a file."), ui::vbExclamation,
                       QStringLiteral("Print to PDF File"));
        } else if (!info.exists() || ui::MsgBox(file + QStringLiteral("\r\nalready exists. Replace it?"),
                                                ui::vbQuestion | ui::vbYesNo | ui::vbDefaultButton2,
                                                QStringLiteral("Print to PDF File")) == ui::vbYes) {
            return file;
        }
        // Reached after a folder was chosen or the user declined to replace the file; Cancel in
        // the file dialog is what ends the loop without a file.
        start = file;
    }
}

// The size the user last gave a file dialog, kept in the settings file as "width,height".
const QString kFileDialogSection = QStringLiteral("Screen Pos File Dialog");
const QString kFileDialogSizeKey = QStringLiteral("FileDialogSize");

// Gives an invalid QSize when nothing usable is stored. "760,540" gives 760 x 540, "3,x" fails
// because the second part is no number, and a missing key splits into one empty part and fails the
// count.
QSize KeptFileDialogSize() {
    const QStringList parts =
        ReadIniString(kFileDialogSection, kFileDialogSizeKey, QString(), SettingsFilePath())
            .split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    bool okW = false, okH = false;
    const int w = parts[0].trimmed().toInt(&okW), h = parts[1].trimmed().toInt(&okH);
    // A size no screen holds is one the file was not given by us.
    if (!okW || !okH || w < 200 || h < 150 || w > 20000 || h > 20000)
        return {};
    return QSize(w, h);
}

// Writes the same "width,height" form that KeptFileDialogSize parses; the two must change
// together.
void KeepFileDialogSize(const QSize &s) {
    WriteIniString(kFileDialogSection, kFileDialogSizeKey,
                   QStringLiteral("%1,%2").arg(s.width()).arg(s.height()), SettingsFilePath());
}

// The DMPAPER codes of the common paper sizes.
int16_t paperCode(QPageSize::PageSizeId id) {
    // Sizes not listed all share the default code, so the stored number alone cannot tell them
    // apart.
    switch (id) {
    case QPageSize::Letter:
        return 1;
    case QPageSize::Tabloid:
        return 3;
    case QPageSize::Ledger:
        return 4;
    case QPageSize::Legal:
        return 5;
    case QPageSize::Executive:
        return 7;
    case QPageSize::A3:
        return 8;
    case QPageSize::A4:
        return 9;
    case QPageSize::A5:
        return 11;
    case QPageSize::B4:
        return 12;
    case QPageSize::B5:
        return 13;
    default:
        return 256; // DMPAPER_USER
    }
}
} // namespace

// Reads the Windows version and the printer list once, so both must be in place before the object
// is made. The " default " prefix is display text: PrinterName() is a bare device name only after
// ShowPrinter has succeeded.
clsQvDialog::clsQvDialog() {
    m_WinVersion = gWinVersion;
    const QStringList printers = QvPrinters::Installed();
    m_PrinterName = printers.isEmpty() ? QStringLiteral("(No printer found)")
                                       : QStringLiteral(" default ") + QvPrinters::Current();
    // Fills all sixteen entries first, then replaces the last; the other order would lose the
    // button-face colour.
    m_CustomColors.fill(0xFFFFFF);
    m_CustomColors[15] = int32_t(gdi::GetSysColor(kButtonFace));
    // The store is two free functions and not methods bound to this object, so it does not depend
    // on the object's lifetime. Each new clsQvDialog installs the same pair.
    ui::setFileDialogSizeStore({KeptFileDialogSize, KeepFileDialogSize});
}

// ---- filters --------------------------------------------------------------------------------------

QString clsQvDialog::DialogFilterText(const QString &inFilter) {
    // The separators are replaced one for one and the two closing NULs are added whatever the
    // input ends with. "a|b" ends in two NULs, "a|b|" in three.
    QString out = inFilter;
    for (QChar &c : out)
        if (c == QLatin1Char('|') || c == QLatin1Char(':'))
            c = QChar(0);
    out += QChar(0);
    out += QChar(0);
    return out;
}

// Clears both lists first, so a caller may reuse them. They always come back with equal length,
// which NameFilters relies on when it indexes one by the other.
void clsQvDialog::SplitFilter(const QString &inFilter, QStringList &outDescriptions,
                              QStringList &outPatterns) {
    outDescriptions.clear();
    outPatterns.clear();
    // "All (*.*)| *.*" splits into the description, " *.*" and two empty items; the first pair is
    // taken and the empty item at index 2 stops the loop. With "a|b|c" the last description is
    // paired with an empty pattern.
    const QStringList items = DialogFilterText(inFilter).split(QChar(0));
    // The list ends at the first empty item (the double NUL).
    for (int i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].isEmpty())
            break;
        outDescriptions << items[i];
        outPatterns << items[i + 1];
    }
}

QStringList clsQvDialog::NameFilters(const QString &inFilter) {
    QStringList descriptions, patterns, out;
    SplitFilter(inFilter, descriptions, patterns);
    for (int i = 0; i < descriptions.size(); ++i) {
        QStringList globs;
        // Patterns are trimmed here and not in SplitFilter, so the raw pairs keep their blanks. "
        // *.*" becomes "*", because as a Qt wildcard "*.*" would miss names without a dot.
        for (QString p : patterns[i].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p.isEmpty())
                continue;
            globs << (p == QLatin1String("*.*") ? QStringLiteral("*") : p);
        }
        // An empty pattern list would give a filter that names no files, so it falls back to every
        // file.
        if (globs.isEmpty())
            globs << QStringLiteral("*");
        // Qt takes the wildcards from the last parentheses, separated by blanks. Brackets in the
        // description stay plain text, as in "All (*.*) (*)".
        out << descriptions[i] + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

// Each argument sets its own bit, while the hook sets three together. ShowOpen's defaults give
// 0x1000; ShowOpenEx's defaults give 0x1000 + 0x4 + 0x880020 = 0x881024.
int32_t clsQvDialog::OpenFlags(bool inMultiSelect, bool inFileMustExist, bool inHideReadOnly, bool inReadOnly,
                               bool inWithHook) {
    int32_t f = 0;
    if (inMultiSelect)
        f |= OFN_ALLOWMULTISELECT;
    if (inFileMustExist)
        f |= OFN_FILEMUSTEXIST;
    if (inHideReadOnly)
        f |= OFN_HIDEREADONLY;
    if (inReadOnly)
        f |= OFN_READONLY;
    if (inWithHook)
        f |= OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    return f;
}

// The read-only box is hidden for every save, so the result is 0x6 with the overwrite prompt and
// 0x4 without it.
int32_t clsQvDialog::SaveFlags(bool inOverWritePrompt) {
    return OFN_HIDEREADONLY | (inOverWritePrompt ? OFN_OVERWRITEPROMPT : 0);
}

// Range 1 stands for pages and 2 for the selection; any other value sets neither bit. The range
// bits do not look at the disable bits: page numbers and print-to-file disabled with range 1 give
// 0xC010A, which holds both page bits.
int32_t clsQvDialog::PrintFlags(bool inDisablePageNumbers, bool inDisableSelection, bool inDisablePrintToFile,
                                int32_t inPrintRange) {
    int32_t f = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    if (inDisablePageNumbers)
        f |= PD_NOPAGENUMS;
    if (inDisableSelection)
        f |= PD_NOSELECTION;
    if (inDisablePrintToFile)
        f |= PD_DISABLEPRINTTOFILE;
    if (inPrintRange == 1)
        f |= PD_PAGENUMS;
    else if (inPrintRange == 2)
        f |= PD_SELECTION;
    return f;
}

// ---- open and save --------------------------------------------------------------------------------

QString clsQvDialog::showFile(ui::FileDialogRequest::Kind kind, InOut<QString> FileName,
                              const QString &Filter, const QString &FileTitle, ui::FileDialogRequest r,
                              bool withPreview) {
    // Reset before any check, so LastError and FileNames describe this call alone, even when it is
    // refused.
    m_LastError = 0;
    m_FileNames.clear();
    // Lengths are counted in QChars, and exactly kMaxPath still passes. A refusal shows no dialog
    // and leaves the caller's FileName as it was, unlike a cancel, which empties it.
    if (FileName.get().size() > kMaxPath || FileTitle.size() > kMaxPath) {
        m_LastError = 5;
        return QString();
    }
    // r is this function's own copy. The fields set from here on replace whatever the caller put
    // in them, so the Show methods leave them alone.
    r.kind = kind;
    r.fileName = FileName.get();
    r.nameFilters = NameFilters(Filter);
    // The raw pairs are sent along with the Qt filters. Index i means the same filter in all three
    // lists.
    SplitFilter(Filter, r.descriptions, r.patterns);
    r.withPreview = withPreview;
    QStringList chosen;
    if (withPreview)
        chosen = basQvDialogExHook::RunOpenDialogWithPreview(r);
    else
        chosen = ui::DialogService::GetFiles(r);
    m_FileNames = chosen;
    const QString result = chosen.isEmpty() ? QString() : chosen.front();
    // Written back on cancel too, so a caller that still needs its old name must keep a copy.
    FileName = result;
    return result;
}

// The owner and the trailing flags are unnamed and have no effect; the flags word is built from
// the bool arguments alone.
QString clsQvDialog::ShowOpen(int32_t, InOut<QString> FileName, QString Filter, bool MultiSelect,
                              bool FileMustExist, bool ReadOnly, bool HideReadOnly, int32_t FilterIndex,
                              QString InitDir, QString DefaultExt, QString FileTitle, QString DlgTitle,
                              int32_t) {
    ui::FileDialogRequest r;
    r.title = DlgTitle;
    r.filterIndex = FilterIndex;
    r.initDir = InitDir;
    r.defaultExt = DefaultExt;
    r.multiSelect = MultiSelect;
    r.fileMustExist = FileMustExist;
    r.readOnly = ReadOnly;
    r.hideReadOnly = HideReadOnly;
    r.flags = OpenFlags(MultiSelect, FileMustExist, HideReadOnly, ReadOnly, false);
    return showFile(ui::FileDialogRequest::Kind::Open, FileName, Filter, FileTitle, r, false);
}

QString clsQvDialog::ShowOpenEx(int32_t, InOut<QString> FileName, QString Filter, bool MultiSelect,
                                bool FileMustExist, bool ReadOnly, bool HideReadOnly, int32_t FilterIndex,
                                QString InitDir, QString DefaultExt, QString FileTitle, QString DlgTitle) {
    ui::FileDialogRequest r;
    r.title = DlgTitle;
    r.filterIndex = FilterIndex;
    r.initDir = InitDir;
    r.defaultExt = DefaultExt;
    r.multiSelect = MultiSelect;
    r.fileMustExist = FileMustExist;
    r.readOnly = ReadOnly;
    r.hideReadOnly = HideReadOnly;
    // The hook bits here and the preview argument of showFile are set separately. The bits only
    // describe the dialog in the record; the argument decides which route runs it.
    r.flags = OpenFlags(MultiSelect, FileMustExist, HideReadOnly, ReadOnly, true);
    return showFile(ui::FileDialogRequest::Kind::Open, FileName, Filter, FileTitle, r, true);
}

QString clsQvDialog::ShowSave(int32_t, InOut<QString> FileName, QString Filter, QString DefaultExt,
                              bool OverWritePrompt, QString FileTitle, int32_t FilterIndex, QString InitDir,
                              QString DlgTitle) {
    ui::FileDialogRequest r;
    r.title = DlgTitle;
    r.filterIndex = FilterIndex;
    r.initDir = InitDir;
    r.defaultExt = DefaultExt;
    // A save may name a new file, so existence is not required.
    r.fileMustExist = false;
    r.overwritePrompt = OverWritePrompt;
    r.hideReadOnly = true;
    r.flags = SaveFlags(OverWritePrompt);
    return showFile(ui::FileDialogRequest::Kind::Save, FileName, Filter, FileTitle, r, false);
}

// ---- colour ---------------------------------------------------------------------------------------

int32_t clsQvDialog::ShowColor(int32_t, InOut<int32_t> Color, bool FullOpen, int32_t) {
    // The flags argument is accepted and ignored: the record's flags are CC_RGBINIT and CC_FULLOPEN.
    const int32_t flags = 0x1 | (FullOpen ? 0x2 : 0);
    const int32_t result = ui::DialogService::GetColor(Color.get(), FullOpen, flags, m_CustomColors);
    // A cancel puts -1 into the caller's variable as well. Test for -1 and not for zero, since
    // zero is black, a valid colour.
    Color = result;
    return result;
}

// ---- printer --------------------------------------------------------------------------------------

bool clsQvDialog::ShowPrinter(int32_t, int16_t PaperOrientation, bool DisablePageNumbers,
                              bool DisableSelection, bool DisablePrintToFile, int32_t PrintRange,
                              int32_t FromPage, int32_t ToPage) {
    // Works in three stages: fill the record, let the service obtain a choice, then check that
    // choice. Each way out with false comes before the members are set, so they keep the values of
    // the last successful dialog.
    const QStringList installed = QvPrinters::Installed();
    if (installed.isEmpty())
        return false;
    const QString current = QvPrinters::Current();
    QPrinter printer(QPrinter::HighResolution);
    if (current == QvPrinters::kPdfPrinter) {
        // The dialog's file box shows where the print goes.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ui::Printer::DefaultPdfFile());
    } else {
        printer.setPrinterName(current);
    }
    // Uses the Win32 numbers, 1 for portrait and 2 for landscape. This value stands in when the
    // caller passes anything else, such as the default 0.
    const int16_t currentOrientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? int16_t(2) : int16_t(1);

    ui::PrintDialogRecord rec;
    rec.currentPrinter = current;
    rec.orientation =
        (PaperOrientation == 1 || PaperOrientation == 2) ? PaperOrientation : currentOrientation;
    rec.flags = PrintFlags(DisablePageNumbers, DisableSelection, DisablePrintToFile, PrintRange);
    // The record holds 16-bit page numbers. The default ToPage of -1 becomes 0xFFFF, or 65535.
    rec.fromPage = uint16_t(FromPage & 0xFFFF);
    rec.toPage = uint16_t(ToPage & 0xFFFF);

    // Runs the real dialog when the service calls it. It captures the locals by reference, so it
    // must not be kept beyond the GetPrinter call.
    const auto show = [&]() -> std::optional<ui::PrinterChoice> {
        printer.setPageOrientation(rec.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setFromTo(rec.fromPage, rec.toPage);
        QPrintDialog d(&printer);
        ui::ApplyDialogOwnership(d, ui::DialogOwnerNow());
        d.setMinMax(rec.minPage, rec.maxPage);
        // Starts from the dialog's own options and changes three of them, leaving the rest at Qt's
        // defaults.
        QAbstractPrintDialog::PrintDialogOptions o = d.options();
        o.setFlag(QAbstractPrintDialog::PrintPageRange, !DisablePageNumbers);
        o.setFlag(QAbstractPrintDialog::PrintSelection, !DisableSelection);
        // The PDF printer is a printer here: its file is never taken away from the dialog.
        o.setFlag(QAbstractPrintDialog::PrintToFile,
                  !DisablePrintToFile || current == QvPrinters::kPdfPrinter);
        d.setOptions(o);
        if (PrintRange == 1)
            d.setPrintRange(QAbstractPrintDialog::PageRange);
        else if (PrintRange == 2 && !DisableSelection)
            d.setPrintRange(QAbstractPrintDialog::Selection);
        const sys::NestedLoop nested;
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        // The dialog writes the user's choices into the QPrinter it was given, so they are read
        // from there once it has been accepted.
        ui::PrinterChoice c;
        c.deviceName =
            printer.outputFormat() == QPrinter::PdfFormat ? QvPrinters::kPdfPrinter : printer.printerName();
        c.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
        c.paperSize = paperCode(printer.pageLayout().pageSize().id());
        c.quality = int16_t(printer.resolution());
        c.copies = int16_t(printer.copyCount());
        c.outputFileName = printer.outputFileName();
        return c;
    };
    std::optional<ui::PrinterChoice> choice = ui::DialogService::GetPrinter(rec, show);
    if (!choice)
        return false;
    // The PDF printer writes a file: the one the print dialog named (its dialog asked before
    // replacing one), else one the user chooses now. Never a file taken unasked.
    if (choice->deviceName.compare(QvPrinters::kPdfPrinter, Qt::CaseInsensitive) == 0 &&
        choice->outputFileName.isEmpty()) {
        // Asked before the current printer or any member changes, so cancelling here leaves
        // everything as it was.
        choice->outputFileName = AskPrintFile();
        if (choice->outputFileName.isEmpty())
            return false;
    }
    const QString chosenUpper = choice->deviceName.toUpper();
    if (current != chosenUpper) {
        bool found = false;
        for (const QString &p : installed)
            if (p.toUpper() == chosenUpper) {
                // Stores the installed spelling, not the one in the answer: a choice of "pdf"
                // makes "PDF" current.
                QvPrinters::setCurrent(p);
                found = true;
                break;
            }
        // A name that is not in the installed list is refused.
        if (!found)
            return false;
    }
    m_PrinterName = choice->deviceName;
    m_Orientation = choice->orientation;
    m_Quality = choice->quality;
    m_PaperSize = choice->paperSize;
    m_Copies = choice->copies;
    // Also set when empty, so choosing another printer clears the path left by an earlier PDF
    // print.
    m_PrintFileName = choice->outputFileName;
    return true;
}
