# The README's commands. Each installs what is missing from Debian's packages, configures and
# builds into build/, then does its job.

PACKAGES := g++ cmake ninja-build libgtest-dev pkg-config qt6-base-dev qt6-svg-dev clang \
  libclang-rt-14-dev xvfb libsuitesparse-dev
# What make bench needs besides: the simulator it is compared with, Google Benchmark, the
# interpreter of its scripts and GNU time.
BENCH_PACKAGES := ngspice libbenchmark-dev python3 time
# What the desktop program needs as a Linux desktop program: Qt's own texts in Brazilian
# Portuguese, which it always loads; and what the test of its installation runs: the validators
# of the desktop entry and of the catalogue entry, and man for the manual pages.
PACKAGES += qt6-translations-l10n desktop-file-utils appstream man-db
# What the test of the class report reads its page with: xmllint, an XML parser.
PACKAGES += libxml2-utils
# What make package needs besides: dpkg-shlibdeps, and file, with which CPack finds the programs.
PACKAGE_PACKAGES := dpkg-dev file
BUILD := build
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 60
# make fuzz-campaign: seconds per target, how many run at once (empty: all of them), and which
# (empty: every one).
CAMPAIGN_SECONDS ?= 900
CAMPAIGN_JOBS ?=
CAMPAIGN_WORKERS ?= 1
CAMPAIGN_TARGETS ?=

.PHONY: all deps build run check test sanitize tsan fuzz fuzz-campaign soak clean bench package \
  plot-bench

all: build

# One install step: apt-get update, then apt-get install of whatever is missing (through sudo
# when not root); nothing happens when every package is present.
deps:
	@missing=""; for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Instalando:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y $$missing; \
	fi

# The trees are those of CMakePresets.json: default in build/, sanitize and fuzz below it.
build: deps
	@[ -f $(BUILD)/build.ninja ] || cmake --preset default -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# One build, the suite: the quick loop while changing the code.
check: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The suite, then the same core, tools and tests again under the address and undefined-behaviour
# sanitizers, then each fuzz target for a few seconds.
test: check
	$(MAKE) --no-print-directory sanitize
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=5

sanitize: deps
	@[ -f $(BUILD)/sanitize/build.ninja ] || cmake --preset sanitize -B $(BUILD)/sanitize
	cmake --build $(BUILD)/sanitize -j $(JOBS)
	cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)

# The analysis on its own thread, as the desktop program runs it, under ThreadSanitizer: the core
# and its worker with a listener and a dialog of the tests' own (Debian's Qt is not instrumented,
# so the windows stay out). Any report fails.
tsan: deps
	@[ -f $(BUILD)/tsan/build.ninja ] || cmake --preset tsan -B $(BUILD)/tsan
	cmake --build $(BUILD)/tsan -j $(JOBS) --target core_tests
	cd $(BUILD)/tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
	  ./core_tests --gtest_filter='RunWorker.*:EngineRun.*:EngineBatch.*:SystemInspection.*'

# Each fuzz target for FUZZ_SECONDS from its committed seed corpus (tests/fuzz/corpus/).
fuzz: deps
	@[ -f $(BUILD)/fuzz/build.ninja ] || cmake --preset fuzz -B $(BUILD)/fuzz
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	cd $(BUILD)/fuzz && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -j $(JOBS)

# Every fuzz target for CAMPAIGN_SECONDS, CAMPAIGN_JOBS at a time and each in CAMPAIGN_WORKERS
# processes, from the committed seeds; what
# they find is merged into the seeds, and a table reports the inputs each ran
# (tests/fuzz/campaign.sh).
fuzz-campaign: deps
	@[ -f $(BUILD)/fuzz/build.ninja ] || cmake --preset fuzz -B $(BUILD)/fuzz
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	CAMPAIGN_SECONDS=$(CAMPAIGN_SECONDS) CAMPAIGN_JOBS=$(CAMPAIGN_JOBS) \
	  CAMPAIGN_WORKERS=$(CAMPAIGN_WORKERS) CAMPAIGN_TARGETS="$(CAMPAIGN_TARGETS)" \
	  bash tests/fuzz/campaign.sh $(BUILD)/fuzz

# The desktop program's run path soaked: 500 runs of the examples through its worker, half of them
# interrupted, the tables compared with tranzel-batch's and the memory sampled every 50 runs.
soak: build
	$(BUILD)/tranzel-worker-soak examples/*.net

# The desktop program in examples/; with no display, one line says so and the batch program
# analyses examples/teste.net instead.
run: build
	@cd examples && if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ../$(BUILD)/tranzel; \
	else \
	  echo "Sem tela (DISPLAY e WAYLAND_DISPLAY vazios): rodando ../$(BUILD)/tranzel-batch teste.net"; \
	  ../$(BUILD)/tranzel-batch teste.net; \
	fi

# Release build in build/release, then every benchmark circuit through tranzel-batch and ngspice
# side by side, and the solver microbenchmarks (bench/run_bench.py).
bench: EXTRA_PACKAGES = $(BENCH_PACKAGES)
bench: deps
	python3 bench/run_bench.py

# The Debian package: a Release tree in build/package installed under /usr, made by CPack into
# tranzel_VERSION_ARCH.deb in this folder (apt-get install ./tranzel_*.deb installs it).
package: EXTRA_PACKAGES = $(PACKAGE_PACKAGES)
package: deps
	@[ -f $(BUILD)/package/build.ninja ] || cmake --preset package -B $(BUILD)/package
	cmake --build $(BUILD)/package -j $(JOBS)
	rm -f $(BUILD)/package/tranzel_*.deb tranzel_*.deb
	cd $(BUILD)/package && cpack
	mv $(BUILD)/package/tranzel_*.deb .

# The graph's repaint of 20 curves of 100 001 points in the program's own build (build/), each
# view against its target of 100 ms (bench/plot_paint_bench.cpp).
plot-bench: build
	QT_QPA_PLATFORM=offscreen $(BUILD)/plot_paint_bench

clean:
	rm -rf $(BUILD) tranzel_*.deb
