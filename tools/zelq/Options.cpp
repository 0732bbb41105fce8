/*
 * Turns zelq's command-line arguments into an Options value for one of its modes: help, version,
 * evaluating an expression, converting place notation, or running a method file. ParseOptions
 * reads the arguments once. It sorts each option it meets into the run list or the eval list, so a
 * mix of modes can be rejected once every argument has been seen. --help and --version stop the
 * reading at once. The checks after the loop depend on the mode: CheckFromNotation for conversion,
 * then --name, --eval and the number of method files. Usage returns the text that describes all of
 * this.
 */
#include "tools/zelq/Options.h"

#include "common/CommandLine.h"
#include "notation/convert/NotationToZelq.h"

#include <limits>

namespace zelqtool {
namespace {

// Reads the whole text as an int through cmdline::ReadWholeNumber, bounded by int's range. `value`
// is written only when a number is read; otherwise it keeps what it held and the function returns
// false.
bool ParseInt(const std::string& text, int& value) {
    const auto number = cmdline::ReadWholeNumber(text, std::numeric_limits<int>::min(),
                                                 std::numeric_limits<int>::max());
    if (number)
        value = static_cast<int>(*number);
    return number.has_value();
}

// One entry of the integer-option table. ParseOptions stores the option's value through `member`
// as options.*member, so a new integer option needs only a new entry here.
struct IntOption {
    const char* name; // as written on the command line
    int Options::*member;
    bool forEval; // belongs to --eval (true) or to running a method (false)
};

// The names are all different, so at most one entry matches an argument. Its forEval flag decides
// which list the option joins for the checks after the loop.
constexpr IntOption kIntOptions[] = {
    {"--stage", &Options::stage, false}, {"--flags", &Options::flags, false},
    {"--n", &Options::n, true},          {"--i", &Options::i, true},
    {"--j", &Options::j, true},          {"--k", &Options::k, true},
};

// --from-notation takes --stage and --name and nothing of the other modes.
std::optional<Options> CheckFromNotation(const Options& options,
                                         const std::vector<std::string>& runOptions,
                                         const std::vector<std::string>& evalOptions,
                                         const std::vector<std::string>& files, bool hasStage,
                                         std::string& error) {
    // The checks run in a fixed order: eval options, then run options other than --stage (--flags,
    // --wide), then files, then whether --stage was given, then its range. For example,
    // "--from-notation 12 --flags 1" reports "'--from-notation' takes no '--flags'".
    if (!evalOptions.empty()) {
        error = "'--from-notation' takes no '" + evalOptions.front() + "'";
        return std::nullopt;
    }
    for (const std::string& option : runOptions) {
        if (option != "--stage") {
            error = "'--from-notation' takes no '" + option + "'";
            return std::nullopt;
        }
    }
    if (!files.empty()) {
        error = "'--from-notation' takes no method file, not '" + files.front() + "'";
        return std::nullopt;
    }
    if (!hasStage) {
        error = "'--from-notation' needs '--stage N'";
        return std::nullopt;
    }
    // The message names the stage that was given. For example, "--stage 40" ends with ", not 40"
    // whenever 40 lies outside notation's range.
    if (options.stage < notation::kMinConvertStage || options.stage > notation::kMaxConvertStage) {
        error = "'--from-notation' needs a stage from " +
                std::to_string(notation::kMinConvertStage) + " to " +
                std::to_string(notation::kMaxConvertStage) + ", not " +
                std::to_string(options.stage);
        return std::nullopt;
    }
    return options;
}

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    std::vector<std::string> files;
    std::vector<std::string> runOptions, evalOptions; // to reject a mix of the modes
    bool hasName = false;                             // --name, for --from-notation only
    bool hasStage = false;                            // --from-notation needs it
    // Each argument is split into its option name and any value attached to the argument itself.
    // Both arg and hasValue below come from that split.
    for (cmdline::ArgumentCursor cursor(args); !cursor.AtEnd(); cursor.Advance()) {
        const cmdline::Argument split = cmdline::Split(cursor.Current());
        const std::string arg(split.name);
        const bool hasValue = split.inlineValue.has_value();
        std::string value;
        // Gets the option's value through cursor.TakeValue, passing the attached value if there is
        // one. When no value comes back, it sets an error naming the option and returns false, and
        // the caller then returns nullopt.
        auto takeValue = [&]() -> bool {
            const std::optional<std::string> taken = cursor.TakeValue(split.inlineValue);
            if (!taken) {
                error = "option '" + arg + "' needs a value";
                return false;
            }
            value = *taken;
            return true;
        };

        // Returns at once, so arguments after --help or --version are never checked. An error met
        // earlier still wins: in "zelq --bogus --help", --bogus fails first.
        if (arg == "--help" || arg == "-h") {
            options.mode = Options::Mode::Help;
            return options;
        }
        if (arg == "--version") {
            options.mode = Options::Mode::Version;
            return options;
        }
        // Only the bare form is accepted. "--wide=1" matches nothing else, starts with '-', and so
        // is reported as an unknown option.
        if (arg == "--wide" && !hasValue) {
            options.wide = true;
            runOptions.push_back(arg);
            continue;
        }
        // A repeated --eval replaces the earlier expression. The mode is whatever the last mode
        // option set.
        if (arg == "--eval") {
            if (!takeValue()) {
                return std::nullopt;
            }
            options.mode = Options::Mode::Eval;
            options.expression = value;
            evalOptions.push_back(arg);
            continue;
        }
        if (arg == "--from-notation" || arg == "--name") {
            if (!takeValue()) {
                return std::nullopt;
            }
            if (arg == "--name") {
                options.name = value;
                hasName = true;
            } else {
                options.mode = Options::Mode::FromNotation;
                options.notation = value;
            }
            continue;
        }
        bool matched = false;
        for (const IntOption& option : kIntOptions) {
            if (arg != option.name) {
                continue;
            }
            if (!takeValue()) {
                return std::nullopt;
            }
            // A value that is not a whole number within int's range fails the whole parse, quoting
            // the value as given.
            if (!ParseInt(value, options.*option.member)) {
                error = "option '" + arg + "' needs a whole number, not '" + value + "'";
                return std::nullopt;
            }
            (option.forEval ? evalOptions : runOptions).push_back(arg);
            // options.stage already holds a default, so only this flag shows whether --stage was
            // written. --from-notation needs that.
            hasStage = hasStage || arg == "--stage";
            matched = true;
        }
        if (matched) {
            continue;
        }
        // A lone "-" is too short to be an option and is kept as a file name.
        if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + cursor.Current() + "' (try 'zelq --help')";
            return std::nullopt;
        }
        files.push_back(arg);
    }

