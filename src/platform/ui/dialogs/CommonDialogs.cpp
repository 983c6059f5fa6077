/*
 * Answers requests for files, a colour or a printer from a queue of scripted answers or by running
 * a real dialog, and logs each request with its outcome. The calls share one process-wide state:
 * queue, logs, file-dialog driver and size store. An unscripted file request goes through option
 * setup, pane embedding and hook wiring, then the driver or a modal loop, and last the panes are
 * detached before the dialog is destroyed. One queue serves the three kinds of dialog, so answers
 * must be queued in the order the dialogs will be asked for.
 */
#include "platform/ui/dialogs/CommonDialogs.h"

#include "platform/sys/EventPump.h"
#include "platform/ui/Colors.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/DialogOwner.h"
#include "platform/ui/dialogs/FileDialogSize.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"
#include "platform/ui/forms/WindowFrame.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTreeView>

#include <algorithm>
#include <deque>

namespace ui {

namespace {
// One queued reply. Callers read just the field that matches kind, and a default-made Answer is a
// Cancel.
struct Answer {
    enum class Kind { Paths, Color, Printer, Cancel } kind = Kind::Cancel;
    QStringList paths;
    int32_t color = -1;
    PrinterChoice printer;
};

struct ServiceState {
    int scripted = -1; // -1: headless platforms only
    std::deque<Answer> answers;
    DialogService::FileDialogDriver driver;
    FileDialogSizeStore sizeStore;
    std::vector<FileDialogRecord> files;
    std::vector<ColorDialogRecord> colors;
    std::vector<PrintDialogRecord> prints;
};
ServiceState &st() {
    static ServiceState s;
    return s;
}

// Takes the front answer off the queue whatever its kind. A caller that finds another kind than it
// wants treats it as Cancel, and that answer is gone.
std::optional<Answer> nextAnswer() {
    if (st().answers.empty())
        return std::nullopt;
    Answer a = st().answers.front();
    st().answers.pop_front();
    return a;
}

// A dialog's owner: shown over the window that asks, and above any window that stays on top.
// Returns the owner's window.
template <class D> QWidget *own(D &d) {
    const DialogOwnership ownership = DialogOwnerNow();
    ApplyDialogOwnership(d, ownership);
    return ownership.owner;
}

// Places a dialog as the toolkit places any window its code has not placed: centred on the window
// that opens it, inside the main window's work area (never over its menu or bars) where it fits
// there, else inside the screen. The dialog is not framed yet: it is measured with the frame it
// will have.
void placeOverOpener(QDialog &d, const QWidget *opener) {
    // The dialog has not been shown yet, so its size has to be settled from its contents before it
    // is measured.
    d.adjustSize();
    const QSize size = d.size().grownBy(FrameOf(&d));
    QRect area;
    if (const MDIForm *main = Forms::MDI(); main && main->Visible())
        area = main->WorkAreaOnScreen();
    // Without a visible main window area is still a null rectangle of width 0, so this test also
    // leads to the screen.
    if (area.width() < size.width() || area.height() < size.height()) {
        const QScreen *s = opener && opener->screen() ? opener->screen() : QGuiApplication::primaryScreen();
        area = s ? s->availableGeometry() : QRect();
    }
    if (area.isEmpty())
        return;
    const QPoint centre = opener ? opener->frameGeometry().center() : area.center();
    const int x = centre.x() - size.width() / 2, y = centre.y() - size.height() / 2;
    // QRect::right() is the last pixel inside, hence the + 1. In an area from 0 to 999 a 300-wide
    // dialog centred on 950 would start at 800 and is pulled back to 700. The left and top edges
    // are applied last, so they win when the dialog is larger than the area.
    d.move(std::max(area.left(), std::min(x, area.right() + 1 - size.width())),
           std::max(area.top(), std::min(y, area.bottom() + 1 - size.height())));
}

// Places the side pane right of the dialog's controls and the bottom pane under them; the side
// pane's size.
QSize placePanes(QFileDialog &d, QGridLayout &grid, const FileDialogHooks &h) {
    // Counted before anything is added, since adding the side pane grows the grid; the bottom pane
    // then spans the original columns and not the side pane's.
    const int rows = grid.rowCount(), cols = grid.columnCount();
    QSize pane;
    if (h.sidePane) {
        // The pane keeps the size its owner gave it.
        pane = h.sidePane->size();
        // A pane that has a size is fixed at it so that the layout cannot stretch it; one without
        // falls back to its size hint.
        if (pane.width() > 0 && pane.height() > 0)
            h.sidePane->setFixedSize(pane);
        else
            pane = h.sidePane->sizeHint();
        h.sidePane->setParent(&d, Qt::Widget);
        grid.addWidget(h.sidePane, 0, cols, rows, 1, Qt::AlignTop);
        h.sidePane->show();
    }
    if (h.bottomPane) {
        h.bottomPane->setParent(&d, Qt::Widget);
        grid.addWidget(h.bottomPane, rows, 0, 1, cols);
        h.bottomPane->show();
    }
    return pane;
}

// Embeds the panes and sizes the dialog: the kept size or the default one, at least wide and tall
// enough for the side pane, centred on the screen; the name column takes what the others leave.
void embed(QFileDialog &d, const FileDialogHooks &h) {
    auto *grid = qobject_cast<QGridLayout *>(d.layout());
    // The hint has to be taken before the panes join the layout, or the side pane would be counted
    // twice below.
    const QSize before = d.sizeHint();
    const QSize pane = grid ? placePanes(d, *grid, h) : QSize();
    QSize size = DefaultFileDialogSize();
    if (st().sizeStore.load)
        if (const QSize kept = st().sizeStore.load(); kept.isValid() && !kept.isEmpty())
            size = kept;
    // Without a side pane the size is invalid and this step is skipped. With a hint of 600 x 400
    // and a pane of 200 x 500 the dialog becomes at least 842 x 576.
    if (pane.isValid())
        size = size.expandedTo(
            QSize(before.width() + 42 + pane.width(), std::max(before.height() + 176, pane.height() + 40)));
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        // The screen has the last word, even over the room the side pane asks for.
        size = size.boundedTo(g.size());
        d.resize(size);
        d.move(g.left() + (g.width() - size.width()) / 2, g.top() + (g.height() - size.height()) / 2);
    } else {
        d.resize(size);
    }
    // Looks up the detail view by the object name Qt's own dialog gives it; if there is none, the
    // columns stay as they are.
    if (auto *tree = d.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *head = tree->header();
        head->setStretchLastSection(false);
        head->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int c = 1; c < head->count(); ++c)
            head->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    }
}
} // namespace

