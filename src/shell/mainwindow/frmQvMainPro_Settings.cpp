// The main window's sections of the settings file, the mirror of the Options menu and the three
// recent-file menus.
#include "app/basQvMDIPublicPro.h"
#include "core/ProgramText.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "shell/mainwindow/basSettingsText.h"
#include "shell/mainwindow/frmQvMainPro.h"

namespace {

// Carries the option settings between three places: the settings file, the controls and menus of
// the window, and the global variables. LoadOptionsFromIni fills the menus and controls from the
// file, OptionsMenusToGlobals then copies the ticks to the globals, and SaveOptionsToIni writes
// the menus and controls back, so the ticks must be current before either of the last two runs.
// The smaller read and write pairs pass their values through parameters instead. The recent-file
// code turns a numbered section into a list and a menu that share one numbering, which the click
// handlers rely on to find a path.
const QString kOptions = QStringLiteral("Options");
const QString kSettings = QStringLiteral("Settings");

// A Boolean item of the Options menu stored under a key.
struct BoolOption {
    // Latin-1 text, because it is turned into a QString with fromLatin1 and compared with qstrcmp.
    const char *key;
    int16_t item;
    // Decides how odd text reads: with true anything but "0" is on, with false only "-1" is on. A
    // missing key gives empty text and so lands on the default in both cases.
    bool defaultOn;
    // Receives -1 for a ticked item and 0 for a clear one, in OptionsMenusToGlobals.
    int16_t *global;
};

// Loading, saving and copying to the globals all walk this table, but a new row is saved only if
// SaveOptionsToIni also gets a boolKey call with its key.
const BoolOption kBoolOptions[] = {
    {"SDIOnly", 1, false, &gSDIOnly},
    {"RemindColorSetting", 4, true, &gRemindColorSetting},
    {"FitInEvenIfSmaller", 10, false, &gFitInEvenIfSmaller},
    {"JPGAddBackEXIF", 12, true, &gAddBackEXIF},
    {"ShowPixelRGB", 14, false, &gShowPixelRGB},
    {"NoMusicDuringSlideShow", 18, false, &gNoSlideShowMusic},
};

// Index of the first ticked item of a choice, -1 when none.
int16_t FirstTicked(const ui::ControlArray<ui::Menu> &arr) {
    for (int16_t i : arr.Indexes())
        if (arr(i).Checked())
            return i;
    return -1;
}

// Clears the other items in the same pass; an index that no item has leaves the whole group
// without a tick.
void TickOnly(ui::ControlArray<ui::Menu> &arr, int32_t index) {
    arr.forEach([index](ui::Menu &m) { m.setChecked(m.Index() == index); });
}

// Reads a choice: the item of the text's number, else the default item.
void ReadChoice(ui::ControlArray<ui::Menu> &arr, const QString &text, int16_t defaultItem) {
    bool matched = false;
    if (!text.isEmpty()) {
        // The number is rounded and then compared as a double, so a huge value simply matches no
        // item instead of overflowing an int16_t. "2.0" picks item 2, and "abc" counts as 0 and
        // picks item 0, not the default.
        const double v = num::RoundHalfEven(ValOf(text));
        arr.forEach([&](ui::Menu &m) {
            const bool on = double(m.Index()) == v;
            m.setChecked(on);
            matched = matched || on;
        });
    }
    // The loop above has already cleared the old ticks when the number fits no item, as with "7"
    // for WatchRAM, so without this the group would end with none.
    if (!matched)
        TickOnly(arr, defaultItem);
}

// A colour text: 1 to 8 characters whose number lies in 0 to 16777215.
int32_t ReadColor(const QString &text, int32_t fallback) {
    // The length test also turns down the empty text of a missing key. "16777216" passes it with 8
    // characters and is stopped by the range test below.
    if (text.size() < 1 || text.size() > 8)
        return fallback;
    const double v = ValOf(text);
    if (v < 0 || v > 16777215)
        return fallback;
    return num::CLng(v);
}

// A slide-show value: a text that occurs whole in "0123456789"; a longer style text of digits only.
int16_t SlideValue(const QString &text, bool style, bool &ok) {
    ok = true;
    if (text.isEmpty())
        return 0;
    // The text must be a run of consecutive digits: "12" is found and gives 12, while "10" is not
    // and gives 0. A run too large for 16 bits, such as "123456", also gives 0, with ok still
    // true.
    if (!style || text.size() == 1)
        return QStringLiteral("0123456789").contains(text) ? ValToInt16(text).value_or(0) : int16_t(0);
    // QChar::isDigit accepts the digits of other scripts too, so the test against 128 narrows it
    // to 0 to 9.
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() >= 128)
            return 0;
    // Only here can ok turn false: "32767" is returned, "40000" does not fit.
    const auto v = ValToInt16(text);
    if (!v) {
        ok = false; // does not fit: the reading stops here
        return 0;
    }
    return *v;
}

