#pragma once
// The popup menu: one row chosen from a list. Its row changes only when the operator
// chooses one, by opening the menu and picking a row, or by keys while the menu has the
// focus. A turn of the mouse wheel over it changes nothing: a popup menu may drive live
// output (the Art-Net start address moves the patch on the wire), and a scroll meant for
// the page, with the focus elsewhere, must not move it.

#include <QComboBox>

namespace platform {

class PopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};

} // namespace platform
