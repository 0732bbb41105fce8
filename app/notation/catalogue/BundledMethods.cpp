#include "notation/catalogue/BundledMethods.h"

#include "common/MethodFile.h"
#include "notation/catalogue/MethodCatalogue.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/Registry.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kOrderFile = "order.txt";
constexpr std::string_view kMethodSuffix = ".zelq";

bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// Follows links, so a library of links to method files still lists them.
bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string_view Trimmed(std::string_view line) {
    constexpr std::string_view kBlank = " \t\r";
    const std::size_t first = line.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(kBlank) - first + 1);
}

// A name of order.txt that can stand for a library file: one file name, no path.
bool IsFileName(std::string_view name) {
    return !name.empty() && name.front() != '#' && name.find('/') == std::string_view::npos;
}

// The names order.txt lists, in its order. Read through the opener that never blocks: a FIFO
// put in its place must not stop the start.
std::vector<std::string> OrderedNames(const fs::path& dir) {
    constexpr std::size_t kMaxOrderBytes = 1 << 20; // thousands of names
    std::vector<std::string> names;
    std::string text;
    if (!ReadFileStart((dir / kOrderFile).string(), kMaxOrderBytes, text))
        return names;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::string_view name = Trimmed(line);
        if (IsFileName(name))
            names.emplace_back(name);
    }
    return names;
}

// The directory's regular *.zelq files by name, in byte order.
std::vector<std::string> MethodNames(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (name.ends_with(kMethodSuffix) && IsRegularFile(it->path()))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Exists(const std::string& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

std::string ProgramDir() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

} // namespace

std::string InstalledMethodDir(const std::string& programDir) {
    return (fs::path(programDir) / "../share/vantrel/methods").lexically_normal().string();
}

std::string BundledMethodDir() {
    // Without the program's own path, no folder relative to the current one is taken instead.
    const std::string programDir = ProgramDir();
    const std::string installed =
        programDir.empty() ? std::string() : InstalledMethodDir(programDir);
#ifdef VANTREL_SOURCE_METHODS
    if (!IsDirectory(installed) && IsDirectory(VANTREL_SOURCE_METHODS))
        return VANTREL_SOURCE_METHODS;
#endif
    return installed;
}

std::vector<std::string> BundledMethodFiles(const std::string& dir) {
    const fs::path root(dir);
    std::vector<std::string> listed;
    const auto add = [&](const std::string& name) {
        if (std::find(listed.begin(), listed.end(), name) == listed.end() &&
            IsRegularFile(root / name))
            listed.push_back(name);
    };
    if (!IsDirectory(root))
        return {};
    for (const std::string& name : OrderedNames(root))
        add(name);
    for (const std::string& name : MethodNames(root))
        add(name);

    std::vector<std::string> paths;
    for (const std::string& name : listed)
        paths.push_back((root / name).string());
    return paths;
}

std::string FindMethodFile(const std::string& path, const std::string& dir) {
    if (Exists(path) || path.find('/') != std::string::npos)
        return path;
    const std::vector<std::string> files = BundledMethodFiles(dir);
    for (const std::string& name : {path, path + std::string(kMethodSuffix)}) {
        const auto match = std::find_if(files.begin(), files.end(), [&](const std::string& file) {
            return fs::path(file).filename() == name;
        });
        if (match != files.end())
            return *match;
    }
    return path;
}

bool ApplyFirstStart(CRegistry& config, CMethodCatalogue& catalogue, const std::string& dir) {
    // A later start never adds the library again, so methods the user removed stay removed.
    return ApplyDefaults(config) && catalogue.AddFirstMethods(BundledMethodFiles(dir));
}

bool RunFirstStart(const std::string& dir) {
    constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    CRegistry methods;
    methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
    CMethodCatalogue catalogue(methods);
    return ApplyFirstStart(config, catalogue, dir);
}