// Only -1 counts as true here; a 1 is stored as "0".
QString BoolText(int16_t v) {
    return v == -1 ? QStringLiteral("-1") : QStringLiteral("0");
}

} // namespace

// Sets menus and controls only; the option globals follow when OptionsMenusToGlobals runs
// afterwards. gSettingControls stays at -1 while the code changes the controls, so a return added
// in between would leave it raised.
void frmQvMainPro::LoadOptionsFromIni() {
    gSettingControls = -1;
    const QString ini = iniPath();
    for (const BoolOption &o : kBoolOptions) {
        const QString t = ReadIniString(kOptions, QString::fromLatin1(o.key), QString(), ini);
        mnuOptionsSub(o.item).setChecked(o.defaultOn ? t != QLatin1String("0") : t == QLatin1String("-1"));
    }
    // The last argument is the item ticked when the text is missing or names no item: 3 here, 0
    // for the two groups below.
    ReadChoice(mnuSubMonitorRAM, ReadIniString(kOptions, QStringLiteral("WatchRAM"), QString(), ini), 3);
    ReadChoice(mnuSubThumbnailsInPanel,
               ReadIniString(kOptions, QStringLiteral("ThumbnailsInPanel"), QString(), ini), 0);
    ReadChoice(mnuOptionsGripsForCanvasResizeSub,
               ReadIniString(kOptions, QStringLiteral("GripsForResizeByEdgeDragging"), QString(), ini), 0);
    // A disabled item is cleared whatever the file says, so a stored "-1" has no effect while the
    // item is unavailable.
    if (!mnuOptionsSub(8).Enabled()) {
        mnuOptionsSub(8).setChecked(false);
    } else {
        mnuOptionsSub(8).setChecked(ReadIniString(kOptions, QStringLiteral("InvokeIconEditorOnProgramStart"),
                                                  QString(), ini) == QLatin1String("-1"));
    }

    // Index 2 stays for a missing text, one of three or more characters, or a number outside the
    // list. With 20 entries "19" is taken and "20" is not; "ab" counts as 0 and selects the first
    // entry.
    const QString brush = ReadIniString(kSettings, QStringLiteral("BrushSizeIndex"), QString(), ini);
    int32_t index = 2;
    if (brush.size() >= 1 && brush.size() <= 2) {
        const double v = ValOf(brush);
        if (v >= 0 && v < cboBrushSize.ListCount())
            index = num::CLng(v);
    }
    cboBrushSize.setListIndex(index);
    picColorToUse(0).setBackColor(
        ReadColor(ReadIniString(kSettings, QStringLiteral("FirstColor"), QString(), ini), 8421631));
    picColorToUse(1).setBackColor(
        ReadColor(ReadIniString(kSettings, QStringLiteral("SecondColor"), QString(), ini), 16777215));
    gSettingControls = 0;
}

