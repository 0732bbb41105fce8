#include "tools/zelq-test/core/MethodBench.h"

#include "res/Messages.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace zelqtest {

namespace {

constexpr std::int64_t kMaxCount = std::numeric_limits<std::int64_t>::max();

std::int64_t SaturatingProduct(std::int64_t a, std::int64_t b) {
    std::int64_t product;
    return __builtin_mul_overflow(a, b, &product) ? kMaxCount : product;
}

// The text as the loader runs it: up to its first zero byte, at most 32767 bytes.
std::string_view AsLoaded(std::string_view text) {
    return text.substr(0, std::min(text.find('\0'), CPlaceNotation::kMaxFileBytes));
}

// Red, green and blue added up: 0 for black, 0x2FD for white.
int Brightness(std::uint32_t colour) {
    return static_cast<int>((colour & 0xFF) + ((colour >> 8) & 0xFF) + ((colour >> 16) & 0xFF));
}

bool IsBlank(char c) {
    return c == '\r' || c == '\n' || c == ' ' || c == '\t'; // what the interpreter strips
}

} // namespace

MethodResult CMethodBench::Run(std::string_view text, int stage) {
    m_text.assign(AsLoaded(text));
    m_requested = stage;
    m_courseLength = -1;
    Zelq& zelq = m_braid.Notation().m_zelq;
    zelq.m_strName.clear(); // a text without a header leaves the last method's name
    m_bLoaded = m_braid.RebuildFromText(m_text, stage);

    MethodResult result;
    result.requested = stage;
    result.stage = m_braid.Notation().m_nStage;
    result.ok = m_bLoaded;
    result.name = zelq.m_strName;
    if (m_bLoaded) {
        result.notation = zelq.m_strNotation;
    } else {
        result.error = zelq.m_nError;
        result.message = res::ZelqMessage(zelq.m_nError);
        result.errorOffset = SourceOffset(zelq.m_strSource, zelq.m_nStopPos);
    }
    return result;
}

bool CMethodBench::Restart() {
    return m_bLoaded && m_braid.RebuildFromText(m_text, m_requested) &&
           m_braid.Bells() >= kLowestStage; // one bell rings no changes worth showing
}

std::string CMethodBench::RowText() const {
    const std::string& bells = m_braid.Notation().m_strBells;
    const int stage = std::min(m_braid.Bells(), static_cast<int>(m_braid.Table().size()));
    std::string row;
    for (int k = 0; k < stage; ++k) {
        const int bell = m_braid.Table()[k].bell;
        if (stage <= static_cast<int>(bells.size())) {
            row += bells[bell];
        } else {
            row += (k > 0 ? " " : "") + std::to_string(bell + 1);
        }
    }
    return row;
}

std::uint32_t CMethodBench::TrebleColour() const {
    for (const BellColour& entry : m_braid.Table())
        if (entry.bell == 0)
            return entry.colour;
    return 0;
}

std::vector<int> CMethodBench::Permutation() const {
    std::vector<int> bells;
    for (int k = 0; k < m_braid.Bells(); ++k)
        bells.push_back(m_braid.Table()[k].bell);
    return bells;
}

LeadWalk CMethodBench::WalkFirstLead() {
    LeadWalk walk;
    if (!Restart())
        return walk;
    const int stage = m_braid.Bells();
    const std::string& bells = m_braid.Notation().m_strBells;
    walk.rounds = RowText();
    CDrawingSurface nowhere; // the walk is wanted here, not the picture
    const std::vector<std::vector<int>> changes = SplitChanges(m_braid.Notation().m_changes);
    walk.leadLength = static_cast<std::int64_t>(changes.size());
    // A runaway text can write a lead of a few hundred thousand changes. Real leads are far
    // shorter; such a lead is only listed in part, so the window never waits long for it.
    walk.tooLong = walk.leadLength > kMaxWalkedChanges;
    const std::size_t rung = walk.tooLong ? kMaxListedChanges : changes.size();
    for (std::size_t c = 0; c < rung; ++c) {
        m_braid.Step(nowhere);
        if (c >= static_cast<std::size_t>(kMaxListedChanges))
            continue; // rung for the lead head, not listed
        ChangeRow row{ChangeNotation(changes[c], bells), RowText()};
        CheckChange(changes[c], stage, row.placeAboveStage, row.unringable);
        walk.changes.push_back(std::move(row));
    }
    if (walk.tooLong) {
        m_courseLength = 0;
        return walk;
    }
    walk.leadHead = RowText();
    walk.leads = PermutationOrder(Permutation());
    walk.courseLength = SaturatingProduct(walk.leads, walk.leadLength);
    walk.comesRound = walk.courseLength <= kMaxCourseRows;
    m_courseLength = walk.courseLength;
    return walk;
}

