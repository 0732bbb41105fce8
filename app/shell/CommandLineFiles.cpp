/*
 * Turns command-line arguments into absolute, normalised file paths, resolving relative ones
 * against the working directory, which is read once and only when first needed.
 */
#include "shell/CommandLineFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The path with "." and empty parts dropped and each ".." taking the part before it, as bytes.
std::string CleanPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The bound includes the end, so a trailing empty part is read and skipped: "/a/./b/../c/"
    // gives the parts a and c, and so "/a/c".
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            // A ".." with nothing before it is dropped, as ".." at "/" stays at "/".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string clean;
    for (const std::string& part : parts)
        clean += "/" + part;
    return clean.empty() ? "/" : clean;
}

std::string CurrentDir() {
    std::string dir(4096, '\0');
    // ERANGE means the buffer is too short, so it doubles and retries; any other error falls back
    // to "/".
    while (::getcwd(dir.data(), dir.size()) == nullptr) {
        if (errno != ERANGE)
            return "/";
        dir.resize(dir.size() * 2);
    }
    dir.resize(std::strlen(dir.c_str()));
    return dir;
}

} // namespace

std::vector<std::string> CommandLineFiles(int argc, const char* const* argv) {
    std::vector<std::string> paths;
    bool optionsEnd = false;
    std::string currentDir;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Only the first "--" ends the options; a later "--" is taken as a file name, as is a lone
        // "-" after it.
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (optionsEnd || !argument.starts_with('-')) {
            // The catalogue keeps full paths, byte for byte: a name need not be UTF-8.
            if (argument.starts_with('/')) {
                paths.push_back(CleanPath(argument));
                continue;
            }
            if (currentDir.empty())
                currentDir = CurrentDir();
            paths.push_back(CleanPath(currentDir + "/" + argument));
        }
    }
    return paths;
}
