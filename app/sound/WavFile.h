#pragma once

// Mono 16-bit PCM WAV files: the writer of --export-wav and the reader its tests use, one
// home for the format.
//   WriteWav("a.wav", {0.5f, -1.0f}, 44100) → a 48-byte file holding 16384, -32767

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sound {

// Samples in -1 … 1 (louder ones are clipped) as 16-bit PCM. False with a reason in `error`
// when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error);

// Writes a WAV file block by block, so hours of sound never need to be in memory at once.
class CWavWriter {
public:
    ~CWavWriter();
    bool Open(const std::string& path, int sampleRate, std::string& error);
    void Write(const float* samples, std::size_t count); // -1 … 1, louder clipped
    bool Close(std::string& error); // fills in the sizes; false when anything failed

    static constexpr std::uint64_t kMostSamples = 0x7FFFFFF0; // the format's 4 GB, in samples

private:
    std::FILE* m_file = nullptr;
    std::uint64_t m_nSamples = 0; // written so far
    bool m_bFailed = false;       // a write failed
    std::string m_strPath;        // for the error
    int m_nRate = 0;              // samples a second
};

struct WavData {
    int sampleRate = 0;                // samples a second
    std::vector<std::int16_t> samples; // mono
};

// A mono 16-bit PCM WAV file; false with a reason in `error` for anything else.
bool ReadWav(const std::string& path, WavData& wav, std::string& error);

} // namespace sound
