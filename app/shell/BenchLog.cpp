#include "BenchLog.h"

#include "CChildView.h"
#include "CMainFrame.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Watches the view's paints and counts the changes through the row counter's movement.
class Logger : public QObject {
public:
    explicit Logger(CMainFrame& frame) : QObject(&frame), m_frame(frame) {
        frame.View().installEventFilter(this);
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
        std::printf("t %.1f changes %llu paints %llu cpu %.3f paused %d\n",
                    m_started.elapsed() / 1000.0,
                    static_cast<unsigned long long>(changes - m_nChangesAtLast),
                    static_cast<unsigned long long>(m_nPaints), cpu - m_nCpuAtLast,
                    m_frame.IsPaused() ? 1 : 0);
        std::fflush(stdout);
        m_nPaints = 0;
        m_nChangesAtLast = changes;
        m_nCpuAtLast = cpu;
    }

    CMainFrame& m_frame;          // the window measured
    QElapsedTimer m_started;      // since the log began
    bool m_bFirstSeen = false;    // the first change has been painted
    quint64 m_nChangesAtLast = 0; // count at the last report
    quint64 m_nPaints = 0;        // paints of the view since the last report
    double m_nCpuAtLast = 0;      // CPU seconds at the last report
};

} // namespace

void BenchLog::StartIfAsked(CMainFrame& frame) {
    if (qEnvironmentVariableIsSet("VANTREL_BENCH_LOG"))
        new Logger(frame);
}
