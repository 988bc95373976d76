// The side panel's pages (About, Log, Manual, Connect, Preferences) and the Art-Net
// socket. The tab panel, its pages and the Stage page's content come from the console
// layout, which runs first. Controls are made in one fixed order; each is constructed,
// registered under its name and given its design values here, and its events are bound
// afterwards by the subsystem that handles them.
//
// Positions are window coordinates, also for controls inside a group box or on a page.

#include "mainwindow/mainwindow.h"

#include "app/logtext.h"
#include "app/resources.h"
#include "console/controls/cslider.h"
#include "output/net/artnetsocket.h"
#include "platform/look.h"
#include "platform/popupmenu.h"
#include "platform/shapes.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Values of the build's configuration; a build may define its own.
#ifndef SOLBARRA_MAKER_WEB_ADDRESS
#define SOLBARRA_MAKER_WEB_ADDRESS "www.quillfen.example"
#endif
#ifndef SOLBARRA_COPYRIGHT_NOTICE
#define SOLBARRA_COPYRIGHT_NOTICE "Copyright \u00A9 Quillfen"
#endif

// Pages by their number in code.
constexpr int kAboutPage = 0;
constexpr int kLogPage = 2;
constexpr int kManualPage = 3;
constexpr int kConnectPage = 4;
constexpr int kPreferencesPage = 5;

const QColor kTitleBlue(0x00, 0x6B, 0xBF);
const QColor kUrlRed(0xFF, 0x07, 0x14);
const QColor kHighlightGreen(0x6F, 0xC3, 0x13);
constexpr int kHighlightBorderPx = 4;
constexpr int kConnectTextPx = 11;

// Shares of the destinations list's columns' width for its first five columns, in
// percent; the sixth takes the rest.
constexpr int kColumnSharePercent[] = {25, 21, 12, 13, 14};
constexpr int kDestinationColumns = 6;
// The headings were laid out for a narrower face than DejaVu Sans: at the default size
// "Universe" is wider than its 15 % and shows cut at both ends. The columns keep their
// shares; the headings take a smaller size.
constexpr int kDestinationHeadingPx = 11;

// A bevel button of the push kind: a press raises clicked but never changes the pressed
// state, which only its handler sets (checked = shown pressed).
class PushBevelButton : public QPushButton {
public:
    explicit PushBevelButton(QWidget *parent) : QPushButton(parent) { setCheckable(true); }

protected:
    void nextCheckState() override {}
};

// The destinations list: its last column takes whatever width the others leave in the
// viewport, with the vertical scroll bar showing or not. (The header's own stretch of the
// last section was computed before the list had its final size and did not follow.)
class DestinationsList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    // The width the first columns share: the list less the room of the vertical scroll
    // bar, whether the bar shows or not, so that a seventh destination brings the bar
    // without moving them. (Scroll bars that only overlay the rows would leave the
    // columns the whole list.)
    int columnsWidth() const
    {
        const QMargins margins = viewportMargins();
        return contentsRect().width() - margins.left() - margins.right() - verticalScrollBar()->sizeHint().width();
    }

protected:
    void updateGeometries() override
    {
        QTreeWidget::updateGeometries();
        fillLastColumn();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QTreeWidget::resizeEvent(event);
        fillLastColumn();
    }

private:
    void fillLastColumn()
    {
        QHeaderView *h = header();
        const int last = h->count() - 1;
        if (last <= 0)
            return;
        int used = 0;
        for (int c = 0; c < last; ++c)
            used += h->sectionSize(c);
        const int wanted = std::max(h->minimumSectionSize(), viewport()->width() - used);
        if (h->sectionSize(last) != wanted)
            h->resizeSection(last, wanted);
    }
};

QFont systemFont(int px = 0) { return platform::designFont(QStringLiteral("System"), px); }

void place(QWidget *control, int left, int top, int width, int height)
{
    control->resize(width, height);
    platform::placeInWindow(control, left, top);
}

QLabel *makeLabel(QWidget *parent, const QString &text, int left, int top, int width, int height,
                  bool multiLine = false)
{
    auto *label = new QLabel(parent);
    label->setText(text);
    label->setFont(systemFont());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(multiLine);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    place(label, left, top, width, height);
    return label;
}

