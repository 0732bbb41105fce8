#include "notation/convert/NotationToZelq.h"

#include "common/MethodLimits.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace notation {
namespace {

constexpr std::string_view kBellSymbols = bells::kSymbols;
using methods::kMaxMethodBytes;            // Vantrel runs no more of a method file
constexpr std::size_t kMaxNameBytes = 240; // keeps the header within the catalogue's reach

// One change: the places it makes as bits, place p at bit p − 1; none for a cross. Places rise
// and none passes kMaxConvertStage, so the bits hold them in order.
using Change = std::uint64_t;
static_assert(kMaxConvertStage <= 64);

// A run of changes, written as it stands or mirrored about its last change. Its changes are
// `count` of the reader's list from `first`: one list for all blocks saves an allocation a
// change.
struct Block {
    bool mirrored = false;    // a palindrome about its last change
    bool prefixed = false;    // opened by '&' or '+'
    std::size_t position = 1; // where it opens: its first character, its prefix or comma
    std::size_t first = 0;    // its first change in the list
    std::size_t count = 0;    // its changes
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Place of every byte that is a bell symbol, of either case; 0 for the rest.
constexpr std::array<unsigned char, 256> kPlaces = [] {
    std::array<unsigned char, 256> places{};
    for (std::size_t k = 0; k < kBellSymbols.size(); ++k) {
        const char symbol = kBellSymbols[k];
        const char lower =
            symbol >= 'A' && symbol <= 'Z' ? static_cast<char>(symbol - 'A' + 'a') : symbol;
        places[static_cast<unsigned char>(symbol)] = static_cast<unsigned char>(k + 1);
        places[static_cast<unsigned char>(lower)] = static_cast<unsigned char>(k + 1);
    }
    return places;
}();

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
          m_oldForm(text.find_first_of("&+") != std::string_view::npos) {
        m_changes.reserve(text.size()); // a change takes a character at least
    }

    // notation = block {("," | "&" | "+") block}
    bool Read(std::vector<Block>& blocks, std::vector<Change>& changes, std::string& fault) {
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
        changes = std::move(m_changes);
        return true;
    }

private:
    std::size_t Here() const { return m_pos + 1; }

    void Fail(std::size_t position, const std::string& text) {
        if (m_fault.empty()) {
            m_fault = "position " + std::to_string(position) + ": " + text;
        }
    }

    bool BlockEmpty() const { return m_changes.size() == m_block.first; }

    // The block being read, with its changes, joins those read.
    void KeepBlock() {
        m_block.count = m_changes.size() - m_block.first;
        m_blocks.push_back(m_block);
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
        if (!BlockEmpty()) {
            KeepBlock();
        } else if (m_block.prefixed) {
            Fail(m_block.position, "empty block");
            return;
        }
        m_block = Block{mirrored, true, Here(), m_changes.size(), 0};
    }

    // changes "," changes
    void ReadComma() {
        if (m_commaSeen) {
            Fail(Here(), "a second comma");
            return;
        }
        m_commaSeen = true;
        EndChange();
        if (BlockEmpty()) {
            Fail(m_block.position, "empty block");
            return;
        }
        KeepBlock();
        m_block = Block{false, false, Here(), m_changes.size(), 0};
    }

    // "x" | "X" | "-"
    void ReadCross() {
        EndChange();
        if (m_stage % 2 != 0) {
            Fail(Here(), "a cross on an odd number of bells leaves one bell without a partner");
            return;
        }
        m_changes.push_back(0);
    }

    // bell symbol, rising within a change
    void ReadPlace(char c) {
        const int place = kPlaces[static_cast<unsigned char>(c)];
        if (place == 0) {
            Fail(Here(), Quoted(c) + " is not a bell");
            return;
        }
        const int previous = m_placeCount > 0 ? m_places[m_placeCount - 1] : 0;
        if (place > m_stage) {
            Fail(Here(), "place " + PlaceName(place) + " is above the stage of " +
                             std::to_string(m_stage) + " bells");
        } else if (m_placeCount > 0 && place == previous) {
            Fail(Here(), "place " + PlaceName(place) + " repeated");
        } else if (m_placeCount > 0 && place < previous) {
            Fail(Here(),
                 "places out of order: " + PlaceName(place) + " after " + PlaceName(previous));
        }
        // Rising places within the stage fill the change at most; a fault ends the reading
        // before another place comes.
        if (m_placeCount < m_places.size()) {
            m_places[m_placeCount] = place;
            m_placePositions[m_placeCount] = Here();
            ++m_placeCount;
        }
    }

    // Closes the change being read. External places left out are implied, so only the bells
    // between two written places must pair off.
    void EndChange() {
        if (m_placeCount == 0 || !m_fault.empty()) {
            return;
        }
        Change change = Change{1} << (m_places[0] - 1);
        for (std::size_t k = 1; k < m_placeCount; ++k) {
            if ((m_places[k] - m_places[k - 1] - 1) % 2 != 0) {
                Fail(m_placePositions[k], "places " + PlaceName(m_places[k - 1]) + " and " +
                                              PlaceName(m_places[k]) +
                                              " leave an odd number of bells between them");
                return;
            }
            change |= Change{1} << (m_places[k] - 1);
        }
        m_changes.push_back(change);
        m_placeCount = 0;
    }

    void CloseLastBlock() {
        if (!m_fault.empty()) {
            return;
        }
        if (!BlockEmpty()) {
            KeepBlock();
        } else if (m_blocks.empty() && !m_block.prefixed && !m_commaSeen) {
            Fail(1, "no changes");
        } else {
            Fail(m_block.position, "empty block");
        }
    }

