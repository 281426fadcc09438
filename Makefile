# The two commands of the README, plus benchmarks. Everything the project needs
# is installed by scripts/install-deps.
BUILD_DIR ?= build
BENCH_DIR ?= build-bench
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 300
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test deb bench fuzz clean

all: build

deps:
	@./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "kestrova: no graphical display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session, or use $(BUILD_DIR)/cli/kestrova-cli"; \
	  exit 1; \
	fi
	$(BUILD_DIR)/app/kestrova

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Debian package (CPack, dependencies from dpkg-shlibdeps) in $(BUILD_DIR),
# checked by lintian, which must report no error.
deb: build
	cd $(BUILD_DIR) && cpack -G DEB
	lintian --fail-on error $(BUILD_DIR)/kestrova_*.deb

# The engine's benchmarks, then the batch comparison of bench/compare.sh
# (kestrova-cli at --jobs 1 and on every core, with either filter, libjpeg-turbo's
# tools, and the other resizers that are installed), the size target against a
# fixed quality (bench/sizetarget.sh), quality auto's time and memory photo
# by photo at 400, 1200 pixels and full size (bench/autoquality.sh), what it
# gives against fixed qualities judged by butteraugli (bench/autogoals.sh), then the filters' picture
# quality against ImageMagick and vipsthumbnail (bench/quality.sh), and the
# other formats against libheif's decode and vipsthumbnail
# (bench/formats_compare.sh, which runs kestrova-formats-bench), and last the
# hostile files' time and memory (bench/bombs.sh). BENCH_RUNS sets the timed
# runs per command.
BENCH_RUNS ?= 5

bench: deps
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DKESTROVA_BENCH=ON -DKESTROVA_GUI=OFF
	cmake --build $(BENCH_DIR) -j $(JOBS)
	$(BENCH_DIR)/bench/kestrova-bench
	RUNS=$(BENCH_RUNS) bench/compare.sh $(BENCH_DIR)/cli/kestrova-cli
	bench/sizetarget.sh $(BENCH_DIR)/cli/kestrova-cli
	RUNS=$(BENCH_RUNS) bench/sizes.sh $(BENCH_DIR)/cli/kestrova-cli
	bench/autoquality.sh $(BENCH_DIR)/cli/kestrova-cli
	bench/autogoals.sh $(BENCH_DIR)
	bench/quality.sh $(BENCH_DIR)
	RUNS=$(BENCH_RUNS) bench/formats_compare.sh $(BENCH_DIR)
	bench/bombs.sh $(BENCH_DIR)

# Each fuzzing harness for FUZZ_SECONDS (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer); a failing input is kept in tests/regressions/.
fuzz: deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DKESTROVA_FUZZ=ON -DKESTROVA_GUI=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target kestrova-fuzz
	./fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR) build-asan
