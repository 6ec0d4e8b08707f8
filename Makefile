# The front door: `make run` to start the trainer, `make test` to check it.
# Both install what is missing (scripts/install-deps), configure and build first.
PRESET ?= default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run run-compact test pictures icon clean

all: build

deps:
	scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

run: build
	build/bin/mailtrainer

run-compact: build
	build/bin/mailtrainer-compact

test: build
	ctest --preset $(PRESET) -j $(JOBS)

# Only when a page or the icon changed: needs chromium, Pillow and rsvg-convert.
pictures:
	/usr/bin/python3 tools/render-pictures

icon:
	/usr/bin/python3 tools/make-icon

clean:
	rm -rf build
