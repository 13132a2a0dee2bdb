#!/usr/bin/env bash
# Every C++ file of the tree follows the project's .clang-format: prints each line that does
# not, and fails. Reads the files on disk (a git checkout or not), build folders left out.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find . \( -path './.*' -o -path './build*' \) -prune -o -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.cxx' -o -name '*.hpp' \
  -o -name '*.hh' \) -print0 | sort -z)
if [ "${#files[@]}" -eq 0 ]; then
  echo "check-format: no C++ files found under $PWD" >&2
  exit 2
fi
clang-format --dry-run -Werror "${files[@]}"
