#include "tools/zelq-test/core/MethodText.h"

#include <algorithm>

namespace zelqtest {
namespace {

// The length of the UTF-8 sequence that `lead` starts, or 0 when no sequence starts with it.
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

// Drops a sequence cut off at the end, so a file cut at the limit is not taken for one that
// is not UTF-8.
std::string_view WithoutCutSequence(std::string_view bytes) {
    const std::size_t look = std::min<std::size_t>(bytes.size(), 3);
    for (std::size_t back = 1; back <= look; ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const std::size_t length = SequenceLength(c);
        return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
    }
    return bytes;
}

std::string ThousandsText(std::size_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t k = digits.size(); k > 3; k -= 3)
        digits.insert(k - 3, 1, ',');
    return digits;
}

} // namespace

bool IsUtf8(std::string_view bytes) {
    std::size_t k = 0;
    while (k < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[k]);
        const std::size_t length = SequenceLength(lead);
        if (length == 0 || k + length > bytes.size())
            return false;
        for (std::size_t j = 1; j < length; ++j) {
            if ((static_cast<unsigned char>(bytes[k + j]) & 0xC0) != 0x80)
                return false;
        }
        const auto second = static_cast<unsigned char>(length > 1 ? bytes[k + 1] : 0);
        if ((lead == 0xE0 && second < 0xA0) || // overlong
            (lead == 0xED && second > 0x9F) || // a surrogate
            (lead == 0xF0 && second < 0x90) || // overlong
            (lead == 0xF4 && second > 0x8F))   // past U+10FFFF
            return false;
        k += length;
    }
    return true;
}

MethodText ShowMethodText(std::string_view bytes, std::size_t maxBytes) {
    MethodText out;
    std::string_view shown = bytes;
    if (shown.size() > maxBytes) {
        shown = WithoutCutSequence(shown.substr(0, maxBytes));
        out.notShown.push_back("the file is longer than " + ThousandsText(maxBytes) +
                               " bytes; only its first " + ThousandsText(maxBytes) +
                               " bytes are shown");
    }
    if (const std::size_t zero = shown.find('\0'); zero != std::string_view::npos) {
        shown = shown.substr(0, zero);
        out.notShown.push_back("the file holds a zero byte; the text after it is not shown");
    }
    if (!IsUtf8(shown))
        out.notShown.push_back("the file is not UTF-8 text; what is not is shown as \xEF\xBF\xBD");

    // Line ends: all "\n", or all "\r\n" (kept and written back); anything else is shown with
    // "\n" and cannot be written back as it was.
    std::size_t crlf = 0, lf = 0, cr = 0;
    for (std::size_t k = 0; k < shown.size(); ++k) {
        if (shown[k] == '\r' && k + 1 < shown.size() && shown[k + 1] == '\n') {
            ++crlf;
            ++k;
        } else if (shown[k] == '\r') {
            ++cr;
        } else if (shown[k] == '\n') {
            ++lf;
        }
    }
    if (cr == 0 && lf == 0 && crlf > 0)
        out.lineEnds = LineEnds::CrLf;
    else if (cr > 0 && lf == 0 && crlf == 0)
        out.notShown.push_back("the file has CR line ends; they are shown as plain line ends");
    else if (cr > 0 || crlf > 0)
        out.notShown.push_back("the file mixes CR and LF line ends; they are shown as plain "
                               "line ends");

    out.text.reserve(shown.size());
    for (std::size_t k = 0; k < shown.size(); ++k) {
        if (shown[k] == '\r') {
            if (k + 1 < shown.size() && shown[k + 1] == '\n')
                ++k;
            out.text += '\n';
        } else {
            out.text += shown[k];
        }
    }
    return out;
}

std::string FileBytes(std::string_view text, LineEnds lineEnds) {
    if (lineEnds == LineEnds::Lf)
        return std::string(text);
    std::string bytes;
    bytes.reserve(text.size() +
                  static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

} // namespace zelqtest
