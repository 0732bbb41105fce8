// zelq: runs a Zelq method file through libzelq.so and prints its place notation, or
// evaluates one expression.

#include "VantrelVersion.h"
#include "common/MethodFile.h"
#include "common/MethodLimits.h"
#include "notation/convert/NotationToZelq.h"
#include "res/Messages.h"
#include "tools/zelq/Options.h"
#include "zelq/Zelq.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The method text as Vantrel reads it: at most the first 32767 bytes, up to any zero byte, so
// the tool runs what the program runs. A file is read by the program's own reader, which opens
// regular files only: a FIFO, a device (/dev/zero) or a directory fails at once. "-" reads
// standard input, which the user chose to give, up to the same limit.
bool ReadMethod(const std::string& file, std::string& text) {
    if (file != "-") {
        if (!ReadFileStart(file, methods::kMaxMethodBytes, text))
            return false;
    } else {
        text.resize(methods::kMaxMethodBytes);
        text.resize(std::fread(text.data(), 1, methods::kMaxMethodBytes, stdin));
        if (std::ferror(stdin))
            return false;
    }
    text.resize(std::min(text.size(), text.find('\0')));
    return true;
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
        std::cout << "zelq " VANTREL_VERSION_FULL "\n";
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
