/*
 * Shared command-line helpers: splitting a long option at its first '=', handing an option its
 * value from inline text or the next argument, reading a bounded whole number, and building --help
 * and --version text from one usage table.
 */
#include "common/CommandLine.h"

#include <charconv>

namespace cmdline {

Argument Split(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    // Only an argument that starts with "--" and has an '=' is split, so "a=b.zelq" stays a plain
    // name.
    if (!argument.starts_with("--") || equals == std::string_view::npos)
        return {argument, std::nullopt};
    return {argument.substr(0, equals), std::string(argument.substr(equals + 1))};
}

std::optional<std::string>
ArgumentCursor::TakeValue(const std::optional<std::string>& inlineValue) {
    if (inlineValue)
        return inlineValue;
    // Taking the next argument moves the cursor onto it; with no argument left the cursor stays
    // put.
    if (m_index + 1 >= m_arguments.size())
        return std::nullopt;
    return m_arguments[++m_index];
}

std::optional<std::int64_t> ReadWholeNumber(std::string_view text, std::int64_t low,
                                            std::int64_t high) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, problem] = std::from_chars(text.data(), end, value);
    // A stop short of the end rejects trailing text such as "1x"; std::from_chars takes no leading
    // '+', so "+3" fails too.
    if (text.empty() || problem != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string UsageText(const std::vector<UsageEntry>& table) {
    std::string text = "Usage:\n";
    for (const UsageEntry& entry : table)
        text += entry.text;
    return text;
}

std::string ModesText(const std::vector<UsageEntry>& table) {
    std::string modes;
    for (const UsageEntry& entry : table) {
        // Options and notes have no mode and are left out of the list.
        if (entry.mode.empty())
            continue;
        if (!modes.empty())
            modes += ", ";
        modes += entry.mode;
    }
    return modes;
}

} // namespace cmdline
