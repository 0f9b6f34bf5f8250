# The README's commands. Each installs what is missing from Debian's packages, configures and
# builds into build/, then does its job.

PACKAGES := g++ cmake ninja-build libgtest-dev pkg-config qt6-base-dev clang libclang-rt-14-dev
BUILD := build
JOBS ?= $(shell nproc)

FUZZ_SECONDS ?= 60

.PHONY: all deps build run test sanitize fuzz clean

all: build

# One install step: apt-get update, then apt-get install of whatever is missing (through sudo
# when not root); nothing happens when every package is present.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Instalando:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y $$missing; \
	fi

build: deps
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# The suite, then the same core, tools and tests again under the address and undefined-behaviour
# sanitizers, then each fuzz target for a few seconds.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory sanitize
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=5

sanitize: deps
	@[ -f $(BUILD)/sanitize/build.ninja ] || cmake -S . -B $(BUILD)/sanitize -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
	cmake --build $(BUILD)/sanitize -j $(JOBS)
	cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS from its committed seed corpus (tests/fuzz/corpus/).
fuzz: deps
	@[ -f $(BUILD)/fuzz/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(BUILD)/fuzz -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_FUZZERS=ON -DBUILD_GUI=OFF -DBUILD_TESTS=OFF
	cmake --build $(BUILD)/fuzz -j $(JOBS)
	cd $(BUILD)/fuzz && FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --output-on-failure -j $(JOBS)

run: build
	cd examples && ../$(BUILD)/tranzel-batch teste.net

clean:
	rm -rf $(BUILD)
