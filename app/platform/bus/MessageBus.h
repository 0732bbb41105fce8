#pragma once

// The main window on the session D-Bus: service "org.qerano.Vantrel", object "/MainFrame",
// interface "org.qerano.Vantrel.MainFrame". It offers the three window messages (kBusMessages),
// one method without arguments each; the hand-over of method files (OpenMethodPaths and
// OpenMethods, with the paths as arguments and an answer); the hand-over of a practice
// (Practise); and Ping. From a shell:
//   dbus-send --session --type=method_call --dest=org.qerano.Vantrel /MainFrame
//             org.qerano.Vantrel.MainFrame.RebuildBraid   (one line)
// or `vantrel --post 0x8001`. The window's end of it is CMessageReceiver, below.

#include <QByteArrayList>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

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

// Method files for the running program, taken as a drop of those files: they join the method
// list, and one file given alone is selected. "OpenMethodPaths" takes full paths as bytes
// (signature "aay"), so any file name comes through whole; "OpenMethods" takes them as text
// ("as"), for shells. Both answer (aay opened, aay failed, as reasons, u leftOut): the paths
// opened, those that were not with why (one reason for each), and how many paths past the
// most one call takes were left out unlooked at (the last ones).
inline constexpr char kOpenMethodPaths[] = "OpenMethodPaths";
inline constexpr char kOpenMethods[] = "OpenMethods";
inline constexpr char kPing[] = "Ping"; // answered at once while the window's events run
// A practice for the running program, as `vantrel --practice …` asks for it (signature "as s"):
// the command line's arguments past the program's name, and the folder it was given in, from
// which its relative paths count. Answered at once; the window starts the practice after.
inline constexpr char kPractise[] = "Practise";

// What the running program did with the files handed to it.
struct OpenMethodsResult {
    QByteArrayList opened; // paths catalogued (now or before)
    QByteArrayList failed; // paths not opened
    QStringList reasons;   // why, one for each failed path: "no such file", "is a folder", …
    uint leftOut = 0;      // paths past the most one call takes, not looked at
};

// The call that hands `paths` (as bytes, see QFile::encodeName) to the running program; send
// it with QDBusConnection::call or asyncCall. An error reply (no program holds the name) means
// nobody took them; a reply holds its OpenMethodsResult.
QDBusMessage OpenMethodsCall(const QByteArrayList& paths);
QDBusMessage OpenMethodsCall(const QStringList& paths); // encoded with QFile::encodeName
OpenMethodsResult ReadOpenMethodsReply(const QDBusMessage& reply);

// How long `vantrel FILE…` waits for the running program to show it is alive, and then for
// it to say what it opened.
inline constexpr int kAnswerWaitMs = 2000;
inline constexpr int kOpenWaitMs = 60000;

struct HandOverResult {
    enum class State {
        NoProgram,  // no session bus, or nobody holds the name: this process opens the window
        NoAnswer,   // the name's holder did not answer within the wait: likewise
        Unfinished, // it answered, then did not say within kOpenWaitMs what it opened
        Taken,      // it answered with `result`
    };
    State state = State::NoProgram;
    OpenMethodsResult result; // when Taken
    QString error;            // the bus' words when not Taken
};

// Hands `paths` to the running program: first asks whether it is alive (waiting at most
// `answerWaitMs`), then waits for what it opened. `vantrel FILE…` uses it to stay a single
// instance.
HandOverResult HandOverMethods(const QByteArrayList& paths, int answerWaitMs = kAnswerWaitMs);

// Hands a practice (see kPractise) to the running program, as HandOverMethods hands files:
// Taken once it has the practice; `vantrel --practice …` then opens no window of its own.
HandOverResult HandOverPractice(const QStringList& arguments, const QString& folder,
                                int answerWaitMs = kAnswerWaitMs);

// The main window's end of the bus. Each message is answered at once and its signal is
// delivered afterwards from the event loop, as a posted window message would be. Method files
// are opened by the handler before the answer, which says what became of them.
class CMessageReceiver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.qerano.Vantrel.MainFrame")

public:
    using OpenHandler = std::function<OpenMethodsResult(const QByteArrayList& paths)>;

    explicit CMessageReceiver(QObject* parent = nullptr);
    ~CMessageReceiver() override; // gives up the name and the object

    // Takes the service name and publishes the object. False without a session bus or when
    // another program holds the name; the window then simply receives no messages.
    bool Listen();

    // What opens handed-over files. Without one, every path is reported opened (a stand-in).
    void SetOpenHandler(OpenHandler handler) { m_openHandler = std::move(handler); }

public slots:
    Q_SCRIPTABLE void RebuildBraid();    // 0x8001
    Q_SCRIPTABLE void ZelqTestEnded();   // 0x8002
    Q_SCRIPTABLE void ColourToolEnded(); // 0x8003
    Q_SCRIPTABLE void Ping() {}          // the window is alive
    // Method files to add and select; see kOpenMethodPaths.
    Q_SCRIPTABLE QByteArrayList OpenMethodPaths(const QByteArrayList& paths, QByteArrayList& failed,
                                                QStringList& reasons, uint& leftOut);
    Q_SCRIPTABLE QByteArrayList OpenMethods(const QStringList& paths, QByteArrayList& failed,
                                            QStringList& reasons, uint& leftOut);
    // A practice to start; see kPractise.
    Q_SCRIPTABLE void Practise(const QStringList& arguments, const QString& folder);

signals:
    void rebuildBraid();                        // 0x8001 arrived
    void zelqTestEnded();                       // 0x8002 arrived
    void colourToolEnded();                     // 0x8003 arrived
    void openMethods(const QStringList& paths); // files were handed over (after the answer)
    void practise(const QStringList& arguments, const QString& folder); // after the answer

private:
    OpenHandler m_openHandler; // opens handed-over files; none: all reported opened
    bool m_bListening = false; // the name and object are ours
};

} // namespace platform
