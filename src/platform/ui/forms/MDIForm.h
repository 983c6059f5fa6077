#pragma once
// The MDI frame: a form whose client area is a QMdiArea holding the child forms (forms with
// MDIChild set), after the picture boxes aligned to its edges. Its menu bar is replaced by the
// active child's while that child has menus. While the active child is maximised, the frame's
// title shows the child's caption after its own: "Frame - [Child]". There is at most one in the
// application.
#include "platform/ui/forms/Form.h"

class QMdiArea;
class QMdiSubWindow;

namespace ui {

class MDIForm : public Form {
public:
    explicit MDIForm(const QString &name);
    ~MDIForm() override;

    // The active child form, or nullptr.
    Form *ActiveForm() const { return activeChild_; }
    // The loaded child forms in the order they were loaded.
    std::vector<Form *> Children() const;
    // Cascade, tile horizontally (the windows one above the other), tile vertically (side by side).
    void Arrange(int16_t arrangement);
    // Inner size of the MDI area in twips.
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    // The frame asks its children with vbFormMDIForm after its own QueryUnload, then unloads them
    // and itself.
    bool UnloadWith(int16_t unloadMode) override;
    // The work area: the MDI area, below and beside the aligned bars.
    QRect WorkAreaOnScreen() const override;
    // The title bar and border round a child's client in the area (pixels).
    QMargins ChildFrame() const;

    // ---- for the layer ------------------------------------------------------------------------
    QMdiArea *area() const { return area_; }
    QMdiSubWindow *adoptChild(Form *child);
    void activateChild(Form *child);
    // Places a child shown for the first time wholly inside the work area, cascading from the
    // active child.
    void placeNewChild(Form *child);
    // Shows a child's window in the area and makes it the active one (its handlers run afterwards).
    void showChild(Form *child);
    // Hides a child's window; the area's active child then is another.
    void hideChild(Form *child);
    void childHidden(Form *child);
    void childUnloaded(Form *child);
    void childGone(Form *child);
    void refreshMenuBar();
    // The frame's title for the active child's state (its caption, or "Caption - [Child]").
    void refreshFrameTitle();

protected:
    void layoutRemainder(const QRect &r) override;

private:
    void subWindowActivated(QMdiSubWindow *w);
    Form *formOf(QMdiSubWindow *w) const;
    void activateNextChild(Form *except);
    void tile(bool horizontal);
    void cascade();
    // The children an arrangement places: loaded, shown and not minimised, the active one last.
    std::vector<Form *> arrangedChildren() const;

    QMdiArea *area_ = nullptr;
    QObject *titleWatch_ = nullptr; // context of the title connections, gone before the windows
    QObject *frameWatch_ = nullptr; // remakes a child frame's shape once its size has settled
    Form *activeChild_ = nullptr;
    Form *showing_ = nullptr; // the child whose window is being shown
    std::vector<Form *> children_;
};

} // namespace ui
