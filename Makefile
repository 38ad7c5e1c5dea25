# The two set-up commands of the README, and what they stand on.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test sanitize bench clean

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Starts the program on the default data folder "Dat" under the working folder. Only the
# program is built for it; the tests and benchmarks are built by "make test" and "make bench".
run: configure
	cmake --build $(BUILD_DIR) --target korvelan -j $(JOBS)
	$(BUILD_DIR)/src/korvelan

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 600

# Every test again on a build with AddressSanitizer and UndefinedBehaviorSanitizer, in a build
# folder of its own; the first finding ends the test it was found in with the sanitizer's
# report. Leaks that are not the program's own are left out (tests/lsan.supp).
SANITIZE_DIR ?= build-sanitize
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DKORVELAN_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_stack_use_after_return=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
	ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS) --timeout 1800

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)
