#pragma once
// The label: a caption drawn on its container. "&" marks an access key (shown without the "&";
// "&&" shows one "&") unless UseMnemonic is off; line breaks (CR LF) break lines. BackStyle 1
// (the default) fills its rectangle with BackColor, 0 lets the container show through.
#include "platform/ui/forms/Control.h"

class QLabel;

namespace ui {

class Label : public Control {
public:
    Label(Container &parent, const QString &name);
    Label(const Label &proto, CloneTag);

    QString Caption() const { return caption_; }
    void setCaption(const QString &c);
    int16_t Alignment() const { return alignment_; } // 0 left, 1 right, 2 centre
    void setAlignment(int16_t a);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool on);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);
    int16_t BackStyle() const { return backStyle_; }
    void setBackStyle(int16_t s);
    int16_t BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int16_t s);
    bool UseMnemonic() const { return useMnemonic_; }
    void setUseMnemonic(bool on);
    void setFont(const QFont &f) override;

    // Raised when the caption changes.
    Event<> Change;

    bool IsLightweight() const override { return true; }

protected:
    bool clickOnMouseUp() const override { return true; }
    bool consumesMouse() const override { return true; }
    void applyColors() override;

private:
    void build(Container &parent);
    void refresh();
    QLabel *label() const;
    QString caption_;
    int16_t alignment_ = 0;
    bool autoSize_ = false, wordWrap_ = false, useMnemonic_ = true;
    int16_t backStyle_ = 1;
    int16_t borderStyle_ = 0;
};

} // namespace ui
