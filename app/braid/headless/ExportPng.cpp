#include "Braid.h"
#include "BundledMethods.h"
#include "ConfigKeys.h"
#include "DrawingSurface.h"
#include "Following.h"
#include "HeadlessModes.h"
#include "LibraryRing.h"
#include "Messages.h"
#include "MethodCatalogue.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace headless {

namespace {

// Changes that bring the braid up to the top row: each change fills zoom rows, and the bottom
// row keeps the newest.
std::int64_t ChangesToFill(int height, int zoom) {
    return std::max<std::int64_t>(1, (height - 1 + zoom - 1) / zoom);
}

// The surface's logical rows, top first, as the view paints them.
QImage ToImage(const CDrawingSurface& surface) {
    QImage image(surface.Width(), surface.Height(), QImage::Format_RGB32);
    if (image.isNull())
        return image; // no memory for it
    const std::size_t rowBytes = static_cast<std::size_t>(surface.Width()) * 4;
    for (int y = 0; y < surface.Height(); ++y) {
        const int physical = (surface.Origin() + y) % surface.Height();
        std::memcpy(image.scanLine(y),
                    surface.Bits() + static_cast<std::size_t>(physical) * surface.Width(),
                    rowBytes);
    }
    return image;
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

    const QImage image = ToImage(surface);
    if (image.isNull())
        return NoMemory(options);
    if (!image.save(QFile::decodeName(options.path.c_str()), "PNG")) {
        std::fprintf(stderr, "vantrel: cannot write %s\n", options.path.c_str());
        return 1;
    }
    return 0;
}

} // namespace headless
