// The whole methods library (made from the tsv in the Council's layout): importing it must
// take well under 2 s, and a keystroke's search over it well under 10 ms.

#include "library/LibraryIndex.h"
#include "library/LibrarySearch.h"
#include "tests/library/LibraryFixture.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

// The library file and an index of it, made once.
struct Library {
    QTemporaryDir dir;
    QString xml = dir.filePath(QStringLiteral("CCCBR_methods.xml"));
    QString index = dir.filePath(QStringLiteral("index"));
    Library() {
        fixture::WriteCouncilXml(fixture::ReadTsv(fixture::kTsv), xml);
        library::ImportLibrary(xml, index);
    }
};

const Library& TheLibrary() {
    static const Library library;
    return library;
}

// Reading, checking every method by converting it, and writing the index.
void BM_ImportWholeLibrary(benchmark::State& state) {
    const Library& library = TheLibrary();
    for (auto _ : state) {
        const auto result = library::ImportLibrary(library.xml, library.index);
        if (!result.ok)
            state.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportWholeLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);

// What opening the Find dialog costs: the index read and the search's tables built.
void BM_LoadIndexAndPrepare(benchmark::State& state) {
    QString error;
    for (auto _ : state) {
        auto methods = library::LoadIndex(TheLibrary().index, error);
        library::LibrarySearch search(std::move(*methods));
        benchmark::DoNotOptimize(search);
    }
}
BENCHMARK(BM_LoadIndexAndPrepare)->Unit(benchmark::kMillisecond);

// Each keystroke of "camb s maj" as typed, and the widest searches: one letter, and nothing.
void BM_SearchPerKeystroke(benchmark::State& state) {
    QString error;
    static const library::LibrarySearch search(*library::LoadIndex(TheLibrary().index, error));
    const QString typed = QStringLiteral("camb s maj");
    const QString text = state.range(0) < 0 ? QString() : typed.left(state.range(0));
    std::size_t found = 0;
    for (auto _ : state) {
        found = search.Find({text}).size();
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(QStringLiteral("\"%1\": %2 found").arg(text).arg(found).toStdString());
}
BENCHMARK(BM_SearchPerKeystroke)->DenseRange(1, 10)->Arg(-1)->Unit(benchmark::kMicrosecond);

} // namespace
