/*
 * Writes and reads mono 16-bit PCM WAV files with a fixed 44-byte header. WriteWav hands a whole
 * buffer to CWavWriter, whose calls go Open, then Write any number of times, then Close. Open
 * writes a header sized from the promised sample count. Write turns each block into little-endian
 * 16-bit values. Close puts the file in place only when no error was seen and exactly that many
 * samples arrived. ReadWav accepts only the plain 44-byte layout and keeps as many samples as both
 * the header and the file hold.
 */
#include "sound/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>

namespace sound {

namespace {

constexpr int kHeaderBytes = 44; // RIFF, "fmt " and "data" headers of a plain PCM file

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// p[3] is cast before the shift because it would otherwise be promoted to int, and a byte of 0x80
// or more shifted by 24 would not fit a signed int.
std::uint32_t Get32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t Get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The 44 bytes before the samples, for `dataBytes` of them.
std::string Header(std::uint32_t dataBytes, int sampleRate) {
    std::string out;
    out += "RIFF";
    // The RIFF size counts everything after its own 8 bytes: "WAVE" (4), the fmt chunk (24) and
    // the data chunk's header (8) make 36, plus the data.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    // The byte rate is two bytes a frame times the rate: 44100 gives 88200.
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);  // bytes a frame
    Put16(out, 16); // bits a sample
    out += "data";
    Put32(out, dataBytes);
    return out;
}

} // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate,
              std::string& error) {
    CWavWriter writer;
    if (!writer.Open(path, sampleRate, samples.size(), error))
        return false;
    writer.Write(samples.data(), samples.size());
    return writer.Close(error);
}

bool CWavWriter::Open(const std::string& path, int sampleRate, std::uint64_t samples,
                      std::string& error) {
    m_strPath = path;
    m_nExpected = samples;
    m_nSamples = 0;
    m_strError.clear();
    // Refusing counts above kMostWavSamples keeps samples * 2 and 36 + dataBytes within 32 bits,
    // so the header's sizes cannot wrap.
    if (samples > kMostWavSamples) {
        m_strError = "more sound than a WAV file holds";
        error = Error();
        return false;
    }
    const std::string header = Header(static_cast<std::uint32_t>(samples * 2), sampleRate);
    if (!m_file.Open(path) || !m_file.Write(header)) {
        error = Error();
        return false;
    }
    return true;
}

bool CWavWriter::Write(const float* samples, std::size_t count) {
    if (m_file.Failed() || !m_strError.empty())
        return false;
    // Extra samples would make the header's sizes false, so the file is abandoned at once.
    if (m_nSamples + count > m_nExpected) {
        m_strError = "more samples than the file was opened for";
        m_file.Abandon();
        return false;
    }
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        // 0.5 → 16383.5 → 16384; -1 → -32767, so -32768 is never written. The int16 then uint16
        // casts give its two's-complement bits for Put16.
        const long value = std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    m_nSamples += count;
    return m_file.Write(out);
}

bool CWavWriter::Close(std::string& error) {
    // A short file is caught here, since its header would claim more data than follows it.
    if (m_strError.empty() && !m_file.Failed() && m_nSamples != m_nExpected)
        m_strError = "fewer samples than the file was opened for";
    if (!m_strError.empty())
        m_file.Abandon();
    else
        m_file.Commit();
    if (!m_strError.empty() || m_file.Failed()) {
        error = Error();
        return false;
    }
    return true;
}

std::string CWavWriter::Error() const {
    // The writer's own failure is reported before the file's.
    const std::string& why = m_strError.empty() ? m_file.Error() : m_strError;
    return "cannot write " + m_strPath + (why.empty() ? std::string() : ": " + why);
}

bool ReadWav(const std::string& path, WavData& wav, std::string& error) {
    std::string opening;
    const int fd = files::OpenForReading(path, opening);
    std::string bytes;
    if (fd >= 0) {
        char buffer[1 << 16];
        // Reads to end of file, retries a read broken by a signal, and on any other error keeps
        // what was read so far.
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Every field is checked at a fixed offset: format 1 (PCM) at 20, one channel at 22, 16 bits
    // at 34, "data" at 36. A file with any other chunk before "data" is refused, as is one that
    // could not be opened.
    if (fd < 0 || bytes.size() < kHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 8, "WAVEfmt ") != 0 || Get16(p + 20) != 1 || Get16(p + 22) != 1 ||
        Get16(p + 34) != 16 || bytes.compare(36, 4, "data") != 0) {
        error = path + " is not a mono 16-bit PCM WAV file";
        return false;
    }
    // The smaller of the header's data size and the bytes present, halved: a header claiming 1000
    // bytes over 600 present gives 300 samples; an odd last byte is dropped.
    const std::size_t count = std::min<std::size_t>(Get32(p + 40), bytes.size() - kHeaderBytes) / 2;
    wav.sampleRate = static_cast<int>(Get32(p + 24));
    wav.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        wav.samples[i] = static_cast<std::int16_t>(Get16(p + kHeaderBytes + 2 * i));
    return true;
}

} // namespace sound
