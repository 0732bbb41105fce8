/*
 * Paints the practice. A braid shows the last kRowsShown rows in the main braid's colours, with a
 * mark on each of the ringer's blows on those rows, offset left when early and right when late. At
 * the right, a trace shows the last kTraceBlows blows. Layout computes a Frame from the widget
 * size and the engine's rows. CellIn, MarkIn and RadiusIn take a Frame, so paintEvent builds it
 * once, while Cell, MarkCentre and MarkRadius build it again on each call. Legend's swatches come
 * from MarkColour, so they match the marks.
 */
#include "shell/practice/PracticeView.h"

#include "braid/BellNumbers.h"
#include "braid/Braid.h"
#include "common/Strokes.h"
#include "practice/Score.h"
#include "shell/practice/PracticeSession.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The braid's own colours for `stage` bells in rounds, `followed` in a followed bell's: a
// model built from the settings, so the practice looks as the window's braid does.
std::vector<std::uint32_t> BraidColours(int stage, const std::vector<int>& followed) {
    // There is one colour per bell in rounds; a bell with no table entry keeps 0, entries outside
    // the stage are ignored, and a negative stage gives an empty list.
    CBraid braid;
    CFollowSet set;
    for (const int bell : followed)
        set.Add(bell);
    braid.SetFollowed(set);
    braid.RebuildNone(stage);
    std::vector<std::uint32_t> colours(static_cast<std::size_t>(std::max(stage, 0)), 0);
    for (const BellColour& entry : braid.Table())
        if (entry.bell >= 0 && entry.bell < stage)
            colours[static_cast<std::size_t>(entry.bell)] = entry.colour;
    return colours;
}

// The low byte is red: 0x00FF8000 gives red 0, green 0x80, blue 0xFF.
QColor BandColour(std::uint32_t colour) { // from 0x00BBGGRR
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace

// A clash takes precedence over the error's size. Both bounds are inclusive, so an error of
// exactly kGoodMs is still green.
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
    : QWidget(parent), m_session(session),
      m_colours(
          BraidColours(session.Engine().Settings().stage, session.Engine().Settings().bells)) {
    setObjectName(QStringLiteral("practiceView"));
    setMinimumSize(360, 280);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus); // the keys go to the practice window
}

// The width left of the trace, less margins, is shared by the places, capped at 2.5 row heights,
// and centred. With width 600 the room is 424; at stage 8 that is 53 per place. With rows 20 high
// the cap of 50 wins, so the braid is 400 wide and starts at 24 + 12 = 36.
CPracticeView::Frame CPracticeView::Layout() const {
    const practice::CPracticeEngine& engine = m_session.Engine();
    const int stage = std::max(engine.Settings().stage, 1);
    // The braid in the middle of the room left of the trace, its bands at most two and a half
    // times as wide as a row is high, so the rows read as changes and not as stripes.
    const int traceWidth = 120;
    Frame frame;
    // The 24 pixels are a 12-pixel margin above and below.
    frame.rowHeight = (height() - 24.0) / kRowsShown;
    const double room = width() - traceWidth - 56.0;
    frame.column = std::min(room / stage, 2.5 * frame.rowHeight);
    frame.braid = QRectF(24 + (room - frame.column * stage) / 2, 12, frame.column * stage,
                         frame.rowHeight * kRowsShown);
    frame.trace = QRectF(width() - traceWidth - 16.0, frame.braid.top(), traceWidth,
                         frame.braid.height() - 16);
    // Ends at the lesser of the rows made and the row being rung; starts at row 1 or later and
    // shows up to kRowsShown rows.
    frame.last = std::min(engine.Rows().Made(), engine.RowNow());
    frame.first = std::max<std::int64_t>(1, frame.last - kRowsShown + 1);
    return frame;
}

QRectF CPracticeView::Cell(std::int64_t row, int place) const {
    return CellIn(Layout(), row, place);
}

QPointF CPracticeView::MarkCentre(const practice::Blow& blow) const {
    return MarkIn(Layout(), blow);
}

// Place 0 is the leftmost column, and rows are counted down from frame.first.
QRectF CPracticeView::CellIn(const Frame& frame, std::int64_t row, int place) {
    return QRectF(frame.braid.left() + place * frame.column,
                  frame.braid.top() + static_cast<double>(row - frame.first) * frame.rowHeight,
                  frame.column, frame.rowHeight);
}

