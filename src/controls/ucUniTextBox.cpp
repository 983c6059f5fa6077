// The Unicode text box.
#include "controls/ucUniTextBox.h"

#include "platform/gdi/FontFaces.h"
#include "platform/ui/Colors.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

// Wraps a Qt editor in a picture box and replaces that editor whenever a style property changes.
// CreateEditWindow carries the text over, picks the editor class, then places, colours and fonts
// it; colour and font setters only update the existing editor. While an editor exists it holds the
// current text, and storedText_ serves as the hand-over copy and as the fallback when there is
// none. DisplayFont is the one source of the Qt font, shared by the editor, the text measurement
// and CreateCustomFont.
ucUniTextBox::ucUniTextBox(ui::Container &parent, const QString &name) : ui::PictureBox(parent, name) {
    // The base version is named explicitly: this class's own setBorderStyle would store the value
    // and build an edit window.
    ui::PictureBox::setBorderStyle(0);
    setScaleMode(ui::vbPixels);
    setAutoRedraw(true);
    ui::PictureBox::setBackColor(backColor_);
    CreateEditWindow();
    Resize.connect([this] {
        // After a resize the edit window covers the whole control.
        placeEdit(false);
    });
}

ucUniTextBox::~ucUniTextBox() {
    // edit_ is a QPointer, so it reads null if Qt has already destroyed the editor, and deleting
    // null does nothing.
    delete edit_.data();
}

bool ucUniTextBox::IsUTF16(const QString &inText) {
    // Tests UTF-16 code units: "é" (233) gives false, "Ω" (937) gives true, and an empty text
    // gives false.
    return std::any_of(inText.begin(), inText.end(), [](QChar c) { return c.unicode() >= 256; });
}

QString ucUniTextBox::FaceOf(int32_t inCode) {
    switch (inCode) {
    case 0:
        return QStringLiteral("Arial Unicode MS");
    case 1:
        return QStringLiteral("SimSun");
    default:
        return QString::number(inCode);
    }
}

