#!/usr/bin/env bash
# Builds everything and runs every test: the format and layer checks, the normal (Release) build,
# the AddressSanitizer/UndefinedBehaviorSanitizer build for the tests that need no window, and the
# ThreadSanitizer build for the card decodes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# Every C++ file follows the project's .clang-format, and the layers' source rules hold; ctest
# runs both again beside the link graph's order (tests/checks), these fail fast before the build.
bash scripts/check-format.sh
bash scripts/check-layers.sh

jobs=$(nproc)

# The programs that the tests chosen by the ctest label options run, in build folder $1: a
# sanitizer build makes only those.
test_programs() {
  local dir=$1
  shift
  (cd "$dir" && ctest -N "$@" --show-only=json-v1) | /usr/bin/python3 -c '
import json, os, sys
build = os.path.realpath(sys.argv[1])
names = set()
for test in json.load(sys.stdin)["tests"]:
    for arg in test.get("command", []):
        if os.path.realpath(arg).startswith(build + os.sep):
            names.add(os.path.basename(arg))
print(" ".join(sorted(names)))' "$dir"
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --no-tests=error -j"$jobs")

# The wizard with its late modules linked the ordinary way (as a packager or a debugger builds
# it), and the tests that load those modules, there.
linked_tests='^test_(WizardQuietStart|PushPage|WizardSound|HandOffWindow|HandOffRoad)$'
cmake -S . -B build-linked -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROVIK_CARRIED_MODULES=OFF >/dev/null
cmake --build build-linked -j"$jobs" --target Trovik $(test_programs build-linked -R "$linked_tests")
(cd build-linked && ctest --output-on-failure --no-tests=error -j"$jobs" -R "$linked_tests")

if [ "${TROVIK_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTROVIK_SANITIZE=ON >/dev/null
  # Only the programs of the tests that run here are built: the window tests stay in build/.
  targets=$(test_programs build-asan -LE 'xvfb|nosan')
  cmake --build build-asan -j"$jobs" --target $targets
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build-asan && ctest --output-on-failure --no-tests=error -j"$jobs" -LE 'xvfb|nosan')
fi

# The threads of the card decodes under ThreadSanitizer: the pool's own tests and the card tests
# that run it (label tsan). Qt is not built for it; tests/tsan.supp names the reports that come
# from inside Qt alone. Any other report fails the run.
if [ "${TROVIK_SKIP_TSAN:-0}" != 1 ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTROVIK_TSAN=ON >/dev/null
  targets=$(test_programs build-tsan -L tsan)
  cmake --build build-tsan -j"$jobs" --target $targets
  export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
  (cd build-tsan && ctest --output-on-failure --no-tests=error -j"$jobs" -L tsan)
fi
