// The console area of the main window (its left 511 pixels): shafts with their wheels
// and clutches, the master wheel, the blackout patches, divider lines and name labels,
// the templates of the per-dimmer control sets, and the three controls that frame the
// rest of the window (the LanBox socket, the disclosure triangle and the tab panel).
// Creation order is also the keyboard focus order.

#include "mainwindow/mainwindow.h"

#include "console/controls/rotarycontrolclass.h"
#include "mainwindow/controlsets.h"
#include "output/net/lanboxsocket.h"
#include "platform/look.h"
#include "platform/shapes.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {

constexpr int kRedColumn = 117;
constexpr int kWhiteColumn = 332;
constexpr QSize kShaftWheelSize(62, 62);
constexpr QSize kGroupBoxSize(62, 91);
constexpr int kClutchButtonIndent = 7;
constexpr QSize kUpFreeSize(49, 17);
constexpr QSize kDownSize(48, 17);
constexpr int kClutchFontPx = 10;
constexpr int kGreenCaptionPx = 12;

constexpr QSize kPatchSize(29, 53);
const QColor kPatchDesignFill(117, 0, 0);
const QColor kLineColour(112, 112, 112);
const QColor kSolbarraBlue(0, 107, 191);

constexpr QRect kTabPanelDesign(532, 20, 448, 595);
constexpr QRect kStageBackground(552, 58, 408, 537);
const QColor kStageFill(0x4E, 0x4E, 0x4E);
constexpr int kStageCorner = 16;

// Router hops of the LanBox socket's datagrams.
constexpr int kLanBoxRouterHops = 32;

struct ShaftRow {
    int wheelTop;
    int groupTop;
    int upTop;
    int freeTop;
    int downTop;
};
constexpr ShaftRow kRow1{16, 95, 117, 139, 161};
constexpr ShaftRow kRow2{217, 297, 318, 340, 362};
constexpr ShaftRow kRow3{419, 499, 521, 543, 565};

void place(QWidget *control, int left, int top, QSize size)
{
    control->resize(size);
    platform::placeInWindow(control, left, top);
}

// The tab panel is anchored to all four edges of the window. While the window is too
// narrow or too low to hold it (the side panel hidden, 511 wide) it keeps its design
// size and lies beyond the edge, so it never takes a negative or squeezed size.
class AnchorAllEdges : public QObject {
public:
    AnchorAllEdges(QWidget *control, QRect design, QSize designWindow)
        : QObject(control), control_(control), design_(design),
          rightMargin_(designWindow.width() - design.right() - 1),
          bottomMargin_(designWindow.height() - design.bottom() - 1)
    {
        control->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && watched == control_->parentWidget()) {
            const QSize window = control_->parentWidget()->size();
            const int width = std::max(design_.width(), window.width() - rightMargin_ - design_.left());
            const int height = std::max(design_.height(), window.height() - bottomMargin_ - design_.top());
            control_->setGeometry(design_.left(), design_.top(), width, height);
        }
        return false;
    }

private:
    QWidget *control_;
    QRect design_;
    int rightMargin_;
    int bottomMargin_;
};

// A tab panel lays out its pages only once it is shown, so before that a page's origin
// is the panel's own corner. The board places the stage's controls in window coordinates
// while the window is still hidden, so the pages are given now the place they will have.
void settlePagePlaces(QTabWidget *panel)
{
    QTabWidget probe;
    probe.setAttribute(Qt::WA_DontShowOnScreen);
    probe.setFont(panel->font());
    probe.setDocumentMode(panel->documentMode());
    probe.setTabPosition(panel->tabPosition());
    probe.resize(panel->size());
    for (int i = 0; i < panel->count(); ++i)
        probe.addTab(new QWidget, panel->tabText(i));
    probe.show();
    if (probe.count() == 0 || panel->count() == 0)
        return;
    const QRect pages = probe.widget(0)->parentWidget()->geometry();
    panel->widget(0)->parentWidget()->setGeometry(pages);
    for (int i = 0; i < panel->count(); ++i)
        panel->widget(i)->setGeometry(QRect(QPoint(0, 0), pages.size()));
}

// Owns the LanBox socket, which is no widget, and releases it with the window.
class SocketKeeper : public QObject {
public:
    SocketKeeper(QObject *window, cQFLanBoxUDPsocket *socket) : QObject(window), socket_(socket) {}
    ~SocketKeeper() override { delete socket_; }

private:
    cQFLanBoxUDPsocket *socket_;
};

} // namespace

