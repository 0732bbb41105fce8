// Bringing a method from its catalogue entry or its file into the change list.
#include "notation/PlaceNotation.h"

#include "common/MethodFile.h"
#include "res/Messages.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"

#include <algorithm>
#include <cstdint>
#include <string>

int CPlaceNotation::Load(std::string_view name, int index) {
    if (name == "None") {
        m_zelq.m_strSource = kNoneMethod;
        m_zelq.m_strText = kNoneMethod;
        m_zelq.m_strNotation.clear();
        Clear();
        Append({kEndOfList});
        return 1;
    }
    // Only the index finds the file; the name is what the method list shows.
    CRegistry methods;
    methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, platform::KEY_QUERY_VALUE);
    const std::string path = methods.Entry(std::to_string(index)).Text();
    return LoadFile(path);
}

int CPlaceNotation::LoadFile(const std::string& path) {
    std::string text;
    if (!ReadFileStart(path, kMaxFileBytes, text)) {
        // Say so, rather than leave the previous method's message for the error pane.
        m_zelq.m_nError = res::kUnreadableFileError;
        m_zelq.m_strSource = path;
        m_zelq.m_strNotation.clear();
        return 0;
    }
    return LoadText(text);
}

int CPlaceNotation::LoadText(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), kMaxFileBytes));
    m_zelq.m_strText = text;
    m_zelq.m_strNotation.clear();

    int stage = m_nStage;
    if (int result = RunStage(stage, false)) {
        return result;
    }
    if (stage == INT32_MIN) {
        return 0;
    }
    m_nStage = --stage;
    if (int result = RunStage(stage, true)) {
        return result;
    }
    const std::int64_t minStage = m_zelq.m_nMinStage;
    const std::int64_t step = m_zelq.m_nStageStep;
    if (stage < minStage) {
        return 0;
    }
    // The highest stage not above this one that the header's minimum and step reach.
    stage = static_cast<int>(step > 0 ? stage - (stage - minStage) % step : minStage);
    m_nStage = stage;
    return RunStage(stage, true);
}

int CPlaceNotation::RunStage(int stage, bool retry) {
    int result = m_zelq.ProcessZelq(stage, false, kOutputFlags, retry);
    if (result == 0) {
        return 0;
    }
    return Parse() ? result : 0;
}
