/*
 * Supplies the recipes for the main window's ten control sets and the helpers those sets share. A
 * recipe is four functions: construct chooses the parent (the window's content, the tab template
 * or the Stage page), design sets place, size, font, colour and starting value, bind routes the
 * control's events to the window's per-set handlers, and complete, which only the lever set fills,
 * runs last. ControlSets builds each set from its recipe as a child object of the window, and the
 * window's accessors look members up through it. Member indexes live in a static pointer hash that
 * drops each control as it is destroyed.
 */
#include "mainwindow/controlsets.h"

#include <QHash>

#include "app/resources.h"
#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"
#include "mainwindow/mainwindow.h"
#include "platform/look.h"
#include "platform/shapes.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace {

// Index of the Stage page in windowTabPanel, matching the order the layout adds the tabs in: About
// 0, Stage 1.
constexpr int kStagePage = 1;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
// Red of the lamp template's rim and of the lamp label's text; the border template's rim is black.
const QColor kLampTemplateRed(255, 0, 0);

// The per-dimmer templates lie left of the window's visible area, so no user reaches them.
constexpr QPoint kTabTemplatePlace(-78, 313);
constexpr QPoint kLabelTemplatePlace(-77, 314);
constexpr QPoint kLockTemplatePlace(-75, 293);
constexpr QPoint kOnSwitchTemplatePlace(-78, 131);
constexpr QPoint kDimSwitchTemplatePlace(-78, 155);
constexpr QPoint kOffSwitchTemplatePlace(-78, 179);
constexpr QPoint kSliderTemplatePlace(-78, 211);
// The per-lamp templates lie hidden on the Stage page.
constexpr QPoint kBorderTemplatePlace(661, 117);
constexpr QPoint kLampTemplatePlace(609, 117);
constexpr QPoint kLampLabelTemplatePlace(609, 169);

// Template sizes in pixels; the design step gives every copy of a set the same size as its
// template.
constexpr QSize kTabSize(25, 15);
constexpr QSize kLabelSize(23, 13);
constexpr QSize kLockSize(19, 19);
constexpr QSize kSwitchSize(25, 25);
constexpr QSize kSliderSize(25, 80);
constexpr QSize kBorderSize(44, 44);
constexpr QSize kLampSize(40, 40);
constexpr QSize kLampLabelSize(44, 32);

// Every design step goes through here, so each copy of a set starts on its template's place and
// size.
void place(QWidget &control, QPoint at, QSize size)
{
    control.resize(size);
    platform::placeInWindow(&control, at.x(), at.y());
}

// Parent of the lamp templates and their copies. Falls back to the window's content when the tab
// panel is missing or has no second page, since QTabWidget::widget returns nullptr for an index
// out of range.
QWidget *stagePage(MainWindow &w)
{
    if (w.windowTabPanel && w.windowTabPanel->widget(kStagePage))
        return w.windowTabPanel->widget(kStagePage);
    return w.content();
}

// The on, dim and off switch sets share this recipe and differ only in picture, place, starting
// state and handlers: in ControlSets the dim switch starts pressed, the on and off switches
// released. picture is called again in each design step, once per copy.
ControlSet<cClickableBevelButton>::Recipe switchRecipe(MainWindow &w, QPixmap (*picture)(), QPoint at,
                                                       bool pressed,
                                                       void (MainWindow::*mouseExit)(cClickableBevelButton &),
                                                       void (MainWindow::*mouseEnter)(cClickableBevelButton &),
                                                       void (MainWindow::*clicked)(cClickableBevelButton &))
{
    MainWindow *win = &w;
    return {
        [win] { return new cClickableBevelButton(win->content()); },
        [picture, at, pressed](cClickableBevelButton &b) {
            b.setPicture(picture());
            place(b, at, kSwitchSize);
            // No caption; a toggle: each press flips the pressed state. Never the focus.
            b.setCaption(QString());
            b.setFont(platform::designFont(QStringLiteral("Geneva"), 9));
            b.setToggle(true);
            b.setFocusPolicy(Qt::NoFocus);
            b.setToolTip(QString());
            b.setValue(pressed);
        },
        [win, mouseExit, mouseEnter, clicked](cClickableBevelButton &b) {
            // Each handler is a MainWindow member pointer called on win, so one shared handler per
            // set serves every copy and tells them apart by the control's index.
            b.MouseExit.bind([win, mouseExit](cClickableBevelButton &s) { (win->*mouseExit)(s); });
            b.MouseEnter.bind([win, mouseEnter](cClickableBevelButton &s) { (win->*mouseEnter)(s); });
            b.clicked.bind([win, clicked](cClickableBevelButton &s) { (win->*clicked)(s); });
        },
        {},
    };
}

ControlSet<platform::Shape>::Recipe tabRecipe(MainWindow &w)
{
    MainWindow *win = &w;
    return {
        [win] { return new platform::Shape(platform::Shape::Kind::Rectangle, win->content()); },
        [](platform::Shape &s) {
            place(s, kTabTemplatePlace, kTabSize);
            s.setFillColor(kWhite);
            s.setBorderColor(kBlack);
            s.setBorderWidth(1);
        },
        [](platform::Shape &) {},
        {},
    };
}

