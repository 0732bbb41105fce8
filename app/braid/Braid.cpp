#include "braid/Braid.h"

#include "colour/SpectralColour.h"
#include "shell/config/BraidSize.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Defaults.h"
#include "shell/config/SettingText.h"
#include "shell/config/Switches.h"

#include <algorithm>

namespace {

constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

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
    const int zoom = ReadZoom(m_config);
    m_bFitZoom = zoom == kFitZoom;
    m_nZoom = m_bFitZoom ? kDefaultZoom : zoom; // a band width until a rebuild fits one
    m_bNumbers = IsOn(m_config, kBellNumbers);
    ReadFollowSettings();
}

bool CBraid::SetMethod(const std::string& name, int width, int height) {
    m_strMethod = name;
    m_nPlace = CPlaceNotation::kEndOfList;
    return Rebuild(width, height);
}

bool CBraid::Rebuild(int width, int height) {
    CRegistry config; // opened afresh: the settings as they stand now
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    m_nWidth = width;
    const int zoom = ZoomInRange(ZoomSetting(config.Entry("Zoom")));
    m_bFitZoom = zoom == kFitZoom;
    m_nZoom = m_bFitZoom ? FitBandWidth(width, kBellsAtFitAndFit) : zoom;
    m_nHeight = height;
    m_nBottom = height - 1;
    m_nOffered = StageToOffer(width, zoom, ReadBells(config));
    if (m_touch && !TouchFits(width)) {
        m_touch.reset(); // reported by the caller, which rings the method's leads instead
        m_bTouchTooWide = true;
    }
    HomeTable(m_touch ? m_touch->rung->stage : m_nOffered);
    m_nStageRefused = 0;
    if (m_notation.Load(m_strMethod, m_nMethod) == 0 && !RingOnLowestStage(width)) {
        m_strMethod = "None";
        m_nMethod = 0;
        config.Entry("Method").SetText(IntText(0));
        return false;
    }
    StartFromRounds(&config);
    return true;
}

// Bells fewer than the method's lowest stage: the method stays, rung on the nearest stage above
// that it rings and the width shows, and the stage asked for is kept for the caller to say it
// was refused. A header's alternatives ("4, ~, 2 | 5, ~, 2") each have a lowest stage, so the
// stages are tried upwards.
bool CBraid::RingOnLowestStage(int width) {
    const int asked = m_nOffered;
    if (m_touch || m_strMethod == "None" || asked >= m_notation.m_zelq.m_nMinStage)
        return false;
    const int most = StageToOffer(width, m_bFitZoom ? kFitZoom : m_nZoom, kMostBells);
    for (int stage = asked + 1; stage <= most; ++stage) {
        HomeTable(stage);
        if (m_notation.Load(m_strMethod, m_nMethod) != 0) {
            m_nStageRefused = asked;
            return true;
        }
    }
    return false;
}

bool CBraid::RebuildFromFile(const std::string& path, int stage) {
    HomeTable(std::max(stage, 0));
    if (m_notation.LoadFile(path) == 0)
        return false;
    StartFromSettings();
    return true;
}

bool CBraid::RebuildNone(int stage) {
    m_strMethod = "None";
    m_nMethod = 0;
    HomeTable(std::max(stage, 0));
    m_notation.Load(m_strMethod, m_nMethod);
    StartFromSettings();
    return true;
}

bool CBraid::RebuildFromText(std::string_view text, int stage) {
    HomeTable(std::max(stage, 0));
    if (m_notation.LoadText(text) == 0)
        return false;
    StartFromSettings();
    return true;
}

void CBraid::StartFromSettings() {
    if (!m_bColourBells) {
        // Only walked: no colours to read, so no store to open, which would cost a walk-only
        // rebuild more than its interpreter does.
        StartFromRounds(nullptr);
        return;
    }
    CRegistry config;
    config.Open(platform::HKEY_CURRENT_USER, kConfigKey, kReadWrite);
    StartFromRounds(&config);
}

void CBraid::HomeTable(int bells) {
    ++m_nRebuilds;
    m_nBells = bells;
    // Black bands in their home positions: what stays when the load fails.
    m_table.assign(static_cast<std::size_t>(bells), BellColour{0, 0});
    for (int k = 0; k < bells; ++k)
        m_table[k].bell = k;
    m_notation.m_nStage = bells; // the loader may lower it
    m_baseColours.clear();       // no colours to follow in until a load succeeds
}

void CBraid::StartFromRounds(CRegistry* config) {
    // The loader only ever lowers the stage; never trust it past the table.
    m_nBells = std::clamp(m_notation.m_nStage, 0, static_cast<int>(m_table.size()));
    FitToWidth();
    if (config != nullptr) {
        if (m_bColourBells)
            ColourBells(*config);
        ReadFollowColours(*config);
    }
    StartFollowing();
    m_nPlace = CPlaceNotation::kEndOfList;
    m_notation.m_nLead = 0;
    StartTouch();
}

void CBraid::FitToWidth() {
    if (m_bFitZoom) {
        // The tags grow with the band, and the band takes the room they leave: the band beside
        // tags of the least size gives their size, and the band beside those is the one drawn,
        // which is no wider, so its tags are no larger than the room kept.
        m_nZoom = FitBandWidth(m_nWidth - TagMarginAt(kTagScale), m_nBells);
        m_nZoom = FitBandWidth(m_nWidth - TagMargin(), m_nBells);
    }
    m_nLeft = BandsLeft();
}

int CBraid::BandsLeft() const {
    const int centred = CentredLeft(m_nWidth, m_nBells, m_nZoom);
    const int tags = TagMargin();
    if (tags == 0)
        return centred;
    return std::clamp(m_nWidth - ColumnsFor(m_nBells) * m_nZoom - tags, 0, centred);
}

void CBraid::ColourBells(CRegistry& config) {
    const SpectrumSettings spectrum = ReadSpectrum();
    const GamutEdges edges(spectrum.space);

    const bool showTreble = IsOn(config, kShowTreble);
    const bool showTenor = IsOn(config, kShowTenor);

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
