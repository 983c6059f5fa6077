// The icon editor's settings in the program's settings file: the options of the Options menu, the
// last folder and the window's placement, read when the window loads and first shows, written when
// it unloads (only the keys whose text changed, for the options).
#include "icon/editor/frmQvIconEdit.h"

#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Screen.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Section names in the settings file. Changing one cuts users off from the values already stored
// under it.
const QString kOptions = QStringLiteral("Options");
const QString kEditor = QStringLiteral("IconEditor Options");
const QString kFolder = QStringLiteral("IconEditor Last Folder");
const QString kPos = QStringLiteral("Screen Pos Icon Editor");

// The name is appended with no separator, so gDataFolder has to end with one.
QString iniFile() {
    return gDataFolder + QStringLiteral("Quillora.ini");
}

// The number a text begins with (blanks first allowed), 0 when it begins with none.
double leadingNumber(const QString &inText) {
    const QString t = inText.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    bool dot = false;
    while (i < t.size() && (t[i].isDigit() || (!dot && t[i] == QLatin1Char('.')))) {
        dot = dot || t[i] == QLatin1Char('.');
        ++i;
    }
    bool ok = false;
    const double v = t.left(i).toDouble(&ok);
    return ok ? v : 0.0;
}

// Checks item v (rounded, halves to even) of a submenu when 0 <= v <= hi, else item 0.
void checkIndexOf(ui::ControlArray<ui::Menu> &arr, int16_t hi, const QString &inText) {
    for (int16_t i = 0; i <= hi; ++i)
        arr(i).setChecked(false);
    const double v = leadingNumber(inText);
    int16_t k = 0;
    if (!inText.isEmpty() && v >= 0 && v <= hi)
        k = int16_t(std::nearbyint(v));
    arr(k).setChecked(true);
}

// The counterpart of checkIndexOf: the first checked item wins, and "0" stands for none, matching
// the fallback used when reading.
QString checkedIndexText(ui::ControlArray<ui::Menu> &arr, int16_t hi) {
    for (int16_t i = 0; i <= hi; ++i)
        if (arr(i).Checked())
            return QString::number(i);
    return QStringLiteral("0");
}

