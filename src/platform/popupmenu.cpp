#include "platform/popupmenu.h"

#include <QWheelEvent>

namespace platform {

PopupMenu::PopupMenu(QWidget *parent) : QComboBox(parent) {}

void PopupMenu::wheelEvent(QWheelEvent *event)
{
    // Left to whatever lies behind, as over a label.
    event->ignore();
}

} // namespace platform
