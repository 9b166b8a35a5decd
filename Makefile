# Thin entry points; the work is in scripts/ and CMake.
SERVICE_URL ?= http://127.0.0.1:8787
SUPPORT_EMAIL ?= support@tekrin.app
export SERVICE_URL SUPPORT_EMAIL

.PHONY: run test build bench clean bootstrap interface native

build: bootstrap interface native

bootstrap:
	@scripts/bootstrap

interface: bootstrap
	@npm run --silent build

native: interface
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build build

run: build
	@scripts/run

test: build
	@scripts/test

bench: build
	@scripts/bench

clean:
	rm -rf build interface/dist