void setTextColor(QWidget *control, const QColor &color)
{
    QPalette p = control->palette();
    p.setColor(QPalette::WindowText, color);
    control->setPalette(p);
}

QGroupBox *makeGroupBox(QWidget *parent, const QString &title, int left, int top, int width, int height)
{
    auto *box = new QGroupBox(parent);
    box->setTitle(title);
    box->setFont(systemFont());
    place(box, left, top, width, height);
    return box;
}

platform::Shape *makeHighlight(QWidget *parent, int left, int top)
{
    auto *r = new platform::Shape(platform::Shape::Kind::Rectangle, parent);
    r->setFillColor(Qt::white);
    r->setBorderColor(kHighlightGreen);
    r->setBorderWidth(kHighlightBorderPx);
    place(r, left, top, 104, 24);
    r->hide();
    return r;
}

QPushButton *makeBevelButton(QPushButton *button, const QString &caption, int left, int top, int width,
                             int height)
{
    button->setText(caption);
    button->setFont(systemFont());
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    place(button, left, top, width, height);
    return button;
}

QPushButton *makeLogButton(QWidget *parent, const QString &caption, int left, int top)
{
    auto *button = new QPushButton(parent);
    button->setText(caption);
    button->setFont(platform::designFont(QStringLiteral("Geneva"), 0));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setEnabled(false);
    place(button, left, top, 80, 20);
    return button;
}

QLineEdit *makeTextField(QWidget *parent, int left, int top, int width, int height)
{
    auto *field = new QLineEdit(parent);
    field->setFont(systemFont());
    field->setFrame(true);
    place(field, left, top, width, height);
    return field;
}

// Read-only text areas: a white field with a border, a vertical scroll bar only, Tab
// leaving the area, and no selection shown while the area has no focus.
QTextEdit *makeStyledTextArea(QWidget *parent, int left, int top, int width, int height)
{
    auto *area = new QTextEdit(parent);
    area->setFont(systemFont());
    area->setReadOnly(true);
    area->setAcceptRichText(true);
    area->setTabChangesFocus(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setLineWrapMode(QTextEdit::WidgetWidth);
    area->setFocusPolicy(Qt::StrongFocus);
    platform::applyTextFieldPalette(area);
    place(area, left, top, width, height);
    return area;
}

} // namespace

