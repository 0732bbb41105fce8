#pragma once

// The catalogue of method files and the method list shown for it.
//
// The catalogue is the Methods key: values "1", "2", … each hold the path of a method file
// (as text, or as bytes when the path is not UTF-8, so every path comes back whole). The
// method list is "None" (the built-in method) followed by one item for each catalogued file in
// number order, so item k is entry "k". Entries are told apart by path: two files of one
// method name are two entries, the later ones listed with their file name, "Plain Bob
// (edited.zelq)". Filling the list cleans the catalogue: entries that are missing, empty,
// unreadable, nameless, named "None" or repeat a listed path are deleted and the numbers above
// them moved down to close the gap.
//
//   key {1: a.zelq "Bob", 3: b.zelq "Stedman", 4: a.zelq "Bob"}
//   FillMethodList → list {None, Bob, Stedman}, key {1: a.zelq, 2: b.zelq}
//
// Values whose names are not such numbers are left alone and never listed. Every change a
// call makes reaches the settings file in one write.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CRegistry;

class CMethodCatalogue {
public:
    static constexpr std::size_t kMostFilesAtOnce = 1000; // one drop or hand-over takes these
    static constexpr std::size_t kMostEntries = 5000;     // the catalogue grows no longer

    // A file that was not opened, and why: "no such file", "is a folder", …
    struct Failure {
        std::string path;
        std::string reason;
    };

    // What opening files did.
    struct OpenResult {
        std::vector<std::string> opened; // catalogued now, or already, in the order given
        std::vector<Failure> failed;     // looked at and not opened
        std::size_t leftOut = 0;         // past kMostFilesAtOnce: the last ones, not looked at
        int item = -1;                   // the item to select (one file given, opened), or -1
        std::string name;                // that item's text
        std::size_t Given() const { return opened.size() + failed.size() + leftOut; }
    };

    // What a drop asks the window to select: item `item` named `name`, or nothing (-1).
    struct DropChoice {
        int item = -1;    // index in the method list, -1 for no selection
        std::string name; // the dropped method's list text
    };

    explicit CMethodCatalogue(CRegistry& methods); // the window's own store on the Methods key

    // Rebuilds the method list from the catalogue, cleaning the catalogue on the way.
    bool FillMethodList();

    // Catalogues every method file of `paths` not yet catalogued, in the order given, after
    // the catalogued ones, then refills the list. One file given alone and opened is chosen.
    OpenResult OpenFiles(const std::vector<std::string>& paths);

    // OpenFiles, keeping only the choice.
    DropChoice OnDropFiles(const std::vector<std::string>& paths);

    // A first start's library: catalogues every file with a method name, in the order given,
    // as a drop does but without filling the list, only while the catalogue has no numbered
    // entry, so a user's own catalogue is never added to. True when any file was catalogued.
    bool AddFirstMethods(const std::vector<std::string>& paths);

    const std::vector<std::string>& Items() const { return m_items; } // "None", then methods
    int FindItem(std::string_view text) const; // whole-text match ignoring case; -1 if none
    int FindPath(std::string_view path) const; // the item of that catalogued file; -1 if none
    // The file of item `item`; "" for "None" and for an item the list lacks.
    std::string PathOf(int item) const {
        return item > 0 && static_cast<std::size_t>(item) < m_paths.size() ? m_paths[item] : "";
    }

    // Why the file at `path` cannot be catalogued, or empty with `name` set when it can.
    static std::string WhyNotMethodFile(const std::string& path, std::string& name);

private:
    // Catalogued as entry highest + 1, which `highest` then becomes.
    bool Append(const std::string& path, int& highest);
    int HighestNumber() const;         // of the existing numbered entries; 0 when none
    std::size_t CountNumbered() const; // existing numbered entries

    CRegistry& m_methods;             // the Methods key with its snapshot
    std::vector<std::string> m_items; // the method list, in order
    std::vector<std::string> m_paths; // the file of each item; "" for "None"
};
