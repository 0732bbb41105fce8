#include "braid/headless/ExportTarget.h"
#include "braid/headless/HeadlessModes.h"
#include "braid/headless/TouchImport.h"
#include "diagrams/DiagramExport.h"
#include "diagrams/DiagramLayout.h"
#include "diagrams/DiagramSource.h"
#include "platform/registry/MemoryRegistry.h"
#include "touch/Change.h"
#include "touch/RungTouch.h"
#include "touch/TouchFile.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace headless {

namespace {

// The rows of the touch file at `path`, rung once. Nothing, with the reason printed, when it
// cannot be read or rung, or has more rows than a diagram draws.
std::optional<diagrams::DiagramSource> TouchRows(const std::string& path) {
    std::string error;
    const auto touch = touch::ReadTouchFile(path, MethodImporter(), error);
    touch::TextError at;
    const auto rung = touch ? touch::RingTouch(*touch, at) : std::nullopt;
    if (touch && !rung)
        error = touch::Where(path, at);
    auto source =
        rung ? diagrams::TouchSource(*rung, touch->method ? &*touch->method : nullptr, error)
             : std::nullopt;
    if (!source)
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
    return source;
}

// The plain course of `method`, as found by ExportMethod. Nothing, with the reason printed.
std::optional<diagrams::DiagramSource> PlainCourse(const std::string& given,
                                                   const MethodArgument& method) {
    std::string error;
    // A course on more bells than the symbols name is refused before the method is run.
    if (method.stage > touch::kMaxStage) {
        std::fprintf(stderr, "vantrel: %s: a diagram shows at most %d bells, not %d\n",
                     given.c_str(), touch::kMaxStage, method.stage);
        return std::nullopt;
    }
    const auto calls = MethodImporter()(method.file, method.stage, error);
    const auto source = calls ? diagrams::PlainCourseSource(*calls, error) : std::nullopt;
    if (!source)
        std::fprintf(stderr, "vantrel: %s: %s\n", given.c_str(), error.c_str());
    return source;
}

} // namespace

int RunExportDiagram(const Options& options) {
    // The output is checked against the method list the user keeps, so before the private
    // store below hides the user's settings.
    std::optional<MethodArgument> method;
    if (options.touch.empty()) {
        method = ExportMethod(options.method, options.stage, options.path, options.force);
        if (!method)
            return 1;
    } else if (!MayExportTo(options.path, options.touch, options.force)) {
        return 1;
    }
    // Importing a method reads no setting: a private store keeps the user's settings untouched.
    platform::ScopedRegistryBackend privateSettings(std::make_shared<platform::MemoryRegistry>());
    std::optional<diagrams::DiagramSource> source =
        method ? PlainCourse(options.method, *method) : TouchRows(options.touch);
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
