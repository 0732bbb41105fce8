/*
 * Turns a practice into text files: a per-blow CSV, and a history CSV with one line for each
 * practice. Appending reads the whole existing history (capped in size), checks its header, swaps
 * in the current header, adds the new line and writes everything back through
 * files::WriteWholeFile. Reading splits each line with a quote-aware field splitter and parses the
 * numbers strictly, skipping any line that does not fit.
 */
#include "practice/Report.h"

#include "common/SafeFiles.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace practice {

namespace {

// ReadAll fails as soon as the bytes read pass this many (16 × 2^20).
constexpr std::size_t kMostHistoryBytes = 16u << 20; // years of daily practice, many times over

// 0.1 ms, with a point whatever the locale: 1318.7, -4.0.
std::string Ms(double ms) {
    char text[32];
    // Fixed notation with one decimal rounds the value: 1318.66 gives "1318.7" and -4 gives
    // "-4.0".
    const auto end = std::to_chars(text, text + sizeof text, ms, std::chars_format::fixed, 1);
    return std::string(text, end.ptr);
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string Field(const std::string& text) {
    // Text with none of these characters goes out bare.
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        // A doubled quote stands for one quote: He said "hi" becomes "He said ""hi""". Line breaks
        // become spaces, so each record stays on one line for the line-by-line read in
        // ReadHistory.
        quoted += c == '\r' || c == '\n' ? ' ' : c;
    }
    return quoted + "\"";
}

// The fields of one CSV line, quotes undone.
std::vector<std::string> Fields(const std::string& line) {
    // Starts with one empty field, so an empty line gives one field and a trailing comma gives one
    // more empty field. For example, a,"b,c",d gives three fields.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back() += line[++i];
            else if (c == '"')
                quoted = false;
            else
                fields.back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\r') {
            // A '\r' outside quotes is dropped, so files with CRLF line ends read the same.
            fields.back() += c;
        }
    }
    return fields;
}

template <typename T>
bool Parse(const std::string& text, T& value) {
    const auto end = std::from_chars(text.data(), text.data() + text.size(), value);
    // Succeeds only when the whole text is consumed without error: "12x" and "" both fail, so a
    // damaged field rejects its line.
    return end.ec == std::errc() && end.ptr == text.data() + text.size();
}

// The whole file through the opener; "" with no error when there is none yet.
bool ReadAll(const std::string& path, std::string& bytes, std::string& error) {
    bytes.clear();
    std::error_code ec;
    // When exists reports false, the result is true with empty bytes, which AppendHistory treats
    // as a new file.
    if (!std::filesystem::exists(path, ec))
        return true;
    const int fd = files::OpenForReading(path, error);
    if (fd < 0)
        return false;
    char block[65536];
    for (;;) {
        const ssize_t got = ::read(fd, block, sizeof block);
        // A read interrupted by a signal is retried, not reported.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0)
            break;
        bytes.append(block, static_cast<std::size_t>(got));
        // Checked after each block, so the read stops at the first block that goes past the cap.
        if (bytes.size() > kMostHistoryBytes) {
            ::close(fd);
            error = "the history is larger than 16 MB";
            return false;
        }
    }
    ::close(fd);
    return true;
}

} // namespace

std::string BlowsCsv(const std::vector<Blow>& blows) {
    std::string csv = "row,bell,place,stroke,expected_ms,struck_ms,error_ms\n";
    for (const Blow& blow : blows) {
        // Bells and places are written from 1, and the stroke as H or B.
        csv += std::to_string(blow.row) + ',' + std::to_string(blow.bell + 1) + ',' +
               std::to_string(blow.place + 1) + ',' + (blow.handstroke ? 'H' : 'B') + ',' +
               Ms(blow.expectedMs) + ',';
        // An unstruck blow leaves struck_ms and error_ms empty, for example "2,2,2,B,3296.7,,", so
        // every line keeps seven fields.
        if (blow.struckMs)
            csv += Ms(*blow.struckMs) + ',' + Ms(blow.ErrorMs());
        else
            csv += ',';
        csv += '\n';
    }
    return csv;
}

