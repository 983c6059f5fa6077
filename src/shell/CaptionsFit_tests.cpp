// Every registered window and the main window, loaded at their own sizes: the captions of their
// labels, buttons, check boxes and option buttons fit their controls in the controls' faces. A label
// that wraps counts by its wrapped lines, a caption of several lines by each line, and so do check
// boxes and option buttons, which break their captions at words; those lose their indicators, a
// button its frame.
#include "app/RegisteredForms.h"
#include "shell/ProgramWindows.h"
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "platform/ui/controls/CheckBox.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/OptionButton.h"
#include "platform/ui/forms/Form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <set>

namespace {

struct Misfit {
    QString control;
    QString caption;
    QSize needed;
    QSize room;
};

// The room a caption has and the size it needs, or nothing for a control without a caption.
std::optional<Misfit> Measure(ui::Control &c) {
    QWidget *w = c.widget();
    // A control of no size is one the window keeps out of sight.
    if (!w || w->width() == 0 || w->height() == 0)
        return std::nullopt;
    const QFontMetrics fm(w->font());
    Misfit m;
    m.control = c.Index() >= 0 ? QStringLiteral("%1(%2)").arg(c.Name()).arg(c.Index()) : c.Name();
    // Without word wrap the bounds run past the width they are given.
    auto lines = [&](const QString &text, int width, int flags) {
        return fm.boundingRect(QRect(0, 0, width, 100000), flags | Qt::AlignLeft | Qt::AlignTop, text).size();
    };
    if (auto *l = qobject_cast<QLabel *>(w); l && dynamic_cast<ui::Label *>(&c)) {
        m.caption = l->text();
        m.room = l->contentsRect().size();
        m.needed = lines(m.caption, m.room.width(), l->wordWrap() ? Qt::TextWordWrap : 0);
    } else if (auto *b = qobject_cast<QPushButton *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        m.caption = b->text();
        m.caption.remove(QLatin1Char('&'));
        // Inside the button's frame, where the style writes the label.
        m.room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).size();
        m.needed = lines(m.caption, m.room.width(), Qt::TextShowMnemonic);
        if (!b->icon().isNull())
            m.needed.rheight() += b->iconSize().height();
    } else if (auto *x = qobject_cast<QCheckBox *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(x);
        opt.text = x->text();
        m.caption = x->text();
        m.room = x->style()->subElementRect(QStyle::SE_CheckBoxContents, &opt, x).size();
        m.needed = lines(m.caption, m.room.width(), Qt::TextShowMnemonic | Qt::TextWordWrap);
    } else if (auto *o = qobject_cast<QRadioButton *>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(o);
        opt.text = o->text();
        m.caption = o->text();
        m.room = o->style()->subElementRect(QStyle::SE_RadioButtonContents, &opt, o).size();
        m.needed = lines(m.caption, m.room.width(), Qt::TextShowMnemonic | Qt::TextWordWrap);
    } else {
        return std::nullopt;
    }
    // A caption without room beside the indicator or inside the frame is one the window never shows
    // (an option whose picture stands beside it says what it is).
    if (m.caption.trimmed().isEmpty() || m.room.width() <= 0 || m.room.height() <= 0)
        return std::nullopt;
    return m;
}

class CaptionsFit : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterProgramWindows();
    }
};

TEST_F(CaptionsFit, EveryRegisteredWindowHoldsItsCaptions) {
    QStringList misfits, walked;
    // The registered windows, and the main window that holds the toolbar.
    QStringList names = RegisteredFormNames();
    names << QStringLiteral("frmQvMainPro");
    for (const QString &name : names) {
        std::unique_ptr<ui::Form> f = name == QLatin1String("frmQvMainPro") ? std::make_unique<frmQvMainPro>()
                                                                            : WindowRegistry::NewForm(name);
        ASSERT_TRUE(f) << name.toStdString();
        f->Load();
        QCoreApplication::processEvents();
        walked << f->Name();
        std::set<ui::Control *> seen;
        for (QWidget *w : f->window()->findChildren<QWidget *>()) {
            ui::Control *c = ui::Control::FromWidget(w);
            if (!c || c->widget() != w || !seen.insert(c).second)
                continue;
            const std::optional<Misfit> m = Measure(*c);
            if (m && (m->needed.width() > m->room.width() || m->needed.height() > m->room.height()))
                misfits << QStringLiteral("%1.%2 \"%3\": needs %4 x %5, has %6 x %7")
                               .arg(f->Name(), m->control, m->caption)
                               .arg(m->needed.width())
                               .arg(m->needed.height())
                               .arg(m->room.width())
                               .arg(m->room.height());
        }
        if (f->IsLoaded())
            f->Unload();
    }
    for (const char *w :
         {"frmQvMainPro", "frmQvBatchConvert", "frmQvIconAniAssemble", "frmQvGIFani", "frmQvIconLibExt"})
        EXPECT_TRUE(walked.contains(QLatin1String(w))) << w;
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
}

} // namespace