// tabs is the tabType set, which ControlSets declares and so constructs before labelType; the
// layout makes the tab template before the label template, so member(0) finds it. Before then
// member(0) is nullptr and the number goes on the window's content.
ControlSet<QLabel>::Recipe labelRecipe(MainWindow &w, ControlSet<platform::Shape> &tabs)
{
    MainWindow *win = &w;
    ControlSet<platform::Shape> *tabSet = &tabs;
    return {
        // A number starts on the tab template and moves to its own tab when its bank is built.
        [win, tabSet]() -> QLabel * {
            QWidget *tabTemplate = tabSet->member(0);
            return new QLabel(tabTemplate ? tabTemplate : win->content());
        },
        [](QLabel &l) {
            place(l, kLabelTemplatePlace, kLabelSize);
            l.setText(QStringLiteral("x"));
            l.setFont(platform::designFont(QStringLiteral("System"), 10));
            setLabelTextColor(l, kBlack);
            l.setAlignment(Qt::AlignCenter);
            l.setWordWrap(true);
            l.setTextInteractionFlags(Qt::NoTextInteraction);
        },
        [](QLabel &) {},
        {},
    };
}

ControlSet<QCheckBox>::Recipe lockRecipe(MainWindow &w)
{
    MainWindow *win = &w;
    return {
        [win] { return new QCheckBox(win->content()); },
        [](QCheckBox &c) {
            place(c, kLockTemplatePlace, kLockSize);
            c.setText(QString());
            c.setFont(platform::designFont(QStringLiteral("System"), 12));
            // A focused check box takes the arrow keys, which belong to the console.
            c.setFocusPolicy(Qt::NoFocus);
            // Set before bind connects toggled: QCheckBox emits toggled only when its state
            // changes, and no connection exists yet, so making a lock calls no lockType_Action.
            c.setChecked(false);
        },
        [win](QCheckBox &c) {
            // The check box's address is captured so each handler receives the lock that raised
            // the event.
            QCheckBox *box = &c;
            // toggled: the lock's state changed, by a click or by a group command.
            QObject::connect(box, &QCheckBox::toggled, win, [win, box] { win->lockType_Action(*box); });
            platform::onMouseEnter(box, [win, box] { win->lockType_MouseEnter(*box); });
            platform::onMouseExit(box, [win, box] { win->lockType_MouseExit(*box); });
        },
        {},
    };
}

ControlSet<cDimmer>::Recipe sliderRecipe(MainWindow &w)
{
    MainWindow *win = &w;
    return {
        [win] { return new cDimmer(win->content()); },
        [](cDimmer &d) {
            place(d, kSliderTemplatePlace, kSliderSize);
            d.setValue(0);
            d.setFocusPolicy(Qt::NoFocus);
        },
        [win](cDimmer &d) {
            d.valueChanged.bind([win](cDimmer &s) { win->sliderType_valueChanged(s); });
            // The value in tenths is passed through unchanged to the window's handler.
            d.valueHasStoppedChanging.bind(
                [win](cDimmer &s, int tenths) { win->sliderType_valueHasStoppedChanging(s, tenths); });
        },
        // Opens once its height is set, so its track fits.
        [](cDimmer &d) { d.openControl(); },
    };
}

// Shared by the border and lamp sets: the border is a 44 by 44 oval with a 2-pixel black rim, the
// lamp a 40 by 40 oval with a 4-pixel red rim, both filled white.
ControlSet<platform::Shape>::Recipe ovalRecipe(MainWindow &w, QPoint at, QSize size, QColor border, int borderWidth)
{
    MainWindow *win = &w;
    return {
        [win] { return new platform::Shape(platform::Shape::Kind::Oval, stagePage(*win)); },
        [at, size, border, borderWidth](platform::Shape &s) {
            place(s, at, size);
            s.setFillColor(kWhite);
            s.setBorderColor(border);
            s.setBorderWidth(borderWidth);
            // The template and every copy start hidden; this recipe never shows them.
            s.setVisible(false);
        },
        [](platform::Shape &) {},
        {},
    };
}

ControlSet<QLabel>::Recipe lampLabelRecipe(MainWindow &w)
{
    MainWindow *win = &w;
    return {
        [win] { return new QLabel(stagePage(*win)); },
        [](QLabel &l) {
            place(l, kLampLabelTemplatePlace, kLampLabelSize);
            l.setText(QStringLiteral("01"));
            l.setFont(platform::designFont(QStringLiteral("Geneva"), 18, true));
            setLabelTextColor(l, kLampTemplateRed);
            l.setAlignment(Qt::AlignCenter);
            l.setWordWrap(false);
            l.setTextInteractionFlags(Qt::NoTextInteraction);
            l.setVisible(false);
        },
        [](QLabel &) {},
        {},
    };
}

} // namespace

