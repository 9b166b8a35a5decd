# Thin entry points; the work is in scripts/ and CMake.
SERVICE_URL ?= http://127.0.0.1:8787
SUPPORT_EMAIL ?= support@tekrin.app
export SERVICE_URL SUPPORT_EMAIL

.PHONY: run test test-programs build bench clean package package-test windows-installer bootstrap bootstrap-debian bootstrap-npm native service-program windows FORCE

# Two branches run side by side: npm and the interface build keep about one core
# busy, and the service, which needs neither, compiles on the other.
MAKEFLAGS += -j2

# Only the two programs: tests, the fuzzer and the benchmarks wait for make test and make bench.
build: native

bootstrap: bootstrap-debian bootstrap-npm

bootstrap-debian:
	@scripts/bootstrap debian

bootstrap-npm:
	@scripts/bootstrap npm

# What the interface build reads; tests, the gallery and the bench page never reach the bundle.
# Folders count too: a file added or removed changes its folder's time.
interface_inputs := $(shell find interface \( -path interface/dist -o -path interface/gallery -o -path interface/bench -o -name node_modules \) -prune \
  -o -not -name '*.test.ts' -not -name '*.test.tsx' -not -name '*.testkit.*' -not -name 'test-setup.ts' -print) \
  package.json package-lock.json scripts/build-fonts

# The settings are baked into the interface, so a change of either must rebuild it;
# the file is rewritten only when they change.
build/interface-settings: FORCE
	@mkdir -p build
	@printf 'SERVICE_URL=%s\nSUPPORT_EMAIL=%s\n' "$$SERVICE_URL" "$$SUPPORT_EMAIL" > $@.new
	@if cmp -s $@.new $@; then rm $@.new; else mv $@.new $@; fi

# Vite empties interface/dist and writes index.html last, so index.html stands for the whole build.
interface/dist/index.html: $(interface_inputs) build/interface-settings | bootstrap-debian bootstrap-npm
	@npm run --silent build

# Configured once; afterwards Ninja re-runs CMake itself when a CMakeLists.txt changes.
build/build.ninja: | bootstrap-debian
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

# make test adds its programs to the two builds, so the test programs that need no
# interface compile while npm installs, and the rest beside the desktop program.
early_programs := tekrin-service
native_programs := tekrin-desktop tekrin-service
test-programs: early_programs += early-test-programs
test-programs: native_programs += test-programs

service-program: build/build.ninja
	@cmake --build build --target $(early_programs)

native: service-program interface/dist/index.html
	@cmake --build build --target $(native_programs)

# The Windows program, cross-built with mingw-w64: build-windows/tekrin-desktop.exe.
windows: interface/dist/index.html
	@scripts/build-windows

# The Debian packages in build/packages/, checked with desktop-file-validate,
# appstreamcli and lintian.
package: build
	@scripts/package

# The packages installed on a clean Debian system (a debootstrap chroot); needs root.
package-test: package
	@cmake --build build --target fake-notification-service
	@scripts/package-test

# The Windows installer: build-windows/tekrin-desktop-setup-<version>.exe, made by makensis.
windows-installer: windows
	@scripts/build-windows-installer

run: build
	@ARRIVALS='$(ARRIVALS)' scripts/run

# The programs and their tests, which scripts/test builds first.
test-programs: build

# scripts/test builds (test-programs, and the Windows installer for the Wine tests beside the
# browser flows) so that the processor time it prints counts the build too.
# The browser flows take the interface just built for the desktop program instead of building it again.
test:
	@TEKRIN_E2E_INTERFACE=interface/dist TEKRIN_E2E_INTERFACE_URL='$(SERVICE_URL)' scripts/test

bench: build
	@cmake --build build --target bench-programs
	@scripts/bench

clean:
	rm -rf build interface/dist
