#pragma once
// The whole board in a running application, with the user-action log switched on and
// a few shortcuts to the board's controls. Header-only, like appfixture.h.

#include "appfixture.h"

#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"
#include "console/controls/rotarycontrolclass.h"
#include "platform/input.h"
#include "platform/shapes.h"

#include <QCheckBox>
#include <QStringList>
#include <QTextEdit>
#include <array>
#include <utility>
#include <vector>

// Records every level the board hands to its stage lamps, with every lever's value at
// that moment, so a test can see the order in which the chain ran.
class RecordingApp : public App {
public:
    struct Send {
        int64_t dimmer;
        int64_t level;
        std::array<int, 25> levers; // slot d: lever d's value when the send happened
    };
    void setLamp(int64_t lamp, int64_t level) override
    {
        Send s{lamp, level, {}};
        if (MainWindow::exists())
            for (size_t d = 1; d <= 24; ++d)
                if (cDimmer *lever = MainWindow::instance().slider[d])
                    s.levers[d] = lever->value();
        sends.push_back(s);
        App::setLamp(lamp, level);
    }
    std::vector<Send> sends;
};

class BoardFixture : public testsupport::AppFixture {
protected:
    void SetUp() override
    {
        home = std::make_unique<testsupport::TempConfigHome>();
        dialogs = std::make_unique<testsupport::DialogRecorder>();
        auto recording = std::make_unique<RecordingApp>();
        recorder = recording.get();
        app = std::move(recording);
        app->open();
        beforeWindowOpens();
        window = &MainWindow::instance();
        // No tooltip window may catch a click, and no test depends on the real keyboard.
        app->showTT = false;
        platform::setShiftKeyForTesting(0);
        if (window->CheckBoxLog)
            window->CheckBoxLog->setChecked(true);
    }
    void TearDown() override
    {
        platform::setShiftKeyForTesting(-1);
        AppFixture::TearDown();
    }

    // Lines logged since the last call.
    QStringList takeLog()
    {
        if (!window->TextAreaLog)
            return {};
        const QString text = window->TextAreaLog->toPlainText();
        QStringList lines = text.mid(logRead_).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        logRead_ = text.size();
        return lines;
    }

    cDimmer &lever(int d) { return *window->slider[static_cast<size_t>(d)]; }
    QCheckBox &lockOf(int d) { return *window->lock[static_cast<size_t>(d)]; }
    void clickOn(int i) { window->onSwitch[static_cast<size_t>(i)]->click(); }
    void clickDim(int i) { window->dimSwitch[static_cast<size_t>(i)]->click(); }
    void clickOff(int i) { window->offSwitch[static_cast<size_t>(i)]->click(); }
    // The sends recorded since the last call.
    std::vector<RecordingApp::Send> takeSends() { return std::exchange(recorder->sends, {}); }
    int64_t lampLevel(int d) const { return app->level[static_cast<size_t>(d)]; }
    QColor lampColour(int d) const { return window->lamp[static_cast<size_t>(d)]->fillColor(); }

    RecordingApp *recorder = nullptr;

private:
    qsizetype logRead_ = 0;
};
