#pragma once
// The running application with the log in reach: "Log User Actions" ticked, the save
// dialog answered from `chosen` (a path in a temporary folder, or "" for a cancel), and
// the log window and close dialog released after each test.

#include "app/closedialog.h"
#include "app/logwindow.h"
#include "appfixture.h"
#include "platform/filedialog.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>

namespace testsupport {

class LogFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_NE(window->TextAreaLog, nullptr);
        ASSERT_NE(window->CheckBoxLog, nullptr);
        window->CheckBoxLog->setChecked(true);
        chosen = folder.filePath(QStringLiteral("log.txt"));
        platform::setSaveFileResponder([this](const QString &, const QString &) {
            ++asked;
            return chosen;
        });
    }

    void TearDown() override
    {
        platform::setSaveFileResponder(nullptr);
        CloseDialog::setResponder(nullptr);
        CloseDialog::destroyInstance();
        LogWindow::destroyInstance();
        AppFixture::TearDown();
    }

    QString mainText() const { return window->TextAreaLog->toPlainText(); }

    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What follows the header's row of asterisks in a saved file.
    static QByteArray bodyOf(const QByteArray &file)
    {
        const QByteArray mark = "***************\n\n";
        const int at = file.indexOf(mark);
        return at < 0 ? QByteArray("<no header>") : file.mid(at + mark.size());
    }

    QTemporaryDir folder;
    QString chosen;
    int asked = 0;
};

} // namespace testsupport
