#pragma once

// A copy of the speech synthesiser's data (English only) in a folder of the test's own, for a
// case to damage; ESPEAK_DATA_PATH names it while the copy lives.

#include "sound/Speech.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testvoice {

// Under AddressSanitizer the words are made in the program's own process (a fork there can
// wait for ever on the sanitizer's allocator), so data that kills the synthesiser would take
// the program with it: such cases are only tried in builds that make them in a process apart.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSynthesiserDiesAlone = false;
#else
inline constexpr bool kSynthesiserDiesAlone = true;
#endif

class CVoiceCopy {
public:
    CVoiceCopy() {
        namespace fs = std::filesystem;
        const fs::path from = sound::VoiceDataFolder();
        m_root = fs::temp_directory_path() / ("vantrel-voice-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(Folder());
        for (const auto& entry : fs::recursive_directory_iterator(from)) {
            const fs::path to = Folder() / fs::relative(entry.path(), from);
            const std::string name = entry.path().filename().string();
            if (entry.is_directory())
                fs::create_directories(to);
            else if (!name.ends_with("_dict") || name == "en_dict")
                fs::copy_file(entry.path(), to);
        }
        ::setenv("ESPEAK_DATA_PATH", m_root.c_str(), 1);
    }
    ~CVoiceCopy() {
        ::unsetenv("ESPEAK_DATA_PATH");
        std::filesystem::remove_all(m_root);
    }
    CVoiceCopy(const CVoiceCopy&) = delete;
    CVoiceCopy& operator=(const CVoiceCopy&) = delete;

    std::filesystem::path Folder() const { return m_root / "espeak-ng-data"; }
    std::string Environment() const { return "ESPEAK_DATA_PATH=" + m_root.string(); }

    // The file `name` of the copy overwritten with random bytes of its own length.
    void Scramble(const std::string& name, unsigned seed = 39) const {
        const auto size = std::filesystem::file_size(Folder() / name);
        std::mt19937 random(seed);
        std::string bytes(size, '\0');
        for (char& c : bytes)
            c = static_cast<char>(random());
        std::ofstream(Folder() / name, std::ios::binary | std::ios::trunc) << bytes;
    }
    void Cut(const std::string& name, std::uintmax_t size) const {
        std::filesystem::resize_file(Folder() / name, size);
    }
    void MakeFifo(const std::string& name) const {
        std::filesystem::remove(Folder() / name);
        ::mkfifo((Folder() / name).c_str(), 0600);
    }

private:
    std::filesystem::path m_root;
};

} // namespace testvoice
