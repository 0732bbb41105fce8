#pragma once

// The Controls toolbar's say in the braid's size: the Zoom slider's Fit position beyond 20 and
// the Bells box (Fit, or 3 to 33 bells), with the texts they show.
//   ZoomAtPosition(12) → 12, ZoomAtPosition(21) → kFitZoom;  ZoomText(kFitZoom) → "Fit"

#include <QString>

class QSpinBox;

namespace braidsize {

int ZoomAtPosition(int position); // the slider's position as a "Zoom" value
int ZoomPosition(int zoom);       // the position that shows a "Zoom" value
int ZoomPositions();              // the slider's last position: Fit
QString ZoomText(int zoom);       // "12", or "Fit"

// The Bells box showing `bells` ("Bells" as ReadBells gives it): "Fit" at its lowest value.
QSpinBox* MakeBellsBox(int bells);
int BellsAtValue(int value); // the box's value as a "Bells" value: Fit, or 3 to 33

} // namespace braidsize
