#include "braid/headless/TouchImport.h"

#include "common/SafeFiles.h"
#include "library/LibraryRing.h"
#include "notation/PlaceNotation.h"
#include "notation/catalogue/BundledMethods.h"
#include "notation/catalogue/MethodName.h"
#include "res/Messages.h"
#include "touch/CallTable.h"
#include "touch/Ring.h"
#include "touch/RungTouch.h"
#include "touch/TouchFile.h"

#include <sys/stat.h>

namespace headless {

namespace {

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The method file `name` means: a file name as --rows takes it, else a bundled method's title,
// else the imported library's title (written out as a method file); "" when none.
std::string FindImport(const std::string& name, int& stage, std::string& error) {
    const std::string dir = BundledMethodDir();
    std::string file = FindMethodFile(name, dir);
    if (IsRegularFile(file))
        return file;
    for (const std::string& bundled : BundledMethodFiles(dir)) {
        std::string title;
        if (GetMethodName(bundled, title) && title == name)
            return bundled;
    }
    error = library::ResolveImportedTitle(file, stage);
    if (!error.empty() || !IsRegularFile(file))
        return {};
    return file;
}

// The calls table ships with the program and does not change while it runs: read once, at the
// first import, not at every touch chosen.
const touch::CallTable& BundledCallTable() {
    static const touch::CallTable table = touch::ReadCallTable(BundledMethodDir() + "/calls.tsv");
    return table;
}

} // namespace

std::optional<touch::MethodCalls> ImportMethodFile(const std::string& file, int stage,
                                                   std::string& error) {
    CPlaceNotation notation;
    notation.m_nStage = stage;
    if (notation.LoadFile(file) == 0 || notation.m_nStage != stage) {
        // A file with no method header is no method at any stage: said so, not "not rung".
        std::string title;
        if (!GetMethodName(file, title))
            error = "not a method file";
        else
            error = notation.m_zelq.m_nError == Zelq::kStageRefused || notation.m_nStage != stage
                        ? "not rung on " + std::to_string(stage) + " bells"
                        : std::string(res::ZelqMessage(notation.m_zelq.m_nError));
        return std::nullopt;
    }
    std::vector<touch::Change> lead = touch::FromChangeList(notation.m_changes, stage, error);
    if (!error.empty())
        return std::nullopt;
    if (lead.empty()) {
        error = "its lead has no changes";
        return std::nullopt;
    }
    // The interpreter's name has lost its spaces; the header's own words have them.
    std::string title = notation.m_zelq.m_strName;
    GetMethodName(file, title);
    return touch::DeriveCalls(title, stage, std::move(lead), BundledCallTable());
}

touch::Importer MethodImporter() {
    return [](const std::string& name, int stage,
              std::string& error) -> std::optional<touch::MethodCalls> {
        int libraryStage = stage;
        const std::string file = FindImport(name, libraryStage, error);
        if (file.empty()) {
            if (error.empty())
                error = "no method of that name comes with Vantrel or is in the imported library";
            return std::nullopt;
        }
        if (libraryStage != stage) {
            error = "the imported library's method is rung on " + std::to_string(libraryStage) +
                    " bells, not " + std::to_string(stage);
            return std::nullopt;
        }
        return ImportMethodFile(file, stage, error);
    };
}

std::shared_ptr<const braid::TouchOnBraid>
RingTouchOnBraid(const touch::Touch& touch, const std::string& path, std::string& error,
                 std::atomic<std::int64_t>* progress, const std::atomic<bool>* stop) {
    touch::TextError at;
    std::optional<touch::RungTouch> rung = touch::RingTouch(touch, at, progress, stop);
    if (!rung) {
        error = touch::Where(path, at);
        return nullptr;
    }
    // A touch may ring its changes from place notation, with no method imported.
    return braid::MakeTouchOnBraid(std::make_shared<const touch::RungTouch>(std::move(*rung)),
                                   touch.method ? *touch.method : touch::MethodCalls{});
}

std::shared_ptr<const braid::TouchOnBraid>
RingTouchFile(const std::string& path, const touch::Importer& importer, std::string& error) {
    const std::optional<touch::Touch> touch = touch::ReadTouchFile(path, importer, error);
    if (!touch)
        return nullptr;
    return RingTouchOnBraid(*touch, path, error);
}

bool TouchAsMethod(const std::string& path, std::string& text, int& stage, std::string& error) {
    const std::optional<touch::Touch> touch = touch::ReadTouchFile(path, MethodImporter(), error);
    if (!touch)
        return false;
    stage = touch->stage;
    // Each change as the places its rows share; a method text holds them one after another.
    std::string changes;
    touch::Row before = touch::Rounds(stage);
    const auto sink = [&](const touch::Row& row, std::string_view) {
        touch::Change places;
        for (std::size_t k = 0; k < row.size(); ++k)
            if (row[k] == before[k])
                places.push_back(static_cast<int>(k) + 1);
        if (!changes.empty())
            changes += '.';
        changes += touch::ChangeText(places);
        before = row;
    };
    touch::TextError at;
    if (!touch::Ring(*touch, sink, at)) {
        error = touch::Where(path, at);
        return false;
    }
    const std::string n = std::to_string(stage);
    text = "@(\"Touch\", " + n + ", " + n + ", 1) '" + changes + "' .";
    if (text.size() > CPlaceNotation::kMaxFileBytes) {
        error = path + ": the touch is too long to draw or strike (a method text holds " +
                std::to_string(CPlaceNotation::kMaxFileBytes) + " bytes)";
        return false;
    }
    return true;
}

} // namespace headless