void setFileDialogSizeStore(FileDialogSizeStore s) {
    st().sizeStore = std::move(s);
}

bool DialogService::Scripted() {
    if (st().scripted >= 0)
        return st().scripted != 0;
    // Widgets need a QApplication, so a program with no application object, or with a plainer one,
    // is scripted too.
    return Forms::Headless() || !qobject_cast<QApplication *>(QCoreApplication::instance());
}
void DialogService::setScripted(bool on) {
    st().scripted = on ? 1 : 0;
}
void DialogService::PushPath(const QString &path) {
    PushPaths({path});
}
void DialogService::PushPaths(const QStringList &paths) {
    Answer a;
    a.kind = Answer::Kind::Paths;
    a.paths = paths;
    st().answers.push_back(a);
}
void DialogService::PushColor(int32_t color) {
    Answer a;
    a.kind = Answer::Kind::Color;
    a.color = color;
    st().answers.push_back(a);
}
void DialogService::PushPrinter(const PrinterChoice &choice) {
    Answer a;
    a.kind = Answer::Kind::Printer;
    a.printer = choice;
    st().answers.push_back(a);
}
void DialogService::PushCancel() {
    st().answers.push_back(Answer{});
}
size_t DialogService::PendingAnswers() {
    return st().answers.size();
}
void DialogService::setFileDialogDriver(FileDialogDriver d) {
    st().driver = std::move(d);
}
bool DialogService::HasFileDialogDriver() {
    return static_cast<bool>(st().driver);
}
// The log itself lives as long as the program, but references to its records do not survive a
// later dialog or Reset.
const std::vector<FileDialogRecord> &DialogService::FileLog() {
    return st().files;
}
const std::vector<ColorDialogRecord> &DialogService::ColorLog() {
    return st().colors;
}
const std::vector<PrintDialogRecord> &DialogService::PrintLog() {
    return st().prints;
}
FileDialogRequest DialogService::LastFileRequest() {
    return st().files.empty() ? FileDialogRequest{} : st().files.back().request;
}
// The size store is left in place, and scripted returns to -1, which lets the platform decide
// again.
void DialogService::Reset() {
    ServiceState &s = st();
    s.answers.clear();
    s.driver = nullptr;
    s.files.clear();
    s.colors.clear();
    s.prints.clear();
    s.scripted = -1;
}

