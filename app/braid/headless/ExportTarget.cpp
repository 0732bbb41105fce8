#include "braid/headless/ExportTarget.h"

#include "braid/headless/TouchImport.h"
#include "common/SafeFiles.h"
#include "library/LibraryIndex.h"
#include "notation/catalogue/BundledMethods.h"
#include "practice/Report.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

namespace headless {

namespace {

// True when both paths name one existing file: the same device and inode, so "./m.zelq",
// "m.zelq" and a link to it all match.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 &&
           ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The method files the window lists (the Methods key's values) and those that come with it.
std::vector<std::string> KnownMethodFiles() {
    std::vector<std::string> paths = BundledMethodFiles(BundledMethodDir());
    CRegistry methods;
    if (methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, platform::KEY_QUERY_VALUE)) {
        for (std::size_t i = 0; i < methods.Count(); ++i) {
            const CRegEntry& entry = methods.At(i);
            if (entry.Exists())
                paths.emplace_back(entry.Text());
        }
    }
    return paths;
}

// Why no file can be made at `output` because of its folder, or "".
std::string WhyNotInFolder(const std::string& output) {
    const std::filesystem::path folder = std::filesystem::path(output).parent_path();
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    struct stat status {};
    if (::stat(name.c_str(), &status) != 0)
        return "its folder " + name + " does not exist";
    if (!S_ISDIR(status.st_mode))
        return name + " is not a folder";
    if (::access(name.c_str(), W_OK | X_OK) != 0)
        return "its folder " + name + " cannot be written";
    return {};
}

} // namespace

std::string PracticeHistoryPath() {
    return (library::DataDir() + QStringLiteral("/") + QString::fromLatin1(practice::kHistoryFile))
        .toStdString();
}

std::string WhyNotExportTo(const std::string& output, const std::string& methodFile, bool force) {
    if (std::string why = files::WhyNotWritable(output); !why.empty())
        return why;
    // The history is the ringer's record of every practice: no output, forced or not, is one.
    if (SameFile(output, PracticeHistoryPath()))
        return "it is the practice history";
    if (force)
        return {};
    if (SameFile(output, methodFile))
        return "it is the method file being read (--force writes over it)";
    if (files::IsReadOnly(output))
        return "it is read-only (--force writes over it)";
    struct stat status {};
    if (::stat(output.c_str(), &status) != 0)
        return {}; // a new file is no method
    for (const std::string& known : KnownMethodFiles()) {
        if (SameFile(output, known))
            return "it is a method file in the method list (--force writes over it)";
    }
    return {};
}

std::string WhyNotSaveTo(const std::string& path) {
    std::string why = WhyNotExportTo(path, {}, false);
    // A practice or the window has no --force: the reason stands without the way round it.
    constexpr std::string_view kForce = " (--force writes over it)";
    if (why.ends_with(kForce))
        why.resize(why.size() - kForce.size());
    return why;
}

std::string WhyNotReportTo(const std::string& report) {
    const std::string why = WhyNotSaveTo(report);
    return why.empty() ? WhyNotInFolder(report) : why;
}

bool MayExportTo(const std::string& output, const std::string& methodFile, bool force) {
    const std::string why = WhyNotExportTo(output, methodFile, force);
    if (!why.empty())
        std::fprintf(stderr, "vantrel: cannot write %s: %s\n", output.c_str(), why.c_str());
    return why.empty();
}

std::optional<MethodArgument> ExportMethod(const std::string& method, int stage,
                                           const std::string& path, bool force) {
    MethodArgument argument; // None without a method
    if (!method.empty()) {
        argument = ResolveMethodArgument(method, stage);
        if (!argument.error.empty()) {
            std::fprintf(stderr, "vantrel: %s: %s\n", method.c_str(), argument.error.c_str());
            return std::nullopt;
        }
    }
    if (!MayExportTo(path, argument.file, force))
        return std::nullopt;
    return argument;
}

std::optional<MethodArgument> ExportTouch(const std::string& touchPath, const std::string& path,
                                          bool force) {
    MethodArgument argument;
    argument.file = touchPath;
    if (!MayExportTo(path, touchPath, force))
        return std::nullopt;
    std::string error;
    if (!TouchAsMethod(touchPath, argument.text, argument.stage, error)) {
        std::fprintf(stderr, "vantrel: %s\n", error.c_str());
        return std::nullopt;
    }
    return argument;
}

} // namespace headless
