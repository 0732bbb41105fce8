#pragma once

#include "notation/catalogue/MethodCatalogue.h"
#include "platform/bus/MessageBus.h"
#include "platform/process/ToolSlot.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class CRegistry;

// What the main window has to do with other programs: the two outside tools of the Tools menu,
// ended with the window, and the messages that come over the session bus (a rebuild, the
// tools' ends, method files handed over).
class CToolsAndBus : public QObject {
    Q_OBJECT

public:
    using OpenFiles =
        std::function<CMethodCatalogue::OpenResult(const std::vector<std::string>& paths)>;

    explicit CToolsAndBus(CRegistry& config, QObject* parent = nullptr);

    // The tools' ends and the bus' messages to their handlers; handed-over files go to `open`,
    // and its result is the bus' answer. Without a bus, or beside another running copy, nobody
    // can post.
    void Listen(OpenFiles open);

    // Starts the tool of `slot`: the program named by `setting`, else `defaultName`.
    void StartTool(platform::CToolSlot& slot, const char* setting, const QString& defaultName);
    void StartZelqTest(); // Tools > Zelq Test
    void StartColour();   // Tools > Colour Adjustment
    void EndTools();      // the Zelq test tool, then the colour tool
    void OnZelqTestEnded() { m_zelqTestTool.OnEnded(); }
    void OnColourToolEnded() { m_colourTool.OnEnded(); }
    const platform::CToolSlot& ZelqTestTool() const { return m_zelqTestTool; }
    const platform::CToolSlot& ColourTool() const { return m_colourTool; }

signals:
    void rebuildBraid();    // message 0x8001
    void zelqTestEnded();   // the Zelq test tool ended: message 0x8002 or its process
    void colourToolEnded(); // the colour tool ended: message 0x8003 or its process
    // A second `vantrel --practice …` handed its practice over; see platform::kPractise.
    void practise(const QStringList& arguments, const QString& folder);

private:
    CRegistry& m_config;                   // the tools' program settings
    platform::CToolSlot m_zelqTestTool;    // Tools > Zelq Test
    platform::CToolSlot m_colourTool;      // Tools > Colour Adjustment
    platform::CMessageReceiver m_messages; // messages 0x8001 to 0x8003 from other programs
};
