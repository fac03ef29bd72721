# Twin Lane: the two commands of the README, plus a few developer targets.
BUILD     ?= build
JOBS      ?= $(shell nproc)
CMAKE_GEN ?= -G Ninja

# Tests that open a real SDL window (an X server: Xvfb).
REAL_WINDOW_TESTS = ^(Window[A-Za-z]*|RealWindow)\.

.PHONY: clang run test deps release debug install package package-check package-test asan bench verify-levels fuzz fuzz-build fuzz-smoke format format-check clean web web-test

deps:
	@bash scripts/install-deps

release: deps
	cmake -S . -B $(BUILD)/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD)/release -j $(JOBS)

debug: deps
	cmake -S . -B $(BUILD)/debug $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)/debug -j $(JOBS)

run: release
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display found; run it headless: $(BUILD)/release/twinlane --headless --script -"; \
	else \
	  $(BUILD)/release/twinlane; \
	fi

# Every test through ctest, the package as a Debian maintainer reads it, the browser build in a
# real browser, then the whole suite again under ASan and UBSan.
test: debug
	bash scripts/check-format
	bash scripts/check-layers
	cd $(BUILD)/debug && ctest --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) package-check
	@bash scripts/install-deps --web
	$(MAKE) web-test
	$(MAKE) asan
	$(MAKE) clang
	$(MAKE) fuzz-smoke

asan: deps
	cmake -S . -B $(BUILD)/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTWINLANE_SANITIZE=ON -DTWINLANE_BENCH=OFF
	cmake --build $(BUILD)/asan -j $(JOBS)
	cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900 -E '$(REAL_WINDOW_TESTS)'
	@# The real window loads the X11 and GL driver modules, which keep memory to the end and unload
	@# themselves; their leaks are not ours, so those tests run with every other check but leaks.
	cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 900 -R '$(REAL_WINDOW_TESTS)'

# The game (PREFIX/games), its assets, the desktop entry and the icon under PREFIX (DESTDIR for
# packaging).
PREFIX ?= /usr/local
install: release
	cmake --install $(BUILD)/release --prefix $(PREFIX)

# The Debian package and its debug symbols, built with Debian's hardening flags from a tree of
# their own that holds nothing else (no tests; the dependency installer is not run):
# build/package/twinlane_<version>_<arch>.deb and twinlane-dbgsym_<version>_<arch>.ddeb.
package:
	JOBS=$(JOBS) bash scripts/build-package . $(BUILD)/package

# Lintian, hardening-check and the debug symbols on that package, then two builds from two
# clones at different paths (one per generator, Ninja and Makefiles) that must be identical.
package-check: package
	bash scripts/check-package $(BUILD)/package
	BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/check-reproducible

# Installs the package on this machine, plays, removes and reinstalls it (changes the machine,
# so not part of make test).
package-test: package
	bash scripts/package-test $(BUILD)/package/twinlane_*.deb

# The logic figures, then start-up and memory beside their floors (the window figures under Xvfb
# where there is no display).
bench: release
	$(BUILD)/release/frame_budget
	@if [ -n "$$DISPLAY" ] || ! command -v xvfb-run >/dev/null; then $(BUILD)/release/startup; \
	else xvfb-run -a -s "-screen 0 1200x2000x24" $(BUILD)/release/startup; fi

# REACTION=0.3: the autopilot reacts as slowly as a casual player (default: the game's 0.25 s).
REACTION ?= 0.25
verify-levels: release
	$(BUILD)/release/twinlane --headless --verify-levels --reaction $(REACTION)

# The suite built and run with clang as well: code that only one compiler takes fails here.
clang: deps
	cmake -S . -B $(BUILD)/clang $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTWINLANE_BENCH=OFF
	cmake --build $(BUILD)/clang -j $(JOBS)
	cd $(BUILD)/clang && ctest --output-on-failure -j $(JOBS) --timeout 600

fuzz-build: deps
	cmake -S . -B $(BUILD)/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTWINLANE_FUZZ=ON -DTWINLANE_BENCH=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzz_csv fuzz_store fuzz_driver fuzz_replay

# A short run of every fuzz target (part of make test where clang is there).
fuzz-smoke:
	@if command -v clang++ >/dev/null; then $(MAKE) fuzz-build && bash scripts/run-fuzz 15; \
	else echo "fuzz-smoke: clang++ not found, skipping the fuzz run"; fi

fuzz: fuzz-build
	bash scripts/run-fuzz 300

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	bash scripts/check-format

# The browser build: $(BUILD)/web holds the page (serve it: cd $(BUILD)/web && python3 -m http.server).
# Its libraries are built once from Debian's source packages into ~/.cache/twinlane-web.
web:
	@bash scripts/install-deps --web
	BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/build-web

# The page in headless Chromium, its autopilot against the desktop build's (needs $(BUILD)/debug).
web-test:
	@if ! command -v emcc >/dev/null || ! command -v chromium >/dev/null; then \
	  echo "web-test: emscripten or chromium is missing (scripts/install-deps --web installs both); skipping the browser test"; \
	else \
	  BUILD=$(BUILD) JOBS=$(JOBS) bash scripts/build-web && \
	  python3 tests/web/browser_test.py $(BUILD)/web $(BUILD)/debug/twinlane $(BUILD)/web-test; \
	fi

clean:
	rm -rf $(BUILD)
