/*
 * Passes QSlider value changes to ValueChanged and raises Open once, either at openControl or on
 * first show.
 */
#include "console/controls/cslider.h"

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
