# The two commands a newcomer needs: `make run` and `make test`.
SHELL := /bin/bash
JOBS ?= $(shell nproc)
BUILD_DIR ?= shell/build
TSAN_DIR ?= shell/build-tsan
ASAN_DIR ?= shell/build-asan
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all bootstrap pages pages-if-changed shell shell-only program build run test test-types test-pages test-e2e test-calls test-shell test-display test-desktop test-sanitizers bench fuzz

all: build

bootstrap:
	@scripts/bootstrap

pages: bootstrap
	npx react-router build
	@scripts/pages-stamp write

# The pages again only when their sources (or the build's settings) changed
# since the last build of build/client.
pages-if-changed: bootstrap
	@if scripts/pages-stamp check; then echo "pages: build/client is up to date"; else $(MAKE) --no-print-directory pages; fi

$(BUILD_DIR)/build.ninja:
	cmake -S shell -B $(BUILD_DIR) $(CMAKE_FLAGS)

shell: bootstrap pages
	$(MAKE) --no-print-directory shell-only

# The shell around the pages already in build/client.
shell-only: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone, without the test programs and the benchmark.
program: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target quillmere

build: pages shell

# Builds only what the program needs, and only what changed.
run: pages-if-changed
	$(MAKE) --no-print-directory program
	BUILD_DIR=$(BUILD_DIR) scripts/run

# Every suite below, the independent ones side by side (scripts/run-tests):
# the sanitizer trees build beside the shell, the rest once it is built.
test: bootstrap
	MAKE="$(MAKE)" scripts/run-tests

# The type check reads the route types in .react-router, which every page
# build rewrites (the browser suites build their own), so scripts/run-tests
# runs it before those suites start.
test-types:
	npx react-router typegen
	npx tsc --noEmit -p .

test-pages:
	npx vitest run

# Headless Chromium (Debian's) against the pages and the stand-in service.
test-e2e:
	npx vitest run -c vitest.e2e.config.ts

# Calls in Chromium (fake microphone, loopback ICE) against the stand-in's
# real WebRTC peer, in a network namespace with loopback only.
test-calls:
	scripts/in-netns npx vitest run -c vitest.calls.config.ts

test-shell:
	ctest --test-dir $(BUILD_DIR) -L unit --output-on-failure -j $(JOBS)

test-display:
	scripts/with-display ctest --test-dir $(BUILD_DIR) -L display --output-on-failure

# The real program on a private display beside the stand-in service on the
# pages' own service address, in a network namespace of its own so the fixed
# ports meet nobody else's.
test-desktop:
	BUILD_DIR=$(BUILD_DIR) scripts/in-netns scripts/with-display npx vitest run -c vitest.desktop.config.ts

# The unit tests once more under ThreadSanitizer and under
# AddressSanitizer + UndefinedBehaviorSanitizer.
test-sanitizers:
	cmake -S shell -B $(TSAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=thread
	cmake --build $(TSAN_DIR) -j $(JOBS) --target quillmere_unit_tests
	TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --test-dir $(TSAN_DIR) -L unit --output-on-failure -j $(JOBS)
	cmake -S shell -B $(ASAN_DIR) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=address
	cmake --build $(ASAN_DIR) -j $(JOBS) --target quillmere_unit_tests
	ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$(CURDIR)/shell/tests/lsan.supp" UBSAN_OPTIONS="print_stacktrace=1" \
	  ctest --test-dir $(ASAN_DIR) -L unit --output-on-failure -j $(JOBS)

bench: build
	node bench/db/run.mjs
	node bench/sync/run.mjs
	node bench/contacts/run.mjs
	node bench/dialer/run.mjs
	node bench/inbox/run.mjs
	node bench/calls-history/run.mjs
	node bench/search/run.mjs
	node bench/callflow/run.mjs
	node bench/team/run.mjs
	node bench/ask/run.mjs
	node bench/trunks/run.mjs
	node bench/analytics/run.mjs
	node bench/receptionist/run.mjs
	$(BUILD_DIR)/bench/quillmere_bench
	BUILD_DIR=$(BUILD_DIR) scripts/in-netns scripts/with-display node bench/desktop/run.mjs
	BUILD_DIR=$(BUILD_DIR) scripts/in-netns scripts/with-display node bench/desktop/memory.mjs
	scripts/in-netns node bench/calls/run.mjs
	BUILD_DIR=$(BUILD_DIR) scripts/in-netns scripts/with-display node bench/shell-calls/accept-to-audio.mjs
	BUILD_DIR=$(BUILD_DIR) scripts/in-netns scripts/with-display node bench/shell-calls/call-resources.mjs

FUZZ_DIR ?= shell/build-fuzz
FUZZ_TIME ?= 60
FUZZERS := decode_server_frame read_ack_body
# Each frame-reader fuzzer for FUZZ_TIME seconds from the committed seeds plus
# earlier finds in $(FUZZ_DIR)/corpus; crashes land in $(FUZZ_DIR)/artifacts.
fuzz: bootstrap
	cmake -S shell -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQM_FUZZ=ON
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZERS))
	@for f in $(FUZZERS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$f $(FUZZ_DIR)/artifacts && \
	  $(FUZZ_DIR)/fuzz/fuzz_$$f -max_total_time=$(FUZZ_TIME) -dict=shell/fuzz/frames.dict \
	    -artifact_prefix=$(FUZZ_DIR)/artifacts/ $(FUZZ_DIR)/corpus/$$f shell/fuzz/corpus/$$f || exit 1; \
	done