void DialogService::ClearFileNameBox(QFileDialog &d) {
    if (auto *edit = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->clear();
}

QStringList DialogService::GetFiles(const FileDialogRequest &r, const FileDialogHooks &hooks) {
    FileDialogRecord rec;
    rec.request = r;
    // A driver takes precedence over scripting: with one set, the real dialog is built and queued
    // answers stay in the queue.
    if (!st().driver && Scripted()) {
        if (std::optional<Answer> a = nextAnswer(); a && a->kind == Answer::Kind::Paths)
            rec.result = a->paths;
        st().files.push_back(rec);
        return rec.result;
    }

    QFileDialog d;
    own(d);
    // Qt's own widget dialog is needed here: the panes go into its grid layout, and its child
    // widgets are looked up by name.
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::HideNameFilterDetails, true);
    if (!r.title.isEmpty())
        d.setWindowTitle(r.title);
    switch (r.kind) {
    case FileDialogRequest::Kind::Open:
        d.setAcceptMode(QFileDialog::AcceptOpen);
        // multiSelect decides first, and ExistingFiles demands files that exist whatever
        // fileMustExist says.
        d.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles
                                    : (r.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
        d.setOption(QFileDialog::ReadOnly, false);
        break;
    case FileDialogRequest::Kind::Save:
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setFileMode(QFileDialog::AnyFile);
        d.setOption(QFileDialog::DontConfirmOverwrite, !r.overwritePrompt);
        if (!r.defaultExt.isEmpty())
            d.setDefaultSuffix(r.defaultExt);
        break;
    case FileDialogRequest::Kind::Folder:
        d.setAcceptMode(QFileDialog::AcceptOpen);
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, !r.includeFiles);
        break;
    }
    if (!r.nameFilters.isEmpty()) {
        d.setNameFilters(r.nameFilters);
        // filterIndex 2 selects nameFilters[1]; 0 or a number past the end leaves the dialog's own
        // selection.
        const int i = r.filterIndex - 1;
        if (i >= 0 && i < r.nameFilters.size())
            d.selectNameFilter(r.nameFilters[i]);
    }
    // The folder is set before the name, so that a bare file name is taken relative to it.
    if (!r.initDir.isEmpty())
        d.setDirectory(r.initDir);
    if (!r.fileName.isEmpty())
        d.selectFile(r.fileName);

    // The panes' own window flags, given back with the panes.
    const Qt::WindowFlags sideFlags = hooks.sidePane ? hooks.sidePane->windowFlags() : Qt::WindowFlags();
    // Both sets of flags have to be read before embed, which reparents the panes as plain child
    // widgets and so replaces their flags.
    const Qt::WindowFlags bottomFlags =
        hooks.bottomPane ? hooks.bottomPane->windowFlags() : Qt::WindowFlags();
    embed(d, hooks);
    // The handlers refer to the dialog and the caller's hooks directly; both last until this call
    // returns, and the connections end with the dialog.
    QObject::connect(&d, &QFileDialog::currentChanged, [&d, &hooks](const QString &path) {
        if (hooks.selectionChanged)
            hooks.selectionChanged(d, path);
    });
    QObject::connect(&d, &QFileDialog::directoryEntered, [&d, &hooks](const QString &) {
        if (hooks.folderChanged)
            hooks.folderChanged(d);
    });
    QObject::connect(&d, &QFileDialog::filterSelected, [&d, &hooks](const QString &) {
        if (hooks.typeChanged)
            hooks.typeChanged(d);
    });
    // Runs once the panes are in place and the signals connected, so changes it makes to the
    // dialog can already reach the other hooks.
    if (hooks.initDone)
        hooks.initDone(d);

    int outcome = QDialog::Rejected;
    if (st().driver) {
        // The driver works a dialog shown without a blocking loop; events are handled first so
        // that it finds the dialog displayed.
        d.setModal(true);
        d.show();
        DoEvents();
        st().driver(d, r);
        // A dialog still visible was neither accepted nor rejected, so it counts as cancelled and
        // is then closed.
        outcome = d.isVisible() ? QDialog::Rejected : d.result();
        if (d.isVisible())
            d.reject();
    } else {
        const sys::NestedLoop nested;
        outcome = d.exec();
    }
    if (outcome == QDialog::Accepted)
        rec.result = d.selectedFiles();
    // The size is kept after Cancel as well as after OK.
    if (st().sizeStore.save)
        st().sizeStore.save(d.size());
    // The closing hook still sees the panes inside the dialog; they are taken out just after it.
    if (hooks.closing)
        hooks.closing(d);
    // The panes go back to their owners before the dialog is destroyed.
    for (auto [w, flags] : {std::pair{hooks.sidePane, sideFlags}, std::pair{hooks.bottomPane, bottomFlags}})
        if (w && w->parent() == &d) {
            w->hide();
            d.layout()->removeWidget(w);
            // Qt deletes a widget's children with it, so a pane left in the dialog would be
            // destroyed here as well. One that a hook has already moved to another parent fails
            // the test above and is left alone.
            w->setParent(nullptr, flags);
        }
    st().files.push_back(rec);
    return rec.result;
}

