#include "tools/zelq/NotationToZelq.h"

#include "common/MethodLimits.h"

#include <cstddef>
#include <vector>

namespace notation {
namespace {

constexpr std::string_view kBellSymbols = bells::kSymbols;
using methods::kMaxMethodBytes;            // Vantrel runs no more of a method file
constexpr std::size_t kMaxNameBytes = 240; // keeps the header within the catalogue's reach

// One change: the places it makes, none for a cross.
struct Change {
    std::vector<int> places; // rising, 1 is the lead
};

// A run of changes, written as it stands or mirrored about its last change.
struct Block {
    bool mirrored = false;       // a palindrome about its last change
    bool prefixed = false;       // opened by '&' or '+'
    std::size_t position = 1;    // where it opens: its first character, its prefix or comma
    std::vector<Change> changes; //
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// "7", or "E (11)" where the symbol is not the number.
std::string PlaceName(int place) {
    const std::string symbol(1, kBellSymbols[place - 1]);
    return place <= 9 ? symbol : symbol + " (" + std::to_string(place) + ")";
}

// A character as a message quotes it: printable ones as they are, others by their code.
std::string Quoted(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
        return std::string("'") + c + "'";
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

// Reads the notation into blocks, stopping at its first fault.
class NotationReader {
public:
    NotationReader(std::string_view text, int stage)
        : m_text(text), m_stage(stage),
          m_oldForm(text.find_first_of("&+") != std::string_view::npos) {}

    // notation = block {("," | "&" | "+") block}
    bool Read(std::vector<Block>& blocks, std::string& fault) {
        for (m_pos = 0; m_pos < m_text.size() && m_fault.empty(); ++m_pos) {
            ReadSymbol(m_text[m_pos]);
        }
        EndChange();
        CloseLastBlock();
        if (!m_fault.empty()) {
            fault = m_fault;
            return false;
        }
        if (!m_oldForm && m_commaSeen) {
            for (Block& block : m_blocks) {
                block.mirrored = true; // both halves of a comma are palindromes
            }
        }
        blocks = std::move(m_blocks);
        return true;
    }

private:
    std::size_t Here() const { return m_pos + 1; }

    void Fail(std::size_t position, const std::string& text) {
        if (m_fault.empty()) {
            m_fault = "position " + std::to_string(position) + ": " + text;
        }
    }

    void ReadSymbol(char c) {
        if (c == '&' || c == '+') {
            OpenPrefixedBlock(c == '&');
        } else if (c == ',') {
            ReadComma();
        } else if (c == 'x' || c == 'X' || c == '-') {
            ReadCross();
        } else if (c == '.' || IsBlank(c)) {
            EndChange();
        } else {
            ReadPlace(c);
        }
    }

    // ("&" | "+") changes
    void OpenPrefixedBlock(bool mirrored) {
        EndChange();
        if (!m_block.changes.empty()) {
            m_blocks.push_back(std::move(m_block));
        } else if (m_block.prefixed) {
            Fail(m_block.position, "empty block");
            return;
        }
        m_block = Block{mirrored, true, Here(), {}};
    }

    // changes "," changes
    void ReadComma() {
        if (m_commaSeen) {
            Fail(Here(), "a second comma");
            return;
        }
        m_commaSeen = true;
        EndChange();
        if (m_block.changes.empty()) {
            Fail(m_block.position, "empty block");
            return;
        }
        m_blocks.push_back(std::move(m_block));
        m_block = Block{false, false, Here(), {}};
    }

    // "x" | "X" | "-"
    void ReadCross() {
        EndChange();
        if (m_stage % 2 != 0) {
            Fail(Here(), "a cross on an odd number of bells leaves one bell without a partner");
            return;
        }
        m_block.changes.push_back({});
    }

    // bell symbol, rising within a change
    void ReadPlace(char c) {
        const auto found = kBellSymbols.find(Upper(c));
        if (found == std::string_view::npos) {
            Fail(Here(), Quoted(c) + " is not a bell");
            return;
        }
        const int place = static_cast<int>(found) + 1;
        if (place > m_stage) {
            Fail(Here(), "place " + PlaceName(place) + " is above the stage of " +
                             std::to_string(m_stage) + " bells");
        } else if (!m_places.empty() && place == m_places.back()) {
            Fail(Here(), "place " + PlaceName(place) + " repeated");
        } else if (!m_places.empty() && place < m_places.back()) {
            Fail(Here(), "places out of order: " + PlaceName(place) + " after " +
                             PlaceName(m_places.back()));
        }
        m_places.push_back(place);
        m_placePositions.push_back(Here());
    }

    // Closes the change being read. External places left out are implied, so only the bells
    // between two written places must pair off.
    void EndChange() {
        if (m_places.empty() || !m_fault.empty()) {
            return;
        }
        for (std::size_t k = 1; k < m_places.size(); ++k) {
            if ((m_places[k] - m_places[k - 1] - 1) % 2 != 0) {
                Fail(m_placePositions[k], "places " + PlaceName(m_places[k - 1]) + " and " +
                                              PlaceName(m_places[k]) +
                                              " leave an odd number of bells between them");
                return;
            }
        }
        m_block.changes.push_back({std::move(m_places)});
        m_places.clear();
        m_placePositions.clear();
    }

    void CloseLastBlock() {
        if (!m_fault.empty()) {
            return;
        }
        if (!m_block.changes.empty()) {
            m_blocks.push_back(std::move(m_block));
        } else if (m_blocks.empty() && !m_block.prefixed && !m_commaSeen) {
            Fail(1, "no changes");
        } else {
            Fail(m_block.position, "empty block");
        }
    }

    std::string_view m_text;                   // the notation as given
    int m_stage;                               // bells
    bool m_oldForm;                            // blocks are marked with '&' and '+'
    std::size_t m_pos = 0;                     // index of the character being read
    bool m_commaSeen = false;                  // a second comma is a fault
    std::vector<Block> m_blocks;               // blocks read so far
    Block m_block;                             // the block being read
    std::vector<int> m_places;                 // the change being read
    std::vector<std::size_t> m_placePositions; // where each of its places stands
    std::string m_fault;                       // "position P: …" once something is wrong
};

// Writes the blocks as Zelq commands, one line a block.
class ZelqWriter {
public:
    std::string Write(const std::vector<Block>& blocks) {
        std::string text;
        for (const Block& block : blocks) {
            text += BlockCommands(block) + "\n";
        }
        return text;
    }

private:
    static bool MakesPlaces(const Change& change) { return !change.places.empty(); }

    static std::string ChangeText(const Change& change) {
        if (!MakesPlaces(change)) {
            return "x";
        }
        std::string text;
        for (int place : change.places) {
            text += kBellSymbols[place - 1];
        }
        return text;
    }

    // Consecutive changes as one Emit body: a dot only between two that make places.
    static std::string ChangesText(const std::vector<Change>& changes, std::size_t count) {
        std::string text;
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0 && MakesPlaces(changes[k - 1]) && MakesPlaces(changes[k])) {
                text += '.';
            }
            text += ChangeText(changes[k]);
        }
        return text;
    }

