#include "sound/VoiceData.h"

#include "common/SafeFiles.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace sound {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMostTableBytes = 16u << 20; // the largest table is some 600 KB
constexpr int kMostFiles = 20000;                  // the folder holds some 500
constexpr std::size_t kTableName = 32;             // a phoneme table's name
constexpr std::size_t kPhoneme = 16;               // a phoneme's entry
constexpr std::size_t kTune = 68;                  // an intonation tune's entry

// The whole of a table, read through the opener; "" with the reason when it cannot be read.
bool ReadTable(const std::string& folder, const char* name, std::string& bytes, std::string& why) {
    std::string error;
    const int fd = files::OpenForReading(folder + "/" + name, error);
    if (fd < 0) {
        why = std::string(name) + (error == "not a regular file" ? " is " : ": ") + error;
        return false;
    }
    bytes.clear();
    char block[65536];
    for (;;) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count <= 0)
            break;
        bytes.append(block, static_cast<std::size_t>(count));
        if (bytes.size() > kMostTableBytes) {
            ::close(fd);
            why = std::string(name) + " is larger than any of its kind";
            return false;
        }
    }
    ::close(fd);
    return true;
}

std::uint32_t Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The phoneme tables: a count, then each table's count of phonemes, its name and its phonemes,
// which fill the file exactly; each phoneme's program lies within the program index.
std::string WhyNotPhonemeTables(std::string_view tables, std::size_t programs) {
    const std::string damaged = "phontab is damaged (";
    if (tables.size() < 4)
        return damaged + "it is shorter than its own count)";
    std::size_t at = 4;
    for (std::uint32_t table = 0, count = Byte(tables, 0); table < count; ++table) {
        if (tables.size() - at < 4 + kTableName)
            return damaged + "its tables run past its " + std::to_string(tables.size()) + " bytes)";
        const std::size_t phonemes = Byte(tables, at);
        at += 4 + kTableName;
        if ((tables.size() - at) / kPhoneme < phonemes)
            return damaged + "its tables run past its " + std::to_string(tables.size()) + " bytes)";
        for (std::size_t k = 0; k < phonemes; ++k, at += kPhoneme) {
            const std::size_t program = Byte(tables, at + 8) | (Byte(tables, at + 9) << 8);
            if (program >= programs)
                return damaged + "a phoneme's program lies past the end of phonindex)";
        }
    }
    if (at != tables.size())
        return damaged + "its tables do not fill it)";
    return {};
}

// A FIFO, a device or a socket anywhere in the folder: the synthesiser opens its files by
// name, and any of them could be one it reads.
std::string WhyNotRegular(const std::string& folder) {
    std::error_code ec;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                          ec);
    int seen = 0;
    for (; !ec && walk != fs::recursive_directory_iterator(); walk.increment(ec)) {
        if (++seen > kMostFiles)
            return "its folder holds more than " + std::to_string(kMostFiles) + " files";
        std::error_code statusError;
        const fs::file_status status = fs::status(walk->path(), statusError);
        if (statusError || fs::is_regular_file(status) || fs::is_directory(status))
            continue; // a dangling link is as good as missing, and the synthesiser says so
        return fs::relative(walk->path(), folder, ec).string() + " is not a regular file";
    }
    return {};
}

} // namespace

std::string WhyNotVoiceData(const std::string& folder) {
    if (std::string why = WhyNotRegular(folder); !why.empty())
        return why;
    // Tables that are not there at all the synthesiser finds missing itself, and says so.
    for (const char* name : {"phontab", "phonindex", "phondata", "intonations"}) {
        std::error_code ec;
        if (!fs::exists(fs::path(folder) / name, ec))
            return {};
    }
    std::string tables, programs, data, tunes, why;
    if (!ReadTable(folder, "phontab", tables, why) ||
        !ReadTable(folder, "phonindex", programs, why) ||
        !ReadTable(folder, "phondata", data, why) || !ReadTable(folder, "intonations", tunes, why))
        return why;
    if (data.size() < 8)
        return "phondata is damaged (it has no version and rate)";
    if (tunes.size() % kTune != 0)
        return "intonations is damaged (its tunes do not fill it)";
    return WhyNotPhonemeTables(tables, programs.size() / 2);
}

} // namespace sound
