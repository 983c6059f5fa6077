// The controls' semantics: code changes raise the same events as the user, values and lists, and
// geometry in the container's units.
#include "platform/ui/Colors.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Twips.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Frame.h"
#include "platform/ui/controls/HScrollBar.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListBox.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/controls/TextBox.h"
#include "platform/ui/controls/VScrollBar.h"
#include "platform/ui/controls/WheelScroll.h"
#include "platform/ui/painting/PictureBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBitmap>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace ui;

namespace {

struct Counter {
    int n = 0;
    std::function<void()> fn() {
        return [this] { ++n; };
    }
};

// ---- the table: a change made by code raises the control's event once; the same value again
// raises nothing where the toolkit says so ----------------------------------------------------
struct CodeChangeCase {
    std::string name;
    // Makes the control on the form, connects the counter, makes one change, then the same change.
    std::function<void(Form &, Counter &, int &afterFirst, int &afterSecond)> run;
    int expectFirst, expectSecond;
};

class CodeChangeRaisesEvent : public ::testing::TestWithParam<CodeChangeCase> {};

TEST_P(CodeChangeRaisesEvent, OnceAndNotForTheSameValue) {
    uitest::TestForm f;
    Counter c;
    int first = -1, second = -1;
    GetParam().run(f, c, first, second);
    EXPECT_EQ(first, GetParam().expectFirst);
    EXPECT_EQ(second, GetParam().expectSecond);
}

std::vector<CodeChangeCase> codeChangeCases() {
    return {
        {"CheckBoxValue",
         [](Form &f, Counter &c, int &a, int &b) {
             CheckBox chk(f, "chk");
             chk.Click.connect(c.fn());
             chk.setValue(vbChecked);
             a = c.n;
             chk.setValue(vbChecked);
             b = c.n;
             EXPECT_EQ(chk.Value(), vbChecked);
         },
         1, 1},
        {"CheckBoxGrayed",
         [](Form &f, Counter &c, int &a, int &b) {
             CheckBox chk(f, "chk");
             chk.Click.connect(c.fn());
             chk.setValue(vbGrayed);
             a = c.n;
             chk.setValue(vbUnchecked);
             b = c.n;
         },
         1, 2},
        {"OptionButtonValue",
         [](Form &f, Counter &c, int &a, int &b) {
             OptionButton opt(f, "opt");
             opt.Click.connect(c.fn());
             opt.setValue(true);
             a = c.n;
             opt.setValue(true);
             b = c.n;
         },
         1, 1},
        {"ComboListIndexEvenWhenSame",
         [](Form &f, Counter &c, int &a, int &b) {
             ComboBox cbo(f, "cbo", vbComboDropdownList);
             cbo.AddItem("a");
             cbo.AddItem("b");
             cbo.Click.connect(c.fn());
             cbo.setListIndex(1);
             a = c.n;
             cbo.setListIndex(1);
             b = c.n;
         },
         1, 2},
        {"ComboTextChange",
         [](Form &f, Counter &c, int &a, int &b) {
             ComboBox cbo(f, "cbo", vbComboDropdown);
             cbo.Change.connect(c.fn());
             cbo.setText("12");
             a = c.n;
             cbo.setText("12");
             b = c.n;
         },
         1, 1},
        {"ListBoxListIndex",
         [](Form &f, Counter &c, int &a, int &b) {
             ListBox lst(f, "lst");
             lst.AddItem("a");
             lst.AddItem("b");
             lst.Click.connect(c.fn());
             lst.setListIndex(0);
             a = c.n;
             lst.setListIndex(0);
             b = c.n;
         },
         1, 1},
        {"ListBoxSelected",
         [](Form &f, Counter &c, int &a, int &b) {
             ListBox lst(f, "lst", vbMultiSelectExtended);
             for (const char *s : {"a", "b", "c"})
                 lst.AddItem(s);
             lst.Click.connect(c.fn());
             lst.setSelected(2, true);
             a = c.n;
             lst.setSelected(2, true);
             b = c.n;
         },
         1, 1},
        {"TextBoxText",
         [](Form &f, Counter &c, int &a, int &b) {
             TextBox txb(f, "txb");
             txb.Change.connect(c.fn());
             txb.setText("abc");
             a = c.n;
             txb.setText("abc");
             b = c.n;
         },
         1, 1},
        {"MultiLineTextBoxText",
         [](Form &f, Counter &c, int &a, int &b) {
             TextBox txb(f, "txb", true);
             txb.Change.connect(c.fn());
             txb.setText("one\r\ntwo");
             a = c.n;
             txb.setText("one\r\ntwo");
             b = c.n;
             EXPECT_EQ(txb.Text(), QString("one\r\ntwo"));
         },
         1, 1},
        {"ScrollBarValue",
         [](Form &f, Counter &c, int &a, int &b) {
             HScrollBar hsb(f, "hsb");
             hsb.setMax(100);
             hsb.Change.connect(c.fn());
             hsb.setValue(40);
             a = c.n;
             hsb.setValue(40);
             b = c.n;
         },
         1, 1},
        {"LabelCaption",
         [](Form &f, Counter &c, int &a, int &b) {
             Label lbl(f, "lbl");
             lbl.Change.connect(c.fn());
             lbl.setCaption("x");
             a = c.n;
             lbl.setCaption("x");
             b = c.n;
         },
         1, 1},
        {"CommandButtonValue",
         [](Form &f, Counter &c, int &a, int &b) {
             CommandButton cmd(f, "cmd");
             cmd.Click.connect(c.fn());
             cmd.setValue(true);
             a = c.n;
             cmd.setValue(true);
             b = c.n;
         },
         1, 2},
        {"PictureBoxPicture",
         [](Form &f, Counter &c, int &a, int &b) {
             PictureBox pic(f, "pic");
             pic.Change.connect(c.fn());
             QImage img(4, 4, QImage::Format_RGB32);
             img.fill(Qt::red);
             pic.setPicture(Pictures::FromQImage(img));
             a = c.n;
             pic.setPicture(nullptr);
             b = c.n;
         },
         1, 2},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, CodeChangeRaisesEvent, ::testing::ValuesIn(codeChangeCases()),
                         [](const ::testing::TestParamInfo<CodeChangeCase> &i) { return i.param.name; });

// ---- the user's actions raise the same events ----------------------------------------------
TEST(UserActions, ClicksOnWidgetsRaiseTheEvents) {
    uitest::TestForm f;
    CheckBox chk(f, "chk");
    OptionButton opt1(f, "opt1"), opt2(f, "opt2");
    CommandButton cmd(f, "cmd");
    Counter cChk, cOpt2, cCmd;
    chk.Click.connect(cChk.fn());
    opt2.Click.connect(cOpt2.fn());
    cmd.Click.connect(cCmd.fn());
    static_cast<QCheckBox *>(chk.widget())->click();
    EXPECT_EQ(cChk.n, 1);
    EXPECT_EQ(chk.Value(), vbChecked);
    static_cast<QCheckBox *>(chk.widget())->click();
    EXPECT_EQ(chk.Value(), vbUnchecked);
    EXPECT_EQ(cChk.n, 2);
    opt1.setValue(true);
    static_cast<QRadioButton *>(opt2.widget())->click();
    EXPECT_EQ(cOpt2.n, 1);
    EXPECT_TRUE(opt2.Value());
    EXPECT_FALSE(opt1.Value()) << "options of one container form one group";
    static_cast<QPushButton *>(cmd.widget())->click();
    EXPECT_EQ(cCmd.n, 1);
}

TEST(UserActions, GrayedCheckBoxBecomesCheckedOnClick) {
    uitest::TestForm f;
    CheckBox chk(f, "chk");
    chk.setValue(vbGrayed);
    static_cast<QCheckBox *>(chk.widget())->click();
    EXPECT_EQ(chk.Value(), vbChecked);
}

TEST(UserActions, ComboPickRaisesClickAndTypingRaisesChange) {
    uitest::TestForm f;
    ComboBox cbo(f, "cbo", vbComboDropdown);
    cbo.AddItem("10");
    cbo.AddItem("20");
    Counter click, change;
    cbo.Click.connect(click.fn());
    cbo.Change.connect(change.fn());
    auto *qc = static_cast<QComboBox *>(cbo.widget());
    qc->setCurrentIndex(1);
    emit qc->activated(1);
    EXPECT_EQ(click.n, 1);
    EXPECT_EQ(change.n, 0);
    EXPECT_EQ(cbo.ListIndex(), 1);
    EXPECT_EQ(cbo.Text(), QString("20"));
    qc->lineEdit()->setText("2");
    emit qc->lineEdit()->textEdited("2");
    EXPECT_EQ(change.n, 1);
    EXPECT_EQ(cbo.ListIndex(), -1) << "the edit field no longer shows an item";
}

TEST(UserActions, OptionLosingTheSelectionRaisesNothing) {
    uitest::TestForm f;
    Frame fra(f, "fra");
    OptionButton a(fra, "a"), b(fra, "b"), other(f, "other");
    Counter ca, cb, co;
    a.Click.connect(ca.fn());
    b.Click.connect(cb.fn());
    other.Click.connect(co.fn());
    other.setValue(true);
    a.setValue(true);
    b.setValue(true);
    EXPECT_FALSE(a.Value());
    EXPECT_TRUE(b.Value());
    EXPECT_TRUE(other.Value()) << "an option in another container is another group";
    OptionButton other2(f, "other2");
    other2.setValue(true);
    EXPECT_FALSE(other.Value()) << "the form's own group, beside the frame's";
    EXPECT_TRUE(b.Value());
    EXPECT_EQ(ca.n, 1);
    EXPECT_EQ(cb.n, 1);
    b.setValue(false);
    EXPECT_FALSE(b.Value());
    EXPECT_EQ(cb.n, 1);
}

// ---- keys ------------------------------------------------------------------------------------
TEST(Keys, KeyPressFiltersAndReplacesCharacters) {
    uitest::TestForm f;
    TextBox txb(f, "txb");
    // A hexadecimal filter: digits and A-F pass, a-f become upper case, the rest are swallowed.
    txb.KeyPress.connect([](int16_t &k) {
        if (k >= 'a' && k <= 'z')
            k = int16_t(k - 32);
        if ((k < '0' || k > '9') && (k < 'A' || k > 'F') && k != 8)
            k = 0;
    });
    int16_t lastDown = 0, lastShift = -1;
    txb.KeyDown.connect([&](int16_t &code, int16_t shift) {
        lastDown = code;
        lastShift = shift;
    });
    Counter change;
    txb.Change.connect(change.fn());
    uitest::showActive(f);
    txb.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), txb.widget());
    uitest::key(Qt::Key_A, "a");
    uitest::key(Qt::Key_G, "g");
    uitest::key(Qt::Key_3, "3");
    uitest::key(Qt::Key_F, "F", Qt::ShiftModifier);
    EXPECT_EQ(txb.Text(), QString("A3F"));
    EXPECT_EQ(lastDown, vbKeyA + 5);
    EXPECT_EQ(lastShift, vbShiftMask);
    EXPECT_EQ(change.n, 3);
    uitest::key(Qt::Key_F2);
    EXPECT_EQ(lastDown, vbKeyF2);
    f.Unload();
}

