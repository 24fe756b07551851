# make run    build and start the application on the current display
# make test   build and run every test suite (unit, page, end-to-end)
# make bench  build and run the benchmarks (not part of the tests)
# make test-asan  the test suites again with AddressSanitizer and UndefinedBehaviorSanitizer
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test test-asan bench deps-build deps-test deps-bench configure build clean

run: deps-build build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "There is no display. Start the application on one (DISPLAY=:0 make run), or in a virtual one: xvfb-run -a make run"; \
	  exit 1; \
	fi
	$(BUILD)/bin/amber-lantern

test: deps-test build
	scripts/page-deps.sh
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps-test
	scripts/page-deps.sh
	tests/faults/sanitized-tests.sh build-asan

bench: deps-bench build
	bench/run.sh $(BUILD)

deps-build:
	@scripts/install-deps.sh build
deps-test:
	@scripts/install-deps.sh test
deps-bench:
	@scripts/install-deps.sh bench

configure:
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)
