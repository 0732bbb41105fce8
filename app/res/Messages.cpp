/*
 * Looks up message texts by number in a fixed table, searched from the front. Interpreter error
 * codes are mapped onto the table by adding 101, and fall back to the first entry when no text
 * exists.
 */
#include "res/Messages.h"

#include <array>

namespace res {
namespace {

struct StringResource {
    int id;
    std::string_view text;
};

constexpr std::array kStringTable{
    StringResource{101, "Unknown error."},
    StringResource{102, "End of file encountered unexpectedly."},
    StringResource{103, "Evaluator error."},
    StringResource{104, "Specified Minimum Stage is not possible."},
    StringResource{105, "Specified Maximum Stage is not possible."},
    StringResource{106, "Specified Stage Step is not possible."},
    StringResource{107, "Missing closing bracket."},
    StringResource{108, "Loop command nested too deep."},
    StringResource{109, "A loop step of zero is not possible."},
    StringResource{110, "Cannot interpret this Zelq:"},
    StringResource{111, "Header command missing. Is this valid Zelq?"},
    StringResource{112, "Unknown command."},
    StringResource{113, "Missing Emit command in Switch command"},
    StringResource{114, "Place notation too long."},
    StringResource{115, "Cannot read the method file."},
};

} // namespace

std::string_view LoadString(int id) {
    for (const auto& entry : kStringTable) {
        if (entry.id == id) {
            return entry.text;
        }
    }
    // An id not in the table gives an empty view, which ZelqMessage takes as "no message".
    return {};
}

std::string_view ZelqMessage(int code) {
    std::string_view text = LoadString(IDS_ZELQ_FIRST + code);
    // Code 14 looks up 115, "Cannot read the method file." Code 20 looks up 121 and code −5 looks
    // up 96. Neither is found, so both show entry 101.
    return text.empty() ? LoadString(IDS_ZELQ_FIRST) : text;
}

} // namespace res
