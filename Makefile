# make play : build, then play the game headless
# make test : build a normal, a sanitizer and a Release configuration and run every test in each
# At most 8 jobs: the build machine is shared.
JOBS ?= $(shell n=$$(nproc); [ $$n -gt 8 ] && echo 8 || echo $$n)
BUILD ?= build
ASAN_BUILD ?= build-asan
RELEASE_BUILD ?= build-release

.PHONY: play test deps build build-asan build-release bench clean

deps:
	@bash scripts/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON

$(RELEASE_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

build-release: deps $(RELEASE_BUILD)/CMakeCache.txt
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

play: build
	./$(BUILD)/host/zelvarine --autoplay

test: build build-asan build-release
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600
	cd $(RELEASE_BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest -j $(JOBS) --output-on-failure --timeout 900

bench: build
	./$(BUILD)/bench/zv_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD)
