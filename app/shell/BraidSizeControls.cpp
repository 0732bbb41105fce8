#include "shell/BraidSizeControls.h"

#include "shell/config/BraidSize.h"
#include "shell/config/Defaults.h"

#include <QSpinBox>

namespace braidsize {

namespace {

constexpr int kFitPosition = kMaxZoom + 1; // the slider's right end, beyond the widest zoom
constexpr int kFitValue = kLeastBells - 1; // the Bells box's lowest value, shown as "Fit"

// The Bells box: "Fit" below 3; "Fit" (in any case) or 0 typed chooses Fit.
class CBellsBox : public QSpinBox {
protected:
    QValidator::State validate(QString& text, int& pos) const override {
        if (MeansFit(text))
            return QValidator::Acceptable;
        const QString typed = text.trimmed();
        if (!typed.isEmpty() && QStringLiteral("Fit").startsWith(typed, Qt::CaseInsensitive))
            return QValidator::Intermediate; // "f", "fi" on the way to "fit"
        return QSpinBox::validate(text, pos);
    }
    int valueFromText(const QString& text) const override {
        return MeansFit(text) ? kFitValue : QSpinBox::valueFromText(text);
    }

private:
    static bool MeansFit(const QString& text) {
        const QString typed = text.trimmed();
        return typed == QLatin1String("0") ||
               typed.compare(QLatin1String("Fit"), Qt::CaseInsensitive) == 0;
    }
};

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
    auto* box = new CBellsBox;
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
