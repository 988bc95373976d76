// The side panel as built: every control on its page at its design place, in creation
// (stacking) and focus order, with its start state, and the Art-Net socket untouched.

#include "appfixture.h"

#include "console/controls/cslider.h"
#include "output/net/artnetsocket.h"
#include "platform/shapes.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWindow>

// Qt's own entry for key presses, delivered as the window system's are.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow *window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString &text, bool autorepeat, ushort count);

namespace {

// Tab indexes of the pages. Page 1 has no entry in kControls and so no name here.
constexpr int kAbout = 0, kLog = 2, kManual = 3, kConnect = 4, kPreferences = 5;

// One control as designed. It is looked up by object name, its position is compared in window
// coordinates through platform::windowPosition, and its size is compared as well.
struct Design {
    const char *name;
    int page; // number in code
    int left, top, width, height;
    const char *text; // nullptr: not checked
};

// In creation order.
const Design kControls[] = {
    {"CorvanepictureCanvas", kAbout, 552, 77, 220, 220, nullptr},
    {"LabelAboutQuillfenURL", kAbout, 796, 250, 160, 18, nullptr},
    {"LabelAboutCopyright", kAbout, 776, 225, 200, 18, nullptr},
    {"LabelAboutQuillfen", kAbout, 776, 200, 200, 18, "Quillfen"},
    {"LabelAboutSolbarra", kAbout, 776, 89, 200, 99, "Solbarra"},
    {"GroupBoxLanBox", kConnect, 552, 485, 408, 110, "LanBox"},
    {"RectangleLanBoxConnectHighlight", kConnect, 838, 553, 104, 24, nullptr},
    {"LabelLanBoxPort", kConnect, 572, 521, 47, 20, "Port"},
    {"LabelLanBoxIPaddress", kConnect, 690, 521, 76, 20, "IP Address"},
    {"LanBoxPortEF", kConnect, 608, 521, 60, 22, nullptr},
    {"LanBoxIPaddressEF", kConnect, 765, 519, 175, 22, nullptr},
    {"BevelButtonConnectLanBox", kConnect, 840, 555, 100, 20, "connect"},
    {"GroupBoxArtNet", kConnect, 552, 238, 408, 235, "Art-Net"},
    {"DMXdestinationsLB", kConnect, 572, 274, 368, 147, nullptr},
    {"RectangleArtNetConnectHighlight", kConnect, 838, 431, 104, 24, nullptr},
    {"LabelArtNetStartAddress", kConnect, 572, 431, 343, 20, "Start Address"},
    {"PopupMenuArtNetStartAddress", kConnect, 664, 433, 80, 20, nullptr},
    {"BevelButtonConnectArtNet", kConnect, 840, 433, 100, 20, "connect"},
    {"GroupBoxControls", kPreferences, 552, 78, 408, 120, "Controls"},
    {"LabelWheelSensExplanation", kPreferences, 572, 151, 204, 47,
     "Sets how much the wheels change when using the keyboard keys."},
    {"LabelWheelSens", kPreferences, 572, 115, 157, 20, "Wheel Sensitivity"},
    {"WheelSensitivitySlider", kPreferences, 741, 107, 199, 36, nullptr},
    {"LabelConnect1", kConnect, 552, 68, 408, 41,
     "Solbarra can output DMX data, so you can control a real lighting rig with it, or connect it to a software "
     "lighting visualiser."},
    {"LabelConnect2", kConnect, 552, 109, 408, 59,
     "You can connect to any device that will receive Art-Net data over ethernet, or to a LanBox DMX controller. "
     "See the manual for more information."},
    {"LabelConnect3", kConnect, 552, 165, 408, 59,
     "It is very important you set up your computer's network correctly before using Art-Net or LanBox output, to "
     "avoid polluting your network or the internet - please read the manual!"},
    {"BevelButtonOpenAboutInNewWindow", kAbout, 796, 575, 164, 22, "Open in new window"},
    {"BevelButtonOpenManualInNewWindow", kManual, 796, 575, 164, 22, "Open in new window"},
    {"BevelButtonOpenLogInNewWindow", kLog, 796, 555, 164, 22, "Open in new window"},
    {"SaveButtonLog", kLog, 553, 575, 80, 20, "Save..."},
    {"ClearButtonLog", kLog, 645, 575, 80, 20, "Clear"},
    {"TextAreaLog", kLog, 553, 120, 406, 435, nullptr},
    {"TextAreaAbout", kAbout, 552, 309, 408, 266, nullptr},
    {"TextAreaManual", kManual, 552, 69, 408, 506, nullptr},
    {"CheckBoxLog", kLog, 552, 88, 168, 20, "Log User Actions"},
};

// Returns the caption of a label, a button or a group box; these three classes do not inherit one
// another, so the order of the casts does not matter. Any other widget gives an empty string, and
// for such widgets the table's text is left as nullptr.
QString textOf(QWidget *w)
{
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return {};
}

class SidePanel : public testsupport::AppFixture {
protected:
    // Looks the control up by the object name in the table; the tests assert that the result is
    // not null before using it.
    QWidget *control(const char *name) { return window->control<QWidget>(QString::fromLatin1(name)); }
    void showPage(int page)
    {
        window->windowTabPanel->setCurrentIndex(page);
        // Handles the events queued by the page change before a test reads positions, sizes or
        // visibility.
        QApplication::processEvents();
    }
};

TEST_F(SidePanel, EveryControlIsRegisteredOnItsPageAtItsDesignPlace)
{
    for (const Design &d : kControls) {
        SCOPED_TRACE(d.name);
        QWidget *w = control(d.name);
        ASSERT_NE(w, nullptr);
        // Each control is measured with its own page current.
        showPage(d.page);
        // The control may sit anywhere below its page widget, for example inside a group box, not
        // only as a direct child.
        EXPECT_TRUE(window->windowTabPanel->widget(d.page)->isAncestorOf(w));
        EXPECT_EQ(platform::windowPosition(w), QPoint(d.left, d.top));
        EXPECT_EQ(w->size(), QSize(d.width, d.height));
        if (d.text) {
            EXPECT_EQ(textOf(w), QString::fromLatin1(d.text));
        }
    }
}

// On each of the six pages, including page 1 which has no listed controls, exactly the listed
// controls of that page are visible. The two highlight rectangles stay hidden on every page, as
// they are in the start state.
TEST_F(SidePanel, OnlyTheSelectedPagesControlsShow)
{
    for (int page : {kAbout, 1, kLog, kManual, kConnect, kPreferences}) {
        SCOPED_TRACE(page);
        showPage(page);
        for (const Design &d : kControls) {
            QWidget *w = control(d.name);
            const bool designHidden = w == window->RectangleArtNetConnectHighlight
                                      || w == window->RectangleLanBoxConnectHighlight;
            EXPECT_EQ(w->isVisible(), d.page == page && !designHidden) << d.name;
        }
    }
}

TEST_F(SidePanel, CreationOrderIsStackingOrder)
{
    // Among siblings a later control lies in front: each highlight lies behind its
    // button, the popup in front of its label, the Preferences labels in front of the group.
    for (size_t a = 0; a < std::size(kControls); ++a)
        for (size_t b = a + 1; b < std::size(kControls); ++b) {
            QWidget *first = control(kControls[a].name);
            QWidget *second = control(kControls[b].name);
            // Stacking order exists only among children of the same parent, so pairs with
            // different parents are skipped.
            if (first->parentWidget() != second->parentWidget())
                continue;
            // Qt keeps sibling widgets in children() in stacking order, with the last one on top,
            // and raise() or lower() reorder that list. The table's creation order must therefore
            // still match it.
            const QObjectList siblings = first->parentWidget()->children();
            // Every ordered pair is checked, not only neighbours, so a control raised out of place
            // is reported against each sibling it wrongly passes.
            EXPECT_LT(siblings.indexOf(first), siblings.indexOf(second)) << kControls[a].name << " / " << kControls[b].name;
        }

    // Shown, a highlight frames its button by 2 pixels on every side.
    for (auto [rect, button] : {std::pair<QWidget *, QWidget *>{window->RectangleLanBoxConnectHighlight,
                                                                 window->BevelButtonConnectLanBox},
                                {window->RectangleArtNetConnectHighlight, window->BevelButtonConnectArtNet}}) {
        // From the table: the LanBox highlight at (838, 553) sized 104 by 24 surrounds its button
        // at (840, 555) sized 100 by 20.
        EXPECT_EQ(platform::windowPosition(rect) + QPoint(2, 2), platform::windowPosition(button));
        EXPECT_EQ(rect->size(), button->size() + QSize(4, 4));
    }
}

TEST_F(SidePanel, TabWalksEachPagesControlsInTheirFocusOrder)
{
    // Save and Clear take the focus only once a line is logged.
    window->CheckBoxLog->setChecked(true);
    window->appendTextToLog(QStringLiteral("Red shaft: gearing set to 'up'"));
    window->activateWindow();
    // Key events made with qt_handleKeyEvent go through the window handle, so the main window has
    // to be the active window for Tab to move its focus.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(testsupport::waitUntil([&] { return QApplication::activeWindow() == window; }));

    const struct {
        int page;
        // The expected focus sequence when starting with no focus on the page.
        std::vector<QWidget *> order;
    } pages[] = {
        {kAbout, {window->BevelButtonOpenAboutInNewWindow, window->TextAreaAbout}},
        {kLog,
         {window->TextAreaLog, window->SaveButtonLog, window->ClearButtonLog, window->BevelButtonOpenLogInNewWindow,
          window->CheckBoxLog}},
        {kManual, {window->BevelButtonOpenManualInNewWindow, window->TextAreaManual}},
        // The LanBox group first, although it lies lower on the page.
        {kConnect,
         {window->LanBoxPortEF, window->LanBoxIPaddressEF, window->BevelButtonConnectLanBox, window->DMXdestinationsLB,
          window->PopupMenuArtNetStartAddress, window->BevelButtonConnectArtNet}},
        {kPreferences, {window->WheelSensitivitySlider}},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.page);
        showPage(p.page);
        // Clearing the focus means the first Tab lands on the page's first control in its focus
        // chain.
        if (QWidget *focused = window->focusWidget())
            focused->clearFocus();
        // From no focus on the page, Tab by Tab through its controls and round to the first.
        std::vector<QWidget *> walked;
        // One Tab more than there are controls, to check the wrap-around. On About, with two
        // controls, three Tabs give the button, the text area and the button again.
        for (size_t i = 0; i <= p.order.size(); ++i) {
            // Unlike sendEvent to a single widget, this lets the application choose the receiver
            // and handle Tab as it does for real key presses.
            qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier,
                              QStringLiteral("\t"), false, 1);
            qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier,
                              QStringLiteral("\t"), false, 1);
            walked.push_back(window->focusWidget());
        }
        std::vector<QWidget *> expected = p.order;
        expected.push_back(p.order.front());
        EXPECT_EQ(walked, expected);
    }
}

