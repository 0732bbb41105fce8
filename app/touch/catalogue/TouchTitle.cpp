#include "touch/catalogue/TouchTitle.h"

#include <filesystem>

namespace touch {

namespace {

constexpr std::string_view kBlank = " \t\r";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

// The text of the first line that is a comment and nothing else, up to a colon or a full stop
// that ends a sentence; "" when there is none.
std::string_view FirstComment(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) // a byte order mark some editors write
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        if (line.starts_with("//")) {
            std::string_view comment = Trimmed(line.substr(2));
            for (std::size_t at = 0; at < comment.size(); ++at) {
                const bool ends = at + 1 == comment.size() || comment[at + 1] == ' ';
                if ((comment[at] == ':' || comment[at] == '.') && ends)
                    return Trimmed(comment.substr(0, at));
            }
            return comment;
        }
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return {};
}

// True when `title` holds `number` as a word of its own.
bool Names(std::string_view title, const std::string& number) {
    for (std::size_t at = title.find(number); at != std::string_view::npos;
         at = title.find(number, at + 1)) {
        const std::size_t after = at + number.size();
        const auto digit = [&](std::size_t k) { return title[k] >= '0' && title[k] <= '9'; };
        if ((at == 0 || !digit(at - 1)) && (after == title.size() || !digit(after)))
            return true;
    }
    return false;
}

} // namespace

std::string TouchTitle(std::string_view text, const TouchText& read, const std::string& path) {
    std::string title(read.title ? Trimmed(*read.title) : FirstComment(text));
    if (title.empty())
        return std::filesystem::path(path).stem().string();
    if (read.rows && !Names(title, std::to_string(*read.rows)))
        title = std::to_string(*read.rows) + " " + title;
    return title;
}

} // namespace touch