QFont ucUniTextBox::DisplayFont() const {
    QFont f(gdi::FontFamilyFor(FaceOf(fontCode_)));
    // fontSize_ starts at 0, so this minimum supplies a valid size of 7 until setFontSize is
    // called.
    f.setPointSize(std::max(fontSize_, 7));
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// ---- the edit window ------------------------------------------------------------------------------

bool ucUniTextBox::EditIsMultiLine() const {
    // Asks the editor itself rather than multiLine_, since an out-of-range scrollBars_ yields a
    // single-line editor even when multiLine_ is set. Without an editor the cast gives null and
    // the answer is false.
    return qobject_cast<QPlainTextEdit *>(edit_.data()) != nullptr;
}

bool ucUniTextBox::EditWraps() const {
    auto *e = qobject_cast<QPlainTextEdit *>(edit_.data());
    return e && e->lineWrapMode() == QPlainTextEdit::WidgetWidth;
}

bool ucUniTextBox::EditHasVerticalBar() const {
    auto *e = qobject_cast<QPlainTextEdit *>(edit_.data());
    // True means that a bar is permitted; under the as-needed policy it may still be hidden while
    // the text fits.
    return e && e->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

bool ucUniTextBox::EditHasHorizontalBar() const {
    auto *e = qobject_cast<QPlainTextEdit *>(edit_.data());
    return e && e->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

void ucUniTextBox::CreateEditWindow() {
    // The new window starts with what the old one holds, so a style change loses nothing typed.
    if (edit_) {
        // The text must be read before the delete, as Text() asks the live editor. Cursor
        // position, selection and undo history are not carried over, and a pointer obtained
        // earlier from EditWindow() is invalid afterwards.
        storedText_ = Text();
        delete edit_.data();
    }
    const Qt::Alignment align = textAlignment_ == 1   ? Qt::AlignHCenter
                                : textAlignment_ == 2 ? Qt::AlignRight
                                                      : Qt::AlignLeft;
    // A multi-line editor needs both the flag and a scrollBars_ value from 0 to 3; with 4, for
    // instance, the single-line branch runs.
    const bool multi = multiLine_ && scrollBars_ >= 0 && scrollBars_ <= 3;
    QWidget *host = clientWidget();
    if (multi) {
        auto *e = new QPlainTextEdit(host);
        // Without a horizontal bar (0 or 2) lines wrap at the window's width.
        const bool hbar = scrollBars_ == 1 || scrollBars_ == 3;
        const bool vbar = scrollBars_ == 2 || scrollBars_ == 3;
        e->setLineWrapMode(scrollBars_ == 2 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        e->setHorizontalScrollBarPolicy(hbar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setVerticalScrollBarPolicy(vbar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        e->setPlainText(storedText_);
        QTextCursor c = e->textCursor();
        QTextBlockFormat bf;
        bf.setAlignment(align);
        c.select(QTextCursor::Document);
        c.mergeBlockFormat(bf);
        e->setFrameShape(appearance_ != 0 && borderStyle_ <= 1 ? QFrame::StyledPanel : QFrame::NoFrame);
        edit_ = e;
    } else {
        auto *e = new QLineEdit(host);
        e->setText(storedText_);
        e->setAlignment(align | Qt::AlignVCenter);
        e->setFrame(appearance_ != 0 && borderStyle_ <= 1);
        edit_ = e;
    }
    // With appearance_ 0 the editor has no frame of its own and is inset by borderStyle_ pixels,
    // so the picture box shows around it as a margin.
    placeEdit(appearance_ == 0);
    // Palette and font belong to the widget, so each new editor needs them again.
    applyColors();
    ApplyFont();
    // Qt keeps a child widget hidden when it is created after its parent was shown, so it has to
    // be shown explicitly.
    edit_->show();
}

void ucUniTextBox::placeEdit(bool inset) {
    if (!edit_)
        return;
    const int b = inset ? std::max(0, borderStyle_) : 0;
    // An inset of 3 in a 100 by 20 client area gives position (3, 3) and size 94 by 14. The lower
    // limit of 0 covers a control smaller than its two margins.
    edit_->setGeometry(b, b, std::max(0, clientWidthPx() - 2 * b), std::max(0, clientHeightPx() - 2 * b));
}

void ucUniTextBox::applyColors() {
    if (!edit_)
        return;
    QPalette p = edit_->palette();
    // Base is the background role of Qt's text editors, and Text is the colour of what is typed in
    // them.
    p.setColor(QPalette::Base, ui::Colors::ToQColor(backColor_));
    p.setColor(QPalette::Text, ui::Colors::ToQColor(foreColor_));
    edit_->setPalette(p);
    edit_->update();
}

void ucUniTextBox::ApplyFont() {
    if (edit_)
        edit_->setFont(DisplayFont());
    Cls();
}

// ---- properties -----------------------------------------------------------------------------------

QString ucUniTextBox::Text() const {
    if (auto *l = qobject_cast<QLineEdit *>(edit_.data()))
        return l->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(edit_.data()))
        return m->toPlainText();
    return storedText_;
}

void ucUniTextBox::setText(const QString &inVal) {
    // With an editor present only the editor is updated; storedText_ catches up at the next
    // CreateEditWindow.
    if (auto *l = qobject_cast<QLineEdit *>(edit_.data()))
        l->setText(inVal);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(edit_.data()))
        m->setPlainText(inVal);
    else
        storedText_ = inVal;
}

int32_t ucUniTextBox::TextWidth() const {
    if (multiLine_)
        return 0;
    // Measures with DisplayFont rather than the editor's font, so it also works on storedText_
    // before an editor exists.
    return int32_t(std::nearbyint(QFontMetrics(DisplayFont()).horizontalAdvance(Text())));
}

void ucUniTextBox::setBackColor(int32_t NewColor) {
    backColor_ = NewColor;
    // The picture box gets the same colour because it is visible around an inset editor.
    ui::PictureBox::setBackColor(NewColor);
    applyColors();
}

void ucUniTextBox::setForeColor(int32_t inVal) {
    foreColor_ = inVal;
    ui::PictureBox::setForeColor(inVal);
    applyColors();
}

void ucUniTextBox::setAppearance(int32_t inVal) {
    // This and the other style setters below rebuild the editor even when the value is unchanged.
    appearance_ = inVal;
    CreateEditWindow();
}
void ucUniTextBox::setBorderStyle(int32_t inVal) {
    borderStyle_ = inVal;
    CreateEditWindow();
}
void ucUniTextBox::setTextAlignment(int32_t inVal) {
    textAlignment_ = inVal;
    CreateEditWindow();
}
void ucUniTextBox::setMultiLine(bool inVal) {
    multiLine_ = inVal;
    CreateEditWindow();
}
void ucUniTextBox::setScrollBars(int32_t inVal) {
    scrollBars_ = inVal;
    CreateEditWindow();
}
void ucUniTextBox::setFont(int32_t inVal) {
    fontCode_ = inVal;
    ApplyFont();
}
void ucUniTextBox::setFontCharSet(int32_t inVal) {
    // The character set is used in CreateCustomFont's LOGFONT; DisplayFont does not read it.
    fontCharSet_ = inVal;
    ApplyFont();
}
void ucUniTextBox::setFontSize(int32_t inVal) {
    // Out-of-range sizes are pulled to the nearest limit: 3 is stored as 7 and 100 as 64.
    fontSize_ = std::clamp(inVal, 7, 64);
    ApplyFont();
}
void ucUniTextBox::setFontBold(bool inVal) {
    bold_ = inVal;
    ApplyFont();
}
void ucUniTextBox::setFontItalic(bool inVal) {
    italic_ = inVal;
    ApplyFont();
}
void ucUniTextBox::setFontUnderLine(bool inVal) {
    underline_ = inVal;
    ApplyFont();
}

// ---- methods --------------------------------------------------------------------------------------

void ucUniTextBox::doSetFocus() {
    if (!edit_)
        return;
    edit_->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(edit_.data())) {
        // The caret goes behind the last character, so typing continues the existing text.
        if (!l->text().isEmpty())
            l->setCursorPosition(int(l->text().size()));
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(edit_.data())) {
        QTextCursor c = m->textCursor();
        c.movePosition(QTextCursor::End);
        // textCursor() returns a copy, so the moved cursor has to be set back to take effect.
        m->setTextCursor(c);
    }
}

void ucUniTextBox::CreateCustomFont(ui::PictureBox &inPic) {
    inPic.setPicture(nullptr);
    inPic.Cls();
    ui::Control &c = inPic;
    c.setFont(DisplayFont());
    // The picture box's context draws in the same face from now on.
    gdi::LOGFONT lf;
    // Converts points to pixels at 96 dpi: 12 points give 16, stored as -16. In a LOGFONT a
    // negative height means character height, without the internal leading.
    lf.lfHeight = -int32_t(std::nearbyint(std::max(fontSize_, 7) * 96.0 / 72.0));
    lf.lfWeight = bold_ ? 700 : 400;
    lf.lfItalic = italic_ ? 1 : 0;
    lf.lfUnderline = underline_ ? 1 : 0;
    lf.lfCharSet = uint8_t(fontCharSet_);
    lf.lfQuality = 3;
    lf.lfFaceName = FaceOf(fontCode_);
    // If no font could be created, the device context keeps the one it has.
    if (gdi::HFONT f = gdi::CreateFontIndirect(lf))
        gdi::SelectObject(inPic.hDC(), f);
}

void ucUniTextBox::doPrint(const QString &inText, gdi::HDC inHDC, int32_t inX1, int32_t inY1, int32_t inX2,
                           int32_t inY2) {
    const gdi::RECT r{inX1, inY1, inX2, inY2};
    // The rectangle only clips: text starts at its top left corner and is neither wrapped nor
    // centred. Font and text colour are those already set in inHDC, not this control's properties.
    gdi::ExtTextOut(inHDC, inX1, inY1, gdi::ETO_CLIPPED, &r, inText, nullptr);
}
