#include "tools/zelq-test/core/ExactRun.h"

#include "notation/PlaceNotation.h"
#include "res/Messages.h"
#include "tools/zelq-test/core/MethodBench.h"

#include <algorithm>

namespace zelqtest {

ExactRun RunExactly(std::string_view text, int stage) {
    ExactRun run;
    run.stage = stage;
    Zelq zelq;
    // As the loader runs it: up to its first zero byte, at most its limit.
    zelq.m_strText.assign(text.substr(0, std::min(text.find('\0'), CPlaceNotation::kMaxFileBytes)));
    run.ok = zelq.ProcessZelq(stage, false, CPlaceNotation::kOutputFlags, false) != 0;
    if (!run.ok) {
        run.error = zelq.m_nError;
        run.message = res::ZelqMessage(zelq.m_nError);
        run.errorOffset = SourceOffset(zelq.m_strSource, zelq.m_nStopPos);
    }
    return run;
}

} // namespace zelqtest
