#pragma once

// A method file's bytes as the editor shows them, and what of the file it does not show as it
// is. The workbench edits a file only when its text was read whole and can be written back
// byte for byte; anything else is shown read-only, with the reasons.
//
//   std::string bytes;                         // at most kMaxFileBytes + 1: one more tells
//   ReadFileStart(path, kMaxFileBytes + 1, bytes);   // that the file is longer
//   MethodText text = ShowMethodText(bytes, kMaxFileBytes);
//   if (text.notShown.empty()) ... editable; FileBytes(edited, text.lineEnds) saves it

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelqtest {

enum class LineEnds {
    Lf,   // "\n", as the editor keeps them
    CrLf, // "\r\n" at every line end: written back that way
};

struct MethodText {
    std::string text;                  // UTF-8 with "\n" line ends, for the editor
    LineEnds lineEnds = LineEnds::Lf;  // how the file ends its lines
    std::vector<std::string> notShown; // why the text is not the whole file as it is; empty
                                       // when FileBytes(text, lineEnds) gives the file back
};

// `bytes` are the first bytes of a file, one more than `maxBytes` when it is longer.
MethodText ShowMethodText(std::string_view bytes, std::size_t maxBytes);

// The editor's text (UTF-8, "\n" line ends) as the file's bytes.
std::string FileBytes(std::string_view text, LineEnds lineEnds);

// Whether `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view bytes);

} // namespace zelqtest
