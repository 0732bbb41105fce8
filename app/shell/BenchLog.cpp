#include "shell/BenchLog.h"

#include "braid/view/ChildView.h"
#include "shell/MainFrame.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Watches the view's paints and the frames shown, with the rows each moved the braid, and
// counts the changes drawn.
class Logger : public QObject {
public:
    explicit Logger(CMainFrame& frame) : QObject(&frame), m_frame(frame) {
        frame.View().installEventFilter(this);
        connect(&frame, &CMainFrame::FramePresented, this,
                [this](qint64 rows) { m_frameRows.push_back(rows); });
        auto* tick = new QTimer(this);
        connect(tick, &QTimer::timeout, this, [this] { Report(); });
        tick->start(1000);
        m_started.start();
        m_nCpuAtLast = CpuSeconds();
        bool ok = false;
        const int pauseAt = qEnvironmentVariableIntValue("VANTREL_BENCH_PAUSE_AT", &ok);
        if (ok)
            QTimer::singleShot(pauseAt * 1000, this, [this] { m_frame.OnPause(); });
        const int closeAt = qEnvironmentVariableIntValue("VANTREL_BENCH_CLOSE_AT", &ok);
        if (ok)
            QTimer::singleShot(closeAt * 1000, this, [this] { m_frame.close(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++m_nPaints;
        if (event->type() == QEvent::Paint && !m_bFirstSeen && m_frame.ChangesDrawn() > 0) {
            m_bFirstSeen = true;
            std::printf("first-change-epoch-ms %lld\n", QDateTime::currentMSecsSinceEpoch());
            std::fflush(stdout);
        }
        return false;
    }

private:
    void Report() {
        const quint64 changes = m_frame.ChangesDrawn();
        const double cpu = CpuSeconds();
        // Rows a frame: the median and the largest of this second's frames.
        std::sort(m_frameRows.begin(), m_frameRows.end());
        const qint64 median = m_frameRows.empty() ? 0 : m_frameRows[m_frameRows.size() / 2];
        const qint64 largest = m_frameRows.empty() ? 0 : m_frameRows.back();
        std::printf("t %.1f changes %llu paints %llu cpu %.3f paused %d frames %zu median-rows "
                    "%lld max-rows %lld\n",
                    m_started.elapsed() / 1000.0,
                    static_cast<unsigned long long>(changes - m_nChangesAtLast),
                    static_cast<unsigned long long>(m_nPaints), cpu - m_nCpuAtLast,
                    m_frame.IsPaused() ? 1 : 0, m_frameRows.size(), static_cast<long long>(median),
                    static_cast<long long>(largest));
        std::fflush(stdout);
        m_nPaints = 0;
        m_frameRows.clear();
        m_nChangesAtLast = changes;
        m_nCpuAtLast = cpu;
    }

    CMainFrame& m_frame;             // the window measured
    QElapsedTimer m_started;         // since the log began
    bool m_bFirstSeen = false;       // the first change has been painted
    quint64 m_nChangesAtLast = 0;    // count at the last report
    quint64 m_nPaints = 0;           // paints of the view since the last report
    double m_nCpuAtLast = 0;         // CPU seconds at the last report
    std::vector<qint64> m_frameRows; // rows each frame moved, since the last report
};

} // namespace

void BenchLog::StartIfAsked(CMainFrame& frame) {
    if (qEnvironmentVariableIsSet("VANTREL_BENCH_LOG"))
        new Logger(frame);
}
