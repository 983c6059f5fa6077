#pragma once
// A text box for Unicode text in any script: the control owns one edit window (a single-line or
// multi-line Qt text editor) that covers its surface and holds UTF-16 text. Its properties choose
// the edit window's kind (lines, scroll bars, alignment, border look), its font and colours; a change
// of a style property makes a new edit window, which keeps the text typed so far. It also lends its
// font to a host's picture box (CreateCustomFont), draws text onto any device context (doPrint) and
// tells whether a text needs more than 8 bits a character (IsUTF16).
#include "platform/gdi/gdi.h"
#include "platform/ui/painting/PictureBox.h"

#include <QFont>
#include <QPointer>
#include <QString>

#include <cstdint>

class QWidget;

class ucUniTextBox : public ui::PictureBox {
public:
    ucUniTextBox(ui::Container &parent, const QString &name);
    ~ucUniTextBox() override;

    QString Text() const;
    void setText(const QString &inVal);
    int32_t TextWidth() const;
    int32_t ScaleWidthPx() const { return clientWidthPx(); }
    int32_t ScaleHeightPx() const { return clientHeightPx(); }

    int32_t BackColor() const { return backColor_; }
    void setBackColor(int32_t NewColor) override;
    int32_t ForeColor() const { return foreColor_; }
    void setForeColor(int32_t inVal) override;
    int32_t Appearance() const { return appearance_; }
    void setAppearance(int32_t inVal);
    int32_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int32_t inVal);
    int32_t TextAlignment() const { return textAlignment_; }
    void setTextAlignment(int32_t inVal);
    bool MultiLine() const { return multiLine_; }
    void setMultiLine(bool inVal);
    int32_t ScrollBars() const { return scrollBars_; }
    void setScrollBars(int32_t inVal);
    int32_t Font() const { return fontCode_; }
    void setFont(int32_t inVal);
    int32_t FontCharSet() const { return fontCharSet_; }
    void setFontCharSet(int32_t inVal);
    int32_t FontSize() const { return fontSize_; }
    void setFontSize(int32_t inVal);
    bool FontBold() const { return bold_; }
    void setFontBold(bool inVal);
    bool FontItalic() const { return italic_; }
    void setFontItalic(bool inVal);
    bool FontUnderLine() const { return underline_; }
    void setFontUnderLine(bool inVal);

    void doSetFocus();
    void CreateCustomFont(ui::PictureBox &inPic);
    void doPrint(const QString &inText, gdi::HDC inHDC, int32_t inX1, int32_t inY1, int32_t inX2,
                 int32_t inY2);
    static bool IsUTF16(const QString &inText);

    // The edit window (nullptr before the first is made), its kind and where it stands.
    QWidget *EditWindow() const { return edit_; }
    bool EditIsMultiLine() const;
    bool EditWraps() const;
    bool EditHasVerticalBar() const;
    bool EditHasHorizontalBar() const;
    // The face a face code selects (0 "Arial Unicode MS", 1 "SimSun"; any other code is used as a
    // face name itself, as it was).
    static QString FaceOf(int32_t inCode);
    QFont DisplayFont() const;
    // Makes the first edit window (as reading the stored properties does).
    void CreateEditWindow();

private:
    void ApplyFont();
    void placeEdit(bool inset);
    void applyColors();

    QPointer<QWidget> edit_;
    QString storedText_;
    int32_t backColor_ = 0xFFFFFF, foreColor_ = 0;
    int32_t appearance_ = 1, borderStyle_ = 0, textAlignment_ = 0, scrollBars_ = 0;
    bool multiLine_ = false;
    int32_t fontCode_ = 0, fontCharSet_ = 134, fontSize_ = 0;
    bool bold_ = false, italic_ = false, underline_ = false;
};
