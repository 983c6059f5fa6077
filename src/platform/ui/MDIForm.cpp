#include "platform/ui/MDIForm.h"

#include "platform/ui/FormWindow.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <algorithm>

namespace ui {

MDIForm::MDIForm(const QString &name) : Form(name) {
    Forms::setMDI(this);
    area_ = new QMdiArea(clientWidget());
    area_->setGeometry(clientWidget()->rect());
    area_->show();
    QObject::connect(area_, &QMdiArea::subWindowActivated, area_,
                     [this](QMdiSubWindow *w) { subWindowActivated(w); });
    titleWatch_ = new QObject;
    if (window())
        QObject::connect(window(), &QWidget::windowTitleChanged, titleWatch_,
                         [this] { refreshFrameTitle(); });
    layoutAligned();
}

MDIForm::~MDIForm() {
    delete titleWatch_;
    titleWatch_ = nullptr;
    if (Forms::MDI() == this)
        Forms::setMDI(nullptr);
    if (area_)
        QObject::disconnect(area_, nullptr, nullptr, nullptr);
}

void MDIForm::layoutRemainder(const QRect &r) {
    if (area_)
        area_->setGeometry(r);
}

double MDIForm::ScaleWidth() const {
    return area_ ? Twips::FromPixelsX(area_->viewport()->width()) : 0.0;
}
double MDIForm::ScaleHeight() const {
    return area_ ? Twips::FromPixelsY(area_->viewport()->height()) : 0.0;
}

std::vector<Form *> MDIForm::Children() const {
    std::vector<Form *> out;
    for (Form *f : Forms::All())
        if (std::find(children_.begin(), children_.end(), f) != children_.end())
            out.push_back(f);
    return out;
}

void MDIForm::Arrange(int16_t a) {
    if (!area_)
        return;
    if (a == vbCascade)
        area_->cascadeSubWindows();
    else if (a == vbTileHorizontal || a == vbTileVertical)
        area_->tileSubWindows();
}

QMdiSubWindow *MDIForm::adoptChild(Form *child) {
    QWidget *w = child->window();
    const QSize size = w->size();
    QMdiSubWindow *sub = area_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->hide();
    w->show();
    sub->resize(size);
    sub->setWindowTitle(child->Caption());
    QObject::connect(sub, &QMdiSubWindow::windowStateChanged, titleWatch_, [this] { refreshFrameTitle(); });
    QObject::connect(sub, &QWidget::windowTitleChanged, titleWatch_, [this] { refreshFrameTitle(); });
    children_.push_back(child);
    return sub;
}

Form *MDIForm::formOf(QMdiSubWindow *w) const {
    for (Form *f : children_)
        if (f->subWindow() == w)
            return f;
    return nullptr;
}

void MDIForm::subWindowActivated(QMdiSubWindow *w) {
    if (!w)
        return; // the frame lost the focus, or no child is left: our own bookkeeping decides
    Form *f = formOf(w);
    if (f && f->IsLoaded() && !w->isHidden())
        f->activate();
}

void MDIForm::activateChild(Form *child) {
    if (!child || !child->IsLoaded())
        return;
    if (activeChild_ == child) {
        refreshMenuBar();
        return;
    }
    Form *old = activeChild_;
    activeChild_ = child;
    if (area_ && child->subWindow() && area_->activeSubWindow() != child->subWindow())
        area_->setActiveSubWindow(child->subWindow());
    refreshMenuBar();
    if (old && old->IsLoaded())
        old->Form_Deactivate();
    child->Form_Activate();
}

void MDIForm::activateNextChild(Form *except) {
    if (!area_)
        return;
    const auto list = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Form *f = formOf(*it);
        if (f && f != except && f->IsLoaded() && !(*it)->isHidden()) {
            activateChild(f);
            return;
        }
    }
}

void MDIForm::childHidden(Form *child) {
    if (activeChild_ != child)
        return;
    activeChild_ = nullptr;
    activateNextChild(child);
    refreshMenuBar();
}

void MDIForm::childUnloaded(Form *child) {
    childHidden(child);
}

void MDIForm::childGone(Form *child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    if (activeChild_ == child) {
        activeChild_ = nullptr;
        refreshMenuBar();
    }
}

void MDIForm::refreshMenuBar() {
    auto *win = static_cast<FormWindow *>(window());
    if (!win)
        return;
    QMenuBar *bar = nullptr;
    if (activeChild_ && activeChild_->hasVisibleMenus())
        bar = activeChild_->menuBar();
    else if (hasVisibleMenus())
        bar = menuBar();
    win->showMenuBar(bar);
    refreshFrameTitle();
}

void MDIForm::refreshFrameTitle() {
    QWidget *win = window();
    if (!win || !titleWatch_)
        return;
    QString title = Caption();
    const QMdiSubWindow *sub = activeChild_ ? activeChild_->subWindow() : nullptr;
    if (sub && sub->isMaximized() && !activeChild_->Caption().isEmpty())
        title += QStringLiteral(" - [") + activeChild_->Caption() + QLatin1Char(']');
    if (win->windowTitle() != title)
        win->setWindowTitle(title);
}

bool MDIForm::UnloadWith(int16_t mode) {
    if (!IsLoaded())
        return true;
    if (unloading_)
        return false;
    unloading_ = true;
    bool ok = false;
    try {
        int16_t cancel = 0;
        Form_QueryUnload(cancel, mode);
        bool stop = cancel != 0;
        const std::vector<Form *> kids = Children();
        for (size_t i = 0; !stop && i < kids.size(); ++i) {
            int16_t c = 0;
            kids[i]->Form_QueryUnload(c, vbFormMDIForm);
            stop = c != 0;
        }
        for (size_t i = 0; !stop && i < kids.size(); ++i) {
            Form *k = kids[i];
            if (!k->IsLoaded())
                continue;
            k->unloading_ = true;
            int16_t c = 0;
            k->Form_Unload(c);
            if (c != 0)
                stop = true;
            else
                k->finishUnload();
            k->unloading_ = false;
        }
        if (!stop) {
            cancel = 0;
            Form_Unload(cancel);
            if (cancel == 0)
                ok = finishUnload();
        }
    } catch (...) {
        qWarning("ui: unloading the MDI frame failed");
    }
    unloading_ = false;
    return ok;
}

} // namespace ui
