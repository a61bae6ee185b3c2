# The two everyday commands: `make run` and `make test`. Both install missing packages first.
# `make install PREFIX=...` and `make package` (a Debian package in $(BUILD)/) are in the README.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: deps configure build run test pot install package sanitize soak-sanitize fuzz-smoke web web-test bench-web clean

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

# The page (docs/web.md): emscripten and the libraries' sources through the install script's web step,
# the libraries built once into $(BUILD)/web, the art and sound from the desktop build's tools, then the
# game with em++ into $(WEB_OUT). `make web-test` plays it in headless Chromium from a local server.
WEB_OUT ?= build-web
WEB_CACHE = $(BUILD)/web
web: configure
	@TILESTACK_WEB_SOURCES="$(WEB_CACHE)/src" scripts/install-deps --web
	@cmake --build $(BUILD) -j$(JOBS) --target tilestack_assets tilestack_content tilestack_catalogues
	@JOBS=$(JOBS) scripts/build-web-deps "$(WEB_CACHE)/src" "$(WEB_CACHE)/prefix"
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B "$(WEB_CACHE)/game" -DCMAKE_BUILD_TYPE=MinSizeRel \
	  "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
	  -DTILESTACK_WEB_PREFIX="$(abspath $(WEB_CACHE)/prefix)" -DTILESTACK_WEB_ASSETS="$(abspath $(BUILD)/assets)" \
	  -DTILESTACK_WEB_LOCALE="$(abspath $(BUILD)/locale)" \
	  -DTILESTACK_WEB_OUT="$(abspath $(WEB_OUT))" >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build "$(WEB_CACHE)/game" -j$(JOBS) --target tilestack
	@ls -l $(WEB_OUT)/index.html $(WEB_OUT)/index.js $(WEB_OUT)/index.wasm $(WEB_OUT)/index.data

web-test: web
	/usr/bin/python3 tests/web/page_test.py --page $(WEB_OUT) --screens docs/screens/web

bench-web: web
	/usr/bin/python3 bench/web-load --page $(WEB_OUT)

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WEB_OUT)