double CPracticeView::MarkRadius() const {
    return RadiusIn(Layout());
}

double CPracticeView::RadiusIn(const Frame& frame) {
    // As big as reads, and never wider than the cell it sits in.
    return std::min(std::clamp(frame.rowHeight * 0.32, 3.0, 7.0), frame.column / 2 - 1);
}

// A missed blow sits at the cell's centre. Otherwise the error in blows, clamped to ±1, scales the
// reach. With column 50 and radius 6.4 the reach is 17.6, so half a blow late sits 8.8 pixels
// right.
QPointF CPracticeView::MarkIn(const Frame& frame, const practice::Blow& blow) const {
    const double blowMs = m_session.Engine().Settings().blowMs;
    const double offset = blow.Missed() ? 0 : std::clamp(blow.ErrorMs() / blowMs, -1.0, 1.0);
    // A whole blow out reaches the cell's edge: the mark stays in the ringer's own cell.
    const double reach = std::max(frame.column / 2 - RadiusIn(frame) - 1, 0.0);
    return CellIn(frame, blow.row, blow.place).center() + QPointF(offset * reach, 0);
}

// kFairMs itself gives amber and kFairMs + 1 red, matching MarkColour's inclusive bounds; #d22828
// is the same red as the missed cross.
QString CPracticeView::Legend() {
    const auto dot = [](QColor colour, const QString& meaning) {
        return QStringLiteral("<span style=\"color:%1\">&#9679;</span>&nbsp;%2")
            .arg(colour.name(), meaning);
    };
    return QStringLiteral("Your blows, left of your cell's middle early, right late: ") +
           dot(MarkColour(0, false), QStringLiteral("within %1 ms").arg(practice::kGoodMs)) +
           QStringLiteral(" · ") +
           dot(MarkColour(practice::kFairMs, false),
               QStringLiteral("within %1 ms").arg(practice::kFairMs)) +
           QStringLiteral(" · ") +
           dot(MarkColour(practice::kFairMs + 1, false), QStringLiteral("beyond")) +
           QStringLiteral(" · ") +
           dot(MarkColour(0, true), QStringLiteral("clash: nearer another bell")) +
           QStringLiteral(" · <span style=\"color:#d22828\">&#215;</span>&nbsp;missed"
                          "<br>&#8211;&nbsp;a handstroke row · &#9664;&nbsp;the row being rung · "
                          "at the right, your last %1 blows: early left of the line")
               .arg(kTraceBlows);
}

void CPracticeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    const practice::CPracticeEngine& engine = m_session.Engine();
    const practice::CRowSource& rows = engine.Rows();
    const int stage = std::max(engine.Settings().stage, 1);
    const double blowMs = engine.Settings().blowMs;
    const Frame frame = Layout();
    const QRectF& braid = frame.braid;
    const QRectF& trace = frame.trace;
    const double column = frame.column, rowHeight = frame.rowHeight;
    const std::int64_t first = frame.first, last = frame.last;
    // Gives the vertical centre of a row's band.
    const auto y = [&](std::int64_t row) { return braid.top() + (row - first + 0.5) * rowHeight; };

    // The bands, row by row, with their numbers where they fit.
    QFont numbers = font();
    // The digits are 55% of the smaller cell dimension and at least 8 pixels; they are drawn only
    // in cells at least 14 wide and 12 high.
    numbers.setPixelSize(std::max(8, static_cast<int>(std::min(column, rowHeight) * 0.55)));
    const bool numbered = column >= 14 && rowHeight >= 12;
    painter.setFont(numbers);
    for (std::int64_t row = first; row <= last; ++row) {
        const touch::Row& bells = rows.RowAt(row);
        const std::string symbols = touch::RowText(bells);
        // Stops at the stage or the row's length, whichever is less, and skips digits for places
        // beyond the row's text.
        for (int place = 0; place < stage && place < static_cast<int>(bells.size()); ++place) {
            const int bell = bells[static_cast<std::size_t>(place)];
            // A bell beyond the colour list gets colour 0, which BandColour turns black.
            const std::uint32_t colour = bell < static_cast<int>(m_colours.size())
                                             ? m_colours[static_cast<std::size_t>(bell)]
                                             : 0;
            const QRectF cell = CellIn(frame, row, place);
            // A little over, so no seam shows between cells at fractional sizes.
            painter.fillRect(cell.adjusted(0, 0, 0.5, 0.5), BandColour(colour));
            if (!numbered || place >= static_cast<int>(symbols.size()))
                continue;
            painter.setPen(braid::WhiteInkOn(colour) ? Qt::white : Qt::black);
            painter.drawText(cell, Qt::AlignCenter, QString(QChar::fromLatin1(symbols[place])));
        }
        if (strokes::IsHandstroke(row)) // handstrokes carry a tick at the left
            painter.fillRect(QRectF(braid.left() - 10, y(row) - 1, 6, 2), QColor(130, 130, 130));
    }
    // The row being rung: a pointer at its left.
    if (engine.RowNow() >= first && engine.RowNow() <= last + 1) {
        const double py = std::min(y(engine.RowNow()), braid.bottom() - rowHeight / 2);
        QPainterPath pointer;
        pointer.moveTo(braid.left() - 4, py);
        pointer.lineTo(braid.left() - 16, py - 6);
        pointer.lineTo(braid.left() - 16, py + 6);
        pointer.closeSubpath();
        painter.fillPath(pointer, palette().windowText());
    }

    // The marks of the ringer's blows on the rows shown, on their band.
    const std::vector<practice::Blow>& blows = engine.Blows();
    // Only blows on the rows shown get a mark.
    for (const practice::Blow& blow : blows) {
        if (blow.row < first || blow.row > last)
            continue;
        const QPointF centre = MarkIn(frame, blow);
        const double cx = CellIn(frame, blow.row, blow.place).center().x(), cy = centre.y();
        const double radius = RadiusIn(frame);
        // A wide white cross under a narrow red one keeps a miss visible on any band.
        if (blow.Missed()) {
            painter.setPen(QPen(Qt::white, 4));
            painter.drawLine(QPointF(cx - radius, cy - radius), QPointF(cx + radius, cy + radius));
            painter.drawLine(QPointF(cx - radius, cy + radius), QPointF(cx + radius, cy - radius));
            painter.setPen(QPen(QColor(210, 40, 40), 2));
            painter.drawLine(QPointF(cx - radius, cy - radius), QPointF(cx + radius, cy + radius));
            painter.drawLine(QPointF(cx - radius, cy + radius), QPointF(cx + radius, cy - radius));
            continue;
        }
        // A line from the cell's centre to the mark shows how far off the blow was.
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawLine(QPointF(cx, cy), centre);
        painter.setPen(QPen(Qt::white, 1.5)); // a ring that stands out from any band
        painter.setBrush(MarkColour(blow.ErrorMs(), blow.clash));
        painter.drawEllipse(centre, radius, radius);
    }

    // The trace: the last 24 blows, oldest at the top, ±one blow across.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(200, 200, 200), 1));
    painter.drawRect(trace);
    painter.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    painter.drawLine(QPointF(trace.center().x(), trace.top()),
                     QPointF(trace.center().x(), trace.bottom()));
    // Each slot is sized for kTraceBlows, so with fewer blows the bars keep their height and fill
    // from the top.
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
        // The error in blows, clamped to ±1, spans half the trace less a 4-pixel inset.
        const double dx = std::clamp(blow.ErrorMs() / blowMs, -1.0, 1.0) * (trace.width() / 2 - 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(MarkColour(blow.ErrorMs(), blow.clash));
        // Each bar runs from the centre line towards dx and is at least 1.5 pixels wide, so an
        // error of zero still shows.
        painter.drawRect(QRectF(std::min(trace.center().x(), trace.center().x() + dx),
                                ty - step * 0.35, std::max(std::abs(dx), 1.5), step * 0.7));
    }
    // The labels sit under the trace, early at the left and late at the right, as the bars lie.
    painter.setPen(palette().windowText().color());
    painter.setFont(font());
    painter.drawText(QRectF(trace.left(), trace.bottom() + 2, trace.width(), 14),
                     Qt::AlignLeft | Qt::AlignTop, QStringLiteral("early"));
    painter.drawText(QRectF(trace.left(), trace.bottom() + 2, trace.width(), 14),
                     Qt::AlignRight | Qt::AlignTop, QStringLiteral("late"));
}
