# A thin front for CMake. `make play` builds and starts the game, `make test` builds and runs every test.
BUILD    ?= build
SANITIZE ?= build-sanitize
BENCHDIR ?= build-bench
FUZZDIR  ?= build-fuzz
WEBDIR   ?= build-web
PREFIX   ?= /usr/local
# Where `make install` puts the binary: relative to PREFIX, or absolute (a distribution: /usr/games).
BINDIR   ?= bin
RELEASE  ?= build-release
DEBDIR   ?= build-deb
# Seconds each fuzz target runs for `make fuzz`.
FUZZ_SECONDS ?= 180
# Random key events of each `make soak` run.
SOAK_EVENTS ?= 1000000
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# Warnings are errors in every build of the project's own checks (a plain cmake build only warns).
CHECK_FLAGS := -DQUELLIX_WERROR=ON
# More of ctest's options for `make test` and `make sanitize`, e.g. CTEST_ARGS="-E _checked".
CTEST_ARGS ?=

.PHONY: all build play test test-emulators sanitize soak bench fuzz web web-if-tools serve-web install uninstall deb clean
.PHONY: check check-format check-tidy check-js check-shell format

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CHECK_FLAGS) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

play: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target quellix
	./$(BUILD)/quellix

# The WebAssembly build the cross-target test compares with: made whenever em++ and node are installed,
# and always in CI (CI=true), where a missing tool fails the run.
web-if-tools:
	@if [ "$$CI" = true ] || { command -v em++ && command -v node; } > /dev/null 2>&1; then \
	    $(MAKE) --no-print-directory web; \
	else \
	    echo "em++ or node not installed: no web build, the cross-target test is skipped"; \
	fi

# A build configured without GoogleTest has no tests: that fails here rather than passing empty.
test: build web-if-tools
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS) $(CTEST_ARGS)

# The static checks, each clean or failing: the C++ layout (.clang-format), clang-tidy over the build's
# compile database (.clang-tidy), eslint (eslint.config.mjs, from npm ci) and tsc (tsconfig.json) over
# the JavaScript, shellcheck over every shell script. Debian 12's tools, pinned where their output
# differs between versions. `make format` lays the C++ out as check-format wants it.
CLANG_FORMAT   ?= clang-format-14
RUN_CLANG_TIDY ?= run-clang-tidy-14
CLANG_TIDY     ?= clang-tidy-14
# The files of the tree itself, not the builds' nor the npm packages'.
OWN_FILES := find . \( -path ./.git -o -path './build*' -o -path ./node_modules \) -prune -o -type f
CXX_FILES := $(OWN_FILES) \( -name '*.cpp' -o -name '*.hpp' -o -name '*.c' -o -name '*.h' \) -print0
# Shell scripts by their name (.sh) or their first line (#!/bin/sh, #!/usr/bin/env bash, ...).
SHELL_FILES := $(OWN_FILES) -print0 | xargs -0 awk 'FNR == 1 { if (FILENAME ~ /\.sh$$/ || /^\#!.*[\/ ](ba|da)?sh$$/) print FILENAME; nextfile }'

check: check-format check-tidy check-js check-shell

format:
	$(CXX_FILES) | xargs -0 -n 16 -P $(JOBS) $(CLANG_FORMAT) -i

check-format:
	$(CXX_FILES) | xargs -0 -n 16 -P $(JOBS) $(CLANG_FORMAT) --dry-run -Werror

check-tidy: $(BUILD)/CMakeCache.txt
	$(RUN_CLANG_TIDY) -p $(BUILD) -j $(JOBS) -quiet -clang-tidy-binary $$(command -v $(CLANG_TIDY)) > $(BUILD)/clang-tidy.log 2>&1 || \
	    { grep -E -A3 '(warning|error):' $(BUILD)/clang-tidy.log; echo "clang-tidy: see $(BUILD)/clang-tidy.log"; exit 1; }

