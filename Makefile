# The two commands of the README: `make run` and `make test`. Both install what is missing first.
# CI adds the checks of the README's "Checks": `make test-sanitized` and `make fuzz-smoke`.
BUILD_DIR ?= build
SAN_BUILD_DIR ?= build-sanitized
FUZZ_BUILD_DIR ?= build-fuzz
WEB_BUILD_DIR ?= build-web
GENERATOR ?= Ninja
# Extra cmake arguments for $(BUILD_DIR), e.g. CMAKE_ARGS=-DFG_WERROR=ON as CI passes; given,
# they reconfigure an existing build folder.
CMAKE_ARGS ?=
CLANG ?= clang++-14
FUZZ_SECONDS ?= 30
FUZZ_TARGETS = fuzz_compile fuzz_analysis fuzz_interval fuzz_settings

.PHONY: run test build deps configure bench clean test-sanitized fuzz-smoke web

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ] || [ -n "$(CMAKE_ARGS)" ]; then \
	  cmake -S . -B $(BUILD_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS); \
	fi

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@$(BUILD_DIR)/funktiograph

# The browser page's test (tests/web) drives what `make web` wrote.
test: build web
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; "$$b"; fi; done

# The engine, the plot and report code, funktiograph-cli and their tests built by clang with
# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer, and every test run: any
# report fails. -O1 keeps the build short and the reports' stacks whole.
test-sanitized: deps
	@if [ ! -f $(SAN_BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(SAN_BUILD_DIR) -G $(GENERATOR) -DCMAKE_CXX_COMPILER=$(CLANG) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
	    -DFG_SANITIZE=ON -DFG_BUILD_SHELL=OFF -DFG_BUILD_BENCH=OFF; \
	fi
	@cmake --build $(SAN_BUILD_DIR)
	@bash scripts/run-sanitized-tests $(SAN_BUILD_DIR)

# Each fuzz target for FUZZ_SECONDS from its seed corpus with its dictionary; a crash, a leak
# or a time-out fails and prints the input.
fuzz-smoke: deps
	@if [ ! -f $(FUZZ_BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(FUZZ_BUILD_DIR) -G $(GENERATOR) -DCMAKE_CXX_COMPILER=$(CLANG) \
	    -DFG_BUILD_FUZZ=ON -DFG_BUILD_GUI=OFF -DFG_BUILD_BENCH=OFF; \
	fi
	@cmake --build $(FUZZ_BUILD_DIR) --target $(FUZZ_TARGETS)
	@bash scripts/fuzz-smoke $(FUZZ_BUILD_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# The page: the engine built by emscripten into one script (see src/web/), with index.html and
# the stylesheet, in web/dist/. Debian's emscripten runs its tools under node, which finds
# Debian's node modules (acorn) there only when told.
web: deps
	@if [ ! -f $(WEB_BUILD_DIR)/build.ninja ]; then \
	  emcmake cmake -S . -B $(WEB_BUILD_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DFG_WERROR=ON; \
	fi
	@NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH} cmake --build $(WEB_BUILD_DIR)
	@rm -rf web/dist && mkdir -p web/dist && cp $(WEB_BUILD_DIR)/dist/index.html $(WEB_BUILD_DIR)/dist/funktiograph.js \
	  $(WEB_BUILD_DIR)/dist/funktiograph.css web/dist/

clean:
	@rm -rf $(BUILD_DIR) $(SAN_BUILD_DIR) $(WEB_BUILD_DIR) web/dist

# Installing: the programs, the menu entry, the icon, the metainfo and the manual pages below
# PREFIX, staged below DESTDIR when that is given (make install DESTDIR=/tmp/stage).
# make package: the Debian package build/funktiograph_<version>_<architecture>.deb.
PREFIX ?= /usr/local
.PHONY: install package

install: configure
	@cmake --build $(BUILD_DIR) --target funktiograph funktiograph-cli fg_desktop_files
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

package: configure
	@cmake --build $(BUILD_DIR) --target funktiograph funktiograph-cli fg_desktop_files
	@cd $(BUILD_DIR) && cpack -G DEB
