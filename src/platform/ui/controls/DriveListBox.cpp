#include "platform/ui/controls/DriveListBox.h"

#include <QComboBox>

namespace ui {

DriveListBox::DriveListBox(Container &parent, const QString &name) : Control(parent, name) {
    build(parent);
}

DriveListBox::DriveListBox(const DriveListBox &proto, CloneTag) : Control(proto.ContainerOf(), proto.Name()) {
    build(proto.ContainerOf());
    copyCommon(proto);
}

void DriveListBox::build(Container &parent) {
    setDefaultColors(vbWindowBackground, vbWindowText);
    auto *c = new QComboBox(parent.clientWidget());
    c->addItem(QStringLiteral("/"));
    c->resize(120, 21);
    attach(c);
}

void DriveListBox::setDrive(const QString &) {}

} // namespace ui