// A key reaches the form's preview (KeyDown, KeyPress, KeyUp) and the control's KeyUp once each,
// also when one of the form's handlers takes the focus away meanwhile (a message box shown from
// it, as the full-screen viewer's step does when a file fails): the form's own handling of the keys
// of no control, which went by the focus of that moment, took the key a second time. A text box
// and a picture box (the viewer's picture, which has the focus there) have the key; with no control
// focused the form takes it itself, once.
TEST(Keys, AKeyReachesTheFormOnceAlsoWhenItsHandlerTakesTheFocus) {
    enum class Take { Never, OnDown, OnUp };
    struct PreviewForm : uitest::TestForm {
        int downs = 0, presses = 0, ups = 0;
        Take take = Take::Never;
        void dropFocus(Take when) {
            if (take == when && QApplication::focusWidget())
                QApplication::focusWidget()->clearFocus();
        }
        void Form_KeyDown(int16_t &code, int16_t) override {
            if (code == 'N')
                ++downs, dropFocus(Take::OnDown);
        }
        void Form_KeyPress(int16_t &ascii) override { presses += ascii == 'n'; }
        void Form_KeyUp(int16_t &code, int16_t) override {
            if (code == 'N')
                ++ups, dropFocus(Take::OnUp);
        }
    } f;
    f.setKeyPreview(true);
    TextBox txb(f, "txb");
    PictureBox pic(f, "pic");
    uitest::showActive(f);
    // N pressed and released, each to the widget with the focus then (the window without one), as
    // the window system delivers them.
    const auto tap = [&] {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent e(type, Qt::Key_N, Qt::NoModifier, "n");
            QWidget *w = QApplication::focusWidget();
            QApplication::sendEvent(w ? w : f.window(), &e);
        }
    };
    for (Control *c : {static_cast<Control *>(&txb), static_cast<Control *>(&pic)}) {
        int controlUps = 0;
        c->KeyUp.connect([&](int16_t &code, int16_t) { controlUps += code == 'N'; });
        for (Take take : {Take::Never, Take::OnDown, Take::OnUp}) {
            f.downs = f.presses = f.ups = controlUps = 0;
            f.take = take;
            c->SetFocus();
            QApplication::processEvents();
            QWidget *focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && (focus == c->widget() || c->widget()->isAncestorOf(focus))) << qPrintable(c->Name());
            tap();
            const std::string what = c->Name().toStdString() + ", the focus taken " +
                                     (take == Take::Never ? "never" : take == Take::OnDown ? "on KeyDown" : "on KeyUp");
            EXPECT_EQ(f.downs, 1) << what;
            EXPECT_EQ(f.presses, 1) << what;
            EXPECT_EQ(f.ups, 1) << what;
            EXPECT_EQ(controlUps, take == Take::OnDown ? 0 : 1) << what;
        }
        c->KeyUp.disconnectAll();
    }
    f.downs = f.presses = f.ups = 0;
    f.take = Take::Never;
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    tap();
    EXPECT_EQ(f.downs, 1) << "no control focused";
    EXPECT_EQ(f.presses, 1) << "no control focused";
    EXPECT_EQ(f.ups, 1) << "no control focused";
    f.Unload();
}

// Digits typed into a list of numbers pick the entry that reads that number, or leave the list as
// it was; an edit field keeps what is typed, completing nothing. Letters search as before.
TEST(Keys, TypedDigitsPickTheNumberTheyRead) {
    const int interval = QApplication::keyboardInputInterval();
    // Keys typed one after another add up; the first key after fresh() begins a new search.
    bool begin = false;
    auto fresh = [&] { begin = true; };
    auto type = [&](const QString &keys) {
        for (QChar k : keys) {
            QApplication::setKeyboardInputInterval(begin ? 0 : 60000);
            begin = false;
            uitest::key(k.isDigit() ? Qt::Key_0 + k.digitValue() : Qt::Key_A + (k.toLower().unicode() - 'a'),
                        QString(k));
        }
        QApplication::setKeyboardInputInterval(60000);
    };
    uitest::TestForm f;
    ComboBox cbo(f, "cbo", vbComboDropdownList);
    for (int p = 10; p <= 200; ++p)
        cbo.AddItem(QString::number(p));
    for (int p = 225; p <= 600; p += 25)
        cbo.AddItem(QString::number(p));
    cbo.setListIndex(90); // "100"
    Counter click;
    cbo.Click.connect(click.fn());
    uitest::showActive(f);
    cbo.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), cbo.widget());
    const struct {
        const char *keys;
        const char *reads;
    } steps[] = {{"5", "50"},  {"0", "50"}, {"0", "500"}, {"9", "500"}, {"", ""},
                 {"7", "70"},  {"5", "75"}, {"", ""},     {"2", "20"},  {"2", "22"},
                 {"5", "225"}, {"", ""},    {"9", "90"},  {"7", "97"},  {"5", "97"}};
    for (const auto &st : steps) {
        if (!*st.keys) {
            fresh();
            continue;
        }
        type(st.keys);
        EXPECT_EQ(cbo.Text(), QString(st.reads)) << st.keys;
    }
    EXPECT_EQ(click.n, 9) << "a Click for each entry taken, none for a refused number";

    // Entries with leading blanks and words after the number; the open list likewise.
    ComboBox quality(f, "quality", vbComboDropdownList);
    for (const char *q : {" 55% Quality", " 65% Quality", " 75% Quality"})
        quality.AddItem(q);
    quality.setListIndex(2);
    quality.SetFocus();
    QApplication::processEvents();
    fresh();
    type("6");
    EXPECT_EQ(quality.ListIndex(), 1);
    auto *qc = static_cast<QComboBox *>(cbo.widget());
    cbo.SetFocus();
    qc->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(qc->view()->isVisible());
    for (const char *k : {"1", "2", "5"}) {
        QApplication::setKeyboardInputInterval(*k == '1' ? 0 : 60000);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (*k - '0'), Qt::NoModifier, QString(k));
        QApplication::sendEvent(qc->view(), &press);
    }
    EXPECT_EQ(qc->view()->currentIndex().row(), 115) << "the open list's entry is 125";
    qc->hidePopup();

    // Letters keep the list's own search.
    ComboBox words(f, "words", vbComboDropdownList);
    for (const char *w : {"Apple", "Banana", "Cherry"})
        words.AddItem(w);
    words.setListIndex(0);
    words.SetFocus();
    QApplication::processEvents();
    fresh();
    type("c");
    EXPECT_EQ(words.Text(), QString("Cherry"));

    // An edit field: "4" stays "4" beside the entry "45", and Enter takes the entry only when it
    // reads what was typed.
    ComboBox edit(f, "edit", vbComboDropdown);
    for (const char *e : {"45", "90", "4"})
        edit.AddItem(e);
    edit.SetFocus();
    QApplication::processEvents();
    fresh();
    type("4");
    EXPECT_EQ(edit.Text(), QString("4"));
    uitest::key(Qt::Key_Return, "\r");
    EXPECT_EQ(edit.ListIndex(), 2);
    EXPECT_EQ(edit.Text(), QString("4"));
    QApplication::setKeyboardInputInterval(interval);
}

