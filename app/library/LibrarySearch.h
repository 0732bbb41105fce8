#pragma once

// Type-ahead over the library's titles. A query's words may come in any order and each need
// only start a word of the title; case and accents do not count.
//   "camb s maj"  → Cambridge Surprise Major (and Cambridgeshire Surprise Major, …)
//   "MAJ CAMB"    → the same
//   "zurich"      → Zürich Surprise Major
// Results come by name: first the names with most titles (a name rung in many classes and at
// many stages is one ringers know), within a name the shortest title, so the plain method
// leads; then in alphabetical order.

#include "library/LibraryMethod.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace library {

struct Query {
    QString text;                                         // the words typed
    int stage = 0;                                        // only this stage; 0: any
    std::optional<QString> classification = std::nullopt; // this class only ("": principles)
};

// A title or query as the search compares it: accents dropped, case folded, apostrophes
// dropped and every other run of non-letters one space, with a space in front.
//   "St Clement's  College Bob Minor" → " st clements college bob minor"
std::string FoldTitle(const QString& title);

class LibrarySearch {
public:
    explicit LibrarySearch(std::vector<LibraryMethod> methods = {});

    // The methods matching `query` as indices into Methods(), best first; at most `limit`.
    std::vector<int> Find(const Query& query, std::size_t limit = SIZE_MAX) const;

    // The method whose title is `title`, case and accents aside; none when there is none.
    const LibraryMethod* FindTitle(const QString& title) const;

    const std::vector<LibraryMethod>& Methods() const { return m_methods; }
    std::vector<int> Stages() const;      // the stages present, ascending
    std::vector<QString> Classes() const; // the classes present, "" (principles) first

private:
    // What a search reads of a method, kept together and in result order, so a keystroke's
    // scan walks one array from its start.
    struct Entry {
        std::uint32_t start;     // FoldTitle of the title: m_folded from start, `length` bytes
        std::uint16_t length;    //
        std::uint8_t stage;      // the method's stage
        std::uint8_t classIndex; // its class in m_classes
        int method;              // its index in m_methods
    };

    std::string_view Folded(const Entry& entry) const {
        return std::string_view(m_folded).substr(entry.start, entry.length);
    }

    std::vector<LibraryMethod> m_methods;
    std::vector<QString> m_classes; // the classes present, sorted
    std::vector<Entry> m_entries;   // every method, best first
    std::string m_folded;           // the folded titles end to end, in m_entries' order
};

} // namespace library
