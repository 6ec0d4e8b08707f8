# The front door: `make run` to start the trainer, `make test` to check it. They are the
# same as `bash scripts/run` and `bash scripts/test`, which need no make: each installs
# what is missing (scripts/install-deps), configures and builds first.
export PRESET ?= default
export JOBS ?= $(shell nproc 2>/dev/null || echo 2)
export FUZZ_SECONDS ?= 60

.PHONY: all deps build run run-compact format test test-asan test-tsan fuzz package bench pictures screenshots icon clean test-windows windows bundle test-bundle

all: build

deps:
	bash scripts/install-deps

build:
	bash scripts/build --build-only

run:
	bash scripts/run

run-compact:
	bash scripts/run --compact

# All seven stages of scripts/test in turn: the C++ files' layout (clang-format), the suite,
# the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, the offscreen
# tests and a desktop walk built with ThreadSanitizer, a short run of every fuzzer
# (FUZZ_SECONDS each), both editions built for Windows and tested under Wine, and the
# Linux bundle built in a Debian 11 chroot and tested there.
test:
	bash scripts/test

# The C++ files laid out as .clang-format says.
format:
	bash scripts/check-format --fix

test-asan:
	bash scripts/test asan

test-tsan:
	bash scripts/test tsan

fuzz:
	bash scripts/test fuzz

# The Windows build and its tests under Wine.
test-windows:
	bash scripts/test windows

# build-windows/mailtrainer-<version>-windows-x64.zip and …-setup.exe, cross-built here.
windows:
	bash scripts/build-windows

# build-bundle/: the Linux bundle for older and RPM-based systems as .tar.xz, .rpm and
# .deb, built in a Debian 11 chroot (docs/linux-systems.md).
bundle:
	bash scripts/build-linux-bundle

# The bundle's tests in a fresh Debian 11 chroot.
test-bundle:
	bash scripts/test bundle

# build/mailtrainer_<version>_<arch>.deb
package:
	bash scripts/build --build-only --package
	cd build && cpack -G DEB

# Figures only, never a failure: the micro-benchmarks, then the trainer beside a bare Qt
# window on a private X server (bench/desktop_bench.py).
bench:
	bash scripts/install-deps --build-only --bench
	cmake --preset $(PRESET) -DMAILTRAINER_BUILD_BENCH=ON
	cmake --build --preset $(PRESET) -j $(JOBS) --target bench_startup
	build/bin/bench_startup
	cmake --build --preset $(PRESET) -j $(JOBS) --target bench-desktop

# Only when a page changed: renders pictures/pages/ with headless Chromium.
pictures:
	bash scripts/install-deps --build-only --pictures
	/usr/bin/python3 tools/render-pictures

# The README's screenshots: the offscreen grabs of both editions' steps, as many as the
# roster has (build/layouts/steps.json), at a desktop scale of 1 and, as
# step<n>-<scale>x.png, of 1.5 and 2.
screenshots: build
	ctest --preset $(PRESET) -R '^tst_seams_'
	for n in $$(seq $$(grep -c '"layout"' build/layouts/steps.json)); do \
		cp build/grabs/seams-wide-step$$n.png docs/screenshots/step$$n.png; \
		cp build/grabs/seams-compact-step$$n.png docs/screenshots/compact-step$$n.png; \
		for s in 1.5 2; do \
			cp build/grabs/seams-wide-step$$n@$${s}x.png docs/screenshots/step$$n-$${s}x.png; \
			cp build/grabs/seams-compact-step$$n@$${s}x.png docs/screenshots/compact-step$$n-$${s}x.png; \
		done; \
	done

# Only when the icon changed: renders resources/icon.svg with rsvg-convert.
icon:
	bash scripts/install-deps --build-only --pictures
	/usr/bin/python3 tools/make-icon

clean:
	rm -rf build build-asan build-tsan build-fuzz build-windows build-bundle
