#!/usr/bin/env bash
# Builds everything and runs every test: first the normal build, then the
# AddressSanitizer/UndefinedBehaviorSanitizer build for the tests that need no window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

# Every C++ file follows the project's .clang-format.
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

# Only platform/ touches host files, and only picture/ includes libjpeg and libexif.
bash scripts/check-layers.sh

jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure --no-tests=error -j"$jobs")

if [ "${TROVIK_SKIP_SANITIZE:-0}" != 1 ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTROVIK_SANITIZE=ON >/dev/null
  # Only the programs of the tests that run here are built: the window tests stay in build/.
  targets=$(cd build-asan && ctest -N -LE 'xvfb|nosan' --show-only=json-v1 | /usr/bin/python3 -c '
import json, os, sys
build = os.path.realpath(".")
names = set()
for test in json.load(sys.stdin)["tests"]:
    for arg in test.get("command", []):
        if os.path.realpath(arg).startswith(build + os.sep):
            names.add(os.path.basename(arg))
print(" ".join(sorted(names)))')
  cmake --build build-asan -j"$jobs" --target $targets
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  (cd build-asan && ctest --output-on-failure --no-tests=error -j"$jobs" -LE 'xvfb|nosan')
fi
