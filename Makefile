# SPDX-License-Identifier: GPL-3.0-or-later
# Velmora: `make run` builds and starts the program, `make test` builds and runs every test.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: deps build run test test-loaded test-sanitize install clean

deps:
	@bash tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/src/ui/velmora

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The tests on a real X server (CTest label x11) again with every core busy, for at most ten
# minutes: they wait for what they need, never for a fixed time, so a slow machine passes them.
test-loaded: build
	QT_QPA_PLATFORM=offscreen bash tools/under-load.sh 600 \
		ctest --test-dir $(BUILD_DIR) --output-on-failure -L x11

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCHMARKS=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)

# The charset reader under libFuzzer for a bounded time, built with clang and the sanitizers.
FUZZ_DIR ?= build-fuzz
.PHONY: fuzz
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DBUILD_TESTING=OFF -DVELMORA_BENCHMARKS=OFF
	cmake --build $(FUZZ_DIR) --target charset_fuzz -j $(JOBS)
	mkdir -p $(FUZZ_DIR)/corpus
	./$(FUZZ_DIR)/fuzz/charset_fuzz -max_total_time=30 -max_len=65536 -timeout=10 $(FUZZ_DIR)/corpus fuzz/corpus
