// Loading a full data file (10 data sets of 100 points) and writing it back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keyscript.h"
#include "src/files/datafile.h"
#include "src/workspace.h"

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
    unlink((dir_ + "/full.dat").c_str());
    rmdir(dir_.c_str());
  }

  static void fill() {
    ws = {};
    initialize();
    for (int n = 0; n < 10; ++n) {
      ws.nxy[n] = 100;
      for (int i = 1; i <= 100; ++i) {
        ws.x[i][n] = static_cast<float>(i) * 0.731f + static_cast<float>(n);
        ws.y[i][n] = 1000.0f / static_cast<float>(i + n);
      }
    }
  }

  // writefile with the name typed through a key script.
  static bool save(const char* name) {
    std::vector<int> keys;
    std::string error;
    keys::parse(std::string(name) + "<Enter>", keys, error);
    keys::Script script(keys);
    con::set_keys(&script);
    bool saved = writefile();
    con::set_keys(nullptr);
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
    benchmark::DoNotOptimize(ws.nxy[9]);
  }
  if (ws.nxy[9] != 100) state.SkipWithError("file did not load");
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

}  // namespace
