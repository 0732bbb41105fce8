#include "notation/catalogue/MethodName.h"

#include "common/MethodFile.h"

#include <string_view>

bool FindMethodName(const char* bytes, std::size_t count, std::string& name) {
    // Each search starts on the character the previous one found; a search that finds
    // nothing gives npos, and every search from npos finds nothing too.
    const std::string_view text(bytes, count);
    const std::size_t at = text.find('@');
    const std::size_t open = text.find('(', at);
    const std::size_t quote = text.find('"', open);
    if (quote == std::string_view::npos) {
        return false;
    }
    const std::size_t close = text.find('"', quote + 1);
    if (close == std::string_view::npos) {
        return false;
    }
    name.assign(text.substr(quote + 1, close - quote - 1));
    return true;
}

bool GetMethodName(const std::string& path, std::string& name) {
    std::string bytes;
    return ReadFileStart(path, kMethodNameWindow, bytes) &&
           FindMethodName(bytes.data(), bytes.size(), name);
}
