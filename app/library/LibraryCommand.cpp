/*
 * Runs the library's two headless modes, --import-library and --find, from the raw command line,
 * and gives their help entries. RunLibraryCommand checks the arguments and then hands off to
 * Import or Find. Import writes one message and returns its result. Find folds the query, loads
 * the index, searches it and prints one escaped, tab-separated line for each match. Usage errors
 * exit with 2 and failures with 1.
 */
#include "library/LibraryCommand.h"

#include "library/LibraryIndex.h"
#include "library/LibrarySearch.h"

#include <cstdio>
#include <vector>

namespace library {

namespace {

int Usage(const char* why) {
    // Each usage error shares this prefix and exit code 2, which keeps a bad command line apart
    // from a failed import or search (exit 1).
    std::fprintf(stderr, "vantrel: %s (see vantrel --help)\n", why);
    return 2;
}

int Import(const std::string& file) {
    const ImportResult result = ImportLibrary(QString::fromLocal8Bit(file.c_str()), IndexPath());
    // A success message goes to stdout bare; a failure goes to stderr with the program's prefix.
    std::fprintf(result.ok ? stdout : stderr, "%s%s\n",
                 result.ok ? "" : "vantrel: ", result.message.toUtf8().constData());
    return result.ok ? 0 : 1;
}

// A field of a --find line: a tab or a line break in it would break the one line a method,
// so they are written as \t, \n and \r, and a backslash as \\.
std::string Escaped(const QString& field) {
    std::string escaped;
    // Works on the UTF-8 bytes: bytes of multibyte characters are never these ASCII ones, so they
    // pass through unchanged. For example, a title a<TAB>b prints as a\tb.
    for (const char c : field.toStdString()) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Refused as an empty TEXT is: a query with no letter or digit has no word to look for, and
// would list the whole library.
constexpr char kNoWord[] = "--find needs a word of a title to look for";

int Find(const std::string& text, int stage) {
    const QString query = QString::fromLocal8Bit(text.c_str());
    // The test uses the search's own folding, so text with no letter or digit is refused here
    // rather than matching every method.
    if (FoldTitle(query).empty())
        return Usage(kNoWord);
    QString error;
    const auto methods = LoadIndex(IndexPath(), error);
    if (!methods) {
        std::fprintf(stderr, "vantrel: %s (vantrel --import-library FILE imports one)\n",
                     error.toUtf8().constData());
        return 1;
    }
    const LibrarySearch search(*methods);
    // Stage is 0 when no --stage was given.
    const std::vector<int> found = search.Find({query, stage, {}});
    for (const int index : found) {
        const LibraryMethod& method = search.Methods()[index];
        std::printf("%s\t%d\t%s\t%d\t%s\n", Escaped(method.title).c_str(), method.stage,
                    Escaped(ClassText(method)).c_str(), method.leadLength,
                    Escaped(method.leadHead).c_str());
    }
    // The lines are written first, so no match prints nothing to stdout and exits 1.
    if (found.empty()) {
        std::fprintf(stderr, "vantrel: no method of the library matches \"%s\"\n", text.c_str());
        return 1;
    }
    // A write error on stdout, such as a closed pipe, turns a successful search into exit 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// --stage N of --find: a whole number of bells the library can hold.
std::optional<int> ReadStage(const std::string& text) {
    try {
        std::size_t used = 0;
        // std::stoi throws on text with no number or out of int's range. `used` rejects trailing
        // text: "8x" stops at 1 of 2 characters and is refused.
        const int stage = std::stoi(text, &used);
        if (used == text.size() && stage >= kMinStage && stage <= kMaxStage)
            return stage;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

} // namespace

std::optional<int> RunLibraryCommand(int argc, char** argv) {
    // Skips the program name; with argc 0 the vector is empty and the command is not one of these
    // modes.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + std::max(argc, 0));
    if (arguments.empty() || (arguments[0] != "--import-library" && arguments[0] != "--find"))
        return std::nullopt;
    // An empty TEXT gets the no-word message, which Find would also give, rather than the generic
    // missing-value one.
    if (arguments.size() >= 2 && arguments[0] == "--find" && arguments[1].empty())
        return Usage(kNoWord);
    if (arguments.size() < 2 || arguments[1].empty())
        return Usage((arguments[0] + " needs a value").c_str());
    // --import-library takes exactly one FILE; extra arguments are a usage error.
    if (arguments[0] == "--import-library")
        return arguments.size() == 2 ? Import(arguments[1])
                                     : Usage("--import-library takes one file");
    if (arguments.size() == 2)
        return Find(arguments[1], 0);
    // The only other accepted form is exactly `--find TEXT --stage N`.
    if (arguments.size() != 4 || arguments[2] != "--stage")
        return Usage("--find takes TEXT and at most --stage N");
    const std::optional<int> stage = ReadStage(arguments[3]);
    if (!stage)
        return Usage("--stage takes a whole number from 2 to 33");
    return Find(arguments[1], *stage);
}

std::vector<cmdline::UsageEntry> LibraryUsageEntries() {
    return {
        {"--import-library",
         "  vantrel --import-library FILE\n"
         "        import the Central Council's methods library (CCCBR_methods.xml, or the .zip\n"
         "        it comes in) into the data folder; the library imported before is kept\n"
         "        when FILE cannot be read or the new index cannot be written\n"},
        {"--find",
         "  vantrel --find TEXT [--stage N]\n"
         "        print the imported methods whose titles hold words starting with each word\n"
         "        of TEXT (at least one word), one a line: title, stage, classification,\n"
         "        lead length and lead head, tab-separated; a tab, line break or backslash\n"
         "        in a field is printed as \\t, \\n or \\\\\n"},
        {"", "  --rows and --method also take an imported method's title (--rows \"Cambridge\n"
             "  Surprise Major\")\n"},
    };
}

} // namespace library
