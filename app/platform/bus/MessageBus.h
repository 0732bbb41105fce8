#pragma once

// The main window's three window messages, offered to other programs on the session D-Bus:
// service "org.qerano.Vantrel", object "/MainFrame", interface "org.qerano.Vantrel.MainFrame",
// one method without arguments per message. From a shell:
//   dbus-send --session --type=method_call --dest=org.qerano.Vantrel /MainFrame
//             org.qerano.Vantrel.MainFrame.RebuildBraid   (one line)
// or `vantrel --post 0x8001`.

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

inline constexpr char kBusService[] = "org.qerano.Vantrel";             // well-known name
inline constexpr char kBusPath[] = "/MainFrame";                        // the main window
inline constexpr char kBusInterface[] = "org.qerano.Vantrel.MainFrame"; // its messages

struct BusMessage {
    unsigned id;        // the window message number
    const char* method; // the D-Bus method that carries it
};
inline constexpr BusMessage kBusMessages[] = {
    {0x8001, "RebuildBraid"},    // rebuild the braid
    {0x8002, "ZelqTestEnded"},   // the Zelq test tool has ended
    {0x8003, "ColourToolEnded"}, // the colour tool has ended
};

// Method files for the running program, method "OpenMethods" with an array of full paths
// (signature "as"): taken as a drop of those files, so one new file is catalogued and selected.
inline constexpr char kOpenMethods[] = "OpenMethods";

// The call that hands `paths` to the running program; send it with QDBusConnection::call or
// asyncCall. An error reply (no program holds the name) means nobody took them.
QDBusMessage OpenMethodsCall(const QStringList& paths);

// Hands `paths` to the running program and waits for its answer; false when there is no session
// bus or no running program took them. `vantrel FILE…` uses it to stay a single instance.
bool HandOverMethods(const QStringList& paths);

// The main window's end of the bus. Each method call is answered at once and its signal is
// delivered afterwards from the event loop, as a posted window message would be.
class CMessageReceiver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.qerano.Vantrel.MainFrame")

public:
    explicit CMessageReceiver(QObject* parent = nullptr);
    ~CMessageReceiver() override; // gives up the name and the object

    // Takes the service name and publishes the object. False without a session bus or when
    // another program holds the name; the window then simply receives no messages.
    bool Listen();

public slots:
    Q_SCRIPTABLE void RebuildBraid();                        // 0x8001
    Q_SCRIPTABLE void ZelqTestEnded();                       // 0x8002
    Q_SCRIPTABLE void ColourToolEnded();                     // 0x8003
    Q_SCRIPTABLE void OpenMethods(const QStringList& paths); // method files to add and select

signals:
    void rebuildBraid();                        // 0x8001 arrived
    void zelqTestEnded();                       // 0x8002 arrived
    void colourToolEnded();                     // 0x8003 arrived
    void openMethods(const QStringList& paths); // OpenMethods arrived

private:
    bool m_bListening = false; // the name and object are ours
};

} // namespace platform