// On is written as "-1", the text that LoadEditorOptions and PlaceWindowFromSettings compare with.
QString flag(bool on) {
    return on ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

void frmQvIconEdit::LoadEditorOptions() {
    const QString file = iniFile();
    // With no settings file the option menus keep the checks they already have, and the nine
    // history entries are disabled and hidden.
    if (!FileExists(file)) {
        for (int16_t i = 0; i <= 8; ++i) {
            mnuFileHistoryIconEditor(i).setEnabled(false);
            mnuFileHistoryIconEditor(i).setVisible(false);
        }
        return;
    }
    checkIndexOf(mnuOptionsStartScreenSub, 2,
                 ReadIniString(kOptions, QStringLiteral("OptedStartScreen"), QString(), file));
    checkIndexOf(mnuOptionsSubGrid, 6, ReadIniString(kEditor, QStringLiteral("GridLines"), QString(), file));
    // Options 4 and 6 are off unless the file says "-1", so a missing key leaves them off.
    mnuOptionsSub(4).setChecked(ReadIniString(kEditor, QStringLiteral("DisplayPixelRGB"), QString(), file) ==
                                QLatin1String("-1"));
    mnuOptionsSub(6).setChecked(ReadIniString(kEditor, QStringLiteral("Tooltip256ColorChart"), QString(),
                                              file) == QLatin1String("-1"));
    // Options 8 and 9 work the other way round: they are on unless the file says "0", so a missing
    // key turns these reminders on.
    mnuOptionsSub(8).setChecked(ReadIniString(kEditor, QStringLiteral("RemindIfBMP"), QString(), file) !=
                                QLatin1String("0"));
    mnuOptionsSub(9).setChecked(ReadIniString(kEditor, QStringLiteral("FlagMsgIfAlpha"), QString(), file) !=
                                QLatin1String("0"));
}

void frmQvIconEdit::SaveEditorOptions() {
    const QString file = iniFile();
    const struct {
        // A reference, which is fine because the section names bound to it live as long as the
        // program.
        const QString &section;
        const char *key;
        QString live;
    } keys[] = {
        {kOptions, "OptedStartScreen", checkedIndexText(mnuOptionsStartScreenSub, 2)},
        {kEditor, "GridLines", checkedIndexText(mnuOptionsSubGrid, 6)},
        {kEditor, "DisplayPixelRGB", flag(mnuOptionsSub(4).Checked())},
        {kEditor, "Tooltip256ColorChart", flag(mnuOptionsSub(6).Checked())},
        {kEditor, "RemindIfBMP", flag(mnuOptionsSub(8).Checked())},
        {kEditor, "FlagMsgIfAlpha", flag(mnuOptionsSub(9).Checked())},
    };
    for (const auto &k : keys) {
        const QString key = QString::fromLatin1(k.key);
        // A missing key reads as an empty text, which no live value equals, so it is written on
        // the first save even when the option has its default.
        if (ReadIniString(k.section, key, QString(), file) != k.live)
            WriteIniString(k.section, key, k.live, file);
    }
}

// Gives an empty text when nothing is stored or the stored path no longer exists, so callers need
// to handle an empty folder.
QString frmQvIconEdit::ReadLastFolder() {
    const QString v = ReadIniString(kFolder, QStringLiteral("LastFolder"), QString(), iniFile()).left(255);
    if (v.isEmpty() || !QFileInfo::exists(v))
        return QString();
    return v;
}

void frmQvIconEdit::SaveLastFolder(const QString &inFolder) {
    WriteIniString(kFolder, QStringLiteral("LastFolder"), inFolder, iniFile());
}

// A missing or empty key leaves the caller's value alone. PlaceWindowFromSettings passes empty
// texts and can therefore tell which values were never stored.
void frmQvIconEdit::ReadWindowPosition(QString &ioLeft, QString &ioTop, QString &ioWidth, QString &ioHeight,
                                       QString &ioState) {
    const QString file = iniFile();
    auto read = [&](const char *key, QString &io) {
        const QString v = ReadIniString(kPos, QString::fromLatin1(key), QString(), file);
        if (!v.isEmpty())
            io = v;
    };
    read("Left", ioLeft);
    read("Top", ioTop);
    read("Width", ioWidth);
    read("Height", ioHeight);
    read("WinState", ioState);
}

void frmQvIconEdit::SaveWindowPosition(float inLeft, float inTop, float inWidth, float inHeight) {
    const QString file = iniFile();
    // Ten significant digits keep large values out of exponent form. With the usual six, 1234567
    // would become "1.23457e+06", which leadingNumber would read back as 1.23457.
    auto text = [](float v) { return QString::number(double(v), 'g', 10); };
    WriteIniString(kPos, QStringLiteral("Left"), text(inLeft), file);
    WriteIniString(kPos, QStringLiteral("Top"), text(inTop), file);
    WriteIniString(kPos, QStringLiteral("Width"), text(inWidth), file);
    WriteIniString(kPos, QStringLiteral("Height"), text(inHeight), file);
    WriteIniString(kPos, QStringLiteral("WinState"), flag(WindowState() == ui::vbMaximized), file);
}

// Restores the position at once but opens at the default size; the stored size and maximized state
// are only remembered, for ApplyStartingScreen to use. It therefore has to run before that method.
void frmQvIconEdit::PlaceWindowFromSettings() {
    QString l, t, w, h, s;
    ReadWindowPosition(l, t, w, h, s);
    LastSessionMaximized = s == QLatin1String("-1");
    double left = 0, top = 0;
    // All four values are needed; if one is missing, the whole stored placement is ignored.
    const bool saved = !l.isEmpty() && !t.isEmpty() && !w.isEmpty() && !h.isEmpty();
    if (saved) {
        const double sw = ui::Screen::Width(), sh = ui::Screen::Height();
        double lw = std::nearbyint(leadingNumber(w)), lh = std::nearbyint(leadingNumber(h));
        // Cut to the screen first and raised to the default size second, so on a screen smaller
        // than the default the default size wins.
        lw = std::min(lw, sw);
        lh = std::min(lh, sh);
        lw = std::max(lw, double(DefaultWidth));
        lh = std::max(lh, double(DefaultHeight));
        LastSessionWidth = int32_t(lw);
        LastSessionHeight = int32_t(lh);
        // On smaller screens the stored position is skipped and the window goes to 0, 0.
        if (ScreenPixelWidth >= 800 && ScreenPixelHeight >= 600) {
            left = std::max(0.0, std::nearbyint(leadingNumber(l)));
            top = std::max(0.0, std::nearbyint(leadingNumber(t)));
            // Keeps the window from opening nearly off the screen. With a width of 1920 the limit
            // is 1440, so a stored left of 1500 becomes 0 while 1400 is kept. Negative values were
            // already raised to 0.
            if (left > sw * 3 / 4)
                left = 0;
            if (top > sh * 3 / 4)
                top = 0;
        }
    } else {
        LastSessionWidth = DefaultWidth;
        LastSessionHeight = DefaultHeight;
    }
    if (saved) {
        Move(left, top, DefaultWidth, DefaultHeight);
        return;
    }
    // Without a place of its own the window opens inside the work area of the window that opens
    // it, below its menu and bars, and follows that window's late changes (Form::Show).
    setWidth(DefaultWidth);
    setHeight(DefaultHeight);
}

// Start item 0 leaves the window as placed. The other items maximize it if it was maximized last
// time, and only item 2 otherwise brings back the stored size.
void frmQvIconEdit::ApplyStartingScreen() {
    if (WindowState() == ui::vbMinimized)
        return;
    if (mnuOptionsStartScreenSub(0).Checked())
        return;
    if (LastSessionMaximized) {
        setWindowState(ui::vbMaximized);
        return;
    }
    // Passes the present left and top, so only the size changes.
    if (mnuOptionsStartScreenSub(2).Checked())
        Move(Left(), Top(), LastSessionWidth, LastSessionHeight);
}
