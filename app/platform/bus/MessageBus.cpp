#include "platform/bus/MessageBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

namespace platform {

CMessageReceiver::CMessageReceiver(QObject* parent) : QObject(parent) {}

CMessageReceiver::~CMessageReceiver() {
    if (!m_bListening)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kBusPath);
    bus.unregisterService(kBusService);
}

bool CMessageReceiver::Listen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (m_bListening || !bus.isConnected())
        return m_bListening;
    if (!bus.registerObject(kBusPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    if (!bus.registerService(kBusService)) {
        bus.unregisterObject(kBusPath);
        return false;
    }
    m_bListening = true;
    return true;
}

// Queued, so that the caller has its answer before the window does the work.
void CMessageReceiver::RebuildBraid() {
    QMetaObject::invokeMethod(this, &CMessageReceiver::rebuildBraid, Qt::QueuedConnection);
}

void CMessageReceiver::ZelqTestEnded() {
    QMetaObject::invokeMethod(this, &CMessageReceiver::zelqTestEnded, Qt::QueuedConnection);
}

void CMessageReceiver::ColourToolEnded() {
    QMetaObject::invokeMethod(this, &CMessageReceiver::colourToolEnded, Qt::QueuedConnection);
}

void CMessageReceiver::OpenMethods(const QStringList& paths) {
    QMetaObject::invokeMethod(
        this, [this, paths] { emit openMethods(paths); }, Qt::QueuedConnection);
}

QDBusMessage OpenMethodsCall(const QStringList& paths) {
    QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface,
                                                       QString::fromLatin1(kOpenMethods));
    call << paths;
    return call;
}

bool HandOverMethods(const QStringList& paths) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kBusService).value())
        return false;
    return bus.call(OpenMethodsCall(paths)).type() == QDBusMessage::ReplyMessage;
}

} // namespace platform
