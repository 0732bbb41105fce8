#include "braid/headless/MethodArgument.h"

#include "library/LibraryRing.h"
#include "notation/catalogue/BundledMethods.h"

namespace headless {

MethodArgument ResolveMethodArgument(const std::string& given, int stage) {
    MethodArgument method;
    method.file = FindMethodFile(given, BundledMethodDir());
    method.stage = stage;
    method.error = library::ResolveImportedTitle(method.file, method.stage);
    return method;
}

} // namespace headless
