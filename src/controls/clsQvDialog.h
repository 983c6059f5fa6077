#pragma once
// The one way the program asks for a file to open, a name to save under, a colour or a printer.
// Every call is modal and returns when the dialog closes; a cancelled or failed dialog comes back
// as an empty result ("" for files, -1 for a colour, false for a printer) and no message is shown.
// The dialogs go through ui::DialogService, so tests script the answers and read what was asked.
//
// Filters are written as pairs of description and pattern list, each item followed by "|" (or ":",
// a second separator): "(gif)|*.gif|". The default is the all-files filter "All (*.*)| *.*".
//
// The colour dialog keeps its sixteen custom colours while the program runs (the first fifteen
// white and the last the button-face colour at the start).
#include "platform/sys/InOut.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class clsQvDialog {
public:
    clsQvDialog();

    QString ShowOpen(int32_t Owner = 0, InOut<QString> FileName = QString(), QString Filter = kAllFilesFilter,
                     bool MultiSelect = false, bool FileMustExist = true, bool ReadOnly = false,
                     bool HideReadOnly = false, int32_t FilterIndex = 1, QString InitDir = QString(),
                     QString DefaultExt = QString(), QString FileTitle = QString(),
                     QString DlgTitle = QString(), int32_t flags = 0);
    // The open dialog with the preview pane beside its file list.
    QString ShowOpenEx(int32_t Owner = 0, InOut<QString> FileName = QString(),
                       QString Filter = kAllFilesFilter, bool MultiSelect = false, bool FileMustExist = true,
                       bool ReadOnly = false, bool HideReadOnly = true, int32_t FilterIndex = 1,
                       QString InitDir = QString(), QString DefaultExt = QString(),
                       QString FileTitle = QString(), QString DlgTitle = QString());
    QString ShowSave(int32_t Owner = 0, InOut<QString> FileName = QString(), QString Filter = kAllFilesFilter,
                     QString DefaultExt = QString(), bool OverWritePrompt = true,
                     QString FileTitle = QString(), int32_t FilterIndex = 1, QString InitDir = QString(),
                     QString DlgTitle = QString());
    int32_t ShowColor(int32_t Owner = 0, InOut<int32_t> Color = 0, bool FullOpen = true, int32_t flags = 0);
    bool ShowPrinter(int32_t Owner = 0, int16_t PaperOrientation = 0, bool DisablePageNumbers = false,
                     bool DisableSelection = false, bool DisablePrintToFile = false, int32_t PrintRange = 0,
                     int32_t FromPage = 1, int32_t ToPage = -1);

    QString PrinterName() const { return m_PrinterName; }
    int16_t Orientation() const { return m_Orientation; }
    int16_t Quality() const { return m_Quality; }
    int16_t PaperSize() const { return m_PaperSize; }
    int16_t Copies() const { return m_Copies; }
    // The file the PDF printer was told to write in the last print dialog (empty for other printers).
    QString PrintFileName() const { return m_PrintFileName; }

    // Every path of the last file dialog (the result is the first of them).
    QStringList FileNames() const { return m_FileNames; }
    // The error of the last call: 5 (invalid argument) for a file name or title over the limit.
    int32_t LastError() const { return m_LastError; }

    // ---- the filter text -----------------------------------------------------------------------
    static inline const QString kAllFilesFilter = QStringLiteral("All (*.*)| *.*");
    // Every "|" and ":" becomes a NUL, and two NULs end the text.
    static QString DialogFilterText(const QString &inFilter);
    // The (description, pattern list) pairs of a filter.
    static void SplitFilter(const QString &inFilter, QStringList &outDescriptions, QStringList &outPatterns);
    // The file dialog's name filters ("*.*" matches every name, as it did).
    static QStringList NameFilters(const QString &inFilter);
    // The flag words of the open (OFN_...) and print (PD_...) records.
    static int32_t OpenFlags(bool inMultiSelect, bool inFileMustExist, bool inHideReadOnly, bool inReadOnly,
                             bool inWithHook);
    static int32_t SaveFlags(bool inOverWritePrompt);
    static int32_t PrintFlags(bool inDisablePageNumbers, bool inDisableSelection, bool inDisablePrintToFile,
                              int32_t inPrintRange);
    static constexpr int32_t kMaxPath = 4096;

    // The custom colours the colour dialog starts with next time.
    const std::array<int32_t, 16> &CustomColors() const { return m_CustomColors; }

private:
    QString showFile(ui::FileDialogRequest::Kind kind, InOut<QString> FileName, const QString &Filter,
                     const QString &FileTitle, ui::FileDialogRequest r, bool withPreview);

    int16_t m_WinVersion = 0;
    QString m_PrinterName, m_PrintFileName;
    int16_t m_Orientation = 0, m_Quality = 0, m_PaperSize = 0, m_Copies = 0;
    QStringList m_FileNames;
    int32_t m_LastError = 0;
    std::array<int32_t, 16> m_CustomColors{};
};

// The program's one dialog object, made at the end of start-up and released when the main window
// unloads.
extern clsQvDialog *gDialog;