CoursePicture CMethodBench::DrawCourse(int zoom) {
    CoursePicture picture;
    if (m_courseLength < 0)
        WalkFirstLead(); // the course's length follows from the lead head
    if (m_courseLength <= 0 || !Restart())
        return picture;
    zoom = std::max(zoom, 1);
    const int stage = m_braid.Bells();
    const int changes = static_cast<int>(std::min<std::int64_t>(m_courseLength, kPictureChanges));
    // An odd stage shows a column beside the last bell, as the window does.
    const int width = (stage + stage % 2) * zoom;
    const int height = changes * zoom + 1; // change c fills rows c × zoom to (c + 1) × zoom
    picture.zoom = zoom;
    picture.changes = changes;
    picture.surface.Resize(width, height);
    m_braid.SetDrawingSize(zoom, width, height);

    std::vector<int> treble; // the treble's position after each change
    for (int c = 0; c < changes; ++c) {
        m_braid.Step(picture.surface);
        const auto at = std::find_if(m_braid.Table().begin(), m_braid.Table().begin() + stage,
                                     [](const BellColour& entry) { return entry.bell == 0; });
        treble.push_back(static_cast<int>(at - m_braid.Table().begin()));
    }
    // The treble's path as a line down the middle of its band, dark on a light treble and
    // light on a dark one (the treble's own highlight colour may well be black).
    const std::uint32_t colour = m_braid.Table().empty() ? 0 : TrebleColour();
    const std::uint32_t lineColour = Brightness(colour) > 0x180 ? kDarkLine : kLightLine;
    const int line = std::max(1, zoom / 3);
    for (int c = 0; c < changes; ++c) {
        const int x = treble[c] * zoom + (zoom - line) / 2;
        const int last = c + 1 == changes ? height : (c + 1) * zoom;
        for (int y = c * zoom; y < last; ++y)
            picture.surface.FillSpan(x, x + line, y, lineColour);
    }
    return picture;
}

StageRow CMethodBench::TableRow(std::string_view text, int stage) {
    StageRow row;
    row.stage = stage;
    Zelq zelq; // one run at exactly this stage, as `zelq --stage` makes it
    zelq.m_strText.assign(AsLoaded(text));
    if (zelq.ProcessZelq(stage, false, CPlaceNotation::kOutputFlags, false) == 0) {
        row.error = zelq.m_nError;
        row.message = res::ZelqMessage(zelq.m_nError);
        return row;
    }
    const MethodResult result = Run(text, stage);
    if (!result.ok || result.stage != stage) {
        row.error = result.error;
        row.message = result.message;
        return row;
    }
    const LeadWalk lead = WalkFirstLead();
    row.accepted = true;
    row.leadLength = lead.leadLength;
    row.leadHead = lead.leadHead;
    row.courseLength = lead.courseLength;
    row.comesRound = lead.comesRound;
    return row;
}

std::vector<std::vector<int>> SplitChanges(const std::vector<int>& changes) {
    std::vector<std::vector<int>> split;
    std::vector<int> current;
    bool open = false; // a place or cross since the last end of change
    for (int value : changes) {
        if (value == CPlaceNotation::kEndOfList) {
            // −2 also ends the last change; alone it is the one change of the list.
            if (open || split.empty())
                split.push_back(current);
            return split;
        }
        if (value >= 0) {
            current.push_back(value);
            open = true;
        } else { // −1, or any other negative value, ends the change as the walk takes it
            split.push_back(current);
            current.clear();
            open = false;
        }
    }
    if (open || split.empty())
        split.push_back(current); // a list without its −2 is still walked to its end
    return split;
}

std::string ChangeNotation(const std::vector<int>& places, const std::string& bells) {
    if (places.empty() || (places.size() == 1 && places[0] == CPlaceNotation::kCross))
        return "x";
    const bool symbols = std::all_of(places.begin(), places.end(), [&](int place) {
        return place >= 1 && place <= static_cast<int>(bells.size());
    });
    std::string text;
    for (int place : places)
        text += symbols ? std::string(1, bells[place - 1]) : "{" + std::to_string(place) + "}";
    return text;
}

void CheckChange(const std::vector<int>& places, int stage, bool& aboveStage, bool& unringable) {
    aboveStage = false;
    unringable = false;
    const bool cross =
        places.empty() || (places.size() == 1 && places[0] == CPlaceNotation::kCross);
    int below = 0; // the highest place named so far
    if (!cross) {
        for (int place : places) {
            if (place > stage) {
                aboveStage = true;
                continue;
            }
            // Places must rise; between two of them the bells change in pairs, so an odd
            // number there leaves one lying still that the change does not name.
            if (place <= below || (place - below - 1) % 2 != 0)
                unringable = true;
            below = std::max(below, place);
        }
    }
    if ((stage - below) % 2 != 0)
        unringable = true;
}

int SourceOffset(std::string_view source, int strippedPos) {
    int seen = 0; // characters of the stripped text passed so far
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (IsBlank(source[i]))
            continue;
        if (seen == strippedPos)
            return static_cast<int>(i);
        ++seen;
    }
    return static_cast<int>(source.size());
}

std::int64_t PermutationOrder(const std::vector<int>& leadHead) {
    const int n = static_cast<int>(leadHead.size());
    std::vector<bool> seen(leadHead.size(), false);
    std::int64_t order = 1;
    for (int start = 0; start < n; ++start) {
        int length = 0;
        for (int k = start; k >= 0 && k < n && !seen[k]; k = leadHead[k]) {
            seen[k] = true;
            ++length;
        }
        if (length > 1) {
            const std::int64_t divisor = std::gcd(order, static_cast<std::int64_t>(length));
            order = SaturatingProduct(order / divisor, length);
        }
    }
    return order;
}

} // namespace zelqtest
