// zelq: runs a Zelq method file through libzelq.so and prints its place notation, or
// evaluates one expression.

#include "Messages.h"
#include "NotationToZelq.h"
#include "Options.h"
#include "Zelq.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr std::size_t kMaxMethodBytes = 32767; // Vantrel runs no more of a method file

// The method text as Vantrel reads it: at most the first 32767 bytes, up to any zero byte, so
// the tool runs what the program runs and an endless input (/dev/zero) cannot fill the memory.
// False when the file cannot be opened or read (a directory, say).
bool ReadMethod(const std::string& file, std::string& text) {
    std::FILE* in = file == "-" ? stdin : std::fopen(file.c_str(), "rb");
    if (!in) {
        return false;
    }
    text.resize(kMaxMethodBytes);
    text.resize(std::fread(text.data(), 1, kMaxMethodBytes, in));
    const bool ok = !std::ferror(in);
    if (in != stdin) {
        std::fclose(in);
    }
    text.resize(std::min(text.size(), text.find('\0')));
    return ok;
}

int RunMethod(const zelqtool::Options& options) {
    const std::string name = options.file == "-" ? "<stdin>" : options.file;
    Zelq zelq;
    if (!ReadMethod(options.file, zelq.m_strText)) {
        std::cerr << "zelq: " << name << ": " << res::ZelqMessage(res::kUnreadableFileError)
                  << "\n";
        return kExitUsage;
    }
    if (zelq.ProcessZelq(options.stage, options.wide, options.flags, false) == 0) {
        std::cerr << "zelq: " << name << ": " << res::ZelqMessage(zelq.m_nError) << " (error "
                  << zelq.m_nError << ")\n";
        return kExitFailed;
    }
    std::cout << zelq.m_strNotation << "\n";
    return kExitOk;
}

int Evaluate(const zelqtool::Options& options) {
    ExpressionParser<int> parser;
    parser.N = options.n;
    parser.I = options.i;
    parser.J = options.j;
    parser.K = options.k;
    if (!parser.Evaluate(options.expression)) {
        std::cerr << "zelq: " << parser.error << "\n";
        return kExitFailed;
    }
    std::cout << parser.result << "\n";
    return kExitOk;
}

int FromNotation(const zelqtool::Options& options) {
    std::string error;
    const auto text =
        notation::ZelqFromNotation(options.notation, options.stage, options.name, error);
    if (!text) {
        std::cerr << "zelq: notation " << error << "\n";
        return kExitFailed;
    }
    std::cout << *text;
    return kExitOk;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = zelqtool::ParseOptions({argv + 1, argv + argc}, error);
    if (!options) {
        std::cerr << "zelq: " << error << "\n";
        return kExitUsage;
    }
    switch (options->mode) {
    case zelqtool::Options::Mode::Help:
        std::cout << zelqtool::Usage();
        return kExitOk;
    case zelqtool::Options::Mode::Version:
        std::cout << "zelq " ZELQ_TOOL_VERSION "\n";
        return kExitOk;
    case zelqtool::Options::Mode::Eval:
        return Evaluate(*options);
    case zelqtool::Options::Mode::FromNotation:
        return FromNotation(*options);
    case zelqtool::Options::Mode::Run:
        break;
    }
    return RunMethod(*options);
}
