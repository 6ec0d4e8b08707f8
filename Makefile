# The front door: `make run` to start the trainer, `make test` to check it.
# Both install what is missing (scripts/install-deps), configure and build first.
PRESET ?= default
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all deps configure build run run-compact test pictures screenshots icon clean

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

# Only when a page changed: renders pictures/pages/ with headless Chromium.
pictures:
	scripts/install-deps --pictures
	/usr/bin/python3 tools/render-pictures

# The README's screenshots: the offscreen grabs of both editions' four steps.
screenshots: build
	ctest --preset $(PRESET) -R '^tst_seams_'
	for n in 1 2 3 4; do \
		cp build/grabs/seams-wide-step$$n.png docs/screenshots/step$$n.png; \
		cp build/grabs/seams-compact-step$$n.png docs/screenshots/compact-step$$n.png; \
	done

# Only when the icon changed: needs rsvg-convert.
icon:
	/usr/bin/python3 tools/make-icon

clean:
	rm -rf build
