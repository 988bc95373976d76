#pragma once
// A deterministic look: Fusion, a fixed palette and DejaVu Sans at pixel sizes, so the
// board's pixel coordinates and colours hold on any Linux desktop.

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace platform {

void applyLook();

// The font of a design: "System" and "Geneva" (and any other name) map to DejaVu Sans;
// size is in pixels, 0 meaning the default 13 px.
QFont designFont(const QString &name, int size, bool bold = false, bool italic = false);

// The window background and the dark tinge colours live with the canvas (canvas.h).

// A read-only text area's field: black text on white, and no selection shown while
// the area has no focus.
void applyTextFieldPalette(QWidget *area);

} // namespace platform
