# `make test` is the one command that proves the tree: it installs what is
# missing, configures, builds every program (the benchmarks too, which must
# keep building cleanly) and runs every test once, under AddressSanitizer and
# UndefinedBehaviorSanitizer (see SANITIZER_ENV below). `make test-plain` runs
# the same tests on a build without the sanitizers, quicker for a developer to
# rebuild and to debug; `make install` and `make run` use that build.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 10
JOBS ?= $(shell nproc)
# EXTRA_CMAKE_FLAGS adds to the usual configuration (CI: -DZORVI_DEBUG_INFO=OFF).
EXTRA_CMAKE_FLAGS ?=
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVI_WERROR=ON $(EXTRA_CMAKE_FLAGS)

.PHONY: deps configure build test test-plain test-loaded fuzz fuzz-build bench bench-typing snapshots install uninstall install-service run format clean

deps:
	bash scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test-plain: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The desktop and end-to-end tests (the plain build's) as a busy two-core CI
# runner has them: pinned to LOADED_CORES, two at a time, beside a busy loop
# on each of the two, LOADED_RUNS times over (scripts/test-loaded).
LOADED_CORES ?= 6,7
LOADED_RUNS ?= 1
LOADED_PROGRAMS = zorvi DesktopTests TypingTests WaylandTests KWinTests MutterTests EndToEndTests \
	DesktopEndToEndTests PersonalDictationTests KWinDictationTests MutterDictationTests MutterRestartTests \
	MutterNamedWaylandTests AppStartTests AppSignInTests TrayPanelTests
test-loaded: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(LOADED_PROGRAMS)
	bash scripts/test-loaded $(BUILD_DIR) $(LOADED_CORES) $(LOADED_RUNS)

# The sanitizer build (clang) instruments our own code (core, audio, the
# application's adapters, models and shell); the views and the test programs
# are compiled without instrumentation and run with the sanitizers' runtime,
# which sees every allocation, leaks in test code included. LeakSanitizer stays on and ignores only
# leaks inside third-party libraries, listed in Tests/lsan-suppressions.txt;
# allocation stacks are unwound in full, since the system libraries have no
# frame pointers and a suppression must see the library function by name
# (test programs that never reach those libraries walk their stacks by frame
# pointers: cmake/ZorviTests.cmake).
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/Tests/lsan-suppressions.txt:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test: deps
	cmake -S . -B $(SANITIZE_DIR) $(CMAKE_FLAGS) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZORVI_CORE_ONLY=OFF -DZORVI_SANITIZE=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) ctest --output-on-failure -j $(JOBS)

# Every libFuzzer target (clang, ASan + UBSan) for FUZZ_SECONDS each over its seeds,
# as many side by side as there are cores.
# The M4A decoder runs on an FFmpeg built for fuzzing from Debian's source of the
# system's own (scripts/build-fuzz-ffmpeg, cached between runs), so the fuzzer
# sees its coverage and the sanitizers its faults.
# `make fuzz-build` only builds them (CI builds them while the tests run).
fuzz: fuzz-build
	JOBS=$(JOBS) bash scripts/run-fuzz $(FUZZ_DIR) $(FUZZ_SECONDS)

fuzz-build: deps
	prefix=$$(JOBS=$(JOBS) bash scripts/build-fuzz-ffmpeg) && \
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_FLAGS) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DZORVI_FUZZ=ON \
		-DZORVI_FFMPEG_PREFIX="$$prefix"
	cmake --build $(FUZZ_DIR) -j $(JOBS)

