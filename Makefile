# The two commands a newcomer needs: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD_DIR ?= shell/build
TSAN_DIR ?= shell/build-tsan
ASAN_DIR ?= shell/build-asan
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all bootstrap pages shell build run test test-pages test-shell test-display test-sanitizers bench

all: build

bootstrap:
	@scripts/bootstrap

pages: bootstrap
	npx react-router build

$(BUILD_DIR)/build.ninja:
	cmake -S shell -B $(BUILD_DIR) $(CMAKE_FLAGS)

shell: bootstrap pages $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

build: pages shell

run: build
	scripts/run

test: build
	$(MAKE) --no-print-directory test-pages test-shell test-display test-sanitizers

test-pages:
	npx tsc --noEmit -p . || (npx react-router typegen && npx tsc --noEmit -p .)
	npx vitest run

test-shell:
	ctest --test-dir $(BUILD_DIR) -L unit --output-on-failure -j $(JOBS)

test-display:
	scripts/with-display ctest --test-dir $(BUILD_DIR) -L display --output-on-failure

# The unit tests once more under ThreadSanitizer and under
# AddressSanitizer + UndefinedBehaviorSanitizer.
test-sanitizers:
	cmake -S shell -B $(TSAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=thread
	cmake --build $(TSAN_DIR) -j $(JOBS) --target quillmere_unit_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir $(TSAN_DIR) -L unit --output-on-failure -j $(JOBS)
	cmake -S shell -B $(ASAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=address
	cmake --build $(ASAN_DIR) -j $(JOBS) --target quillmere_unit_tests
	ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" ctest --test-dir $(ASAN_DIR) -L unit --output-on-failure -j $(JOBS)

bench: build
	$(BUILD_DIR)/bench/quillmere_bench