TEST_F(SidePanel, StartState)
{
    for (QPushButton *b : {window->BevelButtonConnectArtNet, window->BevelButtonConnectLanBox}) {
        EXPECT_EQ(b->text(), QStringLiteral("connect"));
        EXPECT_FALSE(b->isChecked());
    }
    EXPECT_TRUE(window->RectangleArtNetConnectHighlight->isHidden());
    EXPECT_TRUE(window->RectangleLanBoxConnectHighlight->isHidden());
    EXPECT_FALSE(window->CheckBoxLog->isChecked());
    // Save and Clear start disabled, which keeps them out of the Tab order until a line is logged.
    EXPECT_FALSE(window->SaveButtonLog->isEnabled());
    EXPECT_FALSE(window->ClearButtonLog->isEnabled());
    EXPECT_EQ(window->windowTabPanel->currentIndex(), kAbout);

    // The socket: no destination chosen, net 0, sub-net 0, universe 0, no port bound.
    cQFArtNetSocket_monoport &socket = *window->ArtNetSocket;
    EXPECT_EQ(socket.DMXdestinationIndex(), -1);
    EXPECT_EQ(socket.DMXdestinationNet(), 0);
    EXPECT_EQ(socket.DMXdestinationSubnet(), 0);
    EXPECT_EQ(socket.DMXdestinationUniverse(), 0);
    EXPECT_TRUE(socket.strictlyEnforceArtNetVersion);
    EXPECT_FALSE(socket.debugMode);
    EXPECT_FALSE(socket.IsConnected());
    EXPECT_EQ(socket.Port(), 0);
    // No message was recorded while the window opened, so the socket's start state produced no
    // error box.
    EXPECT_TRUE(dialogs->messages.isEmpty());

    cSlider *slider = window->WheelSensitivitySlider;
    // The wheel-sensitivity slider runs from 10 to 100 and starts at 50, moving 1 per line step
    // and 20 per page step.
    EXPECT_EQ(slider->minimum(), 10);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->lineStep(), 1);
    EXPECT_EQ(slider->pageStep(), 20);
    EXPECT_FALSE(slider->liveScroll());
    EXPECT_EQ(slider->Value(), 50);
}