    std::string BlockCommands(const Block& block) {
        const std::vector<Change>& changes = block.changes;
        // A dot of its own, outside any mirror block, keeps two blocks' changes apart.
        std::string text = m_endsWithPlaces && MakesPlaces(changes.front()) ? "'.' " : "";
        if (!block.mirrored || changes.size() == 1) {
            m_endsWithPlaces = MakesPlaces(changes.back());
            return text + "'" + ChangesText(changes, changes.size()) + "'";
        }
        // \( first half ) 'middle' / — the reflection ends on the block's first change. The
        // dot before the middle change is recorded with the half, so that the reflection opens
        // with it; a dot written after the middle would leave the interpreter taking the next
        // dot after the reflection for a repeat, and drop it.
        const Change& middle = changes.back();
        const Change& beforeMiddle = changes[changes.size() - 2];
        const std::string dot = MakesPlaces(beforeMiddle) && MakesPlaces(middle) ? "." : "";
        m_endsWithPlaces = MakesPlaces(changes.front());
        return text + "\\( '" + ChangesText(changes, changes.size() - 1) + dot + "' ) '" +
               ChangeText(middle) + "' /";
    }

    bool m_endsWithPlaces = false; // the last change written makes places
};

// The name as it may stand in the header: no quotation marks, no control characters, and
// short enough for the catalogue to find the header; cut on a UTF-8 character boundary.
std::string HeaderName(std::string_view name) {
    std::string text;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"') {
            continue;
        }
        text += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    if (text.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
    }
    return text;
}

// Text for the comment: braces would end it early, and a '|' would be taken for a further
// header alternative when a wider window asks for a stage the header refuses.
std::string CommentText(std::string_view text) {
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (IsBlank(c)) {
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += c == '{' ? '(' : c == '}' ? ')' : c == '|' ? '/' : c;
    }
    return out;
}

} // namespace

std::optional<std::string> ZelqFromNotation(std::string_view notation, int stage,
                                            std::string_view name, std::string& error) {
    if (stage < kMinConvertStage || stage > kMaxConvertStage) {
        error = "the stage must be from " + std::to_string(kMinConvertStage) + " to " +
                std::to_string(kMaxConvertStage) + " bells";
        return std::nullopt;
    }
    std::vector<Block> blocks;
    if (!NotationReader(notation, stage).Read(blocks, error)) {
        return std::nullopt;
    }
    const std::string title = HeaderName(name.empty() ? CommentText(notation) : name);
    const std::string bells = std::to_string(stage);
    std::string text = "@(\"" + title + "\", " + bells + ", " + bells + ", 0)\n";
    text += "{ " + CommentText(title) + " on " + bells + " bells, from the place notation " +
            CommentText(notation) + " }\n";
    text += ZelqWriter().Write(blocks) + ".\n";
    if (text.size() > kMaxMethodBytes) {
        error = "the method would be longer than the " + std::to_string(kMaxMethodBytes) +
                " bytes Vantrel reads";
        return std::nullopt;
    }
    return text;
}

} // namespace notation
