#include "tools/tintrax/BandPreview.h"

#include <QPainter>

QColor ToQColor(ColourRef colour) {
    return QColor(static_cast<int>(RedOf(colour)), static_cast<int>(GreenOf(colour)),
                  static_cast<int>(BlueOf(colour)));
}

ColourRef FromQColor(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return MakeColourRef(rgb.red(), rgb.green(), rgb.blue());
}

CBandPreview::CBandPreview(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(40);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CBandPreview::SetBands(std::vector<ColourRef> bands) {
    m_bands = std::move(bands);
    update();
}

int CBandPreview::BandAt(int x) const {
    if (m_bands.empty() || x < 0 || x >= width())
        return -1;
    // Band k covers the columns from k × width / n up to the next band's first column.
    const qint64 n = static_cast<qint64>(m_bands.size());
    return static_cast<int>((static_cast<qint64>(x) * n) / width());
}

void CBandPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const qint64 n = static_cast<qint64>(m_bands.size());
    for (qint64 k = 0; k < n; ++k) {
        // Edges in whole columns, so every column belongs to exactly one band.
        const int left = static_cast<int>((k * width() + n - 1) / n);
        const int right = static_cast<int>(((k + 1) * width() + n - 1) / n);
        painter.fillRect(left, 0, right - left, height(), ToQColor(m_bands[k]));
    }
}
