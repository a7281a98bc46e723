# Trickbox: every set-up step a fresh Debian 12 machine needs lives here.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN      ?= build-asan
TSAN      ?= build-tsan
RELEASE   ?= build-release
FUZZ      ?= build-fuzz
FUZZ_TIME ?= 180
FUZZ_TARGETS ?= template_reader csv_reader sheet_reader json_reader save_reader prefs_reader catalog_reader skeleton_reader settings_reader commandline_reader
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
RUN_ARGS  ?=

PACKAGES := g++ cmake ninja-build make pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            nlohmann-json3-dev libsimdjson-dev libfmt-dev libstb-dev clang-format ccache \
            libcurl4-openssl-dev libcpp-httplib-dev \
            libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev librsvg2-dev fonts-dejavu-core xvfb xauth xdotool

.PHONY: all deps fuzz-deps build run test bench sanitize tsan fuzz format clean

all: build

# Installs only the packages that are missing; does nothing when all are there.
deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

$(BUILD)/build.ninja $(BUILD)/Makefile: | deps
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# In a window when a display is there; headless, the first world played by its solution scripts
# from a new game, in a data folder made afresh each time ($(BUILD)/play-world), with one picture
# a level in its screenshots/.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./$(BUILD)/trickbox $(RUN_ARGS); \
	else rm -rf $(BUILD)/play-world && \
	  ./$(BUILD)/trickbox --headless --play-world --data-dir $(BUILD)/play-world $(RUN_ARGS); fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(RELEASE) $(GENERATOR) -DCMAKE_BUILD_TYPE=Release -DTRICKBOX_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)
	@for b in $(RELEASE)/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || exit 1; done

sanitize: deps
	cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTRICKBOX_SANITIZE=ON -DTRICKBOX_BENCH=OFF
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)

tsan: deps
	cmake -S . -B $(TSAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTRICKBOX_TSAN=ON -DTRICKBOX_BENCH=OFF
	cmake --build $(TSAN) -j $(JOBS) --target tests_bus tests_engine
	cd $(TSAN) && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -j $(JOBS) -L bus
	TSAN_OPTIONS=halt_on_error=1 $(TSAN)/tests_engine --gtest_brief=1 --gtest_filter='AsyncChannel*:AsyncMulticast*'

# libFuzzer targets (clang); not part of make test.
fuzz-deps: deps
	@for p in clang libclang-rt-14-dev; do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then SUDO=""; else SUDO=sudo; fi; \
	  $$SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $$SUDO apt-get install -y -qq $$missing; \
	fi

fuzz: fuzz-deps
	CXX=clang++ cmake -S . -B $(FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRICKBOX_FUZZ=ON -DTRICKBOX_TESTS=OFF -DTRICKBOX_BENCH=OFF
	cmake --build $(FUZZ) -j $(JOBS) $(addprefix --target fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ)/corpus/$$t; \
	  echo "fuzz_$$t for $(FUZZ_TIME) s"; \
	  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    ./$(FUZZ)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_TIME) -max_len=16384 -timeout=10 \
	    -dict=fuzz/$${t%_reader}.dict $(FUZZ)/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

format:
	find engine framework data levelflow services ads game bus app tests bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null \
	  | xargs -r clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(RELEASE) $(FUZZ)
