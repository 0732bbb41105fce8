/*
 * Turns the command-line arguments into an Options record for the headless modes, or into a
 * one-line error. The table kOptions lists every option with the field it sets, whether it takes a
 * value, its numeric range and the modes it belongs to. Find looks names up in that table, and
 * small helpers read bell lists, diagram words and switches. ParseOptions makes two passes. The
 * first only settles the mode and refuses unknown double-dash words; the second, knowing the mode,
 * checks each argument against the table and fills in the fields, and checks that involve several
 * options run last. UsageEntries and ProgramUsageEntries hold the --help text, written out by
 * hand.
 */
#include "braid/headless/HeadlessOptions.h"

#include "braid/follow/FollowSet.h"
#include "common/CommandLine.h"
#include "sound/StrikeTiming.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace headless {

namespace {

// What an option sets, and what values it accepts.
enum class Field {
    // Selects a headless mode. For --rows, --export-png, --export-wav, --prove, --export-pdf and
    // --export-svg its value becomes the path; for --practice it is the ringer's bells.
    Mode,
    Stage,
    Changes,
    Width,
    Height,
    Method,
    Follow,
    RuleOff,
    PealSpeed,
    HandstrokeGap,
    Force,
    Touch,
    NoCalls,
    Numbers,
    Style,
    LeadsPerColumn,
    Columns,
    Paper,
    Landscape,
    PlaceNotation,
    // The --rule-off of the diagram modes, which takes A,B. Field::RuleOff is the valueless
    // --rule-off of --rows and --export-png; the two share a name, and Find picks between them by
    // mode.
    RuleOffAt,
    Title,
    KeepGoing,
    Report
};

// One row of kOptions. low and high are 0 and unused for options whose value is not a number,
// except --practice, where they bound each bell.
struct OptionSpec {
    std::string_view name;
    Field field;
    // Every spec that is not Field::Mode holds Mode::Window here, meaning no mode.
    Mode mode;               // the mode it selects (Field::Mode only)
    bool takesValue;         // followed by a value, or written --name=value
    std::int64_t low, high;  // range of a numeric value
    // Checked in the second pass of ParseOptions: a non-mode option whose list lacks the chosen
    // mode is an error, e.g. --width with --export-wav.
    std::vector<Mode> modes; // the modes it belongs to (empty: a mode of its own)
};

// Adding an entry means raising 33, or the initializer no longer fits. Order matters where a name
// appears twice: with no mode known, Find returns the earlier entry, and if two same-named entries
// both listed one mode, Find would return the earlier one for that mode too.
const std::array<OptionSpec, 33> kOptions{{
    {"--rows", Field::Mode, Mode::Rows, true, 0, 0, {}},
    {"--export-png", Field::Mode, Mode::ExportPng, true, 0, 0, {}},
    {"--help", Field::Mode, Mode::Help, false, 0, 0, {}},
    {"-h", Field::Mode, Mode::Help, false, 0, 0, {}},
    {"--version", Field::Mode, Mode::Version, false, 0, 0, {}},
    {"--stage",
     Field::Stage,
     Mode::Window,
     true,
     kMinStage,
     kMaxStage,
     {Mode::Rows, Mode::ExportWav, Mode::ExportPdf, Mode::ExportSvg, Mode::Practice}},
    {"--changes",
     Field::Changes,
     Mode::Window,
     true,
     0,
     kMaxChanges,
     {Mode::Rows, Mode::ExportPng, Mode::ExportWav}},
    {"--width", Field::Width, Mode::Window, true, 1, kMaxSide, {Mode::ExportPng}},
    {"--height", Field::Height, Mode::Window, true, 1, kMaxSide, {Mode::ExportPng}},
    {"--method",
     Field::Method,
     Mode::Window,
     true,
     0,
     0,
     {Mode::ExportPng, Mode::ExportWav, Mode::ExportPdf, Mode::ExportSvg, Mode::Practice}},
    {"--follow",
     Field::Follow,
     Mode::Window,
     true,
     1,
     kMaxStage,
     {Mode::Rows, Mode::ExportPng, Mode::ExportPdf, Mode::ExportSvg}},
    {"--rule-off", Field::RuleOff, Mode::Window, false, 0, 0, {Mode::Rows, Mode::ExportPng}},
    {"--export-wav", Field::Mode, Mode::ExportWav, true, 0, 0, {}},
    {"--peal-speed",
     Field::PealSpeed,
     Mode::Window,
     true,
     sound::kLeastPealMinutes,
     sound::kMostPealMinutes,
     {Mode::ExportWav}},
    {"--handstroke-gap",
     Field::HandstrokeGap,
     Mode::Window,
     true,
     0,
     static_cast<std::int64_t>(sound::kMostGap),
     {Mode::ExportWav}},
    {"--force",
     Field::Force,
     Mode::Window,
     false,
     0,
     0,
     {Mode::ExportPng, Mode::ExportWav, Mode::ExportPdf, Mode::ExportSvg}},
    {"--prove", Field::Mode, Mode::Prove, true, 0, 0, {}},
    {"--touch",
     Field::Touch,
     Mode::Window,
     true,
     0,
     0,
     {Mode::ExportPng, Mode::ExportWav, Mode::ExportPdf, Mode::ExportSvg, Mode::Practice}},
    {"--no-calls", Field::NoCalls, Mode::Window, false, 0, 0, {Mode::ExportWav}},
    {"--numbers", Field::Numbers, Mode::Window, false, 0, 0, {Mode::ExportPng}},
    // Diagrams for paper. Their --rule-off takes where to rule off; the one above does not.
    {"--export-pdf", Field::Mode, Mode::ExportPdf, true, 0, 0, {}},
    {"--export-svg", Field::Mode, Mode::ExportSvg, true, 0, 0, {}},
    {"--style", Field::Style, Mode::Window, true, 0, 0, {Mode::ExportPdf, Mode::ExportSvg}},
    {"--leads-per-column",
     Field::LeadsPerColumn,
     Mode::Window,
     true,
     1,
     kMostDiagramColumns,
     {Mode::ExportPdf, Mode::ExportSvg}},
    {"--columns",
     Field::Columns,
     Mode::Window,
     true,
     1,
     kMostDiagramColumns,
     {Mode::ExportPdf, Mode::ExportSvg}},
    {"--paper", Field::Paper, Mode::Window, true, 0, 0, {Mode::ExportPdf, Mode::ExportSvg}},
    {"--landscape",
     Field::Landscape,
     Mode::Window,
     false,
     0,
     0,
     {Mode::ExportPdf, Mode::ExportSvg}},
    {"--place-notation",
     Field::PlaceNotation,
     Mode::Window,
     true,
     0,
     0,
     {Mode::ExportPdf, Mode::ExportSvg}},
    {"--rule-off", Field::RuleOffAt, Mode::Window, true, 0, 0, {Mode::ExportPdf, Mode::ExportSvg}},
    {"--title", Field::Title, Mode::Window, true, 0, 0, {Mode::ExportPdf, Mode::ExportSvg}},
    // Practice is the window's, with the ringer's bells: --practice names them.
    {"--practice", Field::Mode, Mode::Practice, true, 1, kMaxStage, {}},
    {"--keep-going", Field::KeepGoing, Mode::Window, false, 0, 0, {Mode::Practice}},
    {"--report", Field::Report, Mode::Window, true, 0, 0, {Mode::Practice}},
}};

// Options whose value is a word or text rather than a number.
bool TakesText(Field field) {
    // Mode counts as text because its value is a path, or for --practice a bell list read by
    // ParseOptions itself. Follow is not text, but ParseOptions reads it with ReadBells before any
    // number is read. A field added here goes to ReadDiagramText unless ParseOptions also excludes
    // it.
    switch (field) {
    case Field::Mode:
    case Field::Method:
    case Field::Touch:
    case Field::Report:
    case Field::Style:
    case Field::Paper:
    case Field::PlaceNotation:
    case Field::RuleOffAt:
    case Field::Title:
        return true;
    default:
        return false;
    }
}

// A diagram option's word or text, into `options`; false with the reason in `error`.
bool ReadDiagramText(Field field, std::string_view name, const std::string& value,
                     diagrams::DiagramOptions& options, std::string& error) {
    // The table's name is used, so messages say --paper even when --paper=x was written.
    const std::string option(name);
    switch (field) {
    case Field::Style:
        // The comma operator stores the parsed value and then yields true.
        if (const auto style = diagrams::ReadStyle(value))
            return options.style = *style, true;
        error = option + " takes lines, numbers or grid";
        return false;
    case Field::Paper:
        if (const auto paper = diagrams::ReadPaper(value))
            return options.paper = *paper, true;
        error = option + " takes a4 or letter";
        return false;
    case Field::PlaceNotation:
        if (const auto at = diagrams::ReadNotationAt(value))
            return options.notation = *at, true;
        error = option + " takes first, all or none";
        return false;
    case Field::RuleOffAt:
        if (const auto rule = diagrams::ReadRuleOff(value))
            return options.ruleOff = *rule, true;
        error = option + " takes A,B: rule off after row A of each lead, then every B rows";
        return false;
    // Only Field::Title reaches this branch from ParseOptions; any text is kept, and an empty
    // value was already refused as needing a value.
    default:
        options.title = value;
        return true;
    }
}

// With --prove, a bare --rows asks for the touch's rows rather than naming a method file.
bool IsProveRows(std::string_view argument, bool proving) {
    // Only the exact word counts. "--rows=x" is not matched, so with --prove it is read as the
    // --rows mode and refused as a second mode.
    return proving && argument == "--rows";
}

// The option named by `argument` ("--stage" or "--stage=6"), with the inline value if any.
// An option named twice (--rule-off) is the one that belongs to `mode` when `mode` is known.
const OptionSpec* Find(std::string_view argument, std::optional<std::string>& inlineValue,
                       Mode mode = Mode::Window) {
    // Split separates "--stage=6" into its name and inline value, and only the name is compared.
    const cmdline::Argument split = cmdline::Split(argument);
    for (const OptionSpec& spec : kOptions) {
        if (spec.name != split.name)
            continue;
        // With the mode known, an entry that does not belong to it is passed over only if another
        // entry of the same name does. For --rule-off with ExportPdf, the RuleOff entry is skipped
        // and RuleOffAt is returned. With ExportWav neither entry lists that mode, so RuleOff is
        // returned and the caller reports that it does not go with this mode.
        if (mode != Mode::Window && spec.field != Field::Mode &&
            std::find(spec.modes.begin(), spec.modes.end(), mode) == spec.modes.end() &&
            std::any_of(kOptions.begin(), kOptions.end(), [&](const OptionSpec& other) {
                return other.name == spec.name &&
                       std::find(other.modes.begin(), other.modes.end(), mode) != other.modes.end();
            }))
            continue;
        // inlineValue is written only when an entry matches.
        inlineValue = split.inlineValue;
        return &spec;
    }
    // A plain value such as a file name matches no entry, so the result is nullptr.
    return nullptr;
}

// Bells counted from 1 and separated by commas, at most four, each in [low, high] and named
// once: "2,5" → {2, 5}. Nothing for anything else.
std::optional<std::vector<int>> ReadBells(const std::string& text, std::int64_t low,
                                          std::int64_t high) {
    // Each piece between commas goes through ReadWholeNumber with the option's range. For "2,5":
    // start 0 finds the comma at 1 and reads "2"; start 2 finds none, so comma becomes size 3 and
    // "5" is read; start becomes 4 and the loop ends.
    std::vector<int> bells;
    std::size_t start = 0;
    // The test is <= so that a piece after a final comma is still read. For "2," the empty piece
    // at 2, and for empty text the whole empty string, go to ReadWholeNumber rather than being
    // dropped.
    while (start <= text.size()) {
        // find gives npos when no comma is left; min turns that into the end of the text.
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::optional<std::int64_t> bell = cmdline::ReadWholeNumber(
            std::string_view(text).substr(start, comma - start), low, high);
        // A piece out of range, a bell already named, or a bell beyond kSlots refuses the whole
        // list. The size test comes before the push, so at most kSlots bells are kept.
        if (!bell || bells.size() == CFollowSet::kSlots ||
            std::find(bells.begin(), bells.end(), *bell) != bells.end())
            return std::nullopt;
        bells.push_back(static_cast<int>(*bell));
        start = comma + 1;
    }
    return bells;
}

// The switch an option without a value turns on. Every such option is --rule-off or one
// of these, as kOptions says.
bool& FlagOf(Options& options, Field field) {
    // Returns the flag that ParseOptions sets to true. The default branch serves Field::RuleOff;
    // the valueless mode options --help, -h and --version never get here, because ParseOptions
    // returns before its second pass for Help and Version.
    switch (field) {
    case Field::Force:
        return options.force;
    case Field::NoCalls:
        return options.noCalls;
    case Field::Numbers:
        return options.numbers;
    case Field::KeepGoing:
        return options.keepGoing;
    case Field::Landscape:
        return options.diagram.landscape;
    default:
        return options.ruleOff;
    }
}

} // namespace