void MainWindow::createConsoleControls()
{
    QWidget *board = content();
    pControlSets = new ControlSets(*this);

    auto label = [&](const QString &name, int left, int top, QSize size, const QString &text, int fontPx,
                     const QColor &colour) {
        auto *l = new QLabel(board);
        registerControl(name, l);
        place(l, left, top, size);
        l->setText(text);
        l->setFont(platform::designFont(QStringLiteral("System"), fontPx));
        setLabelTextColor(*l, colour);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        return l;
    };
    auto groupBox = [&](const QString &name, int left, const ShaftRow &row, const QString &caption, int fontPx) {
        auto *g = new QGroupBox(board);
        registerControl(name, g);
        place(g, left, row.groupTop, kGroupBoxSize);
        g->setTitle(caption);
        g->setFont(platform::designFont(QStringLiteral("System"), fontPx));
        g->setFocusPolicy(Qt::NoFocus);
        return g;
    };
    // The three buttons of a clutch are children of its group box, so they form one
    // exclusive group. They never take the focus: a focused radio button eats the arrows.
    auto clutchButton = [&](QGroupBox *group, const QString &name, int left, int top, QSize size,
                            const QString &caption, int fontPx, bool selected) {
        auto *b = new QRadioButton(group);
        registerControl(name, b);
        place(b, left + kClutchButtonIndent, top, size);
        b->setText(caption);
        b->setFont(platform::designFont(QStringLiteral("Geneva"), fontPx));
        b->setFocusPolicy(Qt::NoFocus);
        b->setChecked(selected);
        return b;
    };
    auto wheel = [&](const QString &name, int left, int top, QSize size) {
        auto *w = new RotaryControlClass(board);
        registerControl(name, w);
        place(w, left, top, size);
        w->position = 0;
        w->oldPosition = 0;
        w->noofTurns = 0;
        w->knobColor = QColor(0, 0, 0);
        w->setFocusPolicy(Qt::NoFocus);
        return w;
    };
    struct Clutch {
        QRadioButton *up;
        QRadioButton *down;
        QRadioButton *free;
    };
    auto clutch = [&](QGroupBox *group, const QString &prefixUp, const QString &prefixDown, const QString &prefixFree,
                      int left, const ShaftRow &row, int upTop, int upFontPx) {
        Clutch c;
        c.up = clutchButton(group, prefixUp, left, upTop, kUpFreeSize, QStringLiteral("Up"), upFontPx, false);
        c.down = clutchButton(group, prefixDown, left, row.downTop, kDownSize, QStringLiteral("Down"), kClutchFontPx,
                              false);
        c.free = clutchButton(group, prefixFree, left, row.freeTop, kUpFreeSize, QStringLiteral("Free"),
                              kClutchFontPx, true);
        return c;
    };
    auto patch = [&](int n, int left, int top) {
        auto *r = new platform::Shape(platform::Shape::Kind::Rectangle, board);
        const QString name = QStringLiteral("Rectangle%1").arg(n);
        registerControl(name, r);
        place(r, left, top, kPatchSize);
        r->setBorderWidth(0);
        r->setBorderColor(QColor(0, 0, 0));
        r->setFillColor(kPatchDesignFill);
        Rectangle[static_cast<size_t>(n)] = r;
    };
    // A line from (x1, y1) to (x2, y2), horizontal or vertical, one pixel thick.
    auto line = [&](int n, int x1, int y1, int x2, int y2) {
        auto *l = new platform::Shape(platform::Shape::Kind::Line, board);
        registerControl(QStringLiteral("Line%1").arg(n), l);
        place(l, x1, y1, QSize(std::max(1, x2 - x1), std::max(1, y2 - y1)));
        l->setBorderWidth(1);
        l->setBorderColor(kLineColour);
        Line[static_cast<size_t>(n)] = l;
    };

    // 1. Templates of the dimmer tabs and numbers.
    pControlSets->tabType.makeTemplate();
    pControlSets->labelType.makeTemplate();

    // 2. Red clutch.
    GroupBoxRed = groupBox(QStringLiteral("GroupBoxRed"), kRedColumn, kRow1, QStringLiteral("Red"), 0);
    {
        const Clutch c = clutch(GroupBoxRed, QStringLiteral("redUpButton"), QStringLiteral("redDownButton"),
                                QStringLiteral("redFreeButton"), kRedColumn, kRow1, kRow1.upTop, kClutchFontPx);
        redUpButton = c.up, redDownButton = c.down, redFreeButton = c.free;
    }

    // 3. The master wheel's name.
    LabelCorvaneWheel = label(QStringLiteral("LabelCorvaneWheel"), 212, 413, QSize(87, 35), QStringLiteral("Corvane"),
                              0, QColor(0, 0, 0));

    // 4. Green clutch: its caption at 12, its "Up" at the default size.
    GroupBoxGreen = groupBox(QStringLiteral("GroupBoxGreen"), kRedColumn, kRow2, QStringLiteral("Green"),
                             kGreenCaptionPx);
    {
        const Clutch c = clutch(GroupBoxGreen, QStringLiteral("GreenUpButton"), QStringLiteral("greenDownButton"),
                                QStringLiteral("greenFreeButton"), kRedColumn, kRow2, kRow2.upTop, 0);
        GreenUpButton = c.up, greenDownButton = c.down, greenFreeButton = c.free;
    }

    // 5. Templates of the locks and the three contactor switch positions.
    pControlSets->lockType.makeTemplate();
    pControlSets->onSwitchType.makeTemplate();
    pControlSets->dimSwitchType.makeTemplate();
    pControlSets->offSwitchType.makeTemplate();

    // 6. The master wheel and the first two shaft wheels.
    Corvanewheel = wheel(QStringLiteral("Corvanewheel"), 205, 454, QSize(100, 100));
    redWheel = wheel(QStringLiteral("redWheel"), kRedColumn, kRow1.wheelTop, kShaftWheelSize);
    greenWheel = wheel(QStringLiteral("greenWheel"), kRedColumn, kRow2.wheelTop, kShaftWheelSize);

    // 7. to 10. Blue, white, aux 1 and aux 2 shafts.
    GroupBoxBlue = groupBox(QStringLiteral("GroupBoxBlue"), kRedColumn, kRow3, QStringLiteral("Blue"), 0);
    {
        const Clutch c = clutch(GroupBoxBlue, QStringLiteral("blueUpButton"), QStringLiteral("blueDownButton"),
                                QStringLiteral("blueFreeButton"), kRedColumn, kRow3, kRow3.upTop, kClutchFontPx);
        blueUpButton = c.up, blueDownButton = c.down, blueFreeButton = c.free;
    }
    blueWheel = wheel(QStringLiteral("blueWheel"), kRedColumn, kRow3.wheelTop, kShaftWheelSize);

    GroupBoxWhite = groupBox(QStringLiteral("GroupBoxWhite"), kWhiteColumn, kRow1, QStringLiteral("White"), 0);
    {
        const Clutch c = clutch(GroupBoxWhite, QStringLiteral("whiteUpButton"), QStringLiteral("whiteDownButton"),
                                QStringLiteral("whiteFreeButton"), kWhiteColumn, kRow1, kRow1.upTop, kClutchFontPx);
        whiteUpButton = c.up, whiteDownButton = c.down, whiteFreeButton = c.free;
    }
    whiteWheel = wheel(QStringLiteral("whiteWheel"), kWhiteColumn, kRow1.wheelTop, kShaftWheelSize);

    // The aux 1 "Up" stands one pixel lower than the other second-row ones.
    GroupBoxAux1 = groupBox(QStringLiteral("GroupBoxAux1"), kWhiteColumn, kRow2, QStringLiteral("Aux. 1"), 0);
    {
        const Clutch c = clutch(GroupBoxAux1, QStringLiteral("Aux1UpButton"), QStringLiteral("Aux1DownButton"),
                                QStringLiteral("aux1FreeButton"), kWhiteColumn, kRow2, kRow2.upTop + 1, kClutchFontPx);
        Aux1UpButton = c.up, Aux1DownButton = c.down, aux1FreeButton = c.free;
    }
    Aux1Wheel = wheel(QStringLiteral("Aux1Wheel"), kWhiteColumn, kRow2.wheelTop, kShaftWheelSize);

    GroupBoxAux2 = groupBox(QStringLiteral("GroupBoxAux2"), kWhiteColumn, kRow3, QStringLiteral("Aux. 2"), 0);
    {
        const Clutch c = clutch(GroupBoxAux2, QStringLiteral("Aux2UpButton"), QStringLiteral("aux2DownButton"),
                                QStringLiteral("aux2FreeButton"), kWhiteColumn, kRow3, kRow3.upTop, kClutchFontPx);
        Aux2UpButton = c.up, aux2DownButton = c.down, aux2FreeButton = c.free;
    }
    Aux2Wheel = wheel(QStringLiteral("Aux2Wheel"), kWhiteColumn, kRow3.wheelTop, kShaftWheelSize);

    // 11. Dividers between the banks and the shaft columns.
    line(1, 0, 403, 511, 403);
    line(2, 0, 201, 511, 201);
    line(3, 195, -8, 195, 605);
    line(4, 315, -1, 315, 605);

    // 12. Blackout patches of the six shafts; the open code gives them their colours.
    patch(1, 203, 215);
    patch(2, 203, 276);
    patch(3, 203, 337);
    patch(4, 279, 215);
    patch(5, 279, 276);
    patch(6, 279, 337);

    // 13. Name labels.
    LabelQuillfen = label(QStringLiteral("LabelQuillfen"), 220, 9, QSize(69, 50), QStringLiteral("Quillfen"), 10,
                          QColor(0, 0, 0));
    LabelSolbarra = label(QStringLiteral("LabelSolbarra"), 197, 71, QSize(117, 79), QStringLiteral("Solbarra"), 20,
                          kSolbarraBlue);
    LabelCopyright = label(QStringLiteral("LabelCopyright"), 212, 169, QSize(85, 11),
                           QStringLiteral("\u00A9 Quillfen"), 10, QColor(0, 0, 0));

    // 14. The master's blackout patch.
    patch(7, 241, 276);

    // 15. The line under the board and the divider to the side panel.
    line(5, 0, 605, 511, 605);
    line(6, 511, 0, 511, 635);

    // 16. Template of the levers.
    pControlSets->sliderType.makeTemplate();

    // 17. The LanBox output. Port and destination stay empty until it is connected.
    LanBoxSocket = new cQFLanBoxUDPsocket();
    new SocketKeeper(this, LanBoxSocket);
    LanBoxSocket->setPort(0);
    LanBoxSocket->setDestinationAddress(QString());
    LanBoxSocket->setSendToSelf(false);
    LanBoxSocket->setRouterHops(kLanBoxRouterHops);

    // 18. The triangle that shows and hides the side panel. False: panel shown.
    WindowDisclosureTriangle = new QToolButton(board);
    registerControl(QStringLiteral("WindowDisclosureTriangle"), WindowDisclosureTriangle);
    place(WindowDisclosureTriangle, 487, 611, QSize(18, 18));
    WindowDisclosureTriangle->setArrowType(Qt::RightArrow);
    WindowDisclosureTriangle->setAutoRaise(true);
    WindowDisclosureTriangle->setCheckable(true);
    WindowDisclosureTriangle->setChecked(false);
    WindowDisclosureTriangle->setFocusPolicy(Qt::NoFocus);

    // 19. The side panel's tab panel and its six pages (About 0 to Preferences 5).
    windowTabPanel = new QTabWidget(board);
    registerControl(QStringLiteral("windowTabPanel"), windowTabPanel);
    windowTabPanel->setGeometry(kTabPanelDesign);
    windowTabPanel->setFont(platform::designFont(QStringLiteral("System"), 0));
    for (const char *page : {"About", "Stage", "Log", "Manual", "Connect", "Preferences"})
        windowTabPanel->addTab(new QWidget, QString::fromLatin1(page));
    windowTabPanel->setCurrentIndex(0);
    // The tab bar would take the arrow keys, which turn the master wheel.
    windowTabPanel->setFocusPolicy(Qt::NoFocus);
    windowTabPanel->tabBar()->setFocusPolicy(Qt::NoFocus);
    new AnchorAllEdges(windowTabPanel, kTabPanelDesign, QSize(1000, 635));
    settlePagePlaces(windowTabPanel);

    // The stage background is the last control before the side panel's own.
    createStagePage();
}

void MainWindow::createStagePage()
{
    QWidget *stage = windowTabPanel ? windowTabPanel->widget(1) : content();
    RoundRectangleStageBackground = new platform::Shape(platform::Shape::Kind::RoundRectangle, stage);
    registerControl(QStringLiteral("RoundRectangleStageBackground"), RoundRectangleStageBackground);
    place(RoundRectangleStageBackground, kStageBackground.left(), kStageBackground.top(), kStageBackground.size());
    RoundRectangleStageBackground->setFillColor(kStageFill);
    RoundRectangleStageBackground->setBorderColor(QColor(0, 0, 0));
    RoundRectangleStageBackground->setBorderWidth(1);
    RoundRectangleStageBackground->setCornerSize(kStageCorner, kStageCorner);

    // The hidden lamp templates the open code copies onto the stage.
    pControlSets->borderType.makeTemplate();
    pControlSets->lampLabelType.makeTemplate();
    pControlSets->lampType.makeTemplate();
}
