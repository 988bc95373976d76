#pragma once
// Control sets: the board's per-dimmer and per-lamp controls are families of one kind
// that share a name and are told apart by an index. The window's layout makes one
// template per set (index 0); the board's builders make every real member as a copy.
//
// A set here is a factory: it holds the template's design values and event bindings as
// functions and applies exactly the same ones to every copy, then numbers the copy with
// the set's next index and registers it with the window under the set's name. So the
// k-th copy of a set carries index k, and the window finds it by name and index.

#include "console/controls/cclickablebevelbutton.h"
#include "console/controls/cdimmer.h"
#include "platform/shapes.h"
#include "platform/window.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstddef>
#include <functional>

class MainWindow;

// The index a set member carries; -1 for a control that belongs to no set.
int controlIndex(const QObject &control);
inline constexpr const char *kControlSetIndexProperty = "Index";
// Records a member's index: as the "Index" property, and where the shared handlers
// find it without a property lookup on every event.
void setControlIndex(QObject &control, int index);

// A label's text colour (the sets' labels carry theirs in the palette).
void setLabelTextColor(QLabel &label, const QColor &colour);
QColor labelTextColor(const QLabel &label);

template <typename Kind>
class ControlSet {
public:
    // construct: a fresh control on its design parent. design: every design value, in
    // the order the template takes them. bind: the set's event bindings. complete: the
    // kind's own last step of construction (a canvas opens), may be empty.
    struct Recipe {
        std::function<Kind *()> construct;
        std::function<void(Kind &)> design;
        std::function<void(Kind &)> bind;
        std::function<void(Kind &)> complete;
    };

    ControlSet(platform::Window &window, QString name, Recipe recipe)
        : window_(window), name_(std::move(name)), recipe_(std::move(recipe))
    {
    }

    const QString &name() const { return name_; }
    // The highest index the set holds; -1 before the template exists.
    int lastIndex() const { return lastIndex_; }

    // Made once, by the layout: index 0, registered before its design values.
    Kind *makeTemplate()
    {
        Kind *control = recipe_.construct();
        enrol(*control, 0);
        recipe_.design(*control);
        recipe_.bind(*control);
        if (recipe_.complete)
            recipe_.complete(*control);
        return control;
    }

    // A copy of the template, stored in the array slot equal to the index the set gave it.
    // The builders make members in index order and pass the index that order implies: a
    // copy numbered otherwise would make the shared handlers act on another dimmer than
    // the one on the screen, so a mismatch stops the program instead.
    template <size_t N>
    Kind *makeMemberInto(std::array<Kind *, N> &array, int expectedIndex)
    {
        Kind *control = makeMember();
        const int index = lastIndex_;
        if (index != expectedIndex || index >= static_cast<int>(N))
            qFatal("Control set %s numbered a copy %d where its builder expected %d (array of %d slots)",
                   qPrintable(name_), index, expectedIndex, static_cast<int>(N));
        array[static_cast<size_t>(index)] = control;
        return control;
    }

    // The member with that index, nullptr when the set holds none.
    Kind *member(int index) const
    {
        if (index < 0 || index > lastIndex_)
            return nullptr;
        return window_.control<Kind>(name_, index);
    }

private:
    // A copy of the template, numbered with the set's next index. The template must exist.
    Kind *makeMember()
    {
        Kind *control = recipe_.construct();
        recipe_.design(*control);
        recipe_.bind(*control);
        enrol(*control, lastIndex_ + 1);
        if (recipe_.complete)
            recipe_.complete(*control);
        return control;
    }

    void enrol(Kind &control, int index)
    {
        setControlIndex(control, index);
        window_.registerControl(name_, &control, index);
        lastIndex_ = index;
    }

    platform::Window &window_;
    QString name_;
    Recipe recipe_;
    int lastIndex_ = -1;
};

// The ten sets of the main window. It lives as a child of the window; the window's
// accessors (sliderType(i) and the like) and the board's builders reach it.
class ControlSets : public QObject {
    Q_OBJECT
public:
    explicit ControlSets(MainWindow &window);

    ControlSet<platform::Shape> tabType;
    ControlSet<QLabel> labelType;
    ControlSet<QCheckBox> lockType;
    ControlSet<cClickableBevelButton> onSwitchType;
    ControlSet<cClickableBevelButton> dimSwitchType;
    ControlSet<cClickableBevelButton> offSwitchType;
    ControlSet<cDimmer> sliderType;
    ControlSet<platform::Shape> borderType;
    ControlSet<platform::Shape> lampType;
    ControlSet<QLabel> lampLabelType;
};