int32_t DialogService::GetColor(int32_t initial, bool fullOpen, int32_t flags,
                                std::array<int32_t, 16> &customColors) {
    ColorDialogRecord rec;
    rec.initial = initial;
    rec.fullOpen = fullOpen;
    rec.flags = flags;
    rec.customColors = customColors;
    if (Scripted()) {
        // The mask keeps 24 bits, so a scripted colour cannot be mistaken for the -1 of Cancel: a
        // queued -1 comes back as 16777215. The caller's custom colours stay untouched on this
        // path.
        if (std::optional<Answer> a = nextAnswer(); a && a->kind == Answer::Kind::Color)
            rec.result = a->color & 0xFFFFFF;
        st().colors.push_back(rec);
        return rec.result;
    }
    // QColorDialog keeps its custom colours in static storage shared by its dialogs, so the
    // caller's sixteen are loaded before the dialog is built and read back after it closes, on
    // Cancel too.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, Colors::ToQColor(customColors[size_t(i)]));
    QColorDialog d(Colors::ToQColor(initial));
    QWidget *const opener = own(d);
    d.setOption(QColorDialog::DontUseNativeDialog, true);
    placeOverOpener(d, opener);
    const sys::NestedLoop nested;
    if (d.exec() == QDialog::Accepted)
        rec.result = Colors::FromQColor(d.currentColor());
    for (int i = 0; i < 16; ++i)
        customColors[size_t(i)] = Colors::FromQColor(QColorDialog::customColor(i));
    st().colors.push_back(rec);
    return rec.result;
}

std::optional<PrinterChoice>
DialogService::GetPrinter(const PrintDialogRecord &r,
                          const std::function<std::optional<PrinterChoice>()> &show) {
    // The record starts as a copy of what the caller asked, to which the outcome is added. With
    // neither a scripted answer nor a show function the result is empty and is logged as not
    // accepted.
    PrintDialogRecord rec = r;
    std::optional<PrinterChoice> out;
    if (Scripted()) {
        if (std::optional<Answer> a = nextAnswer(); a && a->kind == Answer::Kind::Printer)
            out = a->printer;
    } else if (show) {
        out = show();
    }
    rec.accepted = out.has_value();
    if (out)
        rec.choice = *out;
    st().prints.push_back(rec);
    return out;
}

} // namespace ui