namespace {
// Every lever move asks for its lever's index: a pointer hash keeps that cheap.
QHash<const QObject *, int> &memberIndexes()
{
    static QHash<const QObject *, int> indexes;
    return indexes;
}
} // namespace

// Writes both the property and the hash. The destroyed connection is made only when the control
// first enters the hash, so renumbering adds no second one, and insert overwrites the old index:
// indexes 3 then 5 leave 5 and one connection. The lambda keeps only the address, which it never
// dereferences.
void setControlIndex(QObject &control, int index)
{
    control.setProperty(kControlSetIndexProperty, index);
    const QObject *key = &control;
    if (!memberIndexes().contains(key))
        QObject::connect(&control, &QObject::destroyed, [key] { memberIndexes().remove(key); });
    memberIndexes().insert(key, index);
}

// Reads only the hash, so a control whose Index property was set without setControlIndex still
// reports -1.
int controlIndex(const QObject &control)
{
    const auto it = memberIndexes().constFind(&control);
    return it == memberIndexes().constEnd() ? -1 : it.value();
}

void setLabelTextColor(QLabel &label, const QColor &colour)
{
    // Works on a copy of the palette and sets it back, since QLabel::palette returns a value;
    // labelTextColor reads the same WindowText role.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

QColor labelTextColor(const QLabel &label) { return label.palette().color(QPalette::WindowText); }

// Members are initialised in declaration order, so tabType already exists when labelRecipe keeps a
// pointer to it. As a QObject child of the window, the sets are deleted with it.
ControlSets::ControlSets(MainWindow &w)
    : QObject(&w),
      tabType(w, QStringLiteral("tabType"), tabRecipe(w)),
      labelType(w, QStringLiteral("labelType"), labelRecipe(w, tabType)),
      lockType(w, QStringLiteral("lockType"), lockRecipe(w)),
      onSwitchType(w, QStringLiteral("onSwitchType"),
                   switchRecipe(w, &on, kOnSwitchTemplatePlace, false, &MainWindow::onSwitchType_MouseExit,
                                &MainWindow::onSwitchType_MouseEnter, &MainWindow::onSwitchType_clicked)),
      dimSwitchType(w, QStringLiteral("dimSwitchType"),
                    switchRecipe(w, &dim1, kDimSwitchTemplatePlace, true, &MainWindow::dimSwitchType_MouseExit,
                                 &MainWindow::dimSwitchType_MouseEnter, &MainWindow::dimSwitchType_clicked)),
      offSwitchType(w, QStringLiteral("offSwitchType"),
                    switchRecipe(w, &off, kOffSwitchTemplatePlace, false, &MainWindow::offSwitchType_MouseExit,
                                 &MainWindow::offSwitchType_MouseEnter, &MainWindow::offSwitchType_clicked)),
      sliderType(w, QStringLiteral("sliderType"), sliderRecipe(w)),
      borderType(w, QStringLiteral("borderType"), ovalRecipe(w, kBorderTemplatePlace, kBorderSize, kBlack, 2)),
      lampType(w, QStringLiteral("lampType"), ovalRecipe(w, kLampTemplatePlace, kLampSize, kLampTemplateRed, 4)),
      lampLabelType(w, QStringLiteral("lampLabelType"), lampLabelRecipe(w))
{
    setObjectName(QStringLiteral("controlSets"));
}

// The window's lookups by set name and index.

platform::Shape *MainWindow::tabType(int index) const { return pControlSets ? pControlSets->tabType.member(index) : nullptr; }
// Like every lookup here, returns nullptr while pControlSets is null, and member also returns
// nullptr for an index below 0 or above the set's last index.
QLabel *MainWindow::labelType(int index) const { return pControlSets ? pControlSets->labelType.member(index) : nullptr; }
QCheckBox *MainWindow::lockType(int index) const { return pControlSets ? pControlSets->lockType.member(index) : nullptr; }
cClickableBevelButton *MainWindow::onSwitchType(int index) const
{
    return pControlSets ? pControlSets->onSwitchType.member(index) : nullptr;
}
cClickableBevelButton *MainWindow::dimSwitchType(int index) const
{
    return pControlSets ? pControlSets->dimSwitchType.member(index) : nullptr;
}
cClickableBevelButton *MainWindow::offSwitchType(int index) const
{
    return pControlSets ? pControlSets->offSwitchType.member(index) : nullptr;
}
cDimmer *MainWindow::sliderType(int index) const { return pControlSets ? pControlSets->sliderType.member(index) : nullptr; }
platform::Shape *MainWindow::borderType(int index) const
{
    return pControlSets ? pControlSets->borderType.member(index) : nullptr;
}
platform::Shape *MainWindow::lampType(int index) const { return pControlSets ? pControlSets->lampType.member(index) : nullptr; }
QLabel *MainWindow::lampLabelType(int index) const
{
    return pControlSets ? pControlSets->lampLabelType.member(index) : nullptr;
}