// error is written only when nullopt is returned.
std::optional<Options> ParseOptions(const std::vector<std::string>& arguments, std::string& error) {
    // First pass: which mode, if any. Without one, arguments are the window's business.
    Options options;
    // Set by any option of ours, mode or not, so that options given without a mode can be refused.
    bool anyOption = false;
    // Worked out before the loop because --rows may come before --prove: in "--rows --prove
    // t.touch" the bare --rows must still be passed over. It scans every argument, including those
    // after "--".
    const bool proving = std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) {
        return cmdline::Split(a).name == "--prove";
    });
    for (const std::string& argument : arguments) {
        if (argument == "--")
            break; // what follows are method files for the window
        if (IsProveRows(argument, proving))
            continue;
        std::optional<std::string> inlineValue;
        const OptionSpec* spec = Find(argument, inlineValue);
        if (spec == nullptr) {
            // The window's toolkit takes its own options with one dash ("-platform");
            // a double-dash word that is none of ours is a mistake.
            if (argument.starts_with("--")) {
                error = "unknown option \"" + argument + "\"";
                return std::nullopt;
            }
            // One-dash words and plain words, such as the values of our options, are passed over
            // here; the second pass gives them meaning.
            continue;
        }
        anyOption = true;
        // This pass looks only at mode options; the rest wait until the mode is known.
        if (spec->field != Field::Mode)
            continue;
        // Naming the same mode twice passes here and is refused in the second pass as given twice.
        if (options.mode != Mode::Window && options.mode != spec->mode) {
            error = "choose one of --rows, --export-png, --export-wav, --export-pdf, "
                    "--export-svg, --prove, --practice, --help and --version";
            return std::nullopt;
        }
        options.mode = spec->mode;
    }
    // With no mode, any option of ours, e.g. "--stage 6" alone, is an error, and everything else
    // is left to the window.
    if (options.mode == Mode::Window) {
        if (anyOption) {
            error = "options need --rows or --export-png";
            return std::nullopt;
        }
        return options;
    }
    // --help and --version end parsing here without checking other arguments, so "--help --stage
    // 0" is accepted.
    if (options.mode == Mode::Help || options.mode == Mode::Version)
        return options;

    // Fields already set in this pass; a repeat of any option, the mode option included, is
    // refused.
    std::vector<Field> seen;
    // --prove's --rows is taken out first, so "--prove --rows t.touch" proves t.touch.
    std::vector<std::string> rest;
    for (const std::string& argument : arguments) {
        // The test uses the final mode, so outside --prove a bare --rows stays in rest, where it
        // is the mode option itself.
        if (!IsProveRows(argument, options.mode == Mode::Prove)) {
            rest.push_back(argument);
            continue;
        }
        if (options.proveRows) {
            error = "--rows is given twice";
            return std::nullopt;
        }
        options.proveRows = true;
    }
    // The cursor walks rest. An option that takes a value receives it through TakeValue, so that
    // value is not read again as an argument.
    for (cmdline::ArgumentCursor cursor(rest); !cursor.AtEnd(); cursor.Advance()) {
        std::optional<std::string> value;
        // Passing the mode makes Find pick that mode's --rule-off.
        const OptionSpec* spec = Find(cursor.Current(), value, options.mode);
        if (spec == nullptr) {
            // Unlike the first pass, every word must be an option or its value here, one-dash
            // words too: a stray file after "--rows pb.zelq" is unknown.
            error = "unknown argument \"" + cursor.Current() + "\"";
            return std::nullopt;
        }
        // Mode entries are exempt, because the only one that can reach this point is the chosen
        // mode's own; the first pass refused any other.
        if (spec->field != Field::Mode &&
            std::find(spec->modes.begin(), spec->modes.end(), options.mode) == spec->modes.end()) {
            error = std::string(spec->name) + " does not go with this mode";
            return std::nullopt;
        }
        if (std::find(seen.begin(), seen.end(), spec->field) != seen.end()) {
            error = std::string(spec->name) + " is given twice";
            return std::nullopt;
        }
        seen.push_back(spec->field);
        // A switch written with a value, such as --force=1, is refused rather than read.
        if (!spec->takesValue) {
            if (value) {
                error = std::string(spec->name) + " takes no value";
                return std::nullopt;
            }
            FlagOf(options, spec->field) = true;
            continue;
        }
        // value enters holding the inline value, if any, and TakeValue returns the value to use.
        // An empty value, as in --title=, counts as missing.
        value = cursor.TakeValue(value);
        if (!value || value->empty()) {
            error = std::string(spec->name) + " needs a value";
            return std::nullopt;
        }
        // For --practice the mode option's value is the ringer's bells, not a path, so
        // options.path stays empty. ReadBells allows up to kSlots bells and this check allows two:
        // "3,4" is accepted, "3,4,5" is not.
        if (spec->field == Field::Mode && options.mode == Mode::Practice) {
            const auto bells = ReadBells(*value, spec->low, spec->high);
            if (!bells || bells->size() > 2) {
                error = "--practice takes one bell, or two for handbells, from 1, separated by "
                        "a comma";
                return std::nullopt;
            }
            options.practice = *bells;
            continue;
        }
        // --follow keeps up to kSlots different bells in 1..kMaxStage; this parse does not compare
        // them with --stage.
        if (spec->field == Field::Follow) {
            const auto bells = ReadBells(*value, spec->low, spec->high);
            if (!bells) {
                error = std::string(spec->name) + " takes one to four different bells from " +
                        std::to_string(spec->low) + " to " + std::to_string(spec->high) +
                        ", separated by commas";
                return std::nullopt;
            }
            options.follow = *bells;
            continue;
        }
        // Excluding these four leaves Style, Paper, PlaceNotation, RuleOffAt and Title, each
        // stored in options.diagram by ReadDiagramText.
        if (TakesText(spec->field) && spec->field != Field::Mode && spec->field != Field::Method &&
            spec->field != Field::Touch && spec->field != Field::Report) {
            if (!ReadDiagramText(spec->field, spec->name, *value, options.diagram, error))
                return std::nullopt;
            continue;
        }
        std::optional<std::int64_t> number;
        // Only numeric fields are read as numbers, each within its table range: --width 0 fails
        // because its low is 1.
        if (!TakesText(spec->field)) {
            number = cmdline::ReadWholeNumber(*value, spec->low, spec->high);
            if (!number) {
                error = std::string(spec->name) + " takes a whole number from " +
                        std::to_string(spec->low) + " to " + std::to_string(spec->high);
                return std::nullopt;
            }
        }
        // Every Field is listed, so a new field shows up in this switch; fields stored above do
        // nothing here.
        switch (spec->field) {
        case Field::Mode:
            options.path = *value;
            break;
        case Field::Method:
            options.method = *value;
            break;
        case Field::Touch:
            options.touch = *value;
            break;
        case Field::Report:
            options.report = *value;
            break;
        // The table ranges keep each number within int before these casts.
        case Field::Stage:
            options.stage = static_cast<int>(*number);
            break;
        case Field::Width:
            options.width = static_cast<int>(*number);
            break;
        case Field::Height:
            options.height = static_cast<int>(*number);
            break;
        case Field::Changes:
            options.changes = *number;
            break;
        case Field::LeadsPerColumn:
            options.diagram.leadsPerColumn = static_cast<int>(*number);
            break;
        case Field::Columns:
            options.diagram.columns = static_cast<int>(*number);
            break;
        case Field::Follow:
        case Field::RuleOff:
        case Field::Force:
        case Field::NoCalls:
        case Field::Numbers:
        case Field::Landscape:
        case Field::Style:
        case Field::Paper:
        case Field::PlaceNotation:
        case Field::RuleOffAt:
        case Field::Title:
        case Field::KeepGoing:
            break; // taken above
        case Field::PealSpeed:
            options.pealSpeed = static_cast<int>(*number);
            break;
        case Field::HandstrokeGap:
            // Read as a whole number, so only whole blows are accepted, up to kMostGap truncated
            // to an integer.
            options.handstrokeGap = static_cast<double>(*number);
            break;
        }
    }
    // Checked after the loop because the two options may come in either order.
    if (!options.touch.empty() && !options.method.empty()) {
        error = "--touch and --method do not go together: the touch file names its method";
        return std::nullopt;
    }
    // Rows printed or drawn stop where the manual says; a sound is bounded by its length.
    const bool shown = options.mode == Mode::Rows || options.mode == Mode::ExportPng;
    // kMaxChanges bounds --changes in every mode, so the tighter limit for shown rows is applied
    // here once the mode is known. "--rows pb.zelq --changes 200000" is refused; the same with
    // --export-wav is not.
    if (shown && options.changes && *options.changes > kMostChangesShown) {
        error = "--changes takes a whole number from 0 to " + std::to_string(kMostChangesShown) +
                " with --rows and --export-png";
        return std::nullopt;
    }
    const bool diagram = options.mode == Mode::ExportPdf || options.mode == Mode::ExportSvg;
    // Unlike --export-png, which falls back to the None method, a diagram must be given a method
    // or a touch.
    if (diagram && options.touch.empty() && options.method.empty()) {
        error = "a diagram needs --method or --touch";
        return std::nullopt;
    }
    return options;
}

