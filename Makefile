# The two everyday commands: `make run` and `make test`. Both install missing packages first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: deps configure build run test sanitize clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/tilestack $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# The same suite under AddressSanitizer and UndefinedBehaviorSanitizer, in its own build folder.
sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DTILESTACK_SANITIZE=ON -DTILESTACK_BUILD_BENCH=OFF"

clean:
	rm -rf $(BUILD) build-asan