    // Conversion is checked first because it is the only mode that accepts --name.
    if (options.mode == Options::Mode::FromNotation) {
        return CheckFromNotation(options, runOptions, evalOptions, files, hasStage, error);
    }
    if (hasName) {
        error = "option '--name' is only for '--from-notation'";
        return std::nullopt;
    }
    if (options.mode == Options::Mode::Eval) {
        // The message names the first run option if there is one, otherwise the first file.
        if (!runOptions.empty() || !files.empty()) {
            error = "'--eval' takes no method file and no '" +
                    (runOptions.empty() ? files.front() : runOptions.front()) + "'";
            return std::nullopt;
        }
        return options;
    }
    if (!evalOptions.empty()) {
        error = "option '" + evalOptions.front() + "' is only for '--eval'";
        return std::nullopt;
    }
    // With three or more files, only the first two are named.
    if (files.size() > 1) {
        error = "one method file at most, not '" + files[0] + "' and '" + files[1] + "'";
        return std::nullopt;
    }
    if (!files.empty()) {
        options.file = files.front();
    }
    return options;
}

// The limits in this text, such as 32767 bytes and 2 to 33 bells, are written out literally rather
// than taken from the constants, so they change only when the text is edited.
std::string Usage() {
    return "Usage: zelq [--stage N] [--flags F] [--wide] [FILE]\n"
           "       zelq --eval EXPR [--n N] [--i I] [--j J] [--k K]\n"
           "       zelq --from-notation NOTATION --stage N [--name NAME]\n"
           "       zelq --help | --version\n"
           "\n"
           "Runs the Zelq method in FILE (standard input when FILE is absent or '-') for N\n"
           "bells and prints its place notation. Like Vantrel, it runs at most the first\n"
           "32767 bytes of the method.\n"
           "\n"
           "  --stage N   number of bells (default 8); above 33 writes every place as {n}\n"
           "  --flags F   output style (default 49): 0-2 cross character '-', 'x', 'X';\n"
           "              +4 mirror shorthand, +16 explicit place 1, +32 explicit top place\n"
           "  --wide      write every place as a decimal number in braces\n"
           "  --eval EXPR evaluate one integer expression with the variables N, I, J, K\n"
           "  --from-notation NOTATION\n"
           "              print a Zelq method for exactly N bells (2 to 33) from standard\n"
           "              place notation: '-36-14-12-36-14-56,12' (a comma splits two\n"
           "              halves, each a palindrome about its last change), the older\n"
           "              '&-36-14-12-36-14-56,+12', or the changes written out in full\n"
           "  --name NAME the converted method's name (default: the notation)\n"
           "\n"
           "Exit status: 0 success, 1 the method, expression or notation failed, 2 bad\n"
           "usage or unreadable file.\n";
}

} // namespace zelqtool
