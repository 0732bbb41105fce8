#pragma once

// The catalogue of method files and the method list shown for it.
//
// The catalogue is the Methods key: values "1", "2", … each hold the path of a method file.
// The method list is "None" (the built-in method) followed by the name of each catalogued file
// in number order, so item k is entry "k". Filling the list cleans the catalogue: entries that
// are missing, empty, unreadable, nameless or repeat a listed name (ignoring case; "None" is
// listed first) are deleted and the numbers above them moved down to close the gap.
//
//   key {1: a.zelq "Bob", 3: b.zelq "Stedman", 4: c.zelq "bob"}
//   FillMethodList → list {None, Bob, Stedman}, key {1: a.zelq, 2: b.zelq}
//
// Values whose names are not such numbers are left alone and never listed.

#include <string>
#include <string_view>
#include <vector>

class CRegistry;

class CMethodCatalogue {
public:
    // What a drop asks the window to select: item `item` named `name`, or nothing (-1).
    struct DropChoice {
        int item = -1;    // index in the method list, -1 for no selection
        std::string name; // the dropped method's name
    };

    explicit CMethodCatalogue(CRegistry& methods); // the window's own store on the Methods key

    // Rebuilds the method list from the catalogue, cleaning the catalogue on the way.
    bool FillMethodList();

    // Moves the lowest existing numbered entry above n down to n. False when there is none.
    bool CloseGap(int n);

    // Catalogues every file with a method name, in the order given, numbered above every
    // entry of the snapshot, then refills the list. One named file dropped alone is chosen.
    DropChoice OnDropFiles(const std::vector<std::string>& paths);

    // A first start's library: catalogues every file with a method name, in the order given,
    // as a drop does but without filling the list, only while the catalogue has no numbered
    // entry, so a user's own catalogue is never added to. True when any file was catalogued.
    bool AddFirstMethods(const std::vector<std::string>& paths);

    const std::vector<std::string>& Items() const { return m_items; } // "None", then names
    int FindItem(std::string_view name) const; // whole-name match ignoring case; -1 if none

private:
    bool Listable(const std::string& path, std::string& name) const; // named, not yet listed
    bool Append(const std::string& path, std::string& name); // catalogued above all; false unnamed
    bool HasNumberedEntry() const; // an existing value named "1", "2", …

    CRegistry& m_methods;             // the Methods key with its snapshot
    std::vector<std::string> m_items; // the method list, in order
};