TEST(Keys, EnterAndEscapePressTheDefaultAndCancelButtons) {
    uitest::TestForm f;
    TextBox txb(f, "txb");
    CommandButton ok(f, "cmdOK"), cancel(f, "cmdCancel");
    ok.setDefault(true);
    cancel.setCancel(true);
    Counter cOk, cCancel;
    ok.Click.connect(cOk.fn());
    cancel.Click.connect(cCancel.fn());
    uitest::showActive(f);
    txb.SetFocus();
    QApplication::processEvents();
    uitest::key(Qt::Key_Return, "\r");
    EXPECT_EQ(cOk.n, 1);
    uitest::key(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(cCancel.n, 1);
    ok.setEnabled(false);
    uitest::key(Qt::Key_Return, "\r");
    EXPECT_EQ(cOk.n, 1) << "a disabled default button is not pressed";
    f.Unload();
}

// Tab, Shift+Tab, Enter and Escape go to the window before a text box's key filter: a box that
// takes only digits still lets the focus leave it and the window's buttons be pressed.
TEST(Keys, TheWindowsKeysNeverReachATextBoxsKeyFilter) {
    uitest::TestForm f;
    TextBox width(f, "txbWidth"), height(f, "txbHeight"), notes(f, "txbNotes", true);
    CommandButton ok(f, "cmdOK"), cancel(f, "cmdCancel");
    ok.setDefault(true);
    cancel.setCancel(true);
    Counter cOk, cCancel;
    ok.Click.connect(cOk.fn());
    cancel.Click.connect(cCancel.fn());
    std::vector<int16_t> pressed, down;
    for (TextBox *b : {&width, &height}) {
        b->KeyPress.connect([&](int16_t &k) {
            pressed.push_back(k);
            if ((k < '0' || k > '9') && k != 8)
                k = 0;
        });
        b->KeyDown.connect([&](int16_t &k, int16_t) { down.push_back(k); });
    }
    uitest::showActive(f);
    width.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), width.widget());
    uitest::key(Qt::Key_1, "1");
    uitest::key(Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), height.widget()) << "Tab moves on";
    uitest::key(Qt::Key_2, "2");
    uitest::key(Qt::Key_Backtab, "\t", Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), width.widget()) << "Shift+Tab moves back";
    uitest::key(Qt::Key_Return, "\r");
    EXPECT_EQ(cOk.n, 1);
    uitest::key(Qt::Key_Enter, "\r", Qt::KeypadModifier);
    EXPECT_EQ(cOk.n, 2) << "the keypad's Enter too";
    uitest::key(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(cCancel.n, 1);
    EXPECT_EQ(width.Text(), QString("1"));
    EXPECT_EQ(height.Text(), QString("2"));
    EXPECT_EQ(pressed, (std::vector<int16_t>{'1', '2'})) << "the filter saw only the digits";
    EXPECT_EQ(down, (std::vector<int16_t>{vbKey0 + 1, vbKey0 + 2}));

    // A multi-line box keeps Enter for a new line; Tab still leaves it, Escape still cancels.
    notes.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), notes.widget());
    uitest::key(Qt::Key_A, "a");
    uitest::key(Qt::Key_Return, "\r");
    uitest::key(Qt::Key_B, "b");
    EXPECT_EQ(notes.Text(), QString("a\r\nb"));
    EXPECT_EQ(cOk.n, 2);
    uitest::key(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(cCancel.n, 2);
    uitest::key(Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), ok.widget()) << "Tab leaves the multi-line box";
    EXPECT_EQ(notes.Text(), QString("a\r\nb"));

    // A window without those buttons (or with them disabled): Enter and Escape reach the filter.
    ok.setEnabled(false);
    cancel.setCancel(false);
    cancel.setEnabled(false);
    width.SetFocus();
    QApplication::processEvents();
    pressed.clear();
    uitest::key(Qt::Key_Return, "\r");
    uitest::key(Qt::Key_Escape, QString(QChar(27)));
    EXPECT_EQ(pressed, (std::vector<int16_t>{13, 27}));
    EXPECT_EQ(cOk.n, 2);
    EXPECT_EQ(cCancel.n, 2);
    f.Unload();
}

// The editing keys reach a box that takes only digits (its filter never sees their control
// characters), and a paste keeps the digits of the clipboard's first line.
TEST(Keys, EditingKeysReachADigitBoxAndAPasteKeepsItsDigits) {
    uitest::TestForm f;
    TextBox width(f, "txbWidth"), name(f, "txbName");
    std::vector<int16_t> pressed;
    width.KeyPress.connect([&](int16_t &k) {
        pressed.push_back(k);
        if ((k < '0' || k > '9') && k != 8)
            k = 0;
    });
    Counter change;
    width.Change.connect(change.fn());
    width.setText("640");
    uitest::showActive(f);
    width.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), width.widget());
    QClipboard *clip = QGuiApplication::clipboard();
    const auto ctrl = [](Qt::Key k, char c) { uitest::key(k, QString(QChar(c)), Qt::ControlModifier); };

    ctrl(Qt::Key_A, 1);
    for (char c : {'3', '2', '0'})
        uitest::key(Qt::Key(c), QString(QChar(c)));
    EXPECT_EQ(width.Text(), QString("320")) << "typed over the selected value, not onto it";
    ctrl(Qt::Key_A, 1);
    ctrl(Qt::Key_C, 3);
    EXPECT_EQ(clip->text(), QString("320"));

    clip->setText("1,024 px\nsecond line");
    ctrl(Qt::Key_A, 1);
    ctrl(Qt::Key_V, 22);
    EXPECT_EQ(width.Text(), QString("1024")) << "a paste keeps the digits";
    clip->setText("px");
    ctrl(Qt::Key_V, 22);
    EXPECT_EQ(width.Text(), QString("1024")) << "a paste without digits changes nothing";
    ctrl(Qt::Key_Z, 26);
    EXPECT_EQ(width.Text(), QString("320")) << "undo";
    ctrl(Qt::Key_A, 1);
    ctrl(Qt::Key_X, 24);
    EXPECT_EQ(width.Text(), QString());
    EXPECT_EQ(clip->text(), QString("320"));

    width.setText("125");
    uitest::key(Qt::Key_Home);
    uitest::key(Qt::Key_Delete, QString(QChar(127)));
    uitest::key(Qt::Key_Right);
    uitest::key(Qt::Key_Backspace, "\b");
    uitest::key(Qt::Key_End);
    uitest::key(Qt::Key_9, "9");
    EXPECT_EQ(width.Text(), QString("59")) << "Delete, the arrows, Home, End and Backspace";
    EXPECT_EQ(pressed,
              (std::vector<int16_t>{'3', '2', '0', '1', ',', '0', '2', '4', ' ', 'p', 'x', 'p', 'x', 8, '9'}))
        << "the filter saw the characters typed and pasted, none of the editing keys";
    EXPECT_GE(change.n, 6);

    // A box without a filter pastes the clipboard as it is.
    name.SetFocus();
    QApplication::processEvents();
    clip->setText("a b, c");
    ctrl(Qt::Key_V, 22);
    EXPECT_EQ(name.Text(), QString("a b, c"));
    f.Unload();
}

