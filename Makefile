# The two commands of the README: `make run` and `make test`. Both install
# what is missing first (Debian packages), then build with CMake.
BUILD        ?= build
ASAN_BUILD   ?= build-asan
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 20
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?= -DXY_WERROR=ON

.PHONY: setup configure build run test layers test-normal test-asan fuzz format bench readme-image install clean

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

# The layer check, every test twice (a normal build and one under
# AddressSanitizer and UndefinedBehaviorSanitizer), then each fuzz target for
# FUZZ_SECONDS.
test: layers test-normal test-asan fuzz

# Fails when an include runs up a layer.
layers:
	bash scripts/layers.sh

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

# Formats the sources in place after .clang-format.
format:
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

bench: build
	./$(BUILD)/xydraw_bench
	python3 bench/terminal_figures.py ./$(BUILD)/xydraw
	python3 bench/paste_figures.py ./$(BUILD)/xydraw
	bash bench/documents.sh ./$(BUILD)/xydraw
	bash bench/realdata.sh $(BUILD)

# The README's picture: the plot of the sample as --png writes it (a test
# checks that it is current).
readme-image: configure
	cmake --build $(BUILD) -j$(JOBS) --target xydraw
	./$(BUILD)/xydraw --png examples/sample.png examples/sample.dat

# The program, its modules (lib/xydraw) and the manual; PREFIX=DIR installs
# elsewhere than the configured prefix.
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
