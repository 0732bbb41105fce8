/*
 * Sends the braid-rebuild call on the session D-Bus without blocking. The method name comes from
 * the kBusMessages entry with id 0x8001, or is "RebuildBraid" when no entry matches. `done` learns
 * whether a reply came back without error within 3 seconds, and gets false when there is no bus
 * connection.
 */
#include "tools/tintrax/BraidRebuild.h"

#include "platform/bus/MessageBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTimer>

namespace {

constexpr int kReplyWaitMs = 3000;

const char* RebuildMethod() {
    for (const platform::BusMessage& message : platform::kBusMessages)
        if (message.id == 0x8001)
            return message.method;
    return "RebuildBraid";
}

} // namespace

void RequestBraidRebuild(QObject* context, std::function<void(bool answered)> done) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Still from the event loop, as an answer from the bus would come.
        QTimer::singleShot(0, context, [done] { done(false); });
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        platform::kBusService, platform::kBusPath, platform::kBusInterface, RebuildMethod());
    // The watcher is parented to context, and context is the receiver of the connection, so if
    // context goes first the watcher goes with it and the callback never runs.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReplyWaitMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done](QDBusPendingCallWatcher*) {
                         done(!watcher->isError());
                         watcher->deleteLater();
                     });
}
