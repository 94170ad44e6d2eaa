# A thin front for CMake. `make play` builds and starts the game, `make test` builds and runs every test.
BUILD    ?= build
SANITIZE ?= build-sanitize
BENCHDIR ?= build-bench
FUZZDIR  ?= build-fuzz
WEBDIR   ?= build-web
PREFIX   ?= /usr/local
# Seconds each fuzz target runs for `make fuzz`.
FUZZ_SECONDS ?= 180
# Random key events of each `make soak` run.
SOAK_EVENTS ?= 1000000
JOBS     ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all build play test sanitize soak bench fuzz web web-if-tools serve-web install uninstall clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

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

test: build web-if-tools
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails it.
sanitize: web-if-tools
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DQUELLIX_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

# SOAK_EVENTS random key events through the real handlers, once with a fixed and once with a moving
# clock: under ASan and UBSan (any error or leak fails it), then in the plain build, where the resident
# memory must stay flat after the first tenth of the events.
soak: build
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DQUELLIX_SANITIZE=ON
	cmake --build $(SANITIZE) -j $(JOBS) --target quellix_soak
	for clock in fixed moving; do \
	    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	        $(SANITIZE)/tests/soak/quellix_soak $(SOAK_EVENTS) $$clock || exit 1; \
	    $(BUILD)/tests/soak/quellix_soak $(SOAK_EVENTS) $$clock --flat-memory || exit 1; \
	done

# Google Benchmark figures beside their baselines, then the terminal cost script, then the browser
# page's cost (bench/web_cost.mjs, when make web has built the site).
bench:
	cmake -S . -B $(BENCHDIR) -DCMAKE_BUILD_TYPE=Release -DQUELLIX_BENCH=ON -DQUELLIX_TESTS=OFF
	cmake --build $(BENCHDIR) -j $(JOBS)
	$(BENCHDIR)/bench/quellix_bench
	bench/terminal_cost.sh $(BENCHDIR)
	@if command -v node > /dev/null; then node bench/web_cost.mjs $(WEBDIR)/site; else echo "web cost: skipped (no node)"; fi

# Every fuzz target for FUZZ_SECONDS seconds (libFuzzer, clang, ASan and UBSan).
fuzz:
	CXX=clang++ cmake -S . -B $(FUZZDIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUELLIX_FUZZ=ON -DQUELLIX_TESTS=OFF
	cmake --build $(FUZZDIR) -j $(JOBS)
	fuzz/run_all.sh $(FUZZDIR) $(FUZZ_SECONDS)

# The WebAssembly build with Emscripten (emcmake) into WEBDIR: the core and web/ only (QUELLIX_WEB), never
# the terminal build. Emscripten's JavaScript optimiser needs Debian's acorn, which it finds only by
# NODE_PATH.
web:
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEBDIR) -DCMAKE_BUILD_TYPE=Release
	NODE_PATH=/usr/share/nodejs cmake --build $(WEBDIR) -j $(JOBS)

# Serves the browser page that make web builds on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops it).
WEB_PORT ?= 8000
serve-web: web
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEBDIR)/site

# Installs the binary and the man page under $(DESTDIR)$(PREFIX).
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# Removes what `make install` installed, by CMake's install manifest.
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	@while read -r file || [ -n "$$file" ]; do rm -fv "$(DESTDIR)$$file"; done < $(BUILD)/install_manifest.txt

clean:
	rm -rf $(BUILD) $(SANITIZE) $(BENCHDIR) $(FUZZDIR) $(WEBDIR)