void frmQvMainPro::SaveOptionsToIni() {
    const QString ini = iniPath();
    // Writes only when the stored text differs. A missing key reads as empty text, so it is
    // written the first time, and odd text that was read as a default is replaced by its proper
    // form.
    auto put = [&](const QString &section, const QString &key, const QString &text) {
        if (ReadIniString(section, key, QString(), ini) != text)
            WriteIniString(section, key, text, ini);
    };
    // A group without a tick is stored as 0, whereas OptionsMenusToGlobals leaves the global alone
    // in that case.
    auto choice = [](const ui::ControlArray<ui::Menu> &arr) {
        const int16_t i = FirstTicked(arr);
        return QString::number(i < 0 ? 0 : i);
    };
    // Finds the menu item through the table. A key that is spelled differently from its table row
    // matches nothing and is silently not saved.
    auto boolKey = [&](const char *key) {
        for (const BoolOption &o : kBoolOptions)
            if (qstrcmp(o.key, key) == 0)
                put(kOptions, QString::fromLatin1(key),
                    mnuOptionsSub(o.item).Checked() ? QStringLiteral("-1") : QStringLiteral("0"));
    };
    boolKey("SDIOnly");
    put(kOptions, QStringLiteral("WatchRAM"), choice(mnuSubMonitorRAM));
    boolKey("RemindColorSetting");
    put(kOptions, QStringLiteral("ThumbnailsInPanel"), choice(mnuSubThumbnailsInPanel));
    // Written without comparing first. A disabled item is stored as "0", which replaces an earlier
    // "-1".
    WriteIniString(kOptions, QStringLiteral("InvokeIconEditorOnProgramStart"),
                   mnuOptionsSub(8).Enabled() && mnuOptionsSub(8).Checked() ? QStringLiteral("-1")
                                                                            : QStringLiteral("0"),
                   ini);
    boolKey("FitInEvenIfSmaller");
    boolKey("JPGAddBackEXIF");
    boolKey("ShowPixelRGB");
    put(kOptions, QStringLiteral("GripsForResizeByEdgeDragging"), choice(mnuOptionsGripsForCanvasResizeSub));
    boolKey("NoMusicDuringSlideShow");
    put(kSettings, QStringLiteral("BrushSizeIndex"), QString::number(cboBrushSize.ListIndex()));
    put(kSettings, QStringLiteral("FirstColor"), QString::number(picColorToUse(0).BackColor()));
    put(kSettings, QStringLiteral("SecondColor"), QString::number(picColorToUse(1).BackColor()));
}

// Runs from the menus to the globals, the reverse of MDI_UpdateOptionMenus. A global changed
// without updating its tick is overwritten here by the older tick.
void frmQvMainPro::OptionsMenusToGlobals() {
    for (const BoolOption &o : kBoolOptions)
        *o.global = mnuOptionsSub(o.item).Checked() ? -1 : 0;
    gAutoLoadIconEditor = mnuOptionsSub(8).Checked() ? -1 : 0;
    // With no item ticked FirstTicked gives -1, and the global keeps its value rather than taking
    // an index that does not exist.
    if (const int16_t i = FirstTicked(mnuSubMonitorRAM); i >= 0)
        gWatchRAMLevel = i;
    if (const int16_t i = FirstTicked(mnuSubThumbnailsInPanel); i >= 0)
        gThumbnailsInPanel = i;
    if (const int16_t i = FirstTicked(mnuOptionsGripsForCanvasResizeSub); i >= 0)
        gGripsMode = i;
    // This item and the session-only ones below have no key in LoadOptionsFromIni or
    // SaveOptionsToIni; their ticks reach the globals only.
    gSecondColorAsBkgd = mnuOptionsSub(22).Checked() ? -1 : 0;
    gAltRegionMarquee = mnuOptionsSessionOnlySub(0).Checked() ? -1 : 0;
    gSuspendCanvasDrag = mnuOptionsSessionOnlySub(1).Checked() ? -1 : 0;
    gSuspendRegionDrag = mnuOptionsSessionOnlySub(2).Checked() ? -1 : 0;
    gSharpRoundRectCorners = mnuOptionsSessionOnlySub(3).Checked() ? -1 : 0;
}

