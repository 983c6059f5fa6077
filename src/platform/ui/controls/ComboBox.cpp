#include "platform/ui/controls/ComboBox.h"

#include "platform/ui/Constants.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace ui {

namespace {
// The desktop's combo boxes keep a narrow drop-down button (the width of a scroll bar's arrow) and
// give the rest to the text, which the windows' narrow lists were made for: the style's own button
// leaves a short item such as "Ordinary" cut in a list 65 pixels wide.
class ClassicComboStyle : public QProxyStyle {
public:
    static constexpr int kButton = 16, kFrame = 2;

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                         const QWidget *w) const override {
        const auto *box = qstyleoption_cast<const QStyleOptionComboBox *>(opt);
        if (cc != CC_ComboBox || !box || !box->frame ||
            (sc != SC_ComboBoxArrow && sc != SC_ComboBoxEditField))
            return QProxyStyle::subControlRect(cc, opt, sc, w);
        const QRect r = opt->rect;
        QRect part = sc == SC_ComboBoxArrow ? QRect(r.right() + 1 - kButton, r.top(), kButton, r.height())
                                            : QRect(r.left() + kFrame, r.top() + kFrame,
                                                    r.width() - kButton - kFrame, r.height() - 2 * kFrame);
        if (sc == SC_ComboBoxEditField && !box->editable && (box->state & (State_Sunken | State_On)))
            part.translate(1, 1);
        return visualRect(opt->direction, r, part);
    }
};

QStyle *ComboStyle() {
    static QPointer<ClassicComboStyle> style;
    if (!style) {
        style = new ClassicComboStyle;
        style->setParent(qApp);
    }
    return style;
}

bool AllDigits(const QString &s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit(); });
}

// Digits typed into a drop-down list pick the entry that reads that number: the entry equal to
// them, else the first from the top that begins with them (leading blanks aside), else none, and
// the list keeps its entry. (Prefix search from the entry after the current one would take "50"
// typed over "100" to "500".) Keys typed within the desktop's keyboard interval add up.
class DropComboBox : public QComboBox {
public:
    explicit DropComboBox(QWidget *parent) : QComboBox(parent) {}
    std::function<void()> onPopup;
    bool locked = false;

    // The width the closed box has for its entry: the field beside the drop-down button, less the
    // pixel the text keeps from each side.
    int entryRoom() const {
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        return style()
                   ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this)
                   .width() -
               2;
    }
    // The box's face for an entry in the closed box: condensed as far as the entry needs to fit its
    // room (FreeType draws a face narrower than it was made when it has no condensed cut), down to
    // the floor, past which a face would no longer read well.
    QFont entryFont(const QString &text) const {
        const QFont own = font();
        const int room = entryRoom();
        if (isEditable() || text.isEmpty() || QFontMetrics(own).horizontalAdvance(text) <= room)
            return own;
        if (text == fittedText_ && room == fittedRoom_ && own == fittedFrom_)
            return fitted_;
        QFont f = own;
        for (int stretch = 99; stretch >= ComboBox::kMinStretch; --stretch) {
            f.setStretch(stretch);
            if (QFontMetrics(f).horizontalAdvance(text) <= room)
                break;
        }
        fittedText_ = text;
        fittedRoom_ = room;
        fittedFrom_ = own;
        fitted_ = f;
        return f;
    }

    void watchPopupKeys() { view()->installEventFilter(this); }

