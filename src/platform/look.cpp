#include "platform/look.h"

#include "platform/canvas.h"

#include <QApplication>
#include <QMenuBar>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QStyleFactory>
#include <QWidget>

namespace platform {

namespace {
constexpr int kDefaultFontPx = 13;
const char *const kFontFamily = "DejaVu Sans";

// Fusion marks a menu bar title only while its menu is open. After Alt, or after Escape
// has closed a menu opened by a click, the menu bar holds the keyboard with a current
// title and no open menu: without a mark the board looks dead to every key, and Return
// opens a menu nobody saw chosen. So while the menu bar has the focus, its current title
// is drawn as it is with its menu open.
class MenuBarFocusStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        if (element == CE_MenuBarItem && (option->state & State_Selected) && widget && widget->hasFocus()
            && qobject_cast<const QMenuBar *>(widget)) {
            if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
                QStyleOptionMenuItem marked(*item);
                marked.state |= State_Sunken;
                QProxyStyle::drawControl(element, &marked, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};
} // namespace


QFont designFont(const QString &name, int size, bool bold, bool italic)
{
    Q_UNUSED(name);
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPixelSize(size > 0 ? size : kDefaultFontPx);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void applyTextFieldPalette(QWidget *area)
{
    QPalette palette = area->palette();
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    area->setPalette(palette);
}

void applyLook()
{
    QApplication::setStyle(new MenuBarFocusStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QPalette palette;
    const QColor window = windowBackgroundColor();
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(245, 245, 245));
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(56, 117, 215));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 220));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 150, 150));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 150, 150));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 150, 150));
    QApplication::setPalette(palette);
    QApplication::setFont(designFont(QStringLiteral("System"), 0));
}

} // namespace platform
