// 10,000 method files opened at once on the real settings file, as a hand-over over the bus
// would: one call takes 1,000 of them and writes the settings file once. Target: well under a
// second (it was over twenty minutes when every entry moved was a write of the whole file).

#include "notation/catalogue/MethodCatalogue.h"
#include "platform/registry/SettingsRegistry.h"
#include "shell/config/ConfigKeys.h"
#include "shell/config/Registry.h"
#include "tests/support/TempConfig.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>

namespace {

constexpr platform::DWORD kReadWrite = platform::KEY_QUERY_VALUE | platform::KEY_SET_VALUE;

void BM_OpenTenThousandFiles(benchmark::State& state) {
    QTemporaryDir dir;
    std::vector<std::string> paths;
    for (int k = 0; k < 10000; ++k) {
        paths.push_back(QDir(dir.path()).filePath(QString("m%1.zelq").arg(k)).toStdString());
        std::ofstream(paths.back(), std::ios::binary) << "@(\"M" << k << "\",4).";
    }
    for (auto _ : state) {
        state.PauseTiming();
        TempConfigDir config;
        CRegistry methods;
        methods.Open(platform::HKEY_CURRENT_USER, kMethodsKey, kReadWrite);
        CMethodCatalogue catalogue(methods);
        catalogue.FillMethodList();
        const std::size_t writes = platform::SettingsWrites();
        state.ResumeTiming();
        const CMethodCatalogue::OpenResult result = catalogue.OpenFiles(paths);
        state.counters["opened"] = static_cast<double>(result.opened.size());
        state.counters["writes"] = static_cast<double>(platform::SettingsWrites() - writes);
    }
}
BENCHMARK(BM_OpenTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
