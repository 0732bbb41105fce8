#include "braid/Braid.h"
#include "braid/headless/Following.h"
#include "braid/headless/HeadlessModes.h"
#include "library/LibraryRing.h"
#include "notation/catalogue/BundledMethods.h"
#include "notation/catalogue/MethodCatalogue.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/drawing/SurfaceImage.h"
#include "res/Messages.h"
#include "shell/config/ConfigKeys.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <new>

namespace headless {

namespace {

// Changes that bring the braid up to the top row: each change fills zoom rows, and the bottom
// row keeps the newest.
std::int64_t ChangesToFill(int height, int zoom) {
    return std::max<std::int64_t>(1, (height - 1 + zoom - 1) / zoom);
}

// Settings as the program would use them, written as its first start writes them when missing.
// That start catalogues the method library too: the window, started later, sees the defaults
// written and would never do it.
void StartAsTheWindowWould() {
    constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    CRegistry methods;
    methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    CMethodCatalogue catalogue(methods);
    ApplyFirstStart(config, catalogue, BundledMethodDir());
}

int NoMemory(const Options& options) {
    std::fprintf(stderr, "vantrel: not enough memory for a %d x %d picture\n", options.width,
                 options.height);
    return 1;
}

} // namespace

int RunExportPng(const Options& options) {
    StartAsTheWindowWould();
    CBraid braid;
    braid.SetMethod("None", options.width, options.height);
    std::string method = FindMethodFile(options.method, BundledMethodDir());
    int stage = braid.m_nBells;
    library::ResolveImportedTitle(method, stage); // or an imported method, by its title
    if (!options.method.empty() && stage > braid.m_nBells) {
        std::fprintf(stderr,
                     "vantrel: %s is rung on %d bells; a picture %d pixels wide shows %d at "
                     "zoom %d: give a larger --width or set a smaller zoom\n",
                     options.method.c_str(), stage, options.width, braid.m_nBells, braid.m_nZoom);
        return 1;
    }
    if (!options.method.empty() && !braid.RebuildFromFile(method, braid.m_nBells)) {
        const std::string message(res::ZelqMessage(braid.m_notation.m_zelq.m_nError));
        std::fprintf(stderr, "vantrel: %s: %s\n", options.method.c_str(), message.c_str());
        return 1;
    }

    CDrawingSurface surface;
    try {
        surface.Resize(options.width, options.height);
    } catch (const std::bad_alloc&) {
        return NoMemory(options);
    }
    const std::int64_t changes =
        options.changes.value_or(ChangesToFill(options.height, braid.m_nZoom));
    ApplyFollowOptions(braid, options);
    for (std::int64_t change = 0; change < changes; ++change) {
        const bool leadStarts = braid.LeadEndsHere();
        braid.Step(surface);
        if (leadStarts) // each lead's place bells, as it begins
            std::fputs(PlaceBellsLine(braid).c_str(), stdout);
    }

    const QImage image = SurfaceImage(surface);
    if (image.isNull())
        return NoMemory(options);
    if (!image.save(QFile::decodeName(options.path.c_str()), "PNG")) {
        std::fprintf(stderr, "vantrel: cannot write %s\n", options.path.c_str());
        return 1;
    }
    return 0;
}

} // namespace headless
