// Loading a full data file (10 data sets of 100 points) and writing it back;
// reading a table of 100 rows x 11 columns, and the start of a 100 MB table.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keyscript.h"
#include "src/files/datafile.h"
#include "src/workspace.h"
#include "tests/support/points.h"

namespace {

// A scratch directory with the full workspace written to "full.dat"; the
// benchmarks run inside it, since a typed name holds at most 21 characters.
class Scratch {
 public:
  Scratch() {
    char pattern[] = "/tmp/xydraw-bench-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0) std::abort();
    dir_ = pattern;
    fill();
    if (!save("full.dat")) std::abort();
  }
  ~Scratch() {
    for (const char* name : {"/full.dat", "/table.csv", "/huge.csv"}) unlink((dir_ + name).c_str());
    rmdir(dir_.c_str());
  }

  static void fill() {
    ws = {};
    initialize();
    for (int n = 0; n < 10; ++n) {
      support::setcount(ws, n, 100);
      for (int i = 1; i <= 100; ++i) {
        support::xat(ws, i, n) = static_cast<float>(i) * 0.731f + static_cast<float>(n);
        support::yat(ws, i, n) = 1000.0f / static_cast<float>(i + n);
      }
    }
  }

  // writefile with the name typed through a key script.
  static bool save(const char* name) {
    std::vector<int> keys;
    std::string error;
    console::keyscript::parse(std::string(name) + "<Enter>", keys, error);
    console::keyscript::Script script(keys);
    console::set_keys(&script);
    bool saved = writefile();
    console::set_keys(nullptr);
    return saved;
  }

 private:
  std::string dir_;
};

Scratch& scratch() {
  static Scratch s;
  return s;
}

void BM_LoadFullFile(benchmark::State& state) {
  scratch();
  for (auto _ : state) {
    getfile("full.dat");
    benchmark::DoNotOptimize(ws.nxy(9));
  }
  if (ws.nxy(9) != 100) state.SkipWithError("file did not load");
}
BENCHMARK(BM_LoadFullFile);

void BM_WriteFullFile(benchmark::State& state) {
  scratch();
  Scratch::fill();
  for (auto _ : state) {
    if (!Scratch::save("full.dat")) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_WriteFullFile)->Unit(benchmark::kMicrosecond);

// A table file of the given rows of 11 columns in the scratch directory.
std::string table_file(const char* name, long rows) {
  scratch();
  std::ofstream out(name, std::ios::binary);
  out << "x,a,b,c,d,e,f,g,h,i,j\n";
  std::string row;
  for (long r = 1; r <= rows; ++r) {
    row = std::to_string(r);
    for (int k = 1; k <= 10; ++k) row += "," + std::to_string(static_cast<double>(r * k) / 7.0);
    out << row << '\n';
  }
  return name;
}

// Each run reads the file into a fresh workspace, as r does.
void read_table(benchmark::State& state, const std::string& path, int16_t rows) {
  Workspace w{};
  for (auto _ : state) {
    initialize(w);
    if (!readfile(path.c_str(), w).ok) state.SkipWithError("table not read");
    benchmark::DoNotOptimize(w.nxy(9));
  }
  if (w.nxy(9) != rows) state.SkipWithError("wrong number of rows");
}

void BM_ReadTable100x11(benchmark::State& state) {
  static const std::string path = table_file("table.csv", 100);
  read_table(state, path, 100);
}
BENCHMARK(BM_ReadTable100x11)->Unit(benchmark::kMicrosecond);

// 100 MB: the first 100 rows are read from the first MiB.
void BM_ReadStartOf100MBTable(benchmark::State& state) {
  static const std::string path = table_file("huge.csv", 900'000);
  read_table(state, path, 100);
}
BENCHMARK(BM_ReadStartOf100MBTable)->Unit(benchmark::kMillisecond);

}  // namespace
