#pragma once

// The touches the window offers: those that come with the program (the touches folder beside
// the method library) and the user's own, catalogued on the Touches key as the method files are
// on the Methods key: values "1", "2", … each holding the path of a .touch file. Entries whose
// file is gone or no longer reads as a touch are deleted, and the numbers above them closed up.
//
// A touch is listed for a method by the name it imports, which is the method's title or its
// file's name ("Plain Bob", "plain-bob"), and for the stages the window can show.

#include <cstddef>
#include <string>
#include <vector>

class CRegistry;

namespace touch {

// One touch the list can offer: its file, what it imports and on how many bells it rings.
struct TouchEntry {
    std::string path;
    std::string method; // the import, as written: a title or a file name
    int stage = 0;
    std::string name; // as the list shows it: "720 Plain Bob Minor" (TouchTitle)
    bool bundled = false;
};

// The touches folder of this program: beside the method library `methodDir`.
std::string BundledTouchDir(const std::string& methodDir);

// True for a path ending in ".touch" (any case): such files open as touches, not methods.
bool IsTouchFile(const std::string& path);

// What the list needs of the touch file at `path`, or why it cannot be offered.
std::string ReadTouchEntry(const std::string& path, TouchEntry& entry);

class CTouchCatalogue {
public:
    static constexpr std::size_t kMostEntries = 1000; // the catalogue grows no longer

    // `touches` is the window's own store on the Touches key.
    CTouchCatalogue(CRegistry& touches, std::string bundledDir);

    // Reads the bundled touches and the catalogued ones again, cleaning the catalogue.
    void Refresh();
    // Catalogues the touch file at `path` (once; a bundled one is not catalogued again) and
    // gives its place in Entries(); empty when it is listed, else why not.
    std::string Add(const std::string& path, std::size_t& index);

    const std::vector<TouchEntry>& Entries() const { return m_entries; }
    // The entries for the method titled `title` from the file `methodPath`, rung on at most
    // `mostBells` bells: bundled ones first, then the user's, each in their order.
    std::vector<std::size_t> For(const std::string& title, const std::string& methodPath,
                                 int mostBells) const;

private:
    CRegistry& m_touches;
    std::string m_strBundled;
    std::vector<TouchEntry> m_entries;
};

} // namespace touch
