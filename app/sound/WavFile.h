#pragma once

// Mono 16-bit PCM WAV files: the writer of --export-wav and the reader its tests use, one
// home for the format. Files are written through files::CFileWriter, so a failed or
// interrupted write leaves any old file as it was.
//   WriteWav("a.wav", {0.5f, -1.0f}, 44100) → a 48-byte file holding 16384, -32767

#include "common/SafeFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sound {

// The most samples one file holds: the RIFF size, 36 bytes more than the data, is 32 bits.
inline constexpr std::uint64_t kMostWavSamples = (0xFFFFFFFFull - 36) / 2;

// Bytes of a file of `samples` samples: the 44-byte header and two bytes a sample.
constexpr std::uint64_t WavFileBytes(std::uint64_t samples) {
    return 44 + 2 * samples;
}

// Samples in -1 … 1 (louder ones are clipped) as 16-bit PCM. False with a reason in `error`
// when the file cannot be written; the old file is then kept.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error);

// Writes a WAV file block by block, so hours of sound never need to be in memory at once. The
// length is given to Open, so the header goes first and the file is written straight through.
class CWavWriter {
public:
    // False with a reason in `error` when `samples` is more than a file holds or the file
    // cannot be made ("cannot write out.wav: not a regular file").
    bool Open(const std::string& path, int sampleRate, std::uint64_t samples, std::string& error);
    // -1 … 1, louder clipped. False from the first failed write on; nothing more is written.
    bool Write(const float* samples, std::size_t count);
    // Puts the file in place. False, the old file kept, when any write failed or the samples
    // written are not the number given to Open.
    bool Close(std::string& error);
    // Why the last call failed, as Close would say it.
    std::string Error() const;

private:
    files::CFileWriter m_file;
    std::uint64_t m_nExpected = 0; // samples promised to Open
    std::uint64_t m_nSamples = 0;  // written so far
    std::string m_strPath;         // for the error
    std::string m_strError;        // a failure of this writer's own, not the file's
};

struct WavData {
    int sampleRate = 0;                // samples a second
    std::vector<std::int16_t> samples; // mono
};

// A mono 16-bit PCM WAV file; false with a reason in `error` for anything else.
bool ReadWav(const std::string& path, WavData& wav, std::string& error);

} // namespace sound
