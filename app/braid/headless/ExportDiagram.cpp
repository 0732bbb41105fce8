#include "braid/headless/ExportTarget.h"
#include "braid/headless/HeadlessModes.h"
#include "braid/headless/TouchImport.h"
#include "diagrams/DiagramExport.h"
#include "diagrams/DiagramLayout.h"
#include "diagrams/DiagramSource.h"
#include "platform/registry/MemoryRegistry.h"
#include "touch/RungTouch.h"
#include "touch/TouchFile.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace headless {

namespace {

// The rows to draw: a touch rung once, or a method's plain course. Nothing, with the reason
// printed, when it cannot be read or rung, or the output is refused.
std::optional<diagrams::DiagramSource> ReadSource(const Options& options) {
    std::string error;
    if (!options.touch.empty()) {
        if (const std::string why = WhyNotExportTo(options.path, options.touch, options.force);
            !why.empty()) {
            std::fprintf(stderr, "vantrel: cannot write %s: %s\n", options.path.c_str(),
                         why.c_str());
            return std::nullopt;
        }
        const auto touch = touch::ReadTouchFile(options.touch, MethodImporter(), error);
        touch::TextError at;
        const auto rung = touch ? touch::RingTouch(*touch, at) : std::nullopt;
        if (touch && !rung)
            error = touch::Where(options.touch, at);
        if (!rung) {
            std::fprintf(stderr, "vantrel: %s\n", error.c_str());
            return std::nullopt;
        }
        return diagrams::TouchSource(*rung, touch->method ? &*touch->method : nullptr);
    }
    if (options.method.empty()) {
        std::fprintf(stderr, "vantrel: a diagram needs --method or --touch\n");
        return std::nullopt;
    }
    const auto method = ExportMethod(options.method, options.stage, options.path, options.force);
    if (!method)
        return std::nullopt;
    const auto calls = MethodImporter()(method->file, method->stage, error);
    const auto source = calls ? diagrams::PlainCourseSource(*calls, error) : std::nullopt;
    if (!source)
        std::fprintf(stderr, "vantrel: %s: %s\n", options.method.c_str(), error.c_str());
    return source;
}

} // namespace

int RunExportDiagram(const Options& options) {
    // Importing a method reads no setting: a private store keeps the user's settings untouched.
    platform::ScopedRegistryBackend privateSettings(std::make_shared<platform::MemoryRegistry>());
    std::optional<diagrams::DiagramSource> source = ReadSource(options);
    if (!source)
        return 1;
    diagrams::ApplyOptions(*source, options.follow, options.diagram);
    const diagrams::Layout layout = diagrams::LayoutDiagram(*source, options.diagram);
    if (!layout.error.empty()) {
        std::fprintf(stderr, "vantrel: %s\n", layout.error.c_str());
        return 1;
    }
    // Fonts need the toolkit, and no display: the offscreen platform serves.
    int argc = 3;
    char program[] = "vantrel", flag[] = "-platform", platformName[] = "offscreen";
    char* argv[] = {program, flag, platformName, nullptr};
    std::unique_ptr<QGuiApplication> application;
    if (QGuiApplication::instance() == nullptr)
        application = std::make_unique<QGuiApplication>(argc, argv);
    std::string error;
    const bool pdf = options.mode == Mode::ExportPdf;
    const bool written = pdf ? diagrams::WritePdf(layout, source->title, options.path, error)
                             : diagrams::WriteSvg(layout, source->title, options.path, error);
    if (!written) {
        std::fprintf(stderr, "vantrel: cannot write %s: %s\n", options.path.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %s\n", options.path.c_str(), diagrams::DescribeLayout(layout).c_str());
    return 0;
}

} // namespace headless