# Benchmarks need an optimised build of their own, which must build as cleanly as the debug one.
BENCH_DIR ?= build-bench
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVI_WERROR=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target zorvi-bench zorvi-audio-bench zorvi-desktop-bench \
		zorvi-dictation-bench zorvi-look-bench zorvi-app-bench zorvi-indicator-bench zorvi-wayland-typing-bench \
		zorvi-gallery-bench
	$(BENCH_DIR)/bench/zorvi-bench
	taskset -c 0,1 $(BENCH_DIR)/bench/zorvi-look-bench
	taskset -c 0,1 $(BENCH_DIR)/bench/zorvi-gallery-bench
	sh Tests/DictationAppTests/SoundServer/with-sound-server.sh $(BENCH_DIR)/bench/zorvi-audio-bench
	sh Tests/DictationAppTests/Desktop/with-desktop.sh $(BENCH_DIR)/bench/zorvi-desktop-bench
	sh Tests/DictationAppTests/Desktop/with-desktop.sh $(BENCH_DIR)/bench/zorvi-indicator-bench
	sh Tests/EndToEnd/with-own-loopback.sh sh Tests/EndToEnd/with-desktop-and-sound.sh \
		sh Tests/EndToEnd/with-keyring-on-desktop.sh $(BENCH_DIR)/bench/zorvi-dictation-bench
	sh Tests/EndToEnd/with-desktop-and-sound.sh $(BENCH_DIR)/bench/zorvi-app-bench
	sh Tests/DictationAppTests/Wayland/with-sway.sh $(BENCH_DIR)/bench/zorvi-wayland-typing-bench
	sh Tests/DictationAppTests/Wayland/with-kwin.sh $(BENCH_DIR)/bench/zorvi-wayland-typing-bench
	sh Tests/DictationAppTests/Wayland/with-kwin.sh --no-portal --entry-for $(BENCH_DIR)/bench/zorvi-wayland-typing-bench \
		$(BENCH_DIR)/bench/zorvi-wayland-typing-bench
	sh Tests/DictationAppTests/Mutter/with-mutter.sh $(BENCH_DIR)/bench/zorvi-wayland-typing-bench

# Typing into Qt and GTK fields on a private X desktop.
bench-typing: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BENCH_DIR) -j $(JOBS) --target zorvi-typing-bench
	sh Tests/DictationAppTests/Desktop/with-desktop.sh $(BENCH_DIR)/bench/zorvi-typing-bench

# Every named screen state as PNG files, in English and Arabic, light and dark:
# <state>-<en|ar>-<light|dark>.png (and app-icon.png, menubar-…@<scale>x.png).
# SNAPSHOT_ONLY=prefix,prefix limits the states: home, icon, changes-, share-png,
# main-menu, menu-bar, gallery (the developers' own states), …. The indicator
# over a real window on a private desktop joins them
# (gallery-icon-desktop-<state>-en-light.png). `make test` draws only a few
# states of each kind; this draws them all.
SNAPSHOT_DIR ?= $(BUILD_DIR)/snapshots
snapshots: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zorvi TypingTests
	$(BUILD_DIR)/Sources/DictationApp/zorvi --snapshot $(SNAPSHOT_DIR)
	ZORVI_DESKTOP_SNAPSHOT_DIR=$(abspath $(SNAPSHOT_DIR)) sh Tests/DictationAppTests/Desktop/with-desktop.sh \
	  $(BUILD_DIR)/Tests/DictationAppTests/TypingTests --gtest_filter='IndicatorOnDesktopTest.*'

# Installs the application for this user: PREFIX (default ~/.local) gets the
# executable with its resources, the desktop entry (the zorvi: URL scheme and
# the desktop actions) and the icons, and the stand-in service goes to the
# application-support folder; `make uninstall` removes them again.
PREFIX ?= $(HOME)/.local
export PREFIX
install: build
	bash scripts/install-app install $(BUILD_DIR)

uninstall:
	bash scripts/install-app uninstall

# The built-in server runs from the application-support folder in the local environment.
SUPPORT_DIR ?= $${XDG_DATA_HOME:-$$HOME/.local/share}/Zorvi
install-service: deps
	mkdir -p "$(SUPPORT_DIR)/server"
	cp -R server/*.mjs server/package.json server/package-lock.json server/node_modules "$(SUPPORT_DIR)/server/"
	@echo "install-service: stand-in service copied to $(SUPPORT_DIR)/server"

# The built tree in the local environment: the application starts the
# stand-in service as its built-in server and runs until it is quit
# (Ctrl+C here, or the end of the session).
run: build install-service
	$(BUILD_DIR)/Sources/DictationApp/zorvi

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(BENCH_DIR)
