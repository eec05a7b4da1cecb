# Newcomer entry points: `make run` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
DEMO  ?= $(BUILD)/demo
# `make fuzz`: its own build folder, and how long each target runs.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := table_reader table_writer settings archive update_reply frames panel
FUZZ_FLAGS   := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# The clang that builds the tree (scripts/install-fuzz-deps installs it).
FUZZ_CC  ?= clang-16
FUZZ_CXX ?= clang++-16

.PHONY: deps build run-build run run-devices test bench fuzz clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The editions and the demo maker only, not the test suite.
RUN_TARGETS := rodod anolo rchul make_demo

run-build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)

run: run-build
	@scripts/make-demo $(BUILD) $(DEMO)
	@cd $(DEMO) && $(abspath $(BUILD))/app/rodod

# The demo with the scale and thermometer simulators streaming on pseudo-terminals.
run-devices: run-build
	@scripts/run-demo-devices $(BUILD) $(DEMO)

test: build
	@cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/table_scan_bench
	@$(BUILD)/bench/issue_bench
	@$(BUILD)/bench/day_refresh_bench
	@$(BUILD)/bench/copy_bench
	@$(BUILD)/bench/panel_link_bench
	@$(BUILD)/bench/generator_bench
	@$(BUILD)/bench/report_bench
	@$(BUILD)/bench/trip_stats_bench
	@$(BUILD)/bench/table_browser_bench
	@$(BUILD)/bench/upload_bench
	@$(BUILD)/bench/plan_grid_bench
	@$(BUILD)/bench/truck_bench
	@$(BUILD)/bench/order_bench
	@$(BUILD)/bench/status_tick_bench
	@$(BUILD)/bench/plan_registration_bench

# Builds the fuzz targets with clang and libFuzzer and runs each for FUZZ_SECONDS, starting
# from its committed seeds; new inputs go to $(FUZZ_BUILD)/corpus, findings to
# $(FUZZ_BUILD)/findings. Every target runs; the findings of all are listed at the end.
fuzz: deps
	@scripts/install-fuzz-deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZ=ON \
	  -DCMAKE_C_COMPILER=$(FUZZ_CC) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DCMAKE_C_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@failed=""; \
	for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/findings/$$t || exit 1; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=4096 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t/ $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t \
	    || failed="$$failed $$t"; \
	done; \
	if [ -n "$$failed" ]; then \
	  echo "== findings in:$$failed"; \
	  for t in $$failed; do ls -1 $(FUZZ_BUILD)/findings/$$t/* 2>/dev/null; done; \
	  exit 1; \
	fi; \
	echo "== no findings in $(FUZZ_TARGETS)"

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
