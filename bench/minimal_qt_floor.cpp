// The floor for the start-up figures: a Qt Widgets program of about Solbarra's size
// (a fixed window with a menu bar, a tab panel and a few hundred plain controls).
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Floor"));
    window.menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Quit"), &app, &QApplication::quit);
    auto *content = new QWidget(&window);
    content->setFixedSize(1000, 635);
    window.setCentralWidget(content);
    for (int i = 0; i < 24; ++i) {
        for (int k = 0; k < 3; ++k)
            (new QPushButton(content))->setGeometry(4 + 24 * i, 4 + 24 * k, 25, 25);
        (new QCheckBox(content))->move(7 + 24 * i, 160);
        (new QLabel(QString::number(i + 1), content))->move(5 + 24 * i, 183);
    }
    auto *tabs = new QTabWidget(content);
    tabs->setGeometry(532, 20, 448, 595);
    for (const char *page : {"About", "Stage", "Log", "Manual", "Connect", "Preferences"})
        tabs->addTab(new QWidget, QString::fromLatin1(page));
    window.show();
    return app.exec();
}