void frmQvMainPro::MDI_UpdateOptionMenus() {
    menus.MarksFromVariables();
}

// Works in twips. On a screen 15360 wide the largest left is 15360 - 2790 = 12570, so 30000
// becomes 12570 and -5 becomes 0.
void frmQvMainPro::ClampColorChartPos(int32_t &ioLeft, int32_t &ioTop) {
    if (ioLeft < 0)
        ioLeft = 0;
    if (ioTop < 0)
        ioTop = 0;
    // The upper limits are applied last and win: on a screen narrower than 2790 maxLeft is
    // negative, and so is the resulting left.
    const int32_t maxLeft = num::CLng(ui::Screen::Width()) - 2790;
    const int32_t maxTop = num::CLng(ui::Screen::Height()) - 7440;
    if (ioLeft > maxLeft)
        ioLeft = maxLeft;
    if (ioTop > maxTop)
        ioTop = maxTop;
}

// A missing key keeps the caller's value, so both arguments must be set beforehand. The result is
// not limited to the screen; ClampColorChartPos does that. If only Top does not fit, Left has
// already been taken over.
void frmQvMainPro::ReadColorChartPos(int32_t &ioLeft, int32_t &ioTop) {
    const QString ini = iniPath(), section = QStringLiteral("ColorChart Pos");
    const QString l = ReadIniString(section, QStringLiteral("Left"), QString(), ini);
    if (!l.isEmpty()) {
        const auto v = ValToInt32(l);
        if (!v)
            return; // a position that does not fit ends the reading
        ioLeft = *v;
    }
    const QString t = ReadIniString(section, QStringLiteral("Top"), QString(), ini);
    if (!t.isEmpty()) {
        const auto v = ValToInt32(t);
        if (!v)
            return;
        ioTop = *v;
    }
}

// Stores the numbers as given, so a position that must lie on the screen has to go through
// ClampColorChartPos first.
void frmQvMainPro::WriteColorChartPos(int32_t inLeft, int32_t inTop) {
    const QString ini = iniPath(), section = QStringLiteral("ColorChart Pos");
    WriteIniString(section, QStringLiteral("Left"), QString::number(inLeft), ini);
    WriteIniString(section, QStringLiteral("Top"), QString::number(inTop), ini);
}

// Empty means that no folder is stored or that it no longer exists; the caller cannot tell the two
// apart and picks its own fallback.
QString frmQvMainPro::ReadPaletteFolder() {
    const QString t =
        ReadIniString(QStringLiteral("Last Folder"), QStringLiteral("PAL"), QString(), iniPath());
    return !t.isEmpty() && DirExists(t) ? t : QString();
}

QString frmQvMainPro::ReadBrowseFolder() {
    const QString t =
        ReadIniString(QStringLiteral("Last Folder"), QStringLiteral("FileBrowse"), QString(), iniPath());
    return !t.isEmpty() && DirExists(t) ? t : QString();
}

void frmQvMainPro::WritePaletteFolder(const QString &inFolder) {
    WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("PAL"), inFolder, iniPath());
}

void frmQvMainPro::WriteBrowseFolder(const QString &inFolder) {
    WriteIniString(QStringLiteral("Last Folder"), QStringLiteral("FileBrowse"), inFolder, iniPath());
}

// The two flags are read independently. A missing key keeps the caller's value, while any text
// other than "-1", even "1", sets 0.
void frmQvMainPro::ReadPreviewFlags(int16_t &ioShow, int16_t &ioTransparency) {
    const QString ini = iniPath(), section = QStringLiteral("DialogShowPreview");
    const QString s = ReadIniString(section, QStringLiteral("ShowPreview"), QString(), ini);
    if (!s.isEmpty())
        ioShow = s == QLatin1String("-1") ? -1 : 0;
    const QString t = ReadIniString(section, QStringLiteral("ShowPreviewTransparency"), QString(), ini);
    if (!t.isEmpty())
        ioTransparency = t == QLatin1String("-1") ? -1 : 0;
}

