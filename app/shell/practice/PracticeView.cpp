#include "shell/practice/PracticeView.h"

#include "practice/Score.h"
#include "shell/practice/PracticeSession.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

QColor CPracticeView::MarkColour(double errorMs, bool clash) {
    if (clash)
        return QColor(150, 40, 200); // purple: nearer another bell's place
    const double size = std::abs(errorMs);
    if (size <= practice::kGoodMs)
        return QColor(30, 160, 60); // green
    if (size <= practice::kFairMs)
        return QColor(230, 160, 0); // amber
    return QColor(210, 40, 40);     // red
}

CPracticeView::CPracticeView(const CPracticeSession& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("practiceView"));
    setMinimumSize(360, 280);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus); // the keys go to the practice window
}

void CPracticeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(250, 250, 246));
    const practice::CPracticeEngine& engine = m_session.Engine();
    const practice::CRowSource& rows = engine.Rows();
    const int stage = engine.Settings().stage;
    const double blowMs = engine.Settings().blowMs;
    const std::vector<int>& mine = engine.Settings().bells;

    const int traceWidth = 120;
    const QRectF braid(16, 12, width() - traceWidth - 40, height() - 24);
    const QRectF trace(braid.right() + 16, braid.top(), traceWidth, braid.height() - 16);
    const double column = braid.width() / std::max(stage, 1);
    const double rowHeight = braid.height() / kRowsShown;
    const std::int64_t last = std::min(rows.Made(), engine.RowNow());
    const std::int64_t first = std::max<std::int64_t>(1, last - kRowsShown + 1);
    const auto x = [&](int place) { return braid.left() + (place + 0.5) * column; };
    const auto y = [&](std::int64_t row) { return braid.top() + (row - first + 0.5) * rowHeight; };

    // The row being rung, shaded; handstroke rows carry a faint tick at the left.
    painter.fillRect(
        QRectF(braid.left(), y(engine.RowNow()) - rowHeight / 2, braid.width(), rowHeight),
        QColor(232, 238, 250));
    for (std::int64_t row = first; row <= last; ++row)
        if (row % 2 == 1)
            painter.fillRect(QRectF(braid.left() - 8, y(row) - 1, 5, 2), QColor(150, 150, 150));

    // The bands: every bell through its places, the ringer's thick and dark.
    for (int bell = 0; bell < stage; ++bell) {
        const bool ringers = std::find(mine.begin(), mine.end(), bell) != mine.end();
        QPainterPath band;
        for (std::int64_t row = first; row <= last; ++row) {
            const touch::Row& bells = rows.RowAt(row);
            const auto at = std::find(bells.begin(), bells.end(), bell) - bells.begin();
            const QPointF point(x(static_cast<int>(at)), y(row));
            row == first ? band.moveTo(point) : band.lineTo(point);
        }
        painter.setPen(
            QPen(ringers ? QColor(20, 60, 160) : QColor(190, 190, 200), ringers ? 4 : 1.5));
        painter.drawPath(band);
    }

    // The marks of the ringer's blows on the rows shown.
    const std::vector<practice::Blow>& blows = engine.Blows();
    for (const practice::Blow& blow : blows) {
        if (blow.row < first || blow.row > last)
            continue;
        const double cx = x(blow.place);
        if (blow.Missed()) {
            painter.setPen(QPen(QColor(210, 40, 40), 2));
            painter.drawLine(QPointF(cx - 6, y(blow.row) - 6), QPointF(cx + 6, y(blow.row) + 6));
            painter.drawLine(QPointF(cx - 6, y(blow.row) + 6), QPointF(cx + 6, y(blow.row) - 6));
            continue;
        }
        const double offset = std::clamp(blow.ErrorMs() / blowMs, -1.0, 1.0) * column;
        const QPointF centre(cx + offset, y(blow.row));
        painter.setPen(QPen(QColor(60, 60, 60), 1));
        painter.drawLine(QPointF(cx, centre.y()), centre);
        painter.setBrush(MarkColour(blow.ErrorMs(), blow.clash));
        painter.drawEllipse(centre, 5.5, 5.5);
    }

    // The trace: the last 24 blows, oldest at the top, ±one blow across.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    painter.drawRect(trace);
    painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    painter.drawLine(QPointF(trace.center().x(), trace.top()),
                     QPointF(trace.center().x(), trace.bottom()));
    const std::size_t shown = std::min<std::size_t>(blows.size(), kTraceBlows);
    const double step = trace.height() / kTraceBlows;
    for (std::size_t k = 0; k < shown; ++k) {
        const practice::Blow& blow = blows[blows.size() - shown + k];
        const double ty = trace.top() + (static_cast<double>(k) + 0.5) * step;
        if (blow.Missed()) {
            painter.setPen(QPen(QColor(210, 40, 40), 1));
            painter.drawText(QRectF(trace.left(), ty - step / 2, trace.width(), step),
                             Qt::AlignCenter, QStringLiteral("×"));
            continue;
        }
        const double dx = std::clamp(blow.ErrorMs() / blowMs, -1.0, 1.0) * (trace.width() / 2 - 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(MarkColour(blow.ErrorMs(), blow.clash));
        painter.drawRect(QRectF(std::min(trace.center().x(), trace.center().x() + dx),
                                ty - step * 0.35, std::max(std::abs(dx), 1.5), step * 0.7));
    }
    painter.setPen(QColor(90, 90, 90));
    painter.drawText(QRectF(trace.left(), trace.bottom() + 2, trace.width(), 14),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("early"));
    painter.drawText(QRectF(trace.left(), trace.bottom() + 2, trace.width(), 14),
                     Qt::AlignRight | Qt::AlignTop, QStringLiteral("late"));
}