// A paste whose key KeyDown swallowed (zeroed its code) pastes nothing, into a filtered box or a
// plain one; a box that its own KeyPress unloads in the middle of a paste or a typed key sees no
// further character, and its widget goes once the key is over.
TEST(Keys, APasteSwallowedByKeyDownOrUnloadingItsBoxGoesNoFurther) {
    uitest::TestForm f;
    TextBox digits(f, "txbDigits"), plain(f, "txbPlain");
    digits.KeyPress.connect([](int16_t &k) {
        if (k < '0' || k > '9')
            k = 0;
    });
    const auto swallowPaste = [](int16_t &k, int16_t shift) {
        if (k == 'V' && (shift & vbCtrlMask))
            k = 0;
    };
    digits.KeyDown.connect(swallowPaste);
    plain.KeyDown.connect(swallowPaste);
    digits.setText("640");
    plain.setText("name");
    uitest::showActive(f);
    QGuiApplication::clipboard()->setText("1,024");
    for (TextBox *box : {&digits, &plain}) {
        box->SetFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box->widget());
        uitest::key(Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    }
    EXPECT_EQ(digits.Text(), QString("640")) << "a filtered box";
    EXPECT_EQ(plain.Text(), QString("name")) << "a plain box";
    f.Unload();

    uitest::TestForm g;
    ControlArray<TextBox> boxes{QStringLiteral("txbCell")};
    boxes.Add(0, g);
    boxes.Load(1);
    boxes(1).setVisible(true);
    boxes.Load(2);
    boxes(2).setVisible(true);
    std::vector<int16_t> seen;
    boxes.connect(&Control::KeyPress, [&](int16_t i, int16_t &k) {
        seen.push_back(k);
        if (i != 0)
            boxes.Unload(i);
    });
    uitest::showActive(g);
    QGuiApplication::clipboard()->setText("123");
    const auto focus = [](TextBox &b) {
        b.SetFocus();
        QApplication::processEvents();
        return QApplication::focusWidget() == b.widget();
    };
    ASSERT_TRUE(focus(boxes(1)));
    QPointer<QWidget> pasted = boxes(1).widget();
    uitest::key(Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    EXPECT_EQ(seen, std::vector<int16_t>{'1'}) << "the paste stops at the character that unloaded the box";
    ASSERT_TRUE(focus(boxes(2)));
    QPointer<QWidget> typed = boxes(2).widget();
    uitest::key(Qt::Key_7, "7");
    EXPECT_EQ(seen, (std::vector<int16_t>{'1', '7'}));
    EXPECT_FALSE(boxes.Exists(1));
    EXPECT_FALSE(boxes.Exists(2));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pasted.isNull());
    EXPECT_TRUE(typed.isNull());
    ASSERT_TRUE(focus(boxes(0)));
    uitest::key(Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
    EXPECT_EQ(boxes(0).Text(), QString("123"));
    g.Unload();
}

// Escape presses the button made the window's cancel button, from any control, and only while it
// shows: a button captioned Cancel, Close or Exit that is not marked (one that closes only a panel
// of the window) is never pressed, nor the marked one hidden with the panel that holds it or
// greyed. A drop-down list that is open takes Escape itself: the list closes, nothing else.
TEST(Keys, EscapePressesOnlyTheWindowsCancelButtonWhileItShows) {
    uitest::TestForm f;
    Frame panel(f, "fraPanel");
    TextBox txb(f, "txb");
    ComboBox list(f, "cboList", vbComboDropdownList), edit(f, "cboEdit");
    for (ComboBox *c : {&list, &edit})
        for (const char *item : {"1", "2", "3"})
            c->AddItem(item);
    CommandButton exit(panel, "cmdExit"), close(f, "cmdClose"), named(f, "cmdCancel"), other(f, "cmdQuit");
    exit.setCaption("E&xit");
    close.setCaption("Close");
    named.setCaption("Cancel");
    other.setCaption("Cancel");
    exit.setCancel(true);
    Counter cExit, cOthers;
    exit.Click.connect(cExit.fn());
    for (CommandButton *b : {&close, &named, &other})
        b->Click.connect(cOthers.fn());
    std::vector<int16_t> typed;
    txb.KeyPress.connect([&](int16_t &k) { typed.push_back(k); });
    uitest::showActive(f);
    const auto escapeFrom = [](Control &c) {
        c.SetFocus();
        QApplication::processEvents();
        uitest::key(Qt::Key_Escape, QString(QChar(27)));
    };
    escapeFrom(txb);
    EXPECT_EQ(cExit.n, 1) << "from a text box";
    escapeFrom(list);
    escapeFrom(edit);
    EXPECT_EQ(cExit.n, 3) << "from closed drop-down lists";
    panel.setVisible(false);
    escapeFrom(txb);
    EXPECT_EQ(cExit.n, 3) << "hidden with its panel";
    panel.setVisible(true);
    exit.setEnabled(false);
    escapeFrom(txb);
    EXPECT_EQ(cExit.n, 3) << "greyed";
    EXPECT_EQ(typed, (std::vector<int16_t>{27, 27})) << "the text box has the key when no button takes it";
    exit.setEnabled(true);
    for (ComboBox *c : {&list, &edit}) {
        auto *combo = static_cast<QComboBox *>(c->widget());
        c->SetFocus();
        combo->showPopup();
        QApplication::processEvents();
        ASSERT_TRUE(combo->view()->isVisible());
        uitest::pressKey(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        QApplication::processEvents();
        EXPECT_FALSE(combo->view()->isVisible()) << "Escape closes the open list";
        EXPECT_EQ(cExit.n, 3) << "and only the list";
        uitest::pressKey(Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
        EXPECT_EQ(cExit.n, 4) << "the next Escape is the window's";
        cExit.n = 3;
    }
    EXPECT_EQ(cOthers.n, 0);
    f.Unload();
}

// ---- mouse: button, shift and position in scale units ---------------------------------------
TEST(Mouse, ArgumentsAreInTheScaleOfTheControl) {
    uitest::TestForm f;
    PictureBox pic(f, "pic");
    pic.setBorderStyle(0);
    pic.setScaleMode(vbPixels);
    Label lbl(f, "lbl");
    lbl.Move(1500, 1500, 1500, 300); // twips on a twips form
    int16_t button = 0, shift = 0;
    float x = -1, y = -1;
    Counter click, lblClick;
    pic.MouseDown.connect([&](int16_t b, int16_t s, float X, float Y) {
        button = b;
        shift = s;
        x = X;
        y = Y;
    });
    pic.Click.connect(click.fn());
    uitest::mouse(pic.clientWidget(), QEvent::MouseButtonPress, QPoint(7, 9), Qt::RightButton,
                  Qt::ControlModifier);
    EXPECT_EQ(button, vbRightButton);
    EXPECT_EQ(shift, vbCtrlMask);
    EXPECT_FLOAT_EQ(x, 7.0f);
    EXPECT_FLOAT_EQ(y, 9.0f);
    pic.setScaleMode(vbTwips);
    uitest::click(pic.clientWidget(), QPoint(2, 3));
    EXPECT_FLOAT_EQ(x, float(2 * Twips::PerPixelX()));
    EXPECT_FLOAT_EQ(y, float(3 * Twips::PerPixelY()));
    EXPECT_EQ(click.n, 1) << "a picture box clicks on the release of a button pressed over it";
    pic.Scale(0, 0, 1000, 1000);
    uitest::mouse(pic.clientWidget(), QEvent::MouseButtonPress, QPoint(50, 25));
    EXPECT_NEAR(x, 50.0 * 1000.0 / pic.clientWidthPx(), 1e-3);
    EXPECT_NEAR(y, 25.0 * 1000.0 / pic.clientHeightPx(), 1e-3);
    // A label on the form: x, y in the form's twips from the label's corner.
    float lx = -1;
    lbl.MouseMove.connect([&](int16_t, int16_t, float X, float) { lx = X; });
    lbl.Click.connect(lblClick.fn());
    uitest::mouse(lbl.widget(), QEvent::MouseMove, QPoint(4, 2));
    EXPECT_FLOAT_EQ(lx, float(4 * Twips::PerPixelX()));
    uitest::click(lbl.widget(), QPoint(4, 2));
    EXPECT_EQ(lblClick.n, 1);
}

TEST(Mouse, EventsOfAChildDoNotReachItsContainer) {
    uitest::TestForm f;
    PictureBox pic(f, "pic");
    pic.Move(0, 0, 3000, 3000);
    Label lbl(pic, "lbl");
    lbl.Move(0, 0, 600, 300);
    Counter picMoves, lblMoves;
    pic.MouseMove.connect([&](int16_t, int16_t, float, float) { ++picMoves.n; });
    lbl.MouseMove.connect([&](int16_t, int16_t, float, float) { ++lblMoves.n; });
    uitest::mouse(lbl.widget(), QEvent::MouseMove, QPoint(2, 2));
    EXPECT_EQ(lblMoves.n, 1);
    EXPECT_EQ(picMoves.n, 0);
}

// A handler that unloads the control whose mouse event it answers (a tile whose click ends the
// view it belongs to): nothing runs on the unloaded control, and its widget goes afterwards.
TEST(Mouse, AControlUnloadedByItsOwnMouseUpIsLeftAlone) {
    uitest::TestForm f;
    ControlArray<PictureBox> tiles{QStringLiteral("tiles")};
    tiles.Add(0, f).Move(0, 0, 600, 600);
    tiles.Load(1);
    tiles(1).Move(0, 0, 600, 600);
    int ups = 0, clicks = 0;
    tiles.connect(&Control::MouseUp, [&](int16_t i, int16_t, int16_t, float, float) {
        ++ups;
        if (i == 1)
            tiles.Unload(1);
    });
    tiles.connect(&Control::Click, [&](int16_t) { ++clicks; });
    QPointer<QWidget> w = tiles(1).widget();
    uitest::click(w, QPoint(5, 5));
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(clicks, 0) << "no click raised on the unloaded control";
    EXPECT_FALSE(tiles.Exists(1));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    uitest::click(tiles(0).widget(), QPoint(5, 5));
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(clicks, 1);
}

TEST(Mouse, FilesDroppedRaiseOLEDragDropWithTheirPaths) {
    uitest::TestForm f;
    PictureBox pic(f, "pic");
    pic.setBorderStyle(0);
    pic.setScaleMode(vbPixels);
    QStringList got;
    float gx = -1;
    pic.OLEDragDrop.connect([&](const QStringList &files, int32_t &, int16_t, int16_t, float x, float) {
        got = files;
        gx = x;
    });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.bmp"), QUrl::fromLocalFile("/tmp/b c.png")});
    // A drop comes after an accepted drag entry, as a real drag does it.
    auto drag = [&] {
        QDragEnterEvent enter(QPoint(12, 3), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pic.clientWidget(), &enter);
        QDropEvent drop(QPointF(12, 3), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pic.clientWidget(), &drop);
        return enter.isAccepted();
    };
    EXPECT_FALSE(drag());
    EXPECT_TRUE(got.isEmpty()) << "OLEDropMode 0 takes no drops";
    pic.setOLEDropMode(vbOLEDropManual);
    EXPECT_TRUE(drag());
    EXPECT_EQ(got, (QStringList{"/tmp/a.bmp", "/tmp/b c.png"}));
    EXPECT_FLOAT_EQ(gx, 12.0f);
}

// A drag the box refuses travels on to the widgets around its surface (its border frame, then the
// container), which take it in their own coordinates: each is mapped back to the same point.
TEST(Mouse, ARefusedDragTravelsOnToTheBoxFrameAtTheSamePoint) {
    uitest::TestForm f;
    PictureBox outer(f, "outer");
    outer.setScaleMode(vbPixels);
    outer.setOLEDropMode(vbOLEDropManual);
    outer.Move(0, 0, 3000, 3000);
    PictureBox pic(outer, "pic");
    pic.setScaleMode(vbPixels);
    pic.setOLEDropMode(vbOLEDropManual);
    pic.Move(30, 45, 1500, 1500); // a 3D border of 2 pixels around its surface
    std::vector<std::pair<float, float>> picAt, outerAt;
    pic.OLEDragOver.connect(
        [&](const QStringList &, int32_t &effect, int16_t, int16_t, float x, float y, int16_t) {
            picAt.emplace_back(x, y);
            effect = vbDropEffectNone;
        });
    outer.OLEDragOver.connect(
        [&](const QStringList &, int32_t &effect, int16_t, int16_t, float x, float y, int16_t) {
            outerAt.emplace_back(x, y);
            effect = vbDropEffectNone;
        });
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
    QDragEnterEvent enter(QPoint(12, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pic.clientWidget(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    const std::vector<std::pair<float, float>> same(2, {12.0f, 3.0f});
    EXPECT_EQ(picAt, same) << "the surface, then the frame around it";
    // The container's surface and its frame see the point where the box stands in it, past its border.
    const QPoint inOuter = pic.clientWidget()->mapTo(outer.clientWidget(), QPoint(12, 3));
    EXPECT_EQ(inOuter, QPoint(30 + 2 + 12, 45 + 2 + 3));
    EXPECT_EQ(outerAt, (std::vector<std::pair<float, float>>(2, {float(inOuter.x()), float(inOuter.y())})));
}

// A control inside a container that goes first (the order in which a form's members are destroyed):
// the container's widget takes the inner control's widget along, and no widget made later at that
// address may find the inner control, alive or gone.
TEST(Lifetime, AWidgetGoneWithItsContainerNoLongerFindsItsControl) {
    uitest::TestForm f;
    auto pic = std::make_unique<PictureBox>(f, "pic");
    auto cmd = std::make_unique<CommandButton>(*pic, "cmd");
    auto txt = std::make_unique<TextBox>(*pic, "txt");
    const QWidget *cmdWidget = cmd->widget(), *txtWidget = txt->widget();
    ASSERT_EQ(Control::FromWidget(cmdWidget), cmd.get());
    pic.reset();
    EXPECT_EQ(Control::FromWidget(cmdWidget), nullptr);
    EXPECT_EQ(cmd->widget(), nullptr);
    cmd.reset();
    txt.reset();
    EXPECT_EQ(Control::FromWidget(cmdWidget), nullptr);
    EXPECT_EQ(Control::FromWidget(txtWidget), nullptr);
}

TEST(Focus, GotFocusAndLostFocusFollowTheFocus) {
    uitest::TestForm f;
    TextBox a(f, "a"), b(f, "b");
    std::vector<std::string> log;
    a.GotFocus.connect([&] { log.push_back("a+"); });
    a.LostFocus.connect([&] { log.push_back("a-"); });
    b.GotFocus.connect([&] { log.push_back("b+"); });
    uitest::showActive(f);
    a.SetFocus();
    QApplication::processEvents();
    b.SetFocus();
    QApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+"}));
    f.Unload();
}

// ---- geometry ----------------------------------------------------------------------------------
TEST(Geometry, PositionsAreInTheContainersUnits) {
    uitest::TestForm f;
    f.setWidth(9000);
    f.setHeight(6000);
    CommandButton cmd(f, "cmd");
    cmd.Move(300, 450, 1200, 375);
    EXPECT_DOUBLE_EQ(cmd.Left(), 300);
    EXPECT_DOUBLE_EQ(cmd.Top(), 450);
    EXPECT_DOUBLE_EQ(cmd.Width(), 1200);
    EXPECT_DOUBLE_EQ(cmd.Height(), 375);
    EXPECT_EQ(cmd.widget()->geometry(), QRect(20, 30, 80, 25));

    PictureBox pic(f, "pic");
    pic.setScaleMode(vbPixels);
    pic.setAppearance(0); // a 1-pixel border
    pic.Move(0, 0, Twips::FromPixelsX(132), Twips::FromPixelsY(176));
    EXPECT_DOUBLE_EQ(pic.ScaleWidth(), 130);
    EXPECT_DOUBLE_EQ(pic.ScaleHeight(), 174);
    Label inPic(pic, "lbl");
    inPic.Move(4, 15, 40, 10); // pixels of the picture box
    EXPECT_EQ(inPic.widget()->geometry(), QRect(4, 15, 40, 10));
    EXPECT_DOUBLE_EQ(inPic.Left(), 4);

    Frame fra(pic, "fra"); // placed in pixels, its own children in twips
    fra.Move(10, 10, 100, 80);
    Image img(fra, "img");
    img.Move(150, 300);
    EXPECT_EQ(img.widget()->pos(), QPoint(10, 20));
    EXPECT_DOUBLE_EQ(img.Left(), 150);

    PictureBox box3d(f, "box3d"); // 3D border: 2 pixels a side
    box3d.setScaleMode(vbPixels);
    box3d.Move(0, 0, Twips::FromPixelsX(36), Twips::FromPixelsY(36));
    EXPECT_DOUBLE_EQ(box3d.ScaleWidth(), 32);
}

TEST(Geometry, UserScaleOffsetsPositions) {
    uitest::TestForm f;
    PictureBox pic(f, "pic");
    pic.setBorderStyle(0);
    pic.Move(0, 0, Twips::FromPixelsX(200), Twips::FromPixelsY(100));
    pic.Scale(-100, 50, 100, -50); // y upwards
    Label lbl(pic, "lbl");
    lbl.Move(0, 0, 20, 10);
    EXPECT_EQ(lbl.widget()->pos(), QPoint(100, 50));
    EXPECT_EQ(lbl.widget()->size(), QSize(20, 10));
    EXPECT_DOUBLE_EQ(pic.ScaleHeight(), -100);
}

// ---- lists -----------------------------------------------------------------------------------------
TEST(Lists, ItemDataSortingNewIndexAndRemoval) {
    uitest::TestForm f;
    ListBox lst(f, "lst");
    lst.setSorted(true);
    for (const char *s : {"delta", "Alpha", "charlie", "Bravo"}) {
        lst.AddItem(s);
        lst.setItemData(lst.NewIndex(), int32_t(qstrlen(s)));
    }
    ASSERT_EQ(lst.ListCount(), 4);
    EXPECT_EQ(lst.List(0), QString("Alpha"));
    EXPECT_EQ(lst.List(3), QString("delta"));
    EXPECT_EQ(lst.ItemData(2), 7); // charlie
    lst.setListIndex(1);
    EXPECT_EQ(lst.Text(), QString("Bravo"));
    lst.RemoveItem(0);
    EXPECT_EQ(lst.ItemData(0), 5);
    EXPECT_EQ(lst.List(9), QString());
    lst.Clear();
    EXPECT_EQ(lst.ListCount(), 0);
    EXPECT_EQ(lst.ListIndex(), -1);
}

TEST(Lists, MultiSelectCountsSelections) {
    uitest::TestForm f;
    ListBox lst(f, "lst", vbMultiSelectSimple);
    for (const char *s : {"a", "b", "c", "d"})
        lst.AddItem(s);
    lst.setSelected(0, true);
    lst.setSelected(2, true);
    EXPECT_EQ(lst.SelCount(), 2);
    EXPECT_TRUE(lst.Selected(2));
    EXPECT_FALSE(lst.Selected(1));
    lst.setSelected(0, false);
    EXPECT_EQ(lst.SelCount(), 1);
}

TEST(Lists, DropDownListComboKeepsNoSelectionUntilSet) {
    uitest::TestForm f;
    ComboBox cbo(f, "cbo", vbComboDropdownList);
    Counter click;
    cbo.Click.connect(click.fn());
    cbo.AddItem("  1");
    cbo.AddItem("  2");
    EXPECT_EQ(cbo.ListIndex(), -1);
    EXPECT_EQ(click.n, 0) << "filling a list raises nothing";
    cbo.setText("  2");
    EXPECT_EQ(cbo.ListIndex(), 1);
    EXPECT_EQ(click.n, 1);
    cbo.setText("missing");
    EXPECT_EQ(cbo.ListIndex(), 1);
    cbo.setListIndex(5);
    EXPECT_EQ(cbo.ListIndex(), 1) << "an index outside the list is ignored";
    cbo.RemoveItem(1);
    EXPECT_EQ(cbo.ListIndex(), -1);
}

// A narrow list shows a short item whole, as the windows were laid out: the drop-down button is as
// narrow as the desktop's (a scroll bar's arrow) and the text has the rest.
TEST(Lists, ANarrowComboShowsAShortItemWholeBesideItsButton) {
    uitest::TestForm f;
    for (int16_t style : {vbComboDropdownList, vbComboDropdown}) {
        ComboBox cbo(f, "cbo", style);
        cbo.AddItem("Ordinary");
        cbo.setListIndex(0);
        auto *qc = static_cast<QComboBox *>(cbo.widget());
        qc->resize(65, 21);
        f.Show();
        QApplication::processEvents();
        QStyleOptionComboBox opt;
        opt.initFrom(qc);
        opt.editable = qc->isEditable();
        opt.frame = qc->hasFrame();
        opt.currentText = qc->currentText();
        const QRect text =
            qc->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, qc);
        const QRect button =
            qc->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, qc);
        const int need = qc->fontMetrics().horizontalAdvance(QStringLiteral("Ordinary"));
        // The label is drawn a pixel in from each side of its room; a line edit keeps two.
        const int room = style == vbComboDropdownList ? text.width() - 2 : qc->lineEdit()->width() - 4;
        EXPECT_GE(room, need) << "style " << style;
        EXPECT_GE(button.width(), 14) << "style " << style;
        EXPECT_LE(button.width(), 17) << "style " << style;
        EXPECT_LE(text.right(), button.left()) << "style " << style;
    }
}

// A drop-down list shows an entry wider than its closed box condensed as far as it needs (the face
// one percent wider would not fit), a short one in its own face, and one too long even at the floor
// at the floor; it draws the entry so, as a box of that condensed face draws it. The list that drops
// down holds the longest entry whole.
TEST(Lists, AClosedListCondensesAnEntryWiderThanItsBoxAndItsListHoldsIt) {
    uitest::TestForm f;
    ComboBox cbo(f, "cbo", vbComboDropdownList), twin(f, "twin", vbComboDropdownList);
    TextBox elsewhere(f, "txb");
    const QString shortOne = QStringLiteral("Filled Polygon"),
                  longOne = QStringLiteral("Gradient Unfilled Polygon"),
                  tooLong = QString(60, QLatin1Char('W'));
    for (ComboBox *c : {&cbo, &twin}) {
        for (const QString &e : {shortOne, longOne, tooLong})
            c->AddItem(e);
        static_cast<QComboBox *>(c->widget())->resize(130, 22);
    }
    f.Show();
    QApplication::processEvents();
    const int room = cbo.ClosedEntryRoom();
    const QFont own = cbo.widget()->font();
    EXPECT_EQ(cbo.ClosedEntryFont(shortOne), own);
    const QFont condensed = cbo.ClosedEntryFont(longOne);
    ASSERT_GT(QFontMetrics(own).horizontalAdvance(longOne), room);
    EXPECT_LE(QFontMetrics(condensed).horizontalAdvance(longOne), room);
    EXPECT_LT(condensed.stretch(), 100);
    EXPECT_GE(condensed.stretch(), ComboBox::kMinStretch);
    QFont wider = condensed;
    wider.setStretch(condensed.stretch() + 1);
    EXPECT_GT(QFontMetrics(wider).horizontalAdvance(longOne), room) << "condensed no more than needed";
    EXPECT_EQ(cbo.ClosedEntryFont(tooLong).stretch(), ComboBox::kMinStretch);
    EXPECT_EQ(cbo.ClosedEntryFont(tooLong).pixelSize(), own.pixelSize()) << "as high as ever";

    // Drawn: as the twin draws it in the condensed face, which fits the entry as it is.
    cbo.setListIndex(1);
    twin.setListIndex(1);
    twin.widget()->setFont(condensed);
    elsewhere.SetFocus();
    QApplication::processEvents();
    ASSERT_EQ(twin.ClosedEntryFont(longOne), condensed);
    EXPECT_EQ(cbo.widget()->grab().toImage(), twin.widget()->grab().toImage());

    auto *qc = static_cast<QComboBox *>(cbo.widget());
    qc->showPopup();
    QApplication::processEvents();
    const QAbstractItemView *view = qc->view();
    EXPECT_GE(view->viewport()->width(), QFontMetrics(view->font()).horizontalAdvance(tooLong));
    qc->hidePopup();
    f.Unload();
}

// ---- scroll bars -------------------------------------------------------------------------------
TEST(ScrollBars, ValueStaysInRangeAndRangeMayRunBackwards) {
    uitest::TestForm f;
    VScrollBar vsb(f, "vsb");
    Counter change;
    vsb.Change.connect(change.fn());
    vsb.setMin(0);
    vsb.setMax(50);
    vsb.setValue(80);
    EXPECT_EQ(vsb.Value(), 50);
    vsb.setMax(20); // the value has to follow
    EXPECT_EQ(vsb.Value(), 20);
    EXPECT_EQ(change.n, 2);
    vsb.setMin(100);
    vsb.setMax(0);
    vsb.setValue(70);
    EXPECT_EQ(vsb.Value(), 70);
    vsb.setValue(150);
    EXPECT_EQ(vsb.Value(), 100);
    vsb.setValue(40000); // 32-bit values
    vsb.setMax(100000);
    vsb.setValue(70000);
    EXPECT_EQ(vsb.Value(), 70000);
}

TEST(ScrollBars, ThumbDragScrollsThenChangesOnce) {
    uitest::TestForm f;
    HScrollBar hsb(f, "hsb");
    hsb.setMax(100);
    Counter change, scroll;
    hsb.Change.connect(change.fn());
    hsb.Scroll.connect(scroll.fn());
    auto *bar = static_cast<QScrollBar *>(hsb.widget());
    bar->setSliderDown(true);
    bar->setSliderPosition(10);
    bar->setSliderPosition(30);
    bar->setSliderDown(false);
    EXPECT_EQ(scroll.n, 2);
    EXPECT_EQ(change.n, 1);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(change.n, 2);
    EXPECT_EQ(hsb.Value(), 31);
}

// A wheel notch over a scrolled view: the desktop's lines of a twentieth of the view, at most the
// view, in whole cells for a strip of cells; a bar that cannot move, or a view that refuses, lets
// the turn pass.
TEST(ScrollBars, TheWheelMovesAViewByLinesOfATwentiethOfIt) {
    struct Case {
        const char *what;
        int lines;
        double view;
        int32_t grain;
        int32_t notch; // what one notch down moves
    };
    const Case cases[] = {
        {"three lines of 400", 3, 400, 1, 60},
        {"one line", 1, 400, 1, 20},
        {"more lines than a view", 40, 400, 1, 400},
        {"a tiny view still moves", 3, 4, 1, 1},
        {"cells of 50 in a view of 300", 3, 300, 50, 50},
        {"ten lines in cells", 10, 300, 50, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const uitest::WheelLines lines(c.lines);
        uitest::TestForm f;
        PictureBox view(f, "view");
        HScrollBar across(f, "across");
        VScrollBar down(f, "down");
        for (ScrollBar *b : {static_cast<ScrollBar *>(&across), static_cast<ScrollBar *>(&down)})
            b->setMax(5000);
        WheelScroll wheel(&across, &down, [&](Qt::Orientation) { return c.view; }, {&view});
        wheel.Grain = c.grain;
        uitest::wheel(view.widget(), {1, 1}, {0, -120});
        EXPECT_EQ(down.Value(), c.notch);
        uitest::wheel(down.widget(), {1, 1}, {0, 120}); // over the bar, back up
        EXPECT_EQ(down.Value(), 0);
    }
    const uitest::WheelLines three(3);
    uitest::TestForm f;
    VScrollBar down(f, "down");
    down.setMax(5000);
    down.setLargeChange(200);
    bool allowed = false;
    WheelScroll wheel(nullptr, &down, nullptr); // the view's extent: LargeChange
    wheel.Allowed = [&] { return allowed; };
    EXPECT_FALSE(wheel.Turn(-120, 0, 0));
    allowed = true;
    EXPECT_FALSE(wheel.Turn(-60, 0, 0)) << "half a notch";
    EXPECT_TRUE(wheel.Turn(-60, 0, 0));
    EXPECT_EQ(down.Value(), 30);
    EXPECT_FALSE(wheel.Turn(-120, 0, vbShiftMask)) << "no bar across";
    down.setEnabled(false);
    EXPECT_FALSE(wheel.Turn(-120, 0, 0));
    EXPECT_EQ(down.Value(), 30);
}

// ---- labels, images, text boxes ----------------------------------------------------------------
TEST(Labels, AccessKeysAndLineBreaks) {
    uitest::TestForm f;
    Label lbl(f, "lbl");
    lbl.setCaption("&Open && save\r\nnext");
    auto *ql = static_cast<QLabel *>(lbl.widget());
    EXPECT_EQ(ql->text(), QString("Open & save\nnext"));
    EXPECT_EQ(lbl.Caption(), QString("&Open && save\r\nnext"));
    lbl.setUseMnemonic(false);
    EXPECT_EQ(ql->text(), QString("&Open && save\nnext"));
}

TEST(Labels, AFixedLabelBreaksAtWordsAndAnAutoSizedOneGrowsAcross) {
    uitest::TestForm f;
    f.setScaleMode(vbPixels);
    const QString text = QStringLiteral("Per respective cursor frame rate and order of the frames");
    Label fixed(f, "lblFixed");
    fixed.Move(0, 0, 120, 60);
    fixed.setCaption(text);
    auto *ql = static_cast<QLabel *>(fixed.widget());
    EXPECT_TRUE(ql->wordWrap()) << "WordWrap is False, yet a label of its own size breaks at words";
    EXPECT_GT(ql->heightForWidth(120), ql->fontMetrics().height());
    Label across(f, "lblAcross");
    across.Move(0, 80, 40, 20);
    across.setAutoSize(true);
    across.setCaption(text);
    EXPECT_FALSE(static_cast<QLabel *>(across.widget())->wordWrap());
    EXPECT_GE(across.widget()->width(), ql->fontMetrics().horizontalAdvance(text));
    Label down(f, "lblDown");
    down.Move(0, 120, 120, 20);
    down.setWordWrap(true);
    down.setAutoSize(true);
    down.setCaption(text);
    EXPECT_EQ(down.widget()->width(), 120);
    EXPECT_GT(down.widget()->height(), 2 * ql->fontMetrics().height());
}

TEST(Images, TakeThePictureSizeUnlessStretched) {
    uitest::TestForm f;
    f.setScaleMode(vbPixels);
    Image img(f, "img");
    QImage q(20, 10, QImage::Format_RGB32);
    q.fill(Qt::blue);
    img.setPicture(Pictures::FromQImage(q));
    EXPECT_DOUBLE_EQ(img.Width(), 20);
    EXPECT_DOUBLE_EQ(img.Height(), 10);
    img.setStretch(true);
    img.Move(0, 0, 64, 64);
    EXPECT_DOUBLE_EQ(img.Width(), 64);
    img.setAppearance(0);
    EXPECT_EQ(img.Appearance(), 0);
}

TEST(TextBoxes, SelectionAndLimits) {
    uitest::TestForm f;
    TextBox txb(f, "txb");
    txb.setText("Hello world");
    txb.setSelStart(6);
    txb.setSelLength(5);
    EXPECT_EQ(txb.SelText(), QString("world"));
    Counter change;
    txb.Change.connect(change.fn());
    txb.setSelText("there");
    EXPECT_EQ(txb.Text(), QString("Hello there"));
    EXPECT_EQ(change.n, 1);
    txb.setMaxLength(3);
    EXPECT_EQ(static_cast<QLineEdit *>(txb.widget())->maxLength(), 3);
    txb.setLocked(true);
    EXPECT_TRUE(static_cast<QLineEdit *>(txb.widget())->isReadOnly());
}

// ---- common properties ------------------------------------------------------------------------
TEST(CommonProperties, EnabledAndVisibleAreTheControlsOwn) {
    uitest::TestForm f;
    Frame fra(f, "fra");
    CommandButton cmd(fra, "cmd");
    fra.setEnabled(false);
    fra.setVisible(false);
    EXPECT_TRUE(cmd.Enabled()) << "a control keeps its own Enabled inside a disabled frame";
    EXPECT_TRUE(cmd.Visible());
    EXPECT_FALSE(cmd.widget()->isEnabled());
    cmd.setTag("7");
    cmd.setToolTipText("Zoom in");
    EXPECT_EQ(cmd.Tag(), QString("7"));
    EXPECT_EQ(cmd.widget()->toolTip(), QString("Zoom in"));
    cmd.setMousePointer(vbHourglass);
    EXPECT_EQ(cmd.widget()->cursor().shape(), Qt::WaitCursor);
    cmd.setFontBold(true);
    cmd.setFontSize(12);
    EXPECT_TRUE(cmd.widget()->font().bold());
    EXPECT_DOUBLE_EQ(cmd.FontSize(), 12);
}

TEST(Timers, TickWhileEnabledWithAnInterval) {
    uitest::TestForm f;
    Timer tmr(f, "tmr");
    Counter ticks;
    tmr.Tick.connect(ticks.fn());
    tmr.setInterval(0);
    tmr.setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 30)
        QApplication::processEvents();
    EXPECT_EQ(ticks.n, 0) << "interval 0 never fires";
    tmr.setInterval(5);
    clock.restart();
    while (ticks.n == 0 && clock.elapsed() < 5000)
        QApplication::processEvents();
    EXPECT_GE(ticks.n, 1);
    tmr.setEnabled(false);
    const int n = ticks.n;
    clock.restart();
    while (clock.elapsed() < 30)
        QApplication::processEvents();
    EXPECT_EQ(ticks.n, n);
}

} // namespace

TEST(Mouse, AManualDragShowsTheControlsOwnDragIcon) {
    uitest::TestForm f;
    ListBox plain(f, "plain"), own(f, "own");
    QBitmap image(32, 32), mask(32, 32);
    image.fill(Qt::color1);
    mask.fill(Qt::color1);
    own.setDragIcon(QCursor(image, mask, 15, 15));
    plain.Drag(vbBeginDrag);
    own.Drag(vbBeginDrag);
    EXPECT_EQ(plain.widget()->cursor().shape(), Qt::DragMoveCursor);
    EXPECT_EQ(own.widget()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(own.widget()->cursor().hotSpot(), QPoint(15, 15));
    own.Drag(vbDragCancel);
    EXPECT_FALSE(own.Dragging());
    EXPECT_NE(own.widget()->cursor().shape(), Qt::BitmapCursor);
}

// ---- a graphical button's disabled picture -------------------------------------------------------
TEST(CommandButtonPictures, ADisabledGraphicalButtonShowsItsDisabledPicture) {
    uitest::TestForm f;
    CommandButton cmd(f, "cmd");
    cmd.setStyle(1);
    QImage normal(8, 8, QImage::Format_ARGB32), disabled(8, 8, QImage::Format_ARGB32);
    normal.fill(QColor(200, 30, 30));
    disabled.fill(QColor(128, 128, 128));
    cmd.setDisabledPicture(Pictures::FromQImage(disabled));
    cmd.setPicture(Pictures::FromQImage(normal));
    const QIcon icon = static_cast<QPushButton *>(cmd.widget())->icon();
    EXPECT_EQ(icon.pixmap(QSize(8, 8), QIcon::Disabled).toImage().pixelColor(3, 3), QColor(128, 128, 128));
    EXPECT_EQ(icon.pixmap(QSize(8, 8), QIcon::Normal).toImage().pixelColor(3, 3), QColor(200, 30, 30));
}

namespace {
// The pixels of a widget's picture far enough from its background colour (the colour of the
// middle of its top row inside the frame) to be text.
int TextPixels(QWidget *w, QRect inside) {
    const QImage img = w->grab().toImage();
    const QColor bg = img.pixelColor(inside.left() + 2, inside.center().y());
    int n = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - bg.red()) + std::abs(c.green() - bg.green()) +
                    std::abs(c.blue() - bg.blue()) >
                90)
                ++n;
        }
    return n;
}
} // namespace

TEST(Faces, DisabledControlsShowTheirTextInTheDisabledColour) {
    Form f(QStringLiteral("frmDisabled"));
    f.setScaleMode(vbPixels);
    TextBox txt(f, QStringLiteral("txtWidth"));
    txt.Move(4, 4, 72, 24);
    txt.setText(QStringLiteral("320"));
    CheckBox ckb(f, QStringLiteral("ckbAspect"));
    ckb.Move(4, 40, 200, 22);
    ckb.setCaption(QStringLiteral("Auto default entry"));
    ckb.setValue(1);
    Label lbl(f, QStringLiteral("lblSize"));
    lbl.Move(4, 70, 100, 18);
    lbl.setCaption(QStringLiteral("Width:"));
    lbl.setEnabled(false);
    // Disabled on the button face, as the windows grey their boxes.
    for (Control *c : {static_cast<Control *>(&txt), static_cast<Control *>(&ckb)}) {
        c->setEnabled(false);
        c->setBackColor(vbButtonFace);
    }
    f.Show();
    const int textOn = TextPixels(txt.widget(), QRect(4, 4, 40, 16));
    const int captionOn = TextPixels(ckb.widget(), QRect(24, 2, 150, 18));
    EXPECT_GT(textOn, 10) << "the box's digits";
    EXPECT_GT(captionOn, 30) << "the check box's caption";
    EXPECT_GT(TextPixels(lbl.widget(), QRect(0, 0, 60, 16)), 20) << "the label's caption";
    // A control of no colours of its own, in a frame, on a desktop whose disabled text is the
    // colour of the button face (as the X desktop's palette has it): the same.
    const QPalette before = QApplication::palette();
    QPalette faceless = before;
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        faceless.setColor(QPalette::Disabled, r, Colors::ToQColor(vbButtonFace));
    QApplication::setPalette(faceless);
    Frame fra(f, QStringLiteral("fraFileType"));
    fra.Move(4, 100, 260, 60);
    CheckBox inFrame(fra, QStringLiteral("ckbNoTransparency"));
    inFrame.Move(120, 450, 3000, 330); // twips, as inside every frame
    inFrame.setCaption(QStringLiteral("Transparency set"));
    inFrame.setEnabled(false);
    fra.setVisible(true);
    EXPECT_GT(TextPixels(inFrame.widget(), QRect(24, 2, 150, 18)), 30) << "the caption in the frame";
    QApplication::setPalette(before);
}

TEST(Faces, TallCheckBoxesAndOptionsBreakTheirCaptionsAtWords) {
    Form f(QStringLiteral("frmWrap"));
    f.setScaleMode(vbPixels);
    const QString text = QStringLiteral("Make transparency  (transparent areas are as white on Mask)");
    CheckBox ckb(f, QStringLiteral("ckbUseTransparent"));
    ckb.Move(0, 0, 230, 40);
    ckb.setCaption(text);
    OptionButton opt(f, QStringLiteral("optWrap"));
    opt.Move(0, 50, 230, 40);
    opt.setCaption(text);
    CheckBox one(f, QStringLiteral("ckbShort"));
    one.Move(0, 100, 230, 40);
    one.setCaption(QStringLiteral("Short"));
    f.Show();
    // One line sits across the middle; two lines reach well below it.
    for (Control *c : {static_cast<Control *>(&ckb), static_cast<Control *>(&opt)})
        EXPECT_GT(TextPixels(c->widget(), QRect(24, 28, 200, 7)), 5) << c->Name().toStdString();
    EXPECT_EQ(TextPixels(one.widget(), QRect(24, 28, 200, 7)), 0);
    EXPECT_GT(TextPixels(one.widget(), QRect(24, 14, 200, 12)), 5);
}

TEST(Faces, FormsAndControlsStartWithTheStandInOfTheClassicFace) {
    Form f(QStringLiteral("frmFace"));
    CommandButton cmd(f, QStringLiteral("cmdOK"));
    Label lbl(f, QStringLiteral("lblNote"));
    for (const QFont &font : {f.Font(), cmd.Font(), lbl.Font(), cmd.widget()->font(), lbl.widget()->font()}) {
        // 8 points at 96 dots per inch, the size the windows were laid out for.
        EXPECT_EQ(QFontInfo(font).pixelSize(), 11);
        EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    }
    EXPECT_DOUBLE_EQ(cmd.FontSize(), 8.25);
    EXPECT_DOUBLE_EQ(f.FontSize(), 8.25);
    // A face of a control's own stays its own.
    lbl.setFontName(QStringLiteral("DejaVu Serif"));
    lbl.setFontSize(12);
    EXPECT_EQ(lbl.widget()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_DOUBLE_EQ(lbl.FontSize(), 12);
}

// The interface faces the windows name themselves draw with the form face's stand-in, at their
// 96-dpi size, in the controls' widgets and in text printed on picture boxes; their names stay.
TEST(Faces, TheClassicInterfaceFacesDrawWithTheFormFacesStandIn) {
    Form f(QStringLiteral("frmFaces"));
    f.setScaleMode(vbPixels);
    const QString standIn = DefaultUiFont().family();
    ASSERT_FALSE(standIn.isEmpty());
    Label lbl(f, QStringLiteral("lblNote"));
    PictureBox pic(f, QStringLiteral("picFilm"));
    pic.setScaleMode(vbPixels);
    const QString text = QStringLiteral("Frame 12 of 40: Transparent color used");
    QFont reference(standIn);
    reference.setPointSizeF(8.25);
    const double wanted = QFontMetricsF(ScreenFont(reference)).horizontalAdvance(text);
    for (const char *face : {"Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "tahoma"}) {
        SCOPED_TRACE(face);
        lbl.setFontName(QString::fromLatin1(face));
        lbl.setFontSize(8.25);
        EXPECT_EQ(lbl.FontName(), QString::fromLatin1(face));
        EXPECT_EQ(QFontInfo(lbl.widget()->font()).family(), standIn);
        EXPECT_EQ(QFontInfo(lbl.widget()->font()).pixelSize(), 11);
        QFont film(QString::fromLatin1(face), 8);
        film.setPointSizeF(8.25);
        pic.setFont(film);
        EXPECT_NEAR(pic.TextWidth(text), wanted, 0.5);
    }
    // Other faces are left to the font system.
    lbl.setFontName(QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(lbl.widget()->font().family(), QStringLiteral("DejaVu Serif"));
}