bool WriteBlowsCsv(const std::string& path, const std::vector<Blow>& blows, std::string& error) {
    return files::WriteWholeFile(path, BlowsCsv(blows), error);
}

HistoryEntry MakeHistoryEntry(const std::string& method, int stage, const std::vector<int>& bells,
                              const StrokeScore& all) {
    HistoryEntry entry;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Local time, to the minute.
    localtime_r(&now, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    entry.date = date;
    entry.method = method;
    entry.stage = stage;
    for (std::size_t k = 0; k < bells.size(); ++k)
        entry.bells += (k ? "+" : "") + std::to_string(bells[k] + 1);
    entry.blows = all.blows;
    entry.missed = all.missed;
    entry.meanMs = all.meanMs;
    entry.sdMs = all.sdMs;
    entry.rmsMs = all.rmsMs;
    return entry;
}

std::string HistoryLine(const HistoryEntry& e) {
    // Ten fields in header order; only the text fields go through Field, and "ended" is "stopped"
    // or "stood".
    return Field(e.date) + ',' + Field(e.method) + ',' + std::to_string(e.stage) + ',' +
           Field(e.bells) + ',' + std::to_string(e.blows) + ',' + std::to_string(e.missed) + ',' +
           Ms(e.meanMs) + ',' + Ms(e.sdMs) + ',' + Ms(e.rmsMs) + ',' +
           (e.stopped ? "stopped" : "stood");
}

bool AppendHistory(const std::string& path, const HistoryEntry& entry, std::string& error) {
    // The writer would rename a new file over it: the user's "keep this" is asked first.
    if (files::IsReadOnly(path)) {
        error = "it is read-only";
        return false;
    }
    std::string bytes;
    if (!ReadAll(path, bytes, error))
        return false;
    // A missing or empty file starts with the current header.
    if (bytes.empty()) {
        bytes = std::string(kHistoryHeader) + '\n';
    } else {
        // The old header is a prefix of the current one, so files in either form pass; any other
        // first line is refused.
        if (bytes.compare(0, std::strlen(kFirstHistoryHeader), kFirstHistoryHeader) != 0) {
            error = "it is not a practice history (its first line is not \"" +
                    std::string(kHistoryHeader) + "\")";
            return false;
        }
        // Without this, the new line would be joined onto the last one.
        if (bytes.back() != '\n')
            bytes += '\n';
        // The header as it is now: an older file's lines read the same under it.
        bytes.replace(0, bytes.find('\n'), kHistoryHeader);
    }
    bytes += HistoryLine(entry) + '\n';
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent path, so no folder is made.
    if (!folder.empty())
        std::filesystem::create_directories(folder, ec);
    return files::WriteWholeFile(path, bytes, error);
}

std::vector<HistoryEntry> ReadHistory(const std::string& path, std::string& error) {
    std::vector<HistoryEntry> entries;
    std::string bytes;
    if (!ReadAll(path, bytes, error))
        return entries;
    std::istringstream lines(bytes);
    std::string line;
    // The first line is skipped unchecked.
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        const std::vector<std::string> f = Fields(line);
        HistoryEntry e;
        // Nine fields are a line from the old header, ten from the current one; any other count,
        // or a number that does not parse, drops the line.
        if ((f.size() != 9 && f.size() != 10) || !Parse(f[2], e.stage) || !Parse(f[4], e.blows) ||
            !Parse(f[5], e.missed) || !Parse(f[6], e.meanMs) || !Parse(f[7], e.sdMs) ||
            !Parse(f[8], e.rmsMs))
            continue;
        e.date = f[0];
        e.method = f[1];
        e.bells = f[3];
        // Nine-field lines were all stood.
        e.stopped = f.size() == 10 && f[9] == "stopped";
        entries.push_back(e);
    }
    return entries;
}

} // namespace practice
