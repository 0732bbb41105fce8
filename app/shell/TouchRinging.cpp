#include "shell/TouchRinging.h"

#include "braid/headless/TouchImport.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

constexpr int kProgressMs = 100;

// The stop flag of the innermost ringing on the window's thread; null when none rings.
std::atomic<bool>* g_ringing = nullptr;

} // namespace

RungOnBraid RingAnswering(const touch::Touch& touch, const std::string& path,
                          const std::function<void(std::int64_t rows)>& progress) {
    // A later choice wins: the one still ringing stops and gives way.
    if (g_ringing != nullptr)
        g_ringing->store(true);
    std::atomic<bool> stop{false};
    std::atomic<std::int64_t> rows{0};
    std::atomic<bool>* const outer = g_ringing;
    g_ringing = &stop;

    RungOnBraid rung;
    QEventLoop loop;
    std::promise<void> ready;
    std::future<void> done = ready.get_future();
    std::thread worker([&] {
        rung.touch = headless::RingTouchOnBraid(touch, path, rung.error, &rows, &stop);
        ready.set_value();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (done.wait_for(std::chrono::milliseconds(kQuietRingingMs)) != std::future_status::ready) {
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] { progress(rows.load()); });
        tick.start(kProgressMs);
        progress(rows.load());
        loop.exec();
        // The loop also ends when the program closes: the ringing is let go.
        if (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            stop.store(true);
    }
    worker.join();
    g_ringing = outer;
    if (stop.load()) {
        rung.touch.reset();
        rung.error.clear();
        rung.overtaken = true;
    }
    return rung;
}
