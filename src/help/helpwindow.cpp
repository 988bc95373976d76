#include "help/helpwindow.h"

#include "app/app.h"
#include "help/aboutwindow.h"
#include "help/helptext.h"
#include "help/manualwindow.h"
#include "platform/input.h"
#include "platform/look.h"
#include "platform/menu.h"

#include <QLayout>
#include <QPalette>
#include <QWindow>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>

namespace {
// Stored places are applied as they are, also off every screen; this only keeps a
// damaged setting from overflowing the window system's coordinates.
constexpr int64_t kFarthestPlace = 1'000'000;

int placeFromSetting(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, -kFarthestPlace, kFarthestPlace));
}

int sizeFromSetting(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, HelpWindow::kMinimumSize, HelpWindow::kMaximumSize));
}
} // namespace

HelpWindow::HelpWindow(Design design)
    : platform::Window(kDesignWidth, kDesignHeight), design_(std::move(design))
{
}

HelpWindow::~HelpWindow()
{
    // Released without closing (at the very end of a run): the flag must not outlive it.
    if (open_ && App::exists())
        App::instance().*design_.openFlag = false;
}

QTextEdit *HelpWindow::textArea() const { return textArea_; }

QString HelpWindow::settingName(const char *which) const
{
    return design_.settingsPrefix + QLatin1Char('.') + QLatin1String(which);
}

void HelpWindow::build()
{
    Layout();
    CreateControls();
    AddMenuHandlers();
    // The text area opens before its window.
    textAreaOpened(textArea_);
    Event_Open();
    show();
}

void HelpWindow::Layout()
{
    setWindowTitle(design_.title);
    // Closing discards the window; the next request makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    platform::installMenuBar(this);
    setContentSize(kDesignWidth, kDesignHeight);
    setFixedContentSize(false);
    // The stored place is the outer frame, and so is the smallest size.
    setMinimumBounds(kMinimumSize, kMinimumSize);
    content()->setMaximumSize(kMaximumSize, kMaximumSize);
    // Until the window's layout has taken in the released design size, the window keeps
    // that size as its minimum, and a smaller stored size would be refused before the
    // window is shown.
    if (layout())
        layout()->activate();
}

void HelpWindow::CreateControls()
{
    textArea_ = new QTextEdit(content());
    registerControl(design_.textAreaName, textArea_);

    // The text area fills the window and follows every change of its size.
    auto *layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(textArea_);

    textArea_->setReadOnly(true);
    textArea_->setAcceptRichText(true);
    // Read-only, yet with an insertion point the keyboard moves, as in any document.
    textArea_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    textArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textArea_->setLineWrapMode(QTextEdit::WidgetWidth);
    textArea_->setFrameShape(QFrame::StyledPanel);
    textArea_->setFont(platform::designFont(QStringLiteral("System"), 0));
    platform::applyTextFieldPalette(textArea_);
    textArea_->setFocusPolicy(Qt::StrongFocus);
    textArea_->setTabChangesFocus(true);

    platform::onKeyDown(textArea_, [this](const QString &key) { return textAreaKeyDown(textArea_, key); });
}

void HelpWindow::AddMenuHandlers()
{
    platform::addMenuHandler(this, QStringLiteral("windowsMinimize"), [this] { return _windowsMinimize_Action(); });
    platform::addMenuHandler(this, QStringLiteral("WindowsClose"), [this] { return _WindowsClose_Action(); });
    platform::addMenuHandler(this, QStringLiteral("windowsZoom"), [this] { return _windowsZoom_Action(); });
    platform::onEnableMenuItems(this, [this] { Event_EnableMenuItems(); });
}

void HelpWindow::Event_Open()
{
    cQFpreferencesManager &prefs = *App::instance().preferences;
    const char *const kPlace[] = {"left", "top", "width", "height"};
    bool stored = true;
    for (const char *which : kPlace) {
        if (!prefs.hasKey(settingName(which))) {
            stored = false;
            break;
        }
    }

    if (stored) {
        setBounds(placeFromSetting(prefs.integerValue(settingName("left"))),
                  placeFromSetting(prefs.integerValue(settingName("top"))),
                  sizeFromSetting(prefs.integerValue(settingName("width"))),
                  sizeFromSetting(prefs.integerValue(settingName("height"))));
    } else {
        // The design size, with the frame's right edge inside the screen's top right corner.
        moveToTopRightCorner(kCornerInset);
    }

    App::instance().*design_.openFlag = true;
    open_ = true;
}

void HelpWindow::Event_Close()
{
    // All four on every close, so from the first close on the window reopens as it was.
    cQFpreferencesManager &prefs = *App::instance().preferences;
    prefs.setIntegerValue(settingName("left"), this->left());
    prefs.setIntegerValue(settingName("top"), this->top());
    prefs.setIntegerValue(settingName("width"), boundsSize().width());
    prefs.setIntegerValue(settingName("height"), boundsSize().height());

    App::instance().*design_.openFlag = false;
    open_ = false;
}

void HelpWindow::Event_EnableMenuItems()
{
    if (platform::MenuItem *zoom = platform::menuItem(QStringLiteral("WindowsZoom")))
        zoom->setEnabled(true);
}

bool HelpWindow::Event_KeyDown(const QString &key) { return help::consoleKeyDown(key); }

bool HelpWindow::_windowsMinimize_Action()
{
    showMinimized();
    return true;
}

bool HelpWindow::_WindowsClose_Action()
{
    closeWindow();
    return true;
}

bool HelpWindow::_windowsZoom_Action()
{
    showMaximized();
    return true;
}

void closeHelpWindows()
{
    if (AboutWindow::exists())
        AboutWindow::instance().closeWindow(true);
    if (ManualWindow::exists())
        ManualWindow::instance().closeWindow(true);
}
