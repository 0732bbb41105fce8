/*
 * Builds the list of touches the window offers, bundled ones from a folder and the user's own from
 * numbered registry values, and answers which of them fit a method. Refresh must run first: it
 * fills the entries, bundled ones sorted by path, then catalogued ones in number order. It also
 * deletes stale or duplicate values and renumbers the survivors as "1", "2", and so on with no
 * gaps. Add relies on that numbering to pick the next free value. For filters the entries by
 * import name and stage.
 */
#include "touch/catalogue/TouchCatalogue.h"

#include "common/MethodFile.h"
#include "platform/registry/SettingsRegistry.h"
#include "shell/config/RegEntry.h"
#include "shell/config/Registry.h"
#include "touch/TouchFile.h"
#include "touch/TouchText.h"
#include "touch/catalogue/TouchTitle.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <utility>

namespace touch {

namespace {

namespace fs = std::filesystem;

// The number of a value named "1", "2", … (no leading zero); 0 for any other name.
int EntryNumber(const std::string& name) {
    // Any parse failure gives 0, including overflow and trailing text. "-1" parses as -1, which
    // Refresh's number > 0 test drops.
    int number = 0;
    if (name.empty() || name.front() == '0')
        return 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    return error == std::errc{} && end == name.data() + name.size() ? number : 0;
}

// Only ASCII letters are folded; other bytes pass through unchanged.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "plain-bob" for ".../plain-bob.zelq".
std::string Stem(const std::string& path) {
    return fs::path(path).stem().string();
}

// The title without the " (file.zelq)" the method list adds to a repeated name.
std::string BareTitle(const std::string& title) {
    // The last " (" is used, so "Bob (x) Minor" is kept whole because it does not end with ')'.
    const std::size_t open = title.rfind(" (");
    return open != std::string::npos && title.ends_with(')') ? title.substr(0, open) : title;
}

} // namespace

std::string BundledTouchDir(const std::string& methodDir) {
    // "/opt/app/methods" becomes "/opt/app/touches" once the ".." is resolved.
    return (fs::path(methodDir) / "../touches").lexically_normal().string();
}

bool IsTouchFile(const std::string& path) {
    return Lower(path).ends_with(".touch");
}

// On success it returns an empty string. The entry is written only after every check passes, so on
// failure the caller's entry is left unchanged.
std::string ReadTouchEntry(const std::string& path, TouchEntry& entry) {
    std::string text;
    if (std::string why = ReadTouchBytes(path, text); !why.empty())
        return why; // as the command line words it
    TextError error;
    const std::optional<TouchText> read = ReadTouchText(text, error);
    if (!read)
        return std::to_string(error.at.line) + ":" + std::to_string(error.at.column) + ": " +
               error.message;
    if (!read->import)
        return "imports no method";
    if (read->stage <= 0)
        return "names no stage";
    entry.path = path;
    entry.method = *read->import;
    entry.stage = read->stage;
    entry.name = TouchTitle(text, *read, path);
    return {};
}

CTouchCatalogue::CTouchCatalogue(CRegistry& touches, std::string bundledDir)
    : m_touches(touches), m_strBundled(std::move(bundledDir)) {}

void CTouchCatalogue::Refresh() {
    // The error_code overload means a missing or unreadable bundled folder yields no bundled
    // touches instead of throwing.
    m_entries.clear();
    std::vector<std::string> bundled;
    std::error_code error;
    for (const fs::directory_entry& file : fs::directory_iterator(m_strBundled, error))
        if (IsTouchFile(file.path().string()))
            bundled.push_back(file.path().string());
    std::sort(bundled.begin(), bundled.end());
    std::set<std::string> listed;
    for (const std::string& path : bundled) {
        TouchEntry entry;
        // Bundled paths are put in `listed` first, so a catalogued value naming a bundled file is
        // deleted below as a duplicate.
        if (ReadTouchEntry(path, entry).empty() && listed.insert(path).second) {
            entry.bundled = true;
            m_entries.push_back(std::move(entry));
        }
    }

    // Every move and deletion below reaches the settings file in one write.
    platform::ScopedSettingsBatch batch;
    std::vector<std::pair<int, CRegEntry*>> numbered;
    for (std::size_t i = 0; i < m_touches.Count(); ++i) {
        CRegEntry& entry = m_touches.At(i);
        if (const int number = EntryNumber(entry.Name()); entry.Exists() && number > 0)
            numbered.emplace_back(number, &entry);
    }
    // Sorting by number keeps the user's order. With values "1", "3", "4" all valid, "3" moves to
    // "2" and "4" moves to "3".
    std::sort(numbered.begin(), numbered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    int k = 1;
    for (const auto& [number, stored] : numbered) {
        const std::string path = stored->Text();
        TouchEntry entry;
        // Empty, unreadable and repeated paths are deleted without advancing k, which leaves their
        // numbers for the next survivor.
        if (path.empty() || !ReadTouchEntry(path, entry).empty() || !listed.insert(path).second) {
            stored->Delete();
            continue;
        }
        if (number != k) {
            // Written below before it is removed above, as the method catalogue moves them.
            m_touches.Entry(std::to_string(k)).SetText(path);
            stored->Delete();
        }
        m_entries.push_back(std::move(entry));
        ++k;
    }
}

std::string CTouchCatalogue::Add(const std::string& path, std::size_t& index) {
    TouchEntry entry;
    if (std::string why = ReadTouchEntry(path, entry); !why.empty())
        return why;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const TouchEntry& e) { return e.path == path; });
    if (found != m_entries.end()) {
        index = static_cast<std::size_t>(found - m_entries.begin());
        return {};
    }
    // After Refresh the user's touches hold values "1" to own, so own + 1 is the next free value.
    // With three own touches, the new path is written as "4".
    const auto own = static_cast<std::size_t>(std::count_if(
        m_entries.begin(), m_entries.end(), [](const TouchEntry& e) { return !e.bundled; }));
    // A path already listed returns above before this limit is checked.
    if (own >= kMostEntries)
        return "not catalogued: the touch list is full (1,000 touches)";
    {
        // The inner scope ends the batch so the write reaches the settings file before the entry
        // is listed.
        platform::ScopedSettingsBatch batch;
        m_touches.Entry(std::to_string(own + 1)).SetText(path);
    }
    index = m_entries.size();
    m_entries.push_back(std::move(entry));
    return {};
}

std::vector<std::size_t> CTouchCatalogue::For(const std::string& title,
                                              const std::string& methodPath, int mostBells) const {
    const std::string name = Lower(BareTitle(title));
    const std::string file = Lower(Stem(methodPath));
    std::vector<std::size_t> found;
    for (std::size_t k = 0; k < m_entries.size(); ++k) {
        const TouchEntry& entry = m_entries[k];
        const std::string method = Lower(entry.method);
        // The comparison ignores case. Title "Plain Bob (pb.zelq)" with path ".../pb.zelq" matches
        // imports "plain bob" or "PB" of stage at most mostBells. The empty-file guard stops an
        // empty stem matching an empty import.
        if (entry.stage <= mostBells && (method == name || (!file.empty() && method == file)))
            found.push_back(k);
    }
    return found;
}

} // namespace touch
