// The keyboard's wheel step: the Preferences page's slider stores it, the console keys
// read it at every press.

#include "mainwindow/mainwindow.h"

#include "app/app.h"
#include "console/controls/cslider.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kSensitivityKey = QStringLiteral("corvane.sensitivity");
constexpr int64_t kDefaultStep = 5;
constexpr int kSliderPerStep = 10;
// A hand-edited setting may hold anything. The slider shows it within its own range;
// the keys take it as it is (0 turns nothing, a negative step turns the other way), held
// within bounds where negating it and adding it to a wheel's angle stay defined.
constexpr int64_t kMaxStepDegrees = 1'000'000;

} // namespace

int MainWindow::keyboardWheelStep() const
{
    cQFpreferencesManager *prefs = App::instance().preferences.get();
    if (!prefs || !prefs->hasKey(kSensitivityKey))
        return static_cast<int>(kDefaultStep);
    return static_cast<int>(std::clamp<int64_t>(prefs->integerValue(kSensitivityKey), -kMaxStepDegrees,
                                                kMaxStepDegrees));
}

void MainWindow::WheelSensitivitySlider_Open(cSlider &slider)
{
    cQFpreferencesManager &prefs = *App::instance().preferences;
    int64_t value = kDefaultStep * kSliderPerStep;
    if (prefs.hasKey(kSensitivityKey)) {
        // Clamped before the product, which the slider would clamp to its range anyway.
        const int64_t lowest = slider.minimum() / kSliderPerStep - 1;
        const int64_t highest = slider.maximum() / kSliderPerStep + 1;
        value = std::clamp<int64_t>(prefs.integerValue(kSensitivityKey), lowest, highest) * kSliderPerStep;
    }
    // Showing the stored step must not store it back: a hand-edited 0 would become 1.
    pSensitivityOpening = true;
    slider.setValue(static_cast<int>(value));
    pSensitivityOpening = false;
}

void MainWindow::WheelSensitivitySlider_ValueChanged(cSlider &slider)
{
    if (pSensitivityOpening)
        return;
    const auto step = static_cast<int64_t>(std::round(slider.Value() / static_cast<double>(kSliderPerStep)));
    App::instance().preferences->setIntegerValue(kSensitivityKey, step);
}
