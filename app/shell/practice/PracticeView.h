#pragma once

// The rows as they are rung, drawn as a braid: a band for every bell down through its places,
// the ringer's thick. Each of the ringer's blows is marked beside their band on its row: left
// when early, right when late, in proportion to the error (a whole blow's width at most), and
// coloured by its size: within 20 ms, within 50 ms, beyond, or a clash. A trace beside the
// braid shows the last 24 blows, early to the left of its middle line.

#include <QColor>
#include <QWidget>

class CPracticeSession;

class CPracticeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTraceBlows = 24;
    static constexpr int kRowsShown = 16;

    explicit CPracticeView(const CPracticeSession& session, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {560, 420}; }

    static QColor MarkColour(double errorMs, bool clash); // the mark's colour for a blow

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CPracticeSession& m_session;
};
