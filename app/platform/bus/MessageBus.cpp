/*
 * Serves both ends of the session-bus link between a running window and a newly started process.
 * On the receiving side, Listen publishes the object and then takes the service name. Each slot
 * returns its D-Bus answer at once and queues its signal, so the signal is emitted from the event
 * loop after the reply has gone. On the calling side, HandOverMethods and HandOverPractice first
 * check that the name's holder answers Ping within a short wait. Only then do they block for the
 * real call, for up to kOpenWaitMs.
 */
#include "platform/bus/MessageBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QFile>

namespace platform {

namespace {

// Paths go over the bus as byte arrays ("aay"); Qt needs to be told how to carry them.
void RegisterBusTypes() {
    // A function-local static is initialised exactly once, even across threads, so every entry
    // point can call RegisterBusTypes and the registration runs on the first call only.
    static const bool registered = [] {
        qDBusRegisterMetaType<QByteArrayList>();
        return true;
    }();
    Q_UNUSED(registered);
}

// decodeName turns local 8-bit file names back into text, the reverse of the encodeName used by
// OpenMethods and OpenMethodsCall.
QStringList DecodeNames(const QByteArrayList& paths) {
    QStringList names;
    for (const QByteArray& path : paths)
        names << QFile::decodeName(path);
    return names;
}

} // namespace

CMessageReceiver::CMessageReceiver(QObject* parent) : QObject(parent) {
    RegisterBusTypes();
}

CMessageReceiver::~CMessageReceiver() {
    if (!m_bListening)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(kBusPath);
    bus.unregisterService(kBusService);
}

bool CMessageReceiver::Listen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // A second call while already listening returns true without registering again; without a bus
    // connection it returns false and changes nothing.
    if (m_bListening || !bus.isConnected())
        return m_bListening;
    if (!bus.registerObject(kBusPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    // If another program holds the name, the object just published is withdrawn and m_bListening
    // stays false, so the destructor leaves the bus alone.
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

// The files are opened before the answer, which says what became of each.
QByteArrayList CMessageReceiver::OpenMethodPaths(const QByteArrayList& paths,
                                                 QByteArrayList& failed, QStringList& reasons,
                                                 uint& leftOut) {
    // Without a handler, every path comes back as opened, with no failures and leftOut 0.
    OpenMethodsResult result;
    if (m_openHandler)
        result = m_openHandler(paths);
    else
        result.opened = paths;
    failed = result.failed;
    reasons = result.reasons;
    leftOut = result.leftOut;
    // The signal carries every path handed over, failed ones included, decoded to text and
    // captured by value. Queuing it lets this slot return, and its reply go out, before any slot
    // of openMethods runs.
    QMetaObject::invokeMethod(
        this, [this, names = DecodeNames(paths)] { emit openMethods(names); },
        Qt::QueuedConnection);
    return result.opened;
}

QByteArrayList CMessageReceiver::OpenMethods(const QStringList& paths, QByteArrayList& failed,
                                             QStringList& reasons, uint& leftOut) {
    QByteArrayList bytes;
    // Text paths are encoded to bytes so both bus methods share one code path.
    for (const QString& path : paths)
        bytes << QFile::encodeName(path);
    return OpenMethodPaths(bytes, failed, reasons, leftOut);
}

void CMessageReceiver::Practise(const QStringList& arguments, const QString& folder) {
    QMetaObject::invokeMethod(
        this, [this, arguments, folder] { emit practise(arguments, folder); },
        Qt::QueuedConnection);
}

QDBusMessage OpenMethodsCall(const QByteArrayList& paths) {
    RegisterBusTypes();
    QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface,
                                                       QString::fromLatin1(kOpenMethodPaths));
    call << QVariant::fromValue(paths);
    return call;
}

QDBusMessage OpenMethodsCall(const QStringList& paths) {
    QByteArrayList bytes;
    for (const QString& path : paths)
        bytes << QFile::encodeName(path);
    return OpenMethodsCall(bytes);
}

OpenMethodsResult ReadOpenMethodsReply(const QDBusMessage& reply) {
    RegisterBusTypes();
    OpenMethodsResult result;
    const QList<QVariant> values = reply.arguments();
    // Any message that is not a reply with exactly four arguments gives an empty result, so an
    // error reply and a malformed one look alike.
    if (reply.type() != QDBusMessage::ReplyMessage || values.size() != 4)
        return result;
    result.opened = qdbus_cast<QByteArrayList>(values[0]);
    result.failed = qdbus_cast<QByteArrayList>(values[1]);
    result.reasons = qdbus_cast<QStringList>(values[2]);
    result.leftOut = values[3].toUInt();
    return result;
}

namespace {

// Whether a running program holds the name and answers within `answerWaitMs`; when not,
// `handed` says which.
bool Answers(QDBusConnection& bus, int answerWaitMs, HandOverResult& handed) {
    // Returning here leaves handed at its default, NoProgram with an empty error.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kBusService).value())
        return false;
    // A program that holds the name but does not run (stopped, or stuck) would keep this one
    // waiting for as long as the bus lets it: ask first whether it answers at all.
    const QDBusMessage ping = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface,
                                                             QString::fromLatin1(kPing));
    // A holder that is stopped or stuck gives a timeout error after answerWaitMs, which is
    // reported as NoAnswer. ServiceUnknown means the name went away between the check and the
    // call.
    const QDBusMessage alive = bus.call(ping, QDBus::Block, answerWaitMs);
    if (alive.type() == QDBusMessage::ReplyMessage)
        return true;
    const bool gone = alive.errorName() == QLatin1String("org.freedesktop.DBus.Error."
                                                         "ServiceUnknown");
    handed.state = gone ? HandOverResult::State::NoProgram : HandOverResult::State::NoAnswer;
    handed.error = alive.errorMessage();
    return false;
}

} // namespace

HandOverResult HandOverPractice(const QStringList& arguments, const QString& folder,
                                int answerWaitMs) {
    HandOverResult handed;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!Answers(bus, answerWaitMs, handed))
        return handed;
    QDBusMessage call = QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface,
                                                       QString::fromLatin1(kPractise));
    call << arguments << folder;
    // Practise answers before the practice starts, so Taken here means only that the window
    // received it.
    const QDBusMessage reply = bus.call(call, QDBus::Block, kOpenWaitMs);
    handed.state = reply.type() == QDBusMessage::ReplyMessage ? HandOverResult::State::Taken
                                                              : HandOverResult::State::Unfinished;
    // On a successful reply the message is empty, so error stays empty when Taken.
    handed.error = reply.errorMessage();
    return handed;
}

HandOverResult HandOverMethods(const QByteArrayList& paths, int answerWaitMs) {
    HandOverResult handed;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!Answers(bus, answerWaitMs, handed))
        return handed;
    // Any non-reply, whether an error or no answer within kOpenWaitMs, counts as Unfinished, and
    // the result stays empty.
    const QDBusMessage reply = bus.call(OpenMethodsCall(paths), QDBus::Block, kOpenWaitMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        handed.state = HandOverResult::State::Unfinished;
        handed.error = reply.errorMessage();
        return handed;
    }
    handed.state = HandOverResult::State::Taken;
    handed.result = ReadOpenMethodsReply(reply);
    return handed;
}

} // namespace platform
