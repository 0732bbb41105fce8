// Speed of the expression evaluator and the interpreter.

#include "zelq/Zelq.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 50 characters, every operator class.
const std::string kShortExpression = "(n * 2 + i) shl 1 xor 0x1F - (j % 7) * k + 3 ^ 2";

std::string LongExpression() {
    std::string text = "1";
    while (text.size() < 4000) {
        text += " + (n * 3 - i) % 7 xor 12";
    }
    return text;
}

void BM_EvaluateShort(benchmark::State& state) {
    ExpressionParser<int> parser;
    parser.N = 8;
    parser.I = 3;
    parser.J = 2;
    parser.K = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Evaluate(kShortExpression));
        benchmark::DoNotOptimize(parser.result);
    }
    state.SetLabel(std::to_string(kShortExpression.size()) + " chars");
}
BENCHMARK(BM_EvaluateShort);

void BM_EvaluateLong(benchmark::State& state) {
    const std::string text = LongExpression();
    ExpressionParser<int> parser;
    parser.N = 8;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Evaluate(text));
    }
    state.SetLabel(std::to_string(text.size()) + " chars");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_EvaluateLong);

// Parentheses as deep as the evaluator accepts: one operator test per closing bracket.
void BM_EvaluateDeeplyNested(benchmark::State& state) {
    const int depth = ExpressionParser<int>::kMaxNesting;
    const std::string text = std::string(depth, '(') + "1" + std::string(depth, ')');
    ExpressionParser<int> parser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.Evaluate(text));
    }
    state.SetLabel(std::to_string(text.size()) + " chars");
}
BENCHMARK(BM_EvaluateDeeplyNested);

// A header and 32 KB of comments: stripping and scanning dominate.
void BM_ProcessComments32K(benchmark::State& state) {
    std::string text = "@(\"Comments\", 2, ~, 1)\n";
    while (text.size() < 32 * 1024 - 64) {
        text += "{ a line of commentary, with {nested} braces and 'quotes' } \n";
    }
    text += "'x12'.";
    Zelq zelq;
    for (auto _ : state) {
        zelq.m_strText = text; // every run strips a fresh copy
        benchmark::DoNotOptimize(zelq.ProcessZelq(8, false, 49, false));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ProcessComments32K);

// Plain Bob for any stage from 4: loops, Switch commands and a mirror block.
const std::string kMethod = R"(@("Plain Bob",4,~,2|5,~,2)
    \( !(1, (n-1)/2, 1, %('x1[n]', '[n].1.'))
        %('x', '') )
    %('1[n]', '[n]')
    /
    %('12', '.12[n]')
    .)";

void BM_Method(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    Zelq zelq;
    zelq.m_strText = kMethod;
    zelq.ProcessZelq(stage, false, 49, false); // strips once; later runs are retries
    for (auto _ : state) {
        benchmark::DoNotOptimize(zelq.ProcessZelq(stage, false, 49, true));
    }
    state.SetLabel(std::to_string(zelq.m_strNotation.size()) + " bytes of notation");
}
BENCHMARK(BM_Method)->Arg(8)->Arg(33)->Arg(100);

} // namespace