TEST_F(SidePanel, DestinationsListHasSixFixedColumnsAndNeverSorts)
{
    showPage(kConnect);
    QTreeWidget *list = window->DMXdestinationsLB;
    ASSERT_EQ(list->columnCount(), 6);
    const QStringList headings{"IP Address", "Name", "O/P", "Net", "Subnet", "Universe"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(list->headerItem()->text(c), headings.at(c));
        // The first two columns, IP Address and Name, are not centred; the four numeric columns
        // from O/P on are centred.
        EXPECT_EQ(list->headerItem()->textAlignment(c) & Qt::AlignHCenter, c >= 2 ? Qt::AlignHCenter : 0);
    }
    EXPECT_FALSE(list->isHeaderHidden());
    EXPECT_FALSE(list->isSortingEnabled());
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(list->topLevelItemCount(), 0);

    // The first five columns take 25 %, 21 %, 12 %, 13 % and 14 % of the list less the
    // room of the vertical scroll bar, whether the bar shows or not; the sixth takes the
    // rest of the viewport, at least its 15 %.
    const int columns = list->viewport()->width() - list->verticalScrollBar()->sizeHint().width();
    const int shares[] = {25, 21, 12, 13, 14};
    QList<int> widths;
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(list->header()->sectionSize(c), columns * shares[c] / 100);
        EXPECT_EQ(list->header()->sectionResizeMode(c), QHeaderView::Fixed);
        widths << list->header()->sectionSize(c);
    }
    // The five fixed shares add up to 85 %, so the stretching sixth column gets at least the
    // remaining 15 %. A header length equal to the viewport width means there is no gap and no
    // horizontal overflow.
    EXPECT_GE(list->header()->sectionSize(5), columns * 15 / 100);
    EXPECT_EQ(list->header()->length(), list->viewport()->width());

    // Enough rows for the bar move none of the first five, and nothing overflows.
    for (int r = 0; r < 20; ++r)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("10.0.0.%1").arg(r)}));
    // The scroll bar appears only after layout, so the test waits for it before comparing widths.
    ASSERT_TRUE(testsupport::waitUntil([&] { return list->verticalScrollBar()->isVisible(); }));
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(list->header()->sectionSize(c), widths.at(c)) << c;
    EXPECT_GE(list->header()->sectionSize(5), columns * 15 / 100);
    EXPECT_EQ(list->header()->length(), list->viewport()->width());
}

