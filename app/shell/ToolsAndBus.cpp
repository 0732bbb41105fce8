#include "shell/ToolsAndBus.h"

#include "shell/config/Registry.h"

CToolsAndBus::CToolsAndBus(CRegistry& config, QObject* parent)
    : QObject(parent), m_config(config) {}

void CToolsAndBus::Listen(OpenFiles open) {
    // On this platform the parent sees its child end: that is the tool's end message.
    connect(&m_zelqTestTool, &platform::CToolSlot::ended, this, &CToolsAndBus::zelqTestEnded);
    connect(&m_colourTool, &platform::CToolSlot::ended, this, &CToolsAndBus::colourToolEnded);

    connect(&m_messages, &platform::CMessageReceiver::rebuildBraid, this,
            &CToolsAndBus::rebuildBraid);
    connect(&m_messages, &platform::CMessageReceiver::zelqTestEnded, this,
            &CToolsAndBus::zelqTestEnded);
    connect(&m_messages, &platform::CMessageReceiver::colourToolEnded, this,
            &CToolsAndBus::colourToolEnded);
    connect(&m_messages, &platform::CMessageReceiver::practise, this, &CToolsAndBus::practise);
    // Files handed over by zelq-test or by a second `vantrel FILE…`: taken as a drop, and the
    // answer says what became of each.
    m_messages.SetOpenHandler([open = std::move(open)](const QByteArrayList& paths) {
        std::vector<std::string> files;
        for (const QByteArray& path : paths)
            files.push_back(path.toStdString());
        const CMethodCatalogue::OpenResult opened = open(files);
        platform::OpenMethodsResult result;
        for (const std::string& path : opened.opened)
            result.opened << QByteArray::fromStdString(path);
        for (const CMethodCatalogue::Failure& failure : opened.failed) {
            result.failed << QByteArray::fromStdString(failure.path);
            result.reasons << QString::fromStdString(failure.reason);
        }
        result.leftOut = static_cast<uint>(opened.leftOut);
        return result;
    });
    m_messages.Listen();
}

void CToolsAndBus::StartTool(platform::CToolSlot& slot, const char* setting,
                             const QString& defaultName) {
    // The window's snapshot: a path changed while the program runs counts from the next start.
    slot.Start(platform::ToolProgram(m_config.Entry(setting).Text(), defaultName));
}

void CToolsAndBus::StartZelqTest() {
    StartTool(m_zelqTestTool, "ZelqTest", QStringLiteral("zelq-test"));
}

void CToolsAndBus::StartColour() {
    StartTool(m_colourTool, "ColourAdjustment", QStringLiteral("tintrax"));
}

void CToolsAndBus::EndTools() {
    m_zelqTestTool.Terminate();
    m_colourTool.Terminate();
}
