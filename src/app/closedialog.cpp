#include "app/closedialog.h"

#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/look.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

namespace {

constexpr int kWidth = 354;
constexpr int kHeight = 90;
constexpr int kIconSize = 32;
constexpr int kFontPx = 12;

const QString kMessage = QStringLiteral("Save contents of log window before closing?");
const QString kSaveCaption = QStringLiteral("Save");
const QString kCancelCaption = QStringLiteral("Cancel");
const QString kDontSaveCaption = QStringLiteral("Don't Save");

CloseDialog *theDialog = nullptr;

CloseDialog::Responder &responder()
{
    static CloseDialog::Responder r;
    return r;
}

// Canvas1: the caution icon in its top left corner.
class CautionIconCanvas : public platform::Canvas {
public:
    using platform::Canvas::Canvas;

protected:
    void Event_Paint(platform::Graphics &g) override
    {
        const QPixmap icon = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kIconSize, kIconSize);
        g.drawPicture(icon, 0, 0);
    }
};

QPushButton *makeButton(QWidget *parent, const QString &caption, int left, int top)
{
    auto *button = new QPushButton(caption, parent);
    button->setGeometry(left, top, 80, 20);
    button->setFont(platform::designFont(QStringLiteral("System"), kFontPx));
    // Return belongs to the dialog (Save), never to the focused button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

CloseDialog &CloseDialog::instance()
{
    if (!theDialog)
        theDialog = new CloseDialog();
    return *theDialog;
}

bool CloseDialog::exists() { return theDialog != nullptr; }

void CloseDialog::destroyInstance()
{
    CloseDialog *d = theDialog;
    theDialog = nullptr;
    delete d;
}

void CloseDialog::setResponder(Responder r) { responder() = std::move(r); }

CloseDialog::CloseDialog() : platform::Window(kWidth, kHeight)
{
    Layout();
    CreateControls();
}

CloseDialog::~CloseDialog()
{
    if (quitLoop_)
        quitLoop_();
    if (theDialog == this)
        theDialog = nullptr;
}

void CloseDialog::Layout()
{
    setWindowTitle(QString());
    // A movable modal dialog without close, zoom or full-screen buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    // Fixed at the design size, so the design's minimum of 64 x 64 never comes into play.
    setContentSize(kWidth, kHeight);
}

void CloseDialog::CreateControls()
{
    QWidget *area = content();

    auto *canvas = new CautionIconCanvas(area);
    canvas->setGeometry(13, 13, kIconSize, kIconSize);
    canvas->openControl();
    Canvas1 = canvas;
    registerControl(QStringLiteral("Canvas1"), Canvas1);

    StaticText1 = new QLabel(kMessage, area);
    StaticText1->setGeometry(62, 13, 335, 19);
    StaticText1->setFont(platform::designFont(QStringLiteral("System"), kFontPx));
    StaticText1->setStyleSheet(QStringLiteral("color: black"));
    StaticText1->setTextInteractionFlags(Qt::NoTextInteraction);
    registerControl(QStringLiteral("StaticText1"), StaticText1);

    // Created in tab order; on screen they read Cancel, Don't Save, Save.
    SaveButton = makeButton(area, kSaveCaption, 258, 56);
    // Drawn as the default button; Return itself is caught by the dialog's key filter.
    SaveButton->setDefault(true);
    registerControl(QStringLiteral("SaveButton"), SaveButton);
    CancelButton = makeButton(area, kCancelCaption, 62, 56);
    registerControl(QStringLiteral("CancelButton"), CancelButton);
    DontSaveButton = makeButton(area, kDontSaveCaption, 159, 56);
    registerControl(QStringLiteral("DontSaveButton"), DontSaveButton);

    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButton_Action(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Action(); });
    connect(DontSaveButton, &QPushButton::clicked, this, [this] { DontSaveButton_Action(); });

    // Return and Escape are the dialog's, whichever control has the focus.
    installEventFilter(this);
    for (QWidget *w : {static_cast<QWidget *>(SaveButton), static_cast<QWidget *>(CancelButton),
                       static_cast<QWidget *>(DontSaveButton), content()})
        w->installEventFilter(this);
}

void CloseDialog::SaveButton_Action() { finish(Save); }
void CloseDialog::CancelButton_Action() { finish(Cancel); }
void CloseDialog::DontSaveButton_Action() { finish(DontSave); }

void CloseDialog::finish(int64_t pressed)
{
    answer = pressed;
    hide();
    if (quitLoop_)
        quitLoop_();
}

bool CloseDialog::Event_CancelClose(bool)
{
    // The window is never closed, only hidden: closing it any other way is Cancel.
    if (isVisible() || modal_)
        finish(Cancel);
    return true;
}

bool CloseDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
            return QObject::eventFilter(watched, event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            SaveButton->click();
            return true;
        case Qt::Key_Escape:
            CancelButton->click();
            return true;
        default:
            break;
        }
    }
    return platform::Window::eventFilter(watched, event);
}

void CloseDialog::ShowModal()
{
    if (modal_)
        return;
    modal_ = true;
    answer = Cancel;

    QEventLoop loop;
    bool done = false;
    quitLoop_ = [&loop, &done] {
        done = true;
        loop.quit();
    };

    show();
    activateWindow();
    SaveButton->setFocus();

    if (responder() || platform::hasDialogResponder()) {
        QPointer<CloseDialog> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->answerThroughResponders();
        });
    }
    QPointer<CloseDialog> alive(this);
    if (!done)
        loop.exec();
    if (!alive)
        return; // released while showing; the loop was ended by the destructor

    quitLoop_ = nullptr;
    modal_ = false;
}

void CloseDialog::answerThroughResponders()
{
    if (!modal_)
        return;
    if (responder()) {
        responder()(*this);
    } else {
        platform::MessageDialogSpec spec;
        spec.message = kMessage;
        spec.actionButton = kSaveCaption;
        spec.cancelButton = kCancelCaption;
        spec.alternateButton = kDontSaveCaption;
        const QString pressed = platform::showMessageDialog(spec);
        if (pressed == kSaveCaption)
            SaveButton->click();
        else if (pressed == kDontSaveCaption)
            DontSaveButton->click();
        else
            CancelButton->click();
    }
    if (modal_ && isVisible())
        finish(Cancel);
}
