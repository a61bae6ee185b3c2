# The two everyday commands: `make run` and `make test`. Both install missing packages first.
# `make install PREFIX=...` and `make package` (a Debian package in $(BUILD)/) are in the README.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: deps configure build run test pot install package sanitize soak-sanitize fuzz-smoke clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Only what the game needs (the game, its content and its generated art and sound), not the suite.
run: configure
	@cmake --build $(BUILD) -j$(JOBS) --target tilestack tilestack_content tilestack_assets
	$(BUILD)/tilestack $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The texts' template, po/tilestack.pot, made again from the sources (docs/languages.md).
pot: configure
	@cmake --build $(BUILD) --target pot

# DESTDIR, when set, is put before PREFIX (staged installs).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

package: build
	cd $(BUILD) && cpack -G DEB

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DTILESTACK_SANITIZE=ON -DTILESTACK_BUILD_BENCH=OFF"

# Only the game under the sanitizers and the autoplay soak (210 levels of every chapter and daily): what CI
# runs beside the suite, without building every test program twice.
soak-sanitize: deps
	@cmake -S . -B build-asan -DTILESTACK_SANITIZE=ON -DTILESTACK_BUILD_BENCH=OFF >/dev/null
	@cmake --build build-asan -j$(JOBS) --target tilestack
	ctest --test-dir build-asan -R '^board_soak$$' --output-on-failure

# The libFuzzer targets (clang) built in their own folder, and a few seconds of fuzzing each (docs/fuzzing.md).
fuzz-smoke: deps
	@CXX=clang++ CC=clang cmake -S . -B build-fuzz -DTILESTACK_FUZZ=ON -DTILESTACK_BUILD_TESTS=OFF \
	  -DTILESTACK_BUILD_BENCH=OFF -DTILESTACK_SANITIZE=OFF >/dev/null
	@cmake --build build-fuzz -j$(JOBS) --target fuzz_smoke

clean:
	rm -rf $(BUILD) build-asan build-fuzz