check-js:
	@test -x node_modules/.bin/eslint || { echo "eslint not installed: run npm ci"; exit 1; }
	node_modules/.bin/eslint --max-warnings 0 .
	tsc -p tsconfig.json

check-shell:
	$(SHELL_FILES) | xargs -n 4 -P $(JOBS) shellcheck -S warning

# The key probe in every installed terminal emulator, each under an X server of its own (Xvfb, from
# display EMULATOR_DISPLAY on): keys typed with xdotool, the decoded keys and the page's colours
# compared per emulator, the matrix printed. Skipped (with a message) without Xvfb and xdotool.
test-emulators: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target quellix_key_probe
	tests/emulators/emulators_test.sh $(BUILD)/tests/platform/quellix_key_probe || [ $$? -eq 77 ]

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails it.
sanitize: web-if-tools
	cmake -S . -B $(SANITIZE) $(CHECK_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQUELLIX_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --test-dir $(SANITIZE) --output-on-failure --no-tests=error -j $(JOBS) $(CTEST_ARGS)

# SOAK_EVENTS random key events through the real handlers, once with a fixed and once with a moving
# clock: under ASan and UBSan (any error or leak fails it), then in the plain build, where the resident
# memory must stay flat after the first tenth of the events.
soak: build
	cmake -S . -B $(SANITIZE) $(CHECK_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DQUELLIX_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS) --target quellix_soak
	for clock in fixed moving; do \
	    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	        $(SANITIZE)/tests/soak/quellix_soak $(SOAK_EVENTS) $$clock || exit 1; \
	    $(BUILD)/tests/soak/quellix_soak $(SOAK_EVENTS) $$clock --flat-memory || exit 1; \
	done

# Google Benchmark figures beside their baselines (the portable build, its C++ runtime linked in),
# then the terminal cost script and the cost of continuing a game (its games made by the replay maker
# of the test build), then the browser page's (bench/web_cost.mjs and bench/web_continue_cost.mjs,
# when make web has built the site).
bench: $(BUILD)/CMakeCache.txt
	cmake -S . -B $(BENCHDIR) $(CHECK_FLAGS) -DCMAKE_BUILD_TYPE=Release -DQUELLIX_BENCH=ON -DQUELLIX_TESTS=OFF -DQUELLIX_STATIC_RUNTIME=ON
	cmake --build $(BENCHDIR) -j $(JOBS)
	cmake --build $(BUILD) -j $(JOBS) --target quellix_replay_maker
	$(BENCHDIR)/bench/quellix_bench
	bench/terminal_cost.sh $(BENCHDIR)
	bench/continue_cost.py $(BENCHDIR)/quellix $(BUILD)/tests/replay/quellix_replay_maker
	@if command -v node > /dev/null; then node bench/web_cost.mjs $(WEBDIR)/site; else echo "web cost: skipped (no node)"; fi
	@if command -v node > /dev/null; then node bench/web_continue_cost.mjs $(WEBDIR)/site $(BUILD)/tests/replay/quellix_replay_maker; fi

# Every fuzz target for FUZZ_SECONDS seconds (libFuzzer, clang, ASan and UBSan).
fuzz:
	CXX=clang++ cmake -S . -B $(FUZZDIR) $(CHECK_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELLIX_FUZZ=ON -DQUELLIX_TESTS=OFF
	cmake --build $(FUZZDIR) -j $(JOBS)
	fuzz/run_all.sh $(FUZZDIR) $(FUZZ_SECONDS)

# The WebAssembly build with Emscripten (emcmake) into WEBDIR: the core and web/ only (QUELLIX_WEB), never
# the terminal build. Emscripten's JavaScript optimiser needs Debian's acorn, which it finds only by
# NODE_PATH.
web:
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEBDIR) $(CHECK_FLAGS) -DCMAKE_BUILD_TYPE=Release
	NODE_PATH=/usr/share/nodejs cmake --build $(WEBDIR) -j $(JOBS)

# Serves the browser page that make web builds on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops it),
# as a production server would: the .br or .gz beside a file when the browser takes it, names with a
# content digest cached for ever, the rest revalidated (web/serve_site.py).
WEB_PORT ?= 8000
serve-web: web
	python3 web/serve_site.py --port $(WEB_PORT) $(WEBDIR)/site

# Installs the binary, stripped and built without debug information, into $(BINDIR) and the man page
# into share/man/man6, under $(DESTDIR)$(PREFIX). The folders it is about to create (those of a trial
# install into a scratch folder that do not exist yet) are added to $(RELEASE)/install_dirs.txt for
# make uninstall.
install:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DQUELLIX_TESTS=OFF \
	    -DCMAKE_INSTALL_PREFIX=$(PREFIX) -DCMAKE_INSTALL_BINDIR=$(BINDIR)
	cmake --build $(RELEASE) -j $(JOBS)
	@scratch=$$(mktemp -d) && DESTDIR=$$scratch cmake --install $(RELEASE) > /dev/null && \
	    (cd $$scratch && find . -mindepth 1 -type d | cut -c2-) | while read -r dir; do \
	        [ -d "$(DESTDIR)$$dir" ] || echo "$$dir"; \
	    done >> $(RELEASE)/install_dirs.txt; status=$$?; rm -rf "$$scratch"; exit $$status
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE) --strip

