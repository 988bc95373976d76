#include "app/logwindow.h"

#include "app/app.h"
#include "app/logtext.h"
#include "mainwindow/mainwindow.h"
#include "platform/input.h"
#include "platform/look.h"
#include "platform/menu.h"
#include "platform/shapes.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <cstdint>

namespace {

LogWindow *theWindow = nullptr;

constexpr int kDesignWidth = 350;
constexpr int kDesignHeight = 400;
constexpr int kMinimumSize = 200;
constexpr int kMaximumSize = 32000;
// The default place lies this far inside the top right corner of the screen.
constexpr int kCornerInset = 20;
// The bar along the bottom edge, its left edge one pixel outside the window.
constexpr int kPlacardLeft = -1;
constexpr int kPlacardWidth = 352;
constexpr int kPlacardHeight = 42;
// The placard's top lies this far above the bottom edge (359 in the 400-pixel design).
constexpr int kPlacardRise = kDesignHeight - 359;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 20;
constexpr int kButtonTop = 369 - 359; // in the placard
constexpr int kSaveLeft = 12 - kPlacardLeft;
constexpr int kClearLeft = 106 - kPlacardLeft;
// A damaged setting must not overflow the window system's coordinates.
constexpr int64_t kFarthestPlace = 1'000'000;

const QString kLeftKey = QStringLiteral("window.log.left");
const QString kTopKey = QStringLiteral("window.log.top");

void enableMenuItem(const QString &name)
{
    if (platform::MenuItem *item = platform::menuItem(name))
        item->setEnabled(true);
}

QPushButton *makeButton(QWidget *parent, const QString &caption, int left)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(left, kButtonTop, kButtonWidth, kButtonHeight);
    button->setFont(platform::designFont(QStringLiteral("Geneva"), 0));
    button->setAutoDefault(false);
    button->setDefault(false);
    button->setEnabled(false);
    return button;
}

} // namespace

LogWindow &LogWindow::instance()
{
    if (!theWindow) {
        theWindow = new LogWindow();
        theWindow->Layout();
        theWindow->CreateControls();
        theWindow->AddMenuHandlers();
        theWindow->Event_Open();
        theWindow->show();
    }
    return *theWindow;
}

bool LogWindow::exists() { return theWindow != nullptr; }

void LogWindow::destroyInstance()
{
    LogWindow *w = theWindow;
    theWindow = nullptr;
    delete w;
}

void LogWindow::closeIfOpen()
{
    if (theWindow)
        theWindow->closeWindow(true);
}

LogWindow::LogWindow() : platform::Window(kDesignWidth, kDesignHeight) {}

LogWindow::~LogWindow()
{
    if (theWindow == this) {
        theWindow = nullptr;
        // Released without closing: the flag must not outlive the window.
        if (App::exists())
            App::instance().windowIsOpenLog = false;
    }
}

void LogWindow::Layout()
{
    setWindowTitle(QStringLiteral("Log"));
    // Closing discards the window; the next request makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    platform::installMenuBar(this);
    setContentSize(kDesignWidth, kDesignHeight);
    setFixedContentSize(false);
    setMinimumContentSize(kMinimumSize, kMinimumSize);
    content()->setMaximumSize(kMaximumSize, kMaximumSize);
}

void LogWindow::CreateControls()
{
    QWidget *area = content();

    Placard2 = new QFrame(area);
    Placard2->setFrameShape(QFrame::StyledPanel);
    Placard2->setFrameShadow(QFrame::Raised);
    Placard2->setAutoFillBackground(true);
    registerControl(QStringLiteral("Placard2"), Placard2);

    SaveButtonLog = makeButton(Placard2, QStringLiteral("Save..."), kSaveLeft);
    registerControl(QStringLiteral("SaveButtonLog"), SaveButtonLog);
    ClearButtonLog = makeButton(Placard2, QStringLiteral("Clear"), kClearLeft);
    registerControl(QStringLiteral("ClearButtonLog"), ClearButtonLog);

    TextAreaLog = new QTextEdit(area);
    registerControl(QStringLiteral("TextAreaLog"), TextAreaLog);
    logtext::applyDesign(TextAreaLog);
    TextAreaLog->setFocusPolicy(Qt::StrongFocus);
    placeControls();

    connect(SaveButtonLog, &QPushButton::clicked, this, [this] { SaveButtonLog_Action(); });
    platform::onMouseExit(SaveButtonLog, [this] { SaveButtonLog_MouseExit(); });
    platform::onMouseEnter(SaveButtonLog, [this] { SaveButtonLog_MouseEnter(); });
    platform::onMouseExit(ClearButtonLog, [this] { ClearButtonLog_MouseExit(); });
    platform::onMouseEnter(ClearButtonLog, [this] { ClearButtonLog_MouseEnter(); });
    connect(ClearButtonLog, &QPushButton::clicked, this, [this] { ClearButtonLog_Action(); });
    platform::onKeyDown(TextAreaLog, [this](const QString &key) { return TextAreaLog_KeyDown(key); });

    area->installEventFilter(this);
}

void LogWindow::placeControls()
{
    // The text area follows every edge; the bar and its buttons keep their distance to
    // the left and bottom edges and do not widen.
    const QSize size = content()->size();
    TextAreaLog->setGeometry(0, 0, size.width(), size.height() - kPlacardRise);
    Placard2->setGeometry(kPlacardLeft, size.height() - kPlacardRise, kPlacardWidth, kPlacardHeight);
}

bool LogWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == content() && event->type() == QEvent::Resize && TextAreaLog) {
        placeControls();
        Event_Resized();
    }
    return platform::Window::eventFilter(watched, event);
}

