# Quorvel: set-up, build, run, tests and benchmarks on Debian 12.
#   make run     installs what is missing, builds, starts the program
#   make test    installs what is missing, builds, runs every test (the C++
#                tests a second time with AddressSanitizer and UBSan)
#   make bench   installs what is missing, builds, runs the benchmarks
#   make soak    builds, then makes SOAK_PICKS picks through the program under
#                a private X server, reporting its memory and what it holds
#   make fuzz    builds the fuzz targets with clang, runs each FUZZ_SECONDS
#   make sheet   writes the face pack's contact sheets to build/sheets and
#                small copies of them to docs/sheets

BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
SOAK_PICKS ?= 500
JOBS ?= $(shell nproc)
CMAKE_BUILD_TYPE ?= RelWithDebInfo
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CMAKE_BUILD_TYPE)
# The Khronos glTF validator, from the npm registry, for the export tests.
VALIDATOR = $(BUILD)/test-tools/gltf-validator

# What building and running the program needs.
RUN_PACKAGES = cmake make g++ pkg-config tcl8.6 tk8.6 tcl8.6-dev tk8.6-dev libx11-dev \
	libcairo2-dev libeigen3-dev libcgal-dev fonts-dejavu-core

# What the tests, the benchmarks and the fuzzers need besides.
TEST_PACKAGES = clang libclang-rt-14-dev xvfb xauth util-linux libgtest-dev libbenchmark-dev \
	python3 python3-pil python3-numpy imagemagick libosmesa6-dev x11-utils xdotool libxtst-dev \
	assimp-utils

.PHONY: setup setup-run setup-node test-tools configure build program run test test-main test-sanitize bench soak fuzz sheet clean

# install-packages PACKAGES: installs those of PACKAGES that are missing.
define install-packages
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  sudo=""; [ "$$(id -u)" -eq 0 ] || sudo=sudo; \
	  echo "Installing:$$missing"; \
	  $$sudo apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

setup:
	$(call install-packages,$(RUN_PACKAGES) $(TEST_PACKAGES))

setup-run:
	$(call install-packages,$(RUN_PACKAGES))

# Node.js from Debian only where the machine has none of its own; without
# the registry the validator's test is skipped, not failed.
test-tools: setup
	@if ! command -v node >/dev/null || ! command -v npm >/dev/null; then \
	  $(MAKE) --no-print-directory setup-node; \
	fi
	@[ -d $(VALIDATOR)/node_modules/gltf-validator ] || \
	  timeout 300 npm install --silent --prefix $(VALIDATOR) gltf-validator || \
	  echo "gltf-validator could not be installed: its test will be skipped"

setup-node:
	$(call install-packages,nodejs npm)

configure: setup
	$(CONFIGURE)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

# The program alone: quick on a new machine.
program: setup-run
	$(CONFIGURE)
	cmake --build $(BUILD) -j$(JOBS) --target program

run: program
	$(BUILD)/quorvel/quorvel

test: test-main test-sanitize

test-main: build test-tools
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-sanitize: setup
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS) --target unit-tests
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS) -L unit

bench: build
	cmake --build $(BUILD) -j$(JOBS) --target benchmarks
	sh $(BUILD)/bench/run-benchmarks.sh

soak: build
	tests/with-xvfb.sh tclsh8.6 bench/soak.tcl $(BUILD)/quorvel bench/app-hooks.tcl $(SOAK_PICKS)

fuzz: setup
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz-targets
	@for target in $(FUZZ_BUILD)/tests/fuzz/*_fuzz; do \
	  name=$$(basename $$target); \
	  work=$$(mktemp -d); \
	  echo "== $$name for $(FUZZ_SECONDS) s"; \
	  $$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$work tests/fuzz/corpus/$$name || exit 1; \
	  rm -rf $$work; \
	done

sheet: build
	cmake --build $(BUILD) --target sheet
	mkdir -p docs/sheets
	@for sheet in $(BUILD)/sheets/*.png; do \
	  convert $$sheet -resize '640x>' -colors 64 -strip docs/sheets/$$(basename $$sheet); \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
