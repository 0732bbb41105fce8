/*
 * Resolves a method named on the command line into a file and stage for the headless modes, and
 * states in words why a braid failed to load one. The file is looked up, bundled methods included,
 * and then the imported library checks it with the stage given.
 */
#include "braid/headless/MethodArgument.h"

#include "braid/Braid.h"
#include "library/LibraryRing.h"
#include "notation/catalogue/BundledMethods.h"
#include "res/Messages.h"

namespace headless {

MethodArgument ResolveMethodArgument(const std::string& given, int stage) {
    MethodArgument method;
    method.file = FindMethodFile(given, BundledMethodDir());
    method.stage = stage;
    method.error = library::ResolveImportedTitle(method.file, method.stage);
    return method;
}

std::string WhyNotLoaded(const CBraid& braid, int stage) {
    const Zelq& zelq = braid.Notation().m_zelq;
    // Every error except a refused stage is reported with the interpreter's own message.
    if (zelq.m_nError != Zelq::kStageRefused)
        return std::string(res::ZelqMessage(zelq.m_nError));
    // The header's alternatives (even stages from 4, odd from 5, …) give no one range to name.
    const std::string bells = stage == 1 ? "1 bell" : std::to_string(stage) + " bells";
    return "not rung on " + bells + " (its header names the stages)";
}

} // namespace headless