void LogWindow::AddMenuHandlers()
{
    platform::addMenuHandler(this, QStringLiteral("EditClear"), [this] { return _EditClear_Action(); });
    platform::addMenuHandler(this, QStringLiteral("EditCopy"), [this] { return _EditCopy_Action(); });
    platform::addMenuHandler(this, QStringLiteral("windowsMinimize"), [this] { return _windowsMinimize_Action(); });
    platform::addMenuHandler(this, QStringLiteral("WindowsClose"), [this] { return _WindowsClose_Action(); });
    platform::addMenuHandler(this, QStringLiteral("windowsZoom"), [this] { return _windowsZoom_Action(); });
    platform::onEnableMenuItems(this, [this] { Event_EnableMenuItems(); });
}

void LogWindow::Event_Open()
{
    cQFpreferencesManager *prefs = App::instance().preferences.get();
    // Only the place: the window always opens at its design size.
    if (prefs && prefs->hasKey(kLeftKey) && prefs->hasKey(kTopKey))
        moveTo(static_cast<int>(std::clamp<int64_t>(prefs->integerValue(kLeftKey), -kFarthestPlace, kFarthestPlace)),
               static_cast<int>(std::clamp<int64_t>(prefs->integerValue(kTopKey), -kFarthestPlace, kFarthestPlace)));
    else
        moveToTopRightCorner(kCornerInset);

    if (MainWindow::exists() && MainWindow::instance().TextAreaLog) {
        const QString mainText = MainWindow::instance().TextAreaLog->toPlainText();
        if (!mainText.isEmpty()) {
            logtext::setText(TextAreaLog, mainText);
            scrollToEnd();
            ClearButtonLog->setEnabled(true);
            SaveButtonLog->setEnabled(true);
        }
    }
    App::instance().windowIsOpenLog = true;
}

void LogWindow::Event_Close()
{
    if (cQFpreferencesManager *prefs = App::instance().preferences.get()) {
        prefs->setIntegerValue(kLeftKey, left());
        prefs->setIntegerValue(kTopKey, top());
    }
    App::instance().windowIsOpenLog = false;
    // From now on a request makes a new window; this one is released after the close.
    if (theWindow == this)
        theWindow = nullptr;
}

void LogWindow::Event_Resized() { scrollToEnd(); }

bool LogWindow::Event_KeyDown(const QString &key)
{
    return MainWindow::exists() && MainWindow::instance().handleKeyDown(key);
}

void LogWindow::scrollToEnd() { logtext::scrollToEnd(TextAreaLog); }

void LogWindow::appendTextToLog(const QString &text)
{
    if (text.isEmpty())
        return;
    logtext::appendLine(TextAreaLog, text);
    SaveButtonLog->setEnabled(true);
    ClearButtonLog->setEnabled(true);
}

void LogWindow::clearLog()
{
    logtext::setText(TextAreaLog, QString());
    SaveButtonLog->setEnabled(false);
    ClearButtonLog->setEnabled(false);
}

void LogWindow::SaveButtonLog_Action()
{
    // Only a log that reached its file counts as saved: after a cancel or a failure
    // the Save buttons stay as they were, so saving is one click away.
    if (!App::instance().SaveLogFile(TextAreaLog->toPlainText()))
        return;
    SaveButtonLog->setEnabled(false);
    if (MainWindow::exists() && MainWindow::instance().SaveButtonLog)
        MainWindow::instance().SaveButtonLog->setEnabled(false);
}

void LogWindow::SaveButtonLog_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Save log as text file")); }
void LogWindow::SaveButtonLog_MouseExit() {}
void LogWindow::ClearButtonLog_MouseEnter() { App::showTooltipBesideMouse(QStringLiteral("Clear log text")); }
void LogWindow::ClearButtonLog_MouseExit() {}

void LogWindow::ClearButtonLog_Action()
{
    clearLog();
    // Empties the main log, resets its buttons and flag, and clears this window again.
    if (MainWindow::exists())
        MainWindow::instance().clearLog();
}

bool LogWindow::TextAreaLog_KeyDown(const QString &key)
{
    // Up and down scroll the text; every other key is offered to the board first.
    const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (code == 30 || code == 31)
        return false;
    return MainWindow::exists() && MainWindow::instance().handleKeyDown(key);
}

bool LogWindow::editCopyEnabled() const { return TextAreaLog->textCursor().hasSelection(); }
bool LogWindow::editClearEnabled() const { return !TextAreaLog->document()->isEmpty(); }

void LogWindow::Event_EnableMenuItems()
{
    if (editCopyEnabled())
        enableMenuItem(QStringLiteral("EditCopy"));
    if (editClearEnabled())
        enableMenuItem(QStringLiteral("EditClear"));
    enableMenuItem(QStringLiteral("WindowsZoom"));
}

bool LogWindow::_EditClear_Action()
{
    // This window's copy only: the main log, its buttons and the dirty flag stay.
    logtext::setText(TextAreaLog, QString());
    SaveButtonLog->setEnabled(false);
    ClearButtonLog->setEnabled(false);
    return false;
}

bool LogWindow::_EditCopy_Action()
{
    QApplication::clipboard()->setText(TextAreaLog->textCursor().selectedText().replace(QChar(0x2029), QLatin1Char('\n')));
    return false;
}

bool LogWindow::_windowsMinimize_Action()
{
    showMinimized();
    return true;
}

bool LogWindow::_WindowsClose_Action()
{
    closeWindow();
    return true;
}

bool LogWindow::_windowsZoom_Action()
{
    showMaximized();
    return true;
}
