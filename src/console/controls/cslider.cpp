#include "console/controls/cslider.h"

#include "platform/canvas.h"

cSlider::cSlider(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::valueChanged, this, [this] { ValueChanged.raise(*this); });
}

void cSlider::openControl()
{
    if (opened_)
        return;
    opened_ = true;
    Open.raise(*this);
}

void cSlider::showEvent(QShowEvent *event)
{
    openControl();
    QSlider::showEvent(event);
}

void cSlider::copyDesignFrom(const cSlider &source)
{
    setGeometry(source.geometry());
    setEnabled(!source.testAttribute(Qt::WA_ForceDisabled));
    setToolTip(source.toolTip());
    setOrientation(source.orientation());
    setTickPosition(source.tickPosition());
    setTickInterval(source.tickInterval());
    // Bindings last: copying the value must not run the copy's handler.
    setRange(source.minimum(), source.maximum());
    setSingleStep(source.singleStep());
    setPageStep(source.pageStep());
    setTracking(source.hasTracking());
    setValue(source.value());
    Open = source.Open;
    ValueChanged = source.ValueChanged;
    setVisible(!platform::isExplicitlyHidden(source));
}
