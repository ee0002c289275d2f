# The friendly front over the CMake presets. `make play` and `make test` do all set-up.
.PHONY: play test bench asan-test build release dev deps validate clean format

JOBS ?= $(shell nproc)
XVFB := xvfb-run -a -s "-screen 0 1280x720x24"

deps:
	@scripts/install-deps

build/%/build.ninja: CMakeLists.txt CMakePresets.json
	@cmake --preset $* >/dev/null

release: deps build/release/build.ninja
	@cmake --build build/release -j $(JOBS)

dev: deps build/dev/build.ninja
	@cmake --build build/dev -j $(JOBS)

build: release

play: release
	./build/release/bin/tilewarden

# Every test through CTest; the screen tests need a display, so all run under Xvfb.
test: release
	$(XVFB) ctest --test-dir build/release -j $(JOBS) --output-on-failure

asan-test: deps build/asan/build.ninja
	@cmake --build build/asan -j $(JOBS)
	$(XVFB) ctest --test-dir build/asan -j $(JOBS) --output-on-failure -LE screen

bench: release
	@for b in build/release/bin/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

validate: release
	./build/release/bin/tilewarden-sim validate

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
