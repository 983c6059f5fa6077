#pragma once
// The one service through which the program shows the common dialogs: the file dialog (open,
// save, folder), the colour dialog and the print dialog. The file dialog is Qt's own, in its
// non-native form, so that a side pane can be embedded beside its file list.
//
// Tests never block: like the message-box service, every call is recorded (what the dialog was
// asked: title, filters, initial folder, default name, flags ...), and answers can be scripted.
// While scripted (set by a test, or on a headless platform) no dialog is shown: each call takes the
// next queued answer ("this path", "these paths", "this colour", "this printer" or Cancel), and an
// empty queue answers Cancel. A file-dialog driver, when one is set, is given the real dialog
// (shown, with its side pane) in place of the user, and whatever it leaves decides the result: it
// can select files, look at the pane and accept or reject; a dialog still open afterwards is
// cancelled.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QFileDialog;
class QWidget;

namespace ui {

struct FileDialogRequest {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString title;           // empty: the dialog's own title
    QStringList nameFilters; // as the dialog shows them ("All (*.*) (*)")
    QStringList descriptions;
    QStringList patterns; // the pattern list of each filter, as the caller wrote it
    int filterIndex = 1;  // counted from 1
    QString initDir;      // empty: the dialog's own choice
    QString fileName;     // the name the dialog starts with
    QString defaultExt;
    bool multiSelect = false;
    bool fileMustExist = true;
    bool overwritePrompt = false;
    bool readOnly = false;
    bool hideReadOnly = false;
    bool includeFiles = false; // folder choosers that list files too
    int32_t flags = 0;         // the flag word the caller's options make (OFN_... / BIF_...)
    bool withPreview = false;
};

struct FileDialogRecord {
    FileDialogRequest request;
    QStringList result; // the chosen paths; empty when cancelled
};

struct ColorDialogRecord {
    int32_t initial = 0;
    bool fullOpen = true;
    int32_t flags = 0;
    std::array<int32_t, 16> customColors{};
    int32_t result = -1; // -1: cancelled
};

// A printer choice: the device name and the device-mode values the dialog returns.
struct PrinterChoice {
    QString deviceName;
    int16_t orientation = 1; // 1 portrait, 2 landscape
    int16_t paperSize = 9;   // a DMPAPER code
    int16_t quality = 600;   // dots per inch, or a negative DMRES code
    int16_t copies = 1;
    QString outputFileName; // the file the PDF printer writes (empty: the printer's own default)
};

struct PrintDialogRecord {
    QString currentPrinter;
    int16_t orientation = 1; // the orientation the dialog starts with
    int32_t flags = 0;       // PD_... flags
    uint16_t fromPage = 0, toPage = 0, minPage = 1, maxPage = 0xFFFF;
    bool accepted = false;
    PrinterChoice choice; // what came back
};

// What a dialog with a side pane tells its pane (all optional).
struct FileDialogHooks {
    QWidget *sidePane = nullptr;   // placed right of the file list
    QWidget *bottomPane = nullptr; // placed under the dialog's controls (a status line)
    std::function<void(QFileDialog &)> initDone;
    std::function<void(QFileDialog &, const QString &)> selectionChanged; // the current item's path
    std::function<void(QFileDialog &)> folderChanged;
    std::function<void(QFileDialog &)> typeChanged;
    std::function<void(QFileDialog &)> closing; // before the dialog goes away
};

class DialogService {
public:
    static bool Scripted();
    static void setScripted(bool on);
    // The answers of the next dialogs, in order.
    static void PushPath(const QString &path);
    static void PushPaths(const QStringList &paths);
    static void PushColor(int32_t color);
    static void PushPrinter(const PrinterChoice &choice);
    static void PushCancel();
    static size_t PendingAnswers();
    // Works the real file dialog in place of the user (nullptr removes it).
    using FileDialogDriver = std::function<void(QFileDialog &, const FileDialogRequest &)>;
    static void setFileDialogDriver(FileDialogDriver d);
    static bool HasFileDialogDriver();

    static const std::vector<FileDialogRecord> &FileLog();
    static const std::vector<ColorDialogRecord> &ColorLog();
    static const std::vector<PrintDialogRecord> &PrintLog();
    // The last file dialog's request (an empty one when none was asked).
    static FileDialogRequest LastFileRequest();
    // Clears the logs, the queue and the driver.
    static void Reset();

    // ---- the dialogs ---------------------------------------------------------------------------
    static QStringList GetFiles(const FileDialogRequest &r, const FileDialogHooks &hooks = {});
    // The colour dialog over the caller's sixteen custom colours, which come back as the user left
    // them. -1: Cancel.
    static int32_t GetColor(int32_t initial, bool fullOpen, int32_t flags,
                            std::array<int32_t, 16> &customColors);
    // The print dialog over the named printer; nothing when cancelled.
    static std::optional<PrinterChoice> GetPrinter(const PrintDialogRecord &r,
                                                   const std::function<std::optional<PrinterChoice>()> &show);

    // The file dialog's name box emptied (the dialog's own line edit).
    static void ClearFileNameBox(QFileDialog &d);
};

} // namespace ui