void frmQvMainPro::WritePreviewFlags(int16_t inShow, int16_t inTransparency) {
    const QString ini = iniPath(), section = QStringLiteral("DialogShowPreview");
    WriteIniString(section, QStringLiteral("ShowPreview"), BoolText(inShow), ini);
    WriteIniString(section, QStringLiteral("ShowPreviewTransparency"), BoolText(inTransparency), ini);
}

// Follows the rule of ReadPreviewFlags: a missing key leaves ioFlag as it was.
void frmQvMainPro::ReadHalftoneFlag(int16_t &ioFlag) {
    const QString s = ReadIniString(QStringLiteral("Sundry"), QStringLiteral("HalfToneInFullViewScreen"),
                                    QString(), iniPath());
    if (!s.isEmpty())
        ioFlag = s == QLatin1String("-1") ? -1 : 0;
}

void frmQvMainPro::WriteHalftoneFlag(int16_t inFlag) {
    WriteIniString(QStringLiteral("Sundry"), QStringLiteral("HalfToneInFullViewScreen"), BoolText(inFlag),
                   iniPath());
}

// Unlike the preview flags, a missing key gives 0 instead of keeping the old value. The three are
// read in order, and a failure ends the reading with the earlier results kept.
void frmQvMainPro::ReadSlideShowSettings(int16_t &outSize, int16_t &outStyle, int16_t &outPace) {
    const QString ini = iniPath(), section = QStringLiteral("SlideShow");
    bool ok = true;
    outSize = SlideValue(ReadIniString(section, QStringLiteral("SlideSize"), QString(), ini), false, ok);
    if (!ok)
        return;
    // Held in a local so that a style that does not fit, such as "40000", leaves outStyle and
    // outPace untouched; outSize has been set by then.
    const int16_t style =
        SlideValue(ReadIniString(section, QStringLiteral("SlideStyle"), QString(), ini), true, ok);
    if (!ok)
        return;
    outStyle = style;
    outPace = SlideValue(ReadIniString(section, QStringLiteral("SlidePace"), QString(), ini), false, ok);
}

void frmQvMainPro::WriteSlideShowSettings(int16_t inSize, int16_t inStyle, int16_t inPace) {
    const QString ini = iniPath(), section = QStringLiteral("SlideShow");
    WriteIniString(section, QStringLiteral("SlideSize"), QString::number(inSize), ini);
    WriteIniString(section, QStringLiteral("SlideStyle"), QString::number(inStyle), ini);
    WriteIniString(section, QStringLiteral("SlidePace"), QString::number(inPace), ini);
}

// ---- recent-file menus -------------------------------------------------------------------------------

void frmQvMainPro::rebuildHistory(const QString &inSection, std::array<QString, 8> &ioList,
                                  ui::ControlArray<ui::Menu> &ioMenu) {
    // Without a settings file neither the list nor the menu is touched, so the entries on show
    // stay usable.
    const QString ini = iniPath();
    if (!FileExists(ini))
        return;
    // Emptied first, because fewer entries than before would otherwise leave old paths behind the
    // new ones.
    ioList.fill(QString());
    int n = 0;
    for (int k = 1; k <= 8; ++k) {
        // The keys are "1." to "8.". Gaps are closed through n: with keys 1, 3 and 4 present the
        // paths go to places 0, 1 and 2 and to menu items 1, 2 and 3.
        const QString value =
            ReadIniString(inSection, QString::number(k) + QLatin1Char('.'), QString(), ini).trimmed();
        // Pending events are handled between the reads, when the list holds just the entries
        // packed so far.
        ui::DoEvents();
        if (value.isEmpty())
            continue;
        ioList[size_t(n)] = value;
        ui::Menu &m = ioMenu(int16_t(n + 1));
        // The ampersand makes the digit the access key, as in "&3 /tmp/c.bmp". Only the caption is
        // shortened; the list keeps the full path for opening.
        m.setCaption(QLatin1Char('&') + QString::number(n + 1) + QLatin1Char(' ') +
                     ShortenPathForDisplay(value, 80));
        m.setVisible(true);
        m.setEnabled(true);
        ++n;
    }
    // Item 0 is no file entry: it is shown when there is at least one path and hidden with the
    // rest when there is none.
    if (n > 0) {
        ioMenu(0).setVisible(true);
        ioMenu(0).setEnabled(true);
        for (int i = n + 1; i <= 8; ++i) {
            ioMenu(int16_t(i)).setVisible(false);
            ioMenu(int16_t(i)).setEnabled(false);
        }
    } else {
        for (int i = 0; i <= 8; ++i) {
            ioMenu(int16_t(i)).setVisible(false);
            ioMenu(int16_t(i)).setEnabled(false);
        }
    }
}

