# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
GENERATOR ?= Ninja

.PHONY: run test build deps configure bench clean

deps:
	@bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo; \
	fi

build: configure
	@cmake --build $(BUILD_DIR)

run: build
	@$(BUILD_DIR)/funktiograph

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do if [ -f "$$b" ] && [ -x "$$b" ]; then echo "== $$b"; "$$b"; fi; done

clean:
	@rm -rf $(BUILD_DIR)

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
