#include "Braid.h"

#include "ConfigKeys.h"
#include "Defaults.h"
#include "SettingText.h"
#include "SpectralColour.h"

#include <algorithm>

namespace {

constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

// "Zoom" as a rebuild reads it: 0 (or missing, or nonsense) means 12, and a value edited by
// hand outside 1 … 20 is brought into that range, so the bands always have a width.
int ZoomInRange(int zoom) {
    if (zoom < 1)
        return kDefaultZoom;
    return std::min(zoom, kMaxZoom);
}

// The colour space and the spectrum's ends from the Wavelength key, as they stand now.
struct SpectrumSettings {
    double bottom, top, intensity, gamma;
    CColourSpace space;
};

SpectrumSettings ReadSpectrum() {
    CRegistry colours;
    colours.Open(platform::HKEY_CURRENT_USER, kWavelengthKey, kReadWrite);
    const auto value = [&](const char* name) { return colours.Entry(name).AsDouble(); };
    return {value("Bottom"), value("Top"), value("Intensity"), value("Gamma"),
            CColourSpace({value("Red X"), value("Red Y")}, {value("Green X"), value("Green Y")},
                         {value("Blue X"), value("Blue Y")}, {value("White X"), value("White Y")})};
}

} // namespace

CBraid::CBraid() {
    m_config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    m_nZoom = ReadZoom(m_config);
}

bool CBraid::SetMethod(const std::string& name, int width, int height) {
    m_strMethod = name;
    m_nPlace = CPlaceNotation::kEndOfList;
    return Rebuild(width, height);
}

bool CBraid::Rebuild(int width, int height) {
    m_nWidth = width;
    {
        CRegistry config;
        config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
        m_nZoom = ZoomInRange(config.Entry("Zoom").AsInt());
    }
    m_nHeight = height;
    m_nBottom = height - 1;
    return RebuildWith(std::max(width, 0) / m_nZoom, true,
                       [this] { return m_notation.Load(m_strMethod, m_nMethod); });
}

bool CBraid::RebuildFromFile(const std::string& path, int stage) {
    return RebuildWith(std::max(stage, 0), false,
                       [this, &path] { return m_notation.LoadFile(path); });
}

template <typename LoadMethod>
bool CBraid::RebuildWith(int bells, bool fromCatalogue, LoadMethod load) {
    m_nBells = bells;
    // Black bands in their home positions: what stays when the load fails.
    m_table.assign(static_cast<std::size_t>(bells), BellColour{0, 0});
    for (int k = 0; k < bells; ++k)
        m_table[k].bell = k;

    m_notation.m_nStage = m_nBells;
    if (load() == 0) {
        if (fromCatalogue) {
            m_strMethod = "None";
            m_nMethod = 0;
            CRegistry config;
            config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
            config.Entry("Method").SetText(IntText(0));
        }
        return false;
    }
    // The loader only ever lowers the stage; never trust it past the table.
    m_nBells = std::clamp(m_notation.m_nStage, 0, bells);
    ColourBells();
    m_nPlace = CPlaceNotation::kEndOfList;
    m_notation.m_nLead = 0;
    return true;
}

void CBraid::ColourBells() {
    const SpectrumSettings spectrum = ReadSpectrum();
    const GamutEdges edges(spectrum.space);

    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    const bool showTreble = config.Entry("Show Treble").AsInt() != 0;
    const bool showTenor = config.Entry("Show Tenor").AsInt() != 0;

    // With no position at all there is nothing to highlight or colour.
    int low = 0, limit = m_nBells;
    if (m_nBells > 0 && showTreble) {
        m_table[0] = {config.Entry("Treble Colour").AsUnsigned(), 0};
        low = 1;
    }
    if (m_nBells > 0 && showTenor) {
        m_table[m_nBells - 1] = {config.Entry("Tenor Colour").AsUnsigned(), m_nBells - 1};
        limit = m_nBells - 1;
    }

    // The working bells run evenly from Bottom to Top; a single one gets Bottom.
    const int count = limit - low;
    for (int k = 0; k < count; ++k) {
        const double fraction = count > 1 ? static_cast<double>(k) / (count - 1) : 0.0;
        const double wavelength = fraction * (spectrum.top - spectrum.bottom) + spectrum.bottom;
        m_table[low + k] = {
            SpectralColour(wavelength, spectrum.space, edges, spectrum.intensity, spectrum.gamma),
            low + k};
    }
}
