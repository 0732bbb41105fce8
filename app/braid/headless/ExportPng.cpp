#include "braid/Braid.h"
#include "braid/headless/ExportTarget.h"
#include "braid/headless/Following.h"
#include "braid/headless/HeadlessModes.h"
#include "braid/headless/MethodArgument.h"
#include "braid/headless/TouchImport.h"
#include "common/SafeFiles.h"
#include "notation/catalogue/BundledMethods.h"
#include "platform/drawing/BellGlyphs.h"
#include "platform/drawing/DrawingSurface.h"
#include "platform/drawing/SurfaceImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace headless {

namespace {

// Changes that bring the braid up to the top row: each change fills zoom rows, and the bottom
// row keeps the newest.
std::int64_t ChangesToFill(int height, int zoom) {
    return std::max<std::int64_t>(1, (height - 1 + zoom - 1) / zoom);
}

// The bells' symbols are drawn with the desktop's fonts, which need a GUI application; a
// windowless one does, with no display.
std::unique_ptr<QGuiApplication> FontsForNumbers(bool numbers) {
    if (!numbers || CBellGlyphs::CanDraw())
        return nullptr;
    static int argc = 3;
    static char name[] = "vantrel", platformOption[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, platformOption, offscreen, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

int NoMemory(const Options& options) {
    std::fprintf(stderr, "vantrel: not enough memory for a %d x %d picture\n", options.width,
                 options.height);
    return 1;
}

// The picture as PNG bytes, written through the one writer: the old file stays unless the
// whole picture is in place.
bool WritePng(const QImage& image, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    std::string error = "the picture cannot be encoded";
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") &&
        files::WriteWholeFile(path, std::string_view(bytes.constData(), bytes.size()), error))
        return true;
    std::fprintf(stderr, "vantrel: cannot write %s: %s\n", path.c_str(), error.c_str());
    return false;
}

// The braid drawn for the export's changes and written as the PNG picture; 0 when written.
int DrawAndWrite(CBraid& braid, const Options& options) {
    const std::unique_ptr<QGuiApplication> fonts = FontsForNumbers(options.numbers);
    braid.SetBellNumbers(options.numbers);
    CDrawingSurface surface;
    try {
        surface.Resize(options.width, options.height);
    } catch (const std::bad_alloc&) {
        return NoMemory(options);
    }
    const std::int64_t changes =
        options.changes.value_or(ChangesToFill(options.height, braid.Zoom()));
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
    return WritePng(image, options.path) ? 0 : 1;
}

// A touch is rung and proved once and its kept rows drawn, so its calls are known to the
// braid: their tags, rules and outlines are drawn as the window draws them.
int ExportTouchPng(const Options& options) {
    if (!MayExportTo(options.path, options.touch, options.force))
        return 1;
    std::string error;
    std::shared_ptr<const braid::TouchOnBraid> touch =
        RingTouchFile(options.touch, MethodImporter(), error);
    if (!touch) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return 1;
    }
    RunFirstStart(); // as the window's first start would
    // A touch fixes its stage, as in the window: the Bells setting has no say, only whether
    // bands of the zoom fit the picture's width.
    const int stage = touch->rung->stage;
    CBraid braid;
    braid.SetTouch(std::move(touch));
    braid.SetMethod("None", options.width, options.height);
    if (braid.TakeTouchTooWide()) {
        std::fprintf(stderr,
                     "vantrel: %s is rung on %d bells; a picture %d pixels wide shows %d at "
                     "zoom %d: give a larger --width or set a smaller zoom\n",
                     options.touch.c_str(), stage, options.width,
                     options.width / std::max(braid.Zoom(), 1), braid.Zoom());
        return 1;
    }
    return DrawAndWrite(braid, options);
}

} // namespace

int RunExportPng(const Options& options) {
    if (!options.touch.empty())
        return ExportTouchPng(options);
    // Before any drawing or setting: a FIFO, a device or a method file is refused at once.
    const std::optional<MethodArgument> found =
        ExportMethod(options.method, 0, options.path, options.force);
    if (!found)
        return 1;
    const MethodArgument& method = *found;
    const std::string& name = options.method;
    const bool none = name.empty();
    RunFirstStart(); // as the window's first start would
    CBraid braid;
    braid.SetMethod("None", options.width, options.height);
    const int stage = method.stage > 0 ? method.stage : braid.Bells(); // an imported one's own
    if (!none && stage > braid.Bells()) {
        std::fprintf(stderr,
                     "vantrel: %s is rung on %d bells; a picture %d pixels wide shows %d at "
                     "zoom %d: give a larger --width or set a smaller zoom\n",
                     name.c_str(), stage, options.width, braid.Bells(), braid.Zoom());
        return 1;
    }
    const int bells = braid.Bells(); // as many as the picture shows
    const bool loaded = none || (method.text.empty() ? braid.RebuildFromFile(method.file, bells)
                                                     : braid.RebuildFromText(method.text, stage));
    if (!loaded) {
        const std::string message = WhyNotLoaded(braid, bells);
        std::fprintf(stderr, "vantrel: %s: %s\n", name.c_str(), message.c_str());
        return 1;
    }
    return DrawAndWrite(braid, options);
}

} // namespace headless
