# The two set-up commands of the README, and what they stand on.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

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

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD_DIR)
