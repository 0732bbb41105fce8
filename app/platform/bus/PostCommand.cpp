/*
 * Turns a --post command line into one blocking method call on the session D-Bus and maps the
 * outcome to an exit status. PostFromCommandLine picks the message text out of argv, makes a
 * QCoreApplication when none exists, and hands the text to PostMessage. PostMessage looks the
 * number up in kBusMessages, calls that message's method on the bus service and waits for the
 * reply. Unknown text, an unreachable bus and an unanswered call each print one line on standard
 * error.
 */
#include "platform/bus/PostCommand.h"

#include "platform/bus/MessageBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

#include <cstdio>
#include <memory>
#include <string_view>

namespace platform {

namespace {

// The longest the blocking call waits for a reply; past it the call returns an error message,
// which counts as no receiver.
constexpr int kReplyWaitMs = 5000;

const BusMessage* FindMessage(const char* text) {
    bool ok = false;
    // Base 0 reads "0x8001" as hex and "32769" as decimal, so both name the same message; any
    // other character fails ok.
    const unsigned id = QByteArray(text).trimmed().toUInt(&ok, 0);
    if (!ok)
        return nullptr;
    for (const BusMessage& message : kBusMessages)
        if (message.id == id)
            return &message;
    return nullptr;
}

// With null text, for an option without a usable id, only the list of accepted messages is
// printed.
int BadArgument(const char* text) {
    std::fprintf(stderr, "vantrel: --post takes one message: 0x8001 (rebuild the braid), 0x8002 "
                         "(the Zelq test tool has ended) or 0x8003 (the colour tool has ended)");
    if (text)
        std::fprintf(stderr, ", not \"%s\"", text);
    std::fputc('\n', stderr);
    return kPostBadArgument;
}

} // namespace

int PostMessage(const char* text) {
    const BusMessage* message = FindMessage(text);
    if (!message)
        return BadArgument(text);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "vantrel: cannot reach the session D-Bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return kPostNoReceiver;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface, message->method);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kReplyWaitMs);
    // A timeout or a missing owner of the service name comes back as an error message, not a
    // ReplyMessage.
    if (reply.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "vantrel: no running Vantrel answered message 0x%X (%s: %s)\n",
                     message->id, qPrintable(reply.errorName()), qPrintable(reply.errorMessage()));
        return kPostNoReceiver;
    }
    return kPostSent;
}

std::optional<int> PostFromCommandLine(int argc, char** argv) {
    constexpr std::string_view kOption = "--post";
    const std::string_view first = argc >= 2 ? argv[1] : "";
    const char* id = nullptr; // "--post ID" or "--post=ID"
    // Accepted forms are "--post ID" as the only two arguments or "--post=ID" alone. Any other use
    // of the option, such as an extra argument, is a bad argument; any other first argument is not
    // a post command.
    if (first == kOption && argc == 3)
        id = argv[2];
    else if (first.starts_with("--post=") && argc == 2)
        id = argv[1] + kOption.size() + 1;
    else if (first == kOption || first.starts_with("--post="))
        return BadArgument(nullptr);
    else
        return std::nullopt;
    // The QCoreApplication made here is destroyed on return, after PostMessage's blocking call has
    // finished.
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app = std::make_unique<QCoreApplication>(argc, argv);
    return PostMessage(id);
}

} // namespace platform