// The list and the menu array must be a matching pair, since the click handler takes entry Index -
// 1 of the same global list.
void frmQvMainPro::MDI_List_File_History() {
    rebuildHistory(QStringLiteral("File History"), gFileHistory, mnuFileHistory);
}

void frmQvMainPro::MDI_List_File_History_IconEditor() {
    rebuildHistory(QStringLiteral("File History Icon Editor"), gFileHistoryIconEditor,
                   mnuFileHistoryIconEditor);
}

void frmQvMainPro::MDI_List_File_History_GIFani() {
    rebuildHistory(QStringLiteral("File History GIFani"), gFileHistoryGIFani, mnuFileHistoryGIFani);
}

// Replaces what is open: the other windows are unloaded before the file is even looked for, so a
// missing file still closes them.
void frmQvMainPro::mnuFileHistory_Click(int16_t Index) {
    if (Index < 1 || Index > 8)
        return;
    UnloadAllFormsExcept(Name());
    const QString path = gFileHistory[size_t(Index - 1)];
    if (!FileExists(path)) {
        ui::MsgBox(path + QStringLiteral("\r\nFile not found."), ui::vbOKOnly, kTitle);
        return;
    }
    UnloadToolWindows();
    CheckLowMemory();
    // The registry is reset before slot 0 is filled, so the new document starts the numbering
    // afresh.
    ResetDocumentRegistry();
    // ShowDocumentInSlot gets only the slot and the shortened text; the full path and the mode
    // travel in these globals and must be set before the call.
    gOpenMode = 3;
    gFileToOpen = path;
    ShowDocumentInSlot(0, ShortenPathForDisplay(path, 80));
}

void frmQvMainPro::mnuFileHistoryIconEditor_Click(int16_t Index) {
    if (Index < 1 || Index > 8)
        return;
    // Copied before the windows are unloaded, so a change to the list in the meantime does not
    // alter the path being opened.
    const QString path = gFileHistoryIconEditor[size_t(Index - 1)];
    // An empty entry returns before any window has been closed.
    if (path.isEmpty() || mnuFileHistoryIconEditor(Index).Caption().isEmpty())
        return;
    UnloadAllFormsExcept(Name());
    CheckLowMemory();
    if (FileExists(path))
        MDI_LoadOpenFileIconEditor(path);
    else
        ui::MsgBox(path + QStringLiteral("\r\nFile not found."), ui::vbOKOnly, kTitle);
}

// Takes the same steps as the icon editor's handler, with the GIF list and OpenGIFEditor at the
// end.
void frmQvMainPro::mnuFileHistoryGIFani_Click(int16_t Index) {
    if (Index < 1 || Index > 8)
        return;
    const QString path = gFileHistoryGIFani[size_t(Index - 1)];
    if (path.isEmpty() || mnuFileHistoryGIFani(Index).Caption().isEmpty())
        return;
    UnloadAllFormsExcept(Name());
    CheckLowMemory();
    if (FileExists(path))
        OpenGIFEditor(path);
    else
        ui::MsgBox(path + QStringLiteral("\r\nFile not found."), ui::vbOKOnly, kTitle);
}
