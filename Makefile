# The README's commands. Each installs what is missing from Debian's packages, configures and
# builds into build/, then does its job.

PACKAGES := g++ cmake ninja-build libgtest-dev pkg-config qt6-base-dev
BUILD := build
JOBS ?= $(shell nproc)

.PHONY: all deps build run test clean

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

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	cd examples && ../$(BUILD)/tranzel-batch teste.net

clean:
	rm -rf $(BUILD)