TEST_F(SidePanel, DestinationHeadingsShowWholeAtTheirColumnWidths)
{
    showPage(kConnect);
    QTreeWidget *list = window->DMXdestinationsLB;
    QHeaderView *header = list->header();
    const QFontMetrics metrics(header->font());
    // Four rows fit the list; twelve bring the vertical scroll bar.
    for (const int rows : {4, 12}) {
        SCOPED_TRACE(rows);
        list->clear();
        for (int r = 0; r < rows; ++r)
            list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("10.0.0.%1").arg(r)}));
        // Waits until the bar's visibility matches the row count: hidden for 4 rows, shown for 12.
        ASSERT_TRUE(testsupport::waitUntil([&] { return list->verticalScrollBar()->isVisible() == (rows > 4); }));
        // The sixth column reaches the list's right edge, or the bar's left edge: no
        // blank strip after "Universe", in the heading or in a selected row's mark.
        EXPECT_EQ(header->sectionViewportPosition(5) + header->sectionSize(5), list->viewport()->width());
        for (int c = 0; c < list->columnCount(); ++c) {
            // Where the style draws a heading within its section.
            QStyleOptionHeader option;
            option.initFrom(header);
            option.rect = QRect(0, 0, header->sectionSize(c), header->height());
            option.text = list->headerItem()->text(c);
            option.textAlignment = Qt::Alignment(list->headerItem()->textAlignment(c));
            const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
            // The heading must fit both the width and the height of that area in the header's
            // font, with and without the scroll bar.
            EXPECT_LE(metrics.horizontalAdvance(option.text), label.width())
                << option.text.toStdString() << " in " << header->sectionSize(c) << " pixels";
            EXPECT_LE(metrics.height(), label.height()) << option.text.toStdString();
        }
    }
}

} // namespace
