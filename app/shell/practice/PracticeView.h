#pragma once

// The rows as they are rung, drawn as the braid is: a band of its colour for every bell,
// the ringer's in the colour of a followed bell, each bell's number in its band where there
// is room. Each of the ringer's blows is marked in its own cell: left of the middle when early,
// right when late, in proportion to the error (to the cell's edge for a whole blow, so no mark
// covers a neighbour's number), and coloured by its size: within 20 ms, within 50 ms, beyond,
// or a clash. Legend() says what every mark means. A trace beside the
// braid shows the last 24 blows, early to the left of its middle line.

#include <QColor>
#include <QRectF>
#include <QWidget>

#include <cstdint>
#include <vector>

class CPracticeSession;
namespace practice {
struct Blow;
}

class CPracticeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTraceBlows = 24;
    static constexpr int kRowsShown = 16;

    explicit CPracticeView(const CPracticeSession& session, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {560, 420}; }

    static QColor MarkColour(double errorMs, bool clash); // the mark's colour for a blow
    // The bands' colours by bell, 0x00BBGGRR, as the braid gives them in these settings.
    const std::vector<std::uint32_t>& BandColours() const { return m_colours; }
    // Where things are drawn at the widget's size now: the cell of `place` in `row`, and the
    // centre of a blow's mark (on its row, off the cell's centre by its error).
    QRectF Cell(std::int64_t row, int place) const;
    QPointF MarkCentre(const practice::Blow& blow) const;
    double MarkRadius() const;
    // What every mark of the view means, as rich text for a label beside it.
    static QString Legend();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Frame {
        QRectF braid, trace;
        double column = 0, rowHeight = 0;
        std::int64_t first = 1, last = 0; // the rows shown
    };
    Frame Layout() const;
    // As Cell and MarkCentre, in a layout already worked out: the painting works it out once.
    static QRectF CellIn(const Frame& frame, std::int64_t row, int place);
    QPointF MarkIn(const Frame& frame, const practice::Blow& blow) const;
    static double RadiusIn(const Frame& frame);

    const CPracticeSession& m_session;
    std::vector<std::uint32_t> m_colours;
};
