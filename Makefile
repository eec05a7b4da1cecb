# Newcomer entry points: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
DEMO  ?= $(BUILD)/demo

.PHONY: deps build run test bench clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/make-demo $(BUILD) $(DEMO)
	@cd $(DEMO) && $(abspath $(BUILD))/app/rodod

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/table_scan_bench

clean:
	rm -rf $(BUILD)