// The text does not read the constants. Defaults and limits such as stage 8, 600 x 800 and 100000
// changes must be changed here along with kDefaultStage, kDefaultWidth, kDefaultHeight and
// kMostChangesShown.
std::vector<cmdline::UsageEntry> UsageEntries() {
    return {
        {"window (default, also with method files)",
         "  vantrel                  animate methods in a window\n"
         "  vantrel FILE...          the same, with the method files FILE added to the method\n"
         "                           list as if dropped on the window; a single file is shown\n"
         "                           at once (\"--\" before a FILE that starts with \"-\")\n"},
        {"--rows",
         "  vantrel --rows FILE [--stage N] [--changes K]\n"
         "        print rounds, then the row after each change of the method in FILE, rung\n"
         "        on N bells (default 8, lowered as the method's header requires); K changes,\n"
         "        or until the bells come round (at most 100000)\n"},
        {"--export-png",
         "  vantrel --export-png OUT.png [--method FILE] [--width W] [--height H] [--changes K]\n"
         "                          [--numbers]\n"
         "        draw the braid as the window would show it after K changes (default: enough\n"
         "        to fill the height) on a W x H surface (default 600 x 800), with the current\n"
         "        settings (Bells and Zoom among them), and write it as a PNG picture; without\n"
         "        --method the method is None. --numbers writes each bell's symbol in its band\n"
         "        where bands are at least 14 pixels wide, as View > Bell Numbers does\n"},
        {"",
         "  --follow BELL[,BELL...]  with --rows or --export-png: follow up to four bells,\n"
         "        marked [in brackets] in the rows and drawn in the follow colours, and print\n"
         "        their place bells at the start of each lead (\"Lead 2: Bell 2: 4ths place\n"
         "        bell\"); bells the stage lacks are left out\n"
         "  --rule-off               with --rows or --export-png: a line under each lead end\n"},
        {"--export-wav",
         "  vantrel --export-wav OUT.wav --method FILE [--stage N] [--changes K]\n"
         "                          [--peal-speed M] [--handstroke-gap G]\n"
         "        write the bells striking two whole pulls of rounds, then K changes of the\n"
         "        method from a handstroke (default: until the bells come round, at most\n"
         "        5040), as 16-bit PCM, struck as the window's View > Sound strikes them: M\n"
         "        minutes for 5040 changes on the stage rung (default 180), G blows of gap\n"
         "        before each handstroke (0 to 2, default 1); rows of more than 33 bells are\n"
         "        struck as 33; at most 10 hours of sound\n"},
        {"", "  --force                  with --export-png, --export-wav, --export-pdf or\n"
             "        --export-svg: write over OUT even when it is the method file read or a\n"
             "        method file of the method list\n"
             "  --rows and --method also take a method that comes with Vantrel by its file name,\n"
             "  with or without .zelq (--rows plain-bob), when FILE holds no \"/\" and no file of\n"
             "  that name exists\n"},
        {"--prove",
         "  vantrel --prove FILE [--rows]\n"
         "        ring the touch in FILE (a .touch file) from rounds and print its length,\n"
         "        last row and proof (\"true\", \"true, not round\" or \"false: row K (ROW)\n"
         "        repeats row J\"); --rows prints every row first, a call's row followed by a\n"
         "        tab and the call (\"-\" bob, \"s\" single, with its calling position).\n"
         "        Exit status 0 true and round, 1 false or not round, 2 an unreadable file or\n"
         "        an error in it\n"},
        {"",
         "  --touch FILE             with --export-png or --export-wav: draw or strike the\n"
         "        touch in FILE (a .touch file, which names the method and stage) instead of\n"
         "        a method's plain course; a picture marks each call with a tag and a\n"
         "        rule; --export-wav speaks the conductor's calls over the bells (\"Bob\",\n"
         "        \"Single\", \"That's all\", \"Stand\") unless the Speak Calls setting is off\n"
         "  --no-calls               with --export-wav --touch: the bells alone, no calls\n"},
        {"--export-pdf",
         "  vantrel --export-pdf OUT.pdf (--method FILE [--stage N] | --touch FILE)\n"
         "        print the blue-line diagram of the method's plain course, or of the touch,\n"
         "        as a PDF for paper: the rows in columns, the hunt bells in red, the\n"
         "        followed bells (--follow; default: the bell that makes the lead-end place)\n"
         "        in blue with their place bells circled, rule-offs, the place notation, the\n"
         "        touch's calls and the lead ends of a bob and a single; prints the layout\n"},
        {"--export-svg",
         "  vantrel --export-svg OUT.svg (--method FILE [--stage N] | --touch FILE)\n"
         "        the same diagram as an SVG picture, its pages one under the other\n"},
        {"", "  with --export-pdf or --export-svg:\n"
             "  --style lines|numbers|grid  numbers with lines over them (default), numbers\n"
             "        only, or each bell a band of its spectrum colour\n"
             "  --leads-per-column K     leads in each column (default 1)\n"
             "  --columns C              columns across the page (default: as many as fit)\n"
             "  --paper a4|letter        the paper (default a4); --landscape turns it\n"
             "  --place-notation first|all|none  beside the first lead (default), every\n"
             "        lead, or none\n"
             "  --rule-off A,B           rule off after row A of each lead (the lead head is\n"
             "        row 1), then every B rows (default: each lead end; every 4 rows for\n"
             "        Treble Bob, Surprise and Delight methods; Stedman's six ends)\n"
             "  --title TEXT             the title (default: the method's title and stage)\n"
             "  Cells are 12 points, smaller when that saves a page, never below 7 points\n"},
        {"--practice",
         "  vantrel --practice BELL[,BELL] [--method NAME --stage N | --touch FILE]\n"
         "                          [--keep-going] [--report FILE.csv]\n"
         "        open the window in practice: ring BELL yourself (two bells for handbells)\n"
         "        with J and F while Vantrel rings the rest; G goes into the method (or the\n"
         "        touch in FILE), B and N call a bob and a single, H That's all, T Stand.\n"
         "        The bells wait for you unless --keep-going; on Stand every blow is written\n"
         "        to FILE.csv (row,bell,place,stroke,expected_ms,struck_ms,error_ms) and a\n"
         "        line added to practice-history.csv in the data folder\n"},
    };
}

// --post has no entry in kOptions; only its help text is kept here.
std::vector<cmdline::UsageEntry> ProgramUsageEntries() {
    return {
        {"--post",
         "  vantrel --post ID        send a window message (0x8001 rebuilds the braid) to the\n"
         "                           running program\n"},
        {"--help", "  vantrel --help           show this text\n"},
        {"--version", "  vantrel --version        show the version and the modes\n"},
    };
}

} // namespace headless