void MainWindow::createSidePanelControls()
{
    QWidget *about = windowTabPanel->widget(kAboutPage);
    QWidget *log = windowTabPanel->widget(kLogPage);
    QWidget *manual = windowTabPanel->widget(kManualPage);
    QWidget *connect = windowTabPanel->widget(kConnectPage);
    QWidget *preferences = windowTabPanel->widget(kPreferencesPage);

    // ---- About page (the lamp templates of the Stage page come from the console layout)
    CorvanepictureCanvas = new QLabel(about);
    registerControl(QStringLiteral("CorvanepictureCanvas"), CorvanepictureCanvas);
    CorvanepictureCanvas->setPixmap(Corvane_Photo());
    CorvanepictureCanvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    CorvanepictureCanvas->setAttribute(Qt::WA_TranslucentBackground);
    CorvanepictureCanvas->setAutoFillBackground(false);
    CorvanepictureCanvas->setFocusPolicy(Qt::NoFocus);
    place(CorvanepictureCanvas, 552, 77, 220, 220);

    LabelAboutQuillfenURL =
        makeLabel(about, QStringLiteral(SOLBARRA_MAKER_WEB_ADDRESS), 796, 250, 160, 18);
    registerControl(QStringLiteral("LabelAboutQuillfenURL"), LabelAboutQuillfenURL);
    LabelAboutQuillfenURL->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    {
        QFont f = systemFont();
        f.setUnderline(true);
        LabelAboutQuillfenURL->setFont(f);
    }
    setTextColor(LabelAboutQuillfenURL, kUrlRed);

    LabelAboutCopyright = makeLabel(about, QString::fromUtf8(SOLBARRA_COPYRIGHT_NOTICE), 776, 225, 200, 18);
    registerControl(QStringLiteral("LabelAboutCopyright"), LabelAboutCopyright);
    LabelAboutCopyright->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    LabelAboutQuillfen = makeLabel(about, QStringLiteral("Quillfen"), 776, 200, 200, 18);
    registerControl(QStringLiteral("LabelAboutQuillfen"), LabelAboutQuillfen);
    LabelAboutQuillfen->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    LabelAboutSolbarra = makeLabel(about, QStringLiteral("Solbarra"), 776, 89, 200, 99, true);
    registerControl(QStringLiteral("LabelAboutSolbarra"), LabelAboutSolbarra);
    LabelAboutSolbarra->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelAboutSolbarra->setFont(systemFont(24));
    setTextColor(LabelAboutSolbarra, kTitleBlue);

    // ---- Connect page: the LanBox group
    GroupBoxLanBox = makeGroupBox(connect, QStringLiteral("LanBox"), 552, 485, 408, 110);
    registerControl(QStringLiteral("GroupBoxLanBox"), GroupBoxLanBox);

    // Created before the connect button so that it lies behind it and shows as a frame.
    RectangleLanBoxConnectHighlight = makeHighlight(GroupBoxLanBox, 838, 553);
    registerControl(QStringLiteral("RectangleLanBoxConnectHighlight"), RectangleLanBoxConnectHighlight);

    LabelLanBoxPort = makeLabel(GroupBoxLanBox, QStringLiteral("Port"), 572, 521, 47, 20);
    registerControl(QStringLiteral("LabelLanBoxPort"), LabelLanBoxPort);

    LabelLanBoxIPaddress = makeLabel(GroupBoxLanBox, QStringLiteral("IP Address"), 690, 521, 76, 20);
    registerControl(QStringLiteral("LabelLanBoxIPaddress"), LabelLanBoxIPaddress);

    LanBoxPortEF = makeTextField(GroupBoxLanBox, 608, 521, 60, 22);
    registerControl(QStringLiteral("LanBoxPortEF"), LanBoxPortEF);
    // Five digit places: only digits are taken, typed or pasted. A stored port is shown
    // as it is, also a longer one, so that the field never shows another port than the
    // one Connect would use (and refuse when it lies outside UDP's range).
    LanBoxPortEF->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), LanBoxPortEF));

    LanBoxIPaddressEF = makeTextField(GroupBoxLanBox, 765, 519, 175, 22);
    registerControl(QStringLiteral("LanBoxIPaddressEF"), LanBoxIPaddressEF);

    BevelButtonConnectLanBox =
        makeBevelButton(new PushBevelButton(GroupBoxLanBox), QStringLiteral("Untitled"), 840, 555, 100, 20);
    registerControl(QStringLiteral("BevelButtonConnectLanBox"), BevelButtonConnectLanBox);

    // ---- Connect page: the Art-Net group
    GroupBoxArtNet = makeGroupBox(connect, QStringLiteral("Art-Net"), 552, 238, 408, 235);
    registerControl(QStringLiteral("GroupBoxArtNet"), GroupBoxArtNet);

    auto *destinations = new DestinationsList(GroupBoxArtNet);
    DMXdestinationsLB = destinations;
    registerControl(QStringLiteral("DMXdestinationsLB"), DMXdestinationsLB);
    {
        QTreeWidget *list = DMXdestinationsLB;
        list->setFont(systemFont());
        list->setColumnCount(kDestinationColumns);
        list->setHeaderHidden(false);
        // Row r is destination r of the socket: the rows must never be reordered.
        list->setSortingEnabled(false);
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setExpandsOnDoubleClick(false);
        list->setUniformRowHeights(true);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setDragDropMode(QAbstractItemView::NoDragDrop);
        list->setDragEnabled(false);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setFocusPolicy(Qt::StrongFocus);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        QHeaderView *header = list->header();
        header->setFont(systemFont(kDestinationHeadingPx));
        header->setSectionsMovable(false);
        header->setSectionsClickable(false);
        header->setSortIndicatorShown(false);
        place(list, 572, 274, 368, 147);
        const int width = destinations->columnsWidth();
        for (int c = 0; c < kDestinationColumns - 1; ++c) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            header->resizeSection(c, width * kColumnSharePercent[c] / 100);
        }
        // The last column takes what the others leave, up to the list's right edge or the
        // scroll bar's left one, also when that is less than the style's minimum section
        // size.
        header->setStretchLastSection(false);
        header->setMinimumSectionSize(8);
        header->setSectionResizeMode(kDestinationColumns - 1, QHeaderView::Fixed);
    }

    RectangleArtNetConnectHighlight = makeHighlight(GroupBoxArtNet, 838, 431);
    registerControl(QStringLiteral("RectangleArtNetConnectHighlight"), RectangleArtNetConnectHighlight);

    LabelArtNetStartAddress = makeLabel(GroupBoxArtNet, QStringLiteral("Start Address"), 572, 431, 343, 20);
    registerControl(QStringLiteral("LabelArtNetStartAddress"), LabelArtNetStartAddress);

    PopupMenuArtNetStartAddress = new platform::PopupMenu(GroupBoxArtNet);
    registerControl(QStringLiteral("PopupMenuArtNetStartAddress"), PopupMenuArtNetStartAddress);
    PopupMenuArtNetStartAddress->setFont(systemFont());
    PopupMenuArtNetStartAddress->setEditable(false);
    PopupMenuArtNetStartAddress->setFocusPolicy(Qt::StrongFocus);
    PopupMenuArtNetStartAddress->setMaxVisibleItems(20);
    place(PopupMenuArtNetStartAddress, 664, 433, 80, 20);

    BevelButtonConnectArtNet =
        makeBevelButton(new PushBevelButton(GroupBoxArtNet), QStringLiteral("Untitled"), 840, 433, 100, 20);
    registerControl(QStringLiteral("BevelButtonConnectArtNet"), BevelButtonConnectArtNet);

    // ---- Preferences page: the labels and the slider lie in the group's frame but on the page
    GroupBoxControls = makeGroupBox(preferences, QStringLiteral("Controls"), 552, 78, 408, 120);
    registerControl(QStringLiteral("GroupBoxControls"), GroupBoxControls);

    LabelWheelSensExplanation =
        makeLabel(preferences, QStringLiteral("Sets how much the wheels change when using the keyboard keys."), 572,
                  151, 204, 47, true);
    registerControl(QStringLiteral("LabelWheelSensExplanation"), LabelWheelSensExplanation);
    LabelWheelSensExplanation->setFont(systemFont(11));

    LabelWheelSens = makeLabel(preferences, QStringLiteral("Wheel Sensitivity"), 572, 115, 157, 20);
    registerControl(QStringLiteral("LabelWheelSens"), LabelWheelSens);

    WheelSensitivitySlider = new cSlider(preferences);
    registerControl(QStringLiteral("WheelSensitivitySlider"), WheelSensitivitySlider);
    WheelSensitivitySlider->setOrientation(Qt::Horizontal);
    WheelSensitivitySlider->setMinimum(10);
    WheelSensitivitySlider->setMaximum(100);
    WheelSensitivitySlider->setValue(50);
    WheelSensitivitySlider->setLineStep(1);
    WheelSensitivitySlider->setPageStep(20);
    WheelSensitivitySlider->setTickPosition(QSlider::NoTicks);
    WheelSensitivitySlider->setLiveScroll(false); // reported when the thumb is let go
    place(WheelSensitivitySlider, 741, 107, 199, 36);

    // ---- Connect page: the explanations
    LabelConnect1 = makeLabel(connect,
                              QStringLiteral("Solbarra can output DMX data, so you can control a real lighting rig "
                                             "with it, or connect it to a software lighting visualiser."),
                              552, 68, 408, 41, true);
    registerControl(QStringLiteral("LabelConnect1"), LabelConnect1);
    LabelConnect2 = makeLabel(connect,
                              QStringLiteral("You can connect to any device that will receive Art-Net data over "
                                             "ethernet, or to a LanBox DMX controller. See the manual for more "
                                             "information."),
                              552, 109, 408, 59, true);
    registerControl(QStringLiteral("LabelConnect2"), LabelConnect2);
    LabelConnect3 = makeLabel(connect,
                              QStringLiteral("It is very important you set up your computer's network correctly "
                                             "before using Art-Net or LanBox output, to avoid polluting your "
                                             "network or the internet - please read the manual!"),
                              552, 165, 408, 59, true);
    registerControl(QStringLiteral("LabelConnect3"), LabelConnect3);
    // The three texts were laid out for a narrower face than DejaVu Sans at the default
    // size: at that size the first and the last run past their heights and are cut.
    for (QLabel *text : {LabelConnect1, LabelConnect2, LabelConnect3})
        text->setFont(systemFont(kConnectTextPx));

    // ---- "Open in new window" buttons
    BevelButtonOpenAboutInNewWindow =
        makeBevelButton(new QPushButton(about), QStringLiteral("Open in new window"), 796, 575, 164, 22);
    registerControl(QStringLiteral("BevelButtonOpenAboutInNewWindow"), BevelButtonOpenAboutInNewWindow);
    BevelButtonOpenManualInNewWindow =
        makeBevelButton(new QPushButton(manual), QStringLiteral("Open in new window"), 796, 575, 164, 22);
    registerControl(QStringLiteral("BevelButtonOpenManualInNewWindow"), BevelButtonOpenManualInNewWindow);
    BevelButtonOpenLogInNewWindow =
        makeBevelButton(new QPushButton(log), QStringLiteral("Open in new window"), 796, 555, 164, 22);
    registerControl(QStringLiteral("BevelButtonOpenLogInNewWindow"), BevelButtonOpenLogInNewWindow);

    // ---- Log page
    SaveButtonLog = makeLogButton(log, QStringLiteral("Save..."), 553, 575);
    registerControl(QStringLiteral("SaveButtonLog"), SaveButtonLog);
    ClearButtonLog = makeLogButton(log, QStringLiteral("Clear"), 645, 575);
    registerControl(QStringLiteral("ClearButtonLog"), ClearButtonLog);

    TextAreaLog = new QTextEdit(log);
    registerControl(QStringLiteral("TextAreaLog"), TextAreaLog);
    // The log window's design, with the scroll bar shown only while the text overflows.
    logtext::applyDesign(TextAreaLog);
    TextAreaLog->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    TextAreaLog->setFocusPolicy(Qt::StrongFocus);
    place(TextAreaLog, 553, 120, 406, 435);

    // ---- About and Manual texts
    TextAreaAbout = makeStyledTextArea(about, 552, 309, 408, 266);
    registerControl(QStringLiteral("TextAreaAbout"), TextAreaAbout);
    TextAreaManual = makeStyledTextArea(manual, 552, 69, 408, 506);
    registerControl(QStringLiteral("TextAreaManual"), TextAreaManual);

    CheckBoxLog = new QCheckBox(log);
    registerControl(QStringLiteral("CheckBoxLog"), CheckBoxLog);
    CheckBoxLog->setText(QStringLiteral("Log User Actions"));
    CheckBoxLog->setFont(systemFont());
    CheckBoxLog->setChecked(false);
    place(CheckBoxLog, 552, 88, 168, 20);

    // ---- Keyboard focus order within each page (the LanBox group before the Art-Net group)
    auto chain = [](std::initializer_list<QWidget *> order) {
        QWidget *previous = nullptr;
        for (QWidget *w : order) {
            if (previous)
                QWidget::setTabOrder(previous, w);
            previous = w;
        }
    };
    chain({BevelButtonOpenAboutInNewWindow, TextAreaAbout});
    chain({TextAreaLog, SaveButtonLog, ClearButtonLog, BevelButtonOpenLogInNewWindow, CheckBoxLog});
    chain({BevelButtonOpenManualInNewWindow, TextAreaManual});
    chain({LanBoxPortEF, LanBoxIPaddressEF, BevelButtonConnectLanBox, DMXdestinationsLB, PopupMenuArtNetStartAddress,
           BevelButtonConnectArtNet});

    // ---- The Art-Net socket, last. The design values follow the constructor's own; on a
    // socket without destinations they select nothing and raise nothing.
    ArtNetSocket = new cQFArtNetSocket_monoport();
    {
        // The window owns the socket through a child object, so it goes with the window.
        cQFArtNetSocket_monoport *socket = ArtNetSocket;
        auto *owner = new QObject(this);
        owner->setObjectName(QStringLiteral("ArtNetSocket"));
        QObject::connect(owner, &QObject::destroyed, [socket] { delete socket; });
    }
    ArtNetSocket->setDMXdestinationUniverse(0);
    ArtNetSocket->setDMXdestinationSubnet(0);
    ArtNetSocket->setDMXdestinationNet(0);
    ArtNetSocket->setDMXdestinationIndex(0);
    ArtNetSocket->strictlyEnforceArtNetVersion = true;
    ArtNetSocket->debugMode = false;
    ArtNetSocket->setSendToSelf(false);
    ArtNetSocket->setRouterHops(32);
    ArtNetSocket->setPort(0);
}
