// Reading a big table in memory: the file named by XY_BENCH_TABLE (written
// by bench/table_read.py, which sets it and compares the figure with pandas).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "src/files/table.h"
#include "src/workspace.h"

namespace {

void TableFromEnvironment(benchmark::State& state) {
  const char* path = std::getenv("XY_BENCH_TABLE");
  if (!path) {
    state.SkipWithError("XY_BENCH_TABLE names no table (bench/table_read.py sets it)");
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string table = text.str();
  Workspace w{};
  for (auto _ : state) {
    initialize(w);
    const Reading got = table::readtable(table, w);
    if (!got.ok) state.SkipWithError(got.message.c_str());
    benchmark::DoNotOptimize(w.nxy(0));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(TableFromEnvironment)->Unit(benchmark::kMillisecond);

}  // namespace
