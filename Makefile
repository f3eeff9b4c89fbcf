# Thin front over CMake. `make test` builds everything and runs the suite twice
# (plain, then under AddressSanitizer and UndefinedBehaviorSanitizer), builds
# the library without its optional parts and runs the suites that apply,
# then fuzzes each fuzz target briefly; `make fuzz` fuzzes them for longer;
# `make demo` builds and runs the demonstration.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
MINIMAL_BUILD ?= build-minimal
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TEST_SECONDS ?= 30
# The short run of `make test` always takes the same path, so a commit that
# changed nothing cannot fail it; `make fuzz` picks a new seed every run.
FUZZ_TEST_SEED ?= 1

.PHONY: all deps build test test-plain test-asan test-minimal test-fuzz fuzz fuzz-build demo install clean

all: build

deps:
	@./scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKALTO_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# Without the window and png devices. The library's part of the build must
# find none of X11, libpng and FreeType, as on a machine without their
# development packages; the suites still decode PNG renders (through
# pkg-config).
test-minimal: deps
	cmake -S . -B $(MINIMAL_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKALTO_WINDOW=OFF -DKALTO_PNG=OFF \
	  -DKALTO_BENCH=OFF -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON \
	  -DCMAKE_DISABLE_FIND_PACKAGE_Freetype=ON >/dev/null
	cmake --build $(MINIMAL_BUILD) -j $(JOBS)
	cd $(MINIMAL_BUILD) && ctest --output-on-failure -j $(JOBS)

# The fuzz targets with clang and libFuzzer, in their own build folder.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DKALTO_FUZZ=ON -DKALTO_TESTS=OFF -DKALTO_BENCH=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fontfile_fuzz api_fuzz plotfile_fuzz

fuzz: fuzz-build
	@./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

test-fuzz: fuzz-build
	@./scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS) $(FUZZ_TEST_SEED)

test: test-plain test-asan test-minimal test-fuzz

# Only what the demo needs: the library, its fonts and the program.
demo: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target demo
	@./scripts/demo.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(MINIMAL_BUILD) $(FUZZ_BUILD)