    std::string_view m_text;                          // the notation as given
    int m_stage;                                      // bells
    bool m_oldForm;                                   // blocks are marked with '&' and '+'
    std::size_t m_pos = 0;                            // index of the character being read
    bool m_commaSeen = false;                         // a second comma is a fault
    std::vector<Block> m_blocks;                      // blocks read so far
    std::vector<Change> m_changes;                    // the changes of every block, in order
    Block m_block;                                    // the block being read
    std::array<int, kMaxConvertStage + 1> m_places{}; // the change being read
    std::array<std::size_t, kMaxConvertStage + 1> m_placePositions{}; // where its places stand
    std::size_t m_placeCount = 0;                                     // places in it so far
    std::string m_fault; // "position P: …" once something is wrong
};

// Writes the blocks as Zelq commands, one line a block, onto the end of a text.
class ZelqWriter {
public:
    ZelqWriter(const std::vector<Change>& changes, std::string& text)
        : m_changes(changes), m_text(text) {}

    void Write(const std::vector<Block>& blocks) {
        for (const Block& block : blocks) {
            WriteBlock(block);
            m_text += '\n';
        }
    }

private:
    static bool MakesPlaces(Change change) { return change != 0; }

    void WriteChange(Change change) {
        if (!MakesPlaces(change)) {
            m_text += 'x';
            return;
        }
        for (int place = 1; change != 0; ++place, change >>= 1) {
            if (change & 1) {
                m_text += kBellSymbols[place - 1];
            }
        }
    }

    // Consecutive changes as one Emit body: a dot only between two that make places.
    void WriteChanges(const Change* changes, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0 && MakesPlaces(changes[k - 1]) && MakesPlaces(changes[k])) {
                m_text += '.';
            }
            WriteChange(changes[k]);
        }
    }

    void WriteBlock(const Block& block) {
        const Change* changes = m_changes.data() + block.first;
        const std::size_t count = block.count;
        // A dot of its own, outside any mirror block, keeps two blocks' changes apart.
        if (m_endsWithPlaces && MakesPlaces(changes[0])) {
            m_text += "'.' ";
        }
        if (!block.mirrored || count == 1) {
            m_endsWithPlaces = MakesPlaces(changes[count - 1]);
            m_text += '\'';
            WriteChanges(changes, count);
            m_text += '\'';
            return;
        }
        // \( first half ) 'middle' / — the reflection ends on the block's first change. The
        // dot before the middle change is recorded with the half, so that the reflection opens
        // with it; a dot written after the middle would leave the interpreter taking the next
        // dot after the reflection for a repeat, and drop it.
        const Change middle = changes[count - 1];
        const Change beforeMiddle = changes[count - 2];
        m_endsWithPlaces = MakesPlaces(changes[0]);
        m_text += "\\( '";
        WriteChanges(changes, count - 1);
        if (MakesPlaces(beforeMiddle) && MakesPlaces(middle)) {
            m_text += '.';
        }
        m_text += "' ) '";
        WriteChange(middle);
        m_text += "' /";
    }

    const std::vector<Change>& m_changes; // every block's changes
    std::string& m_text;                  // written onto
    bool m_endsWithPlaces = false;        // the last change written makes places
};

// The name as it may stand in the header: no quotation marks, no control characters, and
// short enough for the catalogue to find the header; cut on a UTF-8 character boundary.
std::string HeaderName(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    // Runs of bytes kept as they are go in whole; a name rarely holds anything else.
    std::size_t run = 0;
    for (std::size_t k = 0; k < name.size(); ++k) {
        const auto byte = static_cast<unsigned char>(name[k]);
        if (byte >= 0x20 && byte != 0x7F && byte != '"') {
            continue;
        }
        text.append(name.substr(run, k - run));
        if (byte != '"') {
            text += ' ';
        }
        run = k + 1;
    }
    text.append(name.substr(run));
    if (text.size() > kMaxNameBytes) {
        std::size_t cut = kMaxNameBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
    }
    return text;
}

// Text for the comment, added to `out`: braces would end it early, and a '|' would be taken for
// a further header alternative when a wider window asks for a stage the header refuses.
void AppendCommentText(std::string& out, std::string_view text) {
    bool written = false; // blanks count only between words
    bool blank = false;
    std::size_t run = 0; // the first byte not yet written of a run kept as it stands
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        const bool isBlank = IsBlank(c);
        if (!isBlank && c != '{' && c != '}' && c != '|') {
            if (blank) {
                out += ' ';
                blank = false;
            }
            written = true;
            continue;
        }
        out.append(text.substr(run, k - run));
        run = k + 1;
        if (isBlank) {
            blank = written;
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += c == '{' ? '(' : c == '}' ? ')' : '/';
        written = true;
    }
    out.append(text.substr(run));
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
    std::vector<Change> changes;
    if (!NotationReader(notation, stage).Read(blocks, changes, error)) {
        return std::nullopt;
    }
    std::string title;
    if (name.empty()) {
        AppendCommentText(title, notation);
        title = HeaderName(title);
    } else {
        title = HeaderName(name);
    }
    const std::string bells = std::to_string(stage);
    std::string text;
    // The header and comment, and the notation's characters two or three times over at most.
    text.reserve(96 + 2 * title.size() + 4 * notation.size());
    text.append("@(\"").append(title).append("\", ").append(bells).append(", ").append(bells);
    text.append(", 0)\n{ ");
    AppendCommentText(text, title);
    text.append(" on ").append(bells).append(" bells, from the place notation ");
    AppendCommentText(text, notation);
    text.append(" }\n");
    ZelqWriter(changes, text).Write(blocks);
    text.append(".\n");
    if (text.size() > kMaxMethodBytes) {
        error = "the method would be longer than the " + std::to_string(kMaxMethodBytes) +
                " bytes Vantrel reads";
        return std::nullopt;
    }
    return text;
}

} // namespace notation