# Removes what `make install` installed, by CMake's install manifest, then the folders the install
# created, deepest first, where they are empty: never one that was there before.
uninstall:
	@test -f $(RELEASE)/install_manifest.txt || { echo "nothing installed from $(RELEASE)"; exit 1; }
	@while read -r file || [ -n "$$file" ]; do rm -fv "$(DESTDIR)$$file"; done < $(RELEASE)/install_manifest.txt
	@if [ -f $(RELEASE)/install_dirs.txt ]; then \
	    sort -ru $(RELEASE)/install_dirs.txt | while read -r dir; do \
	        if [ -d "$(DESTDIR)$$dir" ] && [ -z "$$(ls -A "$(DESTDIR)$$dir")" ]; then rmdir -v "$(DESTDIR)$$dir"; fi; \
	    done; \
	    rm $(RELEASE)/install_dirs.txt; \
	fi

# The Debian package: the source package ($(DEBDIR)/quellix_<version>.dsc and .tar.xz) and the binary
# $(DEBDIR)/quellix_<version>_<arch>.deb, built by dpkg-buildpackage from a copy of the tree in
# $(DEBDIR)/quellix (without what git, the builds, the fuzzers and npm leave in it), then checked by
# lintian (any error or warning fails; its pedantic and informational tags are shown) and for
# Build-Depends that name every package whose headers the build read.
deb:
	@version=$$(sed -n 's/^project(quellix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt); \
	    packaged=$$(dpkg-parsechangelog -l debian/changelog -S Version); \
	    test "$$version" = "$$packaged" || { echo "debian/changelog is at $$packaged, the build at $$version"; exit 1; }
	rm -rf $(DEBDIR)
	mkdir -p $(DEBDIR)/quellix
	tar -c --exclude=./.git --exclude='./build*' --exclude=./fuzz/corpus-run --exclude=./fuzz/artifacts \
	    --exclude=./node_modules . | tar -x -C $(DEBDIR)/quellix
	cd $(DEBDIR)/quellix && dpkg-buildpackage --build=source,binary --no-sign -j$(JOBS)
	lintian --fail-on error,warning --info --pedantic $(DEBDIR)/quellix_*.changes
	.ci/check_build_depends.sh $(DEBDIR)

clean:
	rm -rf $(BUILD) $(SANITIZE) $(BENCHDIR) $(FUZZDIR) $(WEBDIR) $(RELEASE) $(DEBDIR)
