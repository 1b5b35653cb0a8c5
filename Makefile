# The two commands of the README: `make run` and `make test`. Both install
# what is missing first (Debian packages), then build with CMake.
BUILD        ?= build
ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?= -DXY_WERROR=ON

.PHONY: setup configure build run test test-normal test-asan fuzz bench install clean

setup:
	@bash scripts/deps.sh

configure: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# Only the program: the tests and benchmarks are built by test and bench.
run: configure
	cmake --build $(BUILD) -j$(JOBS) --target xydraw
	./$(BUILD)/xydraw examples/sample.dat

# Every test twice (a normal build and one under AddressSanitizer and
# UndefinedBehaviorSanitizer), then each fuzz target for FUZZ_SECONDS.
test: test-normal test-asan fuzz

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan: setup
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DXY_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DXY_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	./$(BUILD)/xydraw_bench
	python3 bench/terminal_figures.py ./$(BUILD)/xydraw

# The program, its modules (lib/xydraw) and the manual; PREFIX=DIR installs
# elsewhere than the configured prefix.
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