protected:
    void showPopup() override {
        if (locked)
            return;
        if (onPopup)
            onPopup();
        QComboBox::showPopup();
    }
    // As QComboBox draws itself, the chosen entry in the face that fits it (entryFont).
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        painter.drawComplexControl(QStyle::CC_ComboBox, opt);
        if (currentIndex() < 0 && !placeholderText().isEmpty()) {
            opt.palette.setBrush(QPalette::ButtonText, opt.palette.placeholderText());
            opt.currentText = placeholderText();
        }
        painter.setFont(entryFont(opt.currentText));
        painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
    }
    void keyPressEvent(QKeyEvent *e) override {
        int row = -1;
        if (!isEditable() && typedNumber(e, row)) {
            if (row >= 0 && row != currentIndex()) {
                setCurrentIndex(row);
                emit activated(row);
            }
            return;
        }
        QComboBox::keyPressEvent(e);
    }
    bool eventFilter(QObject *o, QEvent *e) override {
        int row = -1;
        if (o == view() && e->type() == QEvent::KeyPress && typedNumber(static_cast<QKeyEvent *>(e), row)) {
            if (row >= 0)
                view()->setCurrentIndex(model()->index(row, modelColumn(), rootModelIndex()));
            return true;
        }
        return QComboBox::eventFilter(o, e);
    }

private:
    // True when the key adds to a typed number: row is then its entry (-1: none).
    bool typedNumber(const QKeyEvent *e, int &row) {
        const QString text = e->text();
        if (text.isEmpty() || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        if (!typedClock_.isValid() || typedClock_.elapsed() >= QApplication::keyboardInputInterval())
            typed_.clear();
        typedClock_.start();
        typed_ += text;
        if (!AllDigits(typed_)) {
            typed_ = text; // a digit after other keys begins a number
            if (!AllDigits(typed_))
                return false;
        }
        row = -1;
        for (int i = 0; i < count() && row < 0; ++i)
            if (itemText(i).trimmed() == typed_)
                row = i;
        for (int i = 0; i < count() && row < 0; ++i)
            if (itemText(i).trimmed().startsWith(typed_))
                row = i;
        return true;
    }
    QString typed_;
    QElapsedTimer typedClock_;
    mutable QString fittedText_;
    mutable int fittedRoom_ = 0;
    mutable QFont fittedFrom_, fitted_;
};
} // namespace

ComboBox::ComboBox(Container &parent, const QString &name, int16_t style)
    : Control(parent, name), style_(style) {
    build(parent);
}

ComboBox::ComboBox(const ComboBox &proto, CloneTag)
    : Control(proto.ContainerOf(), proto.Name()), style_(proto.style_) {
    build(proto.ContainerOf());
    copyCommon(proto);
    sorted_ = proto.sorted_;
    setLocked(proto.locked_);
    const QSignalBlocker block(combo());
    for (int32_t i = 0; i < proto.ListCount(); ++i) {
        combo()->addItem(proto.List(i));
        itemData_.push_back(proto.ItemData(i));
    }
}

void ComboBox::build(Container &parent) {
    setDefaultColors(vbWindowBackground, vbWindowText);
    auto *c = new DropComboBox(parent.clientWidget());
    c->setStyle(ComboStyle());
    c->setEditable(style_ != vbComboDropdownList);
    // An edit field keeps what is typed: no entry is completed into it (typed "4", the box would
    // read "45" and Enter take that entry).
    if (c->isEditable())
        c->setCompleter(nullptr);
    else
        c->watchPopupKeys();
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMaxVisibleItems(8);
    c->resize(120, 21);
    c->onPopup = [this] { DropDown(); };
    QObject::connect(c, &QComboBox::activated, c, [this](int) { Click(); });
    if (QLineEdit *e = c->lineEdit()) {
        QObject::connect(e, &QLineEdit::textEdited, e, [this] {
            if (!settingText_)
                Change();
        });
        addPart(e);
    }
    attach(c);
}

QFont ComboBox::ClosedEntryFont(const QString &entry) const {
    return static_cast<const DropComboBox *>(combo())->entryFont(entry);
}

int ComboBox::ClosedEntryRoom() const {
    return static_cast<const DropComboBox *>(combo())->entryRoom();
}

QComboBox *ComboBox::combo() const {
    return static_cast<QComboBox *>(widget());
}

