#pragma once

// The bands of the bells in rounds, side by side, as the braid would draw its first row.

#include "colour/Colour.h"

#include <QWidget>

#include <vector>

class CBandPreview : public QWidget {
    Q_OBJECT

public:
    explicit CBandPreview(QWidget* parent = nullptr);

    void SetBands(std::vector<ColourRef> bands); // first bell at the left; repaints
    const std::vector<ColourRef>& Bands() const { return m_bands; }

    // The band under the widget's column `x`; -1 outside every band.
    int BandAt(int x) const;

    QSize sizeHint() const override { return {420, 90}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ColourRef> m_bands; // 0x00BBGGRR, first bell first
};

// 0x00BBGGRR as a QColor.
QColor ToQColor(ColourRef colour);
// A QColor as 0x00BBGGRR.
ColourRef FromQColor(const QColor& colour);
