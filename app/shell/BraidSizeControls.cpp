#include "shell/BraidSizeControls.h"

#include "shell/config/BraidSize.h"
#include "shell/config/Defaults.h"

#include <QSpinBox>

namespace braidsize {

namespace {

constexpr int kFitPosition = kMaxZoom + 1; // the slider's right end, beyond the widest zoom
constexpr int kFitValue = kLeastBells - 1; // the Bells box's lowest value, shown as "Fit"

} // namespace

int ZoomAtPosition(int position) {
    return position >= kFitPosition ? kFitZoom : ZoomInRange(position);
}

int ZoomPosition(int zoom) {
    return zoom == kFitZoom ? kFitPosition : ZoomInRange(zoom);
}

int ZoomPositions() {
    return kFitPosition;
}

QString ZoomText(int zoom) {
    return zoom == kFitZoom ? QStringLiteral("Fit") : QString::number(zoom);
}

QSpinBox* MakeBellsBox(int bells) {
    auto* box = new QSpinBox;
    box->setRange(kFitValue, kMostBells);
    box->setSpecialValueText(QStringLiteral("Fit"));
    box->setValue(bells == kFitBells ? kFitValue : bells);
    box->setToolTip(QStringLiteral("Bells rung: Fit rings as many as the view holds at the zoom, "
                                   "or 8 at Zoom Fit"));
    return box;
}

int BellsAtValue(int value) {
    return BellsInRange(value);
}

} // namespace braidsize
