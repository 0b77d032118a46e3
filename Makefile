# Front door for people and CI. Every target installs what is missing first.
JOBS ?= $(shell nproc)
CTEST_JOBS ?= $(JOBS)

.PHONY: deps run build release dev test engine-test asan-test ci-sanitize bench format format-check lint fuzz clean screens web web-serve web-test

deps:
	@scripts/install-deps

release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

build: release

run: release
	./build/release/lurk

test: dev format-check
	cd build/dev && ctest --output-on-failure -j $(CTEST_JOBS) --no-tests=error
	SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ./build/dev/lurk --headless --frames 600 --data-dir build/dev/smoke-data

# The engine alone: configures only the engine's libraries and tests (no game, no app) in
# build/engine, builds them with warnings as errors and runs the tests.
engine-test: deps
	@cmake -S . -B build/engine -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLURK_WERROR=ON -DLURK_ENGINE_ONLY=ON \
	  -DLURK_BENCH=OFF >/dev/null
	@cmake --build build/engine -j $(JOBS)
	cd build/engine && ctest --output-on-failure -j $(CTEST_JOBS) --no-tests=error

asan-test: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@# UBSan only prints and goes on; halting makes a finding fail its test instead of passing unseen.
	cd build/asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(CTEST_JOBS) -E '^e2e\.'

# CI's sanitizer step: the tests that read outside input, save and drive the flow under ASan +
# UBSan (halting), then every fuzz target for FUZZ_SECONDS from its committed seeds.
ci-sanitize: deps
	@scripts/ci-sanitize

# The pictures to look at, under build/screens/: the figure's walk, each weapon's strike and fall,
# vent and win, the crew on every theme's floor, the wardrobe and weapon cards, every screen (main,
# both shops, the special offer…), moments of play (a kill, a discovery, lights off, a vent, the
# camera at each wall; on a small phone, a tall phone and a desktop window) and every stage's start on
# one sheet.
screens: dev
	mkdir -p build/screens
	cd build/dev && LURK_SCREENS_DIR=$(CURDIR)/build/screens ctest -R 'FigureShots|FigurePortrait|ScreensVisual' --output-on-failure
	cp build/dev/screens/*.png build/screens/
	tools/shots/game_feel.sh build/dev/lurk build/screens
	tools/shots/game_feel.sh build/dev/lurk build/screens 1080x2340
	tools/shots/game_feel.sh build/dev/lurk build/screens 1280x720
	python3 tools/stages/contact_sheet.py build/dev/lurk build/screens/stages-contact-sheet.png

bench: release
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b --benchmark_counters_tabular=true; done

format:
	@scripts/install-deps clang-format
	@git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | xargs clang-format -i

# Fails when any tracked C++ file differs from the style; `make format` mends it.
format-check:
	@scripts/install-deps clang-format
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

# clang-tidy with .clang-tidy over every tracked C++ source (its headers come with it); any finding
# fails. CI runs it after `make test`.
lint: dev
	@git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p build/dev --quiet

fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target lurk_fuzz
	@# New inputs go to build/fuzz/corpus/<name>; the seeds in tests/fuzz/corpus/<name> stay as committed.
	@set -e; for f in build/fuzz/tests/fuzz/fuzz_*; do n=$$(basename $$f | sed 's/^fuzz_//'); \
	  mkdir -p build/fuzz/corpus/$$n; echo "== $$f (60 s)"; \
	  $$f -max_total_time=60 -print_final_stats=1 build/fuzz/corpus/$$n tests/fuzz/corpus/$$n; done

# The browser build (docs/web.md): build/web, served on loopback, tested in headless Chromium.
HOST ?= 127.0.0.1
PORT ?= 8080
web: deps
	@scripts/web-build

web-serve: web
	@scripts/web-serve --host $(HOST) --port $(PORT)

web-test: web
	@scripts/web-test

clean:
	rm -rf build