void ComboBox::AddItem(const QString &item, int32_t index) {
    const QSignalBlocker block(combo());
    const QString keep = Text();
    int32_t at = index;
    if (at < 0 || at > ListCount()) {
        at = ListCount();
        if (sorted_ && index < 0) {
            at = 0;
            while (at < ListCount() && List(at).compare(item, Qt::CaseInsensitive) <= 0)
                ++at;
        }
    }
    combo()->insertItem(at, item);
    itemData_.insert(itemData_.begin() + at, 0);
    newIndex_ = at;
    // Inserting into an empty list must not select the new item.
    if (combo()->count() == 1 && style_ == vbComboDropdownList)
        combo()->setCurrentIndex(-1);
    if (style_ != vbComboDropdownList && combo()->lineEdit())
        combo()->lineEdit()->setText(keep);
}

void ComboBox::RemoveItem(int32_t index) {
    if (index < 0 || index >= ListCount())
        return;
    const QSignalBlocker block(combo());
    const bool wasSelected = combo()->currentIndex() == index;
    const QString keep = Text();
    combo()->removeItem(index);
    itemData_.erase(itemData_.begin() + index);
    if (wasSelected)
        combo()->setCurrentIndex(-1);
    if (style_ != vbComboDropdownList && combo()->lineEdit())
        combo()->lineEdit()->setText(keep);
}

void ComboBox::Clear() {
    const QSignalBlocker block(combo());
    combo()->clear();
    itemData_.clear();
    newIndex_ = -1;
    if (combo()->lineEdit())
        combo()->lineEdit()->clear();
}

int32_t ComboBox::ListCount() const {
    return combo()->count();
}
QString ComboBox::List(int32_t index) const {
    return index >= 0 && index < ListCount() ? combo()->itemText(index) : QString();
}
void ComboBox::setList(int32_t index, const QString &text) {
    if (index >= 0 && index < ListCount())
        combo()->setItemText(index, text);
}

int32_t ComboBox::ListIndex() const {
    const int i = combo()->currentIndex();
    if (i < 0)
        return -1;
    if (style_ != vbComboDropdownList && combo()->lineEdit() &&
        combo()->lineEdit()->text() != combo()->itemText(i))
        return -1; // the edit field no longer shows the item
    return i;
}

void ComboBox::setListIndex(int32_t index) {
    if (index < -1 || index >= ListCount())
        return;
    {
        const QSignalBlocker block(combo());
        combo()->setCurrentIndex(index);
        if (index < 0 && combo()->lineEdit())
            combo()->lineEdit()->clear();
    }
    if (index >= 0)
        Click();
}

int32_t ComboBox::ItemData(int32_t index) const {
    return index >= 0 && size_t(index) < itemData_.size() ? itemData_[size_t(index)] : 0;
}
void ComboBox::setItemData(int32_t index, int32_t value) {
    if (index >= 0 && size_t(index) < itemData_.size())
        itemData_[size_t(index)] = value;
}

void ComboBox::setLocked(bool on) {
    locked_ = on;
    static_cast<DropComboBox *>(combo())->locked = on;
    if (combo()->lineEdit())
        combo()->lineEdit()->setReadOnly(on);
}

QString ComboBox::Text() const {
    if (style_ == vbComboDropdownList)
        return combo()->currentIndex() >= 0 ? combo()->currentText() : QString();
    return combo()->lineEdit() ? combo()->lineEdit()->text() : combo()->currentText();
}

void ComboBox::setText(const QString &t) {
    if (style_ == vbComboDropdownList) {
        for (int32_t i = 0; i < ListCount(); ++i)
            if (List(i).compare(t, Qt::CaseInsensitive) == 0) {
                setListIndex(i);
                return;
            }
        return;
    }
    if (t == Text())
        return;
    {
        const QSignalBlocker block(combo());
        int match = -1;
        for (int32_t i = 0; i < ListCount() && match < 0; ++i)
            if (List(i) == t)
                match = i;
        combo()->setCurrentIndex(match);
        settingText_ = true;
        if (combo()->lineEdit())
            combo()->lineEdit()->setText(t);
        settingText_ = false;
    }
    Change();
}

} // namespace ui
