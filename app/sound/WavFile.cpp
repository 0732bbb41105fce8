#include "sound/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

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
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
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
    if (!writer.Open(path, sampleRate, error))
        return false;
    writer.Write(samples.data(), samples.size());
    return writer.Close(error);
}

CWavWriter::~CWavWriter() {
    if (m_file != nullptr)
        std::fclose(m_file);
}

bool CWavWriter::Open(const std::string& path, int sampleRate, std::string& error) {
    m_strPath = path;
    m_nRate = sampleRate;
    m_file = std::fopen(path.c_str(), "wb");
    if (m_file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string header = Header(0, sampleRate);
    m_bFailed = std::fwrite(header.data(), 1, header.size(), m_file) != header.size();
    return true;
}

void CWavWriter::Write(const float* samples, std::size_t count) {
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        const long value = std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    if (m_file == nullptr || std::fwrite(out.data(), 1, out.size(), m_file) != out.size())
        m_bFailed = true;
    m_nSamples += count;
}

bool CWavWriter::Close(std::string& error) {
    if (m_file == nullptr) {
        error = "no file open";
        return false;
    }
    if (m_nSamples > kMostSamples)
        m_bFailed = true;
    const std::string header = Header(static_cast<std::uint32_t>(m_nSamples * 2), m_nRate);
    if (std::fseek(m_file, 0, SEEK_SET) != 0 ||
        std::fwrite(header.data(), 1, header.size(), m_file) != header.size())
        m_bFailed = true;
    if (std::fclose(m_file) != 0)
        m_bFailed = true;
    m_file = nullptr;
    if (m_bFailed)
        error = "cannot write " + m_strPath;
    return !m_bFailed;
}

bool ReadWav(const std::string& path, WavData& wav, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!file.is_open() || bytes.size() < kHeaderBytes || bytes.compare(0, 4, "RIFF") != 0 ||
        bytes.compare(8, 8, "WAVEfmt ") != 0 || Get16(p + 20) != 1 || Get16(p + 22) != 1 ||
        Get16(p + 34) != 16 || bytes.compare(36, 4, "data") != 0) {
        error = path + " is not a mono 16-bit PCM WAV file";
        return false;
    }
    const std::size_t count = std::min<std::size_t>(Get32(p + 40), bytes.size() - kHeaderBytes) / 2;
    wav.sampleRate = static_cast<int>(Get32(p + 24));
    wav.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        wav.samples[i] = static_cast<std::int16_t>(Get16(p + kHeaderBytes + 2 * i));
    return true;
}

} // namespace sound
