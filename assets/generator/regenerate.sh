#!/usr/bin/env bash
# Redraws the programs' pictures and the sample photos into assets/, and writes overlays with
# the click areas outlined into assets/generator/overlays/ (not committed) for checking.
#   bash assets/generator/regenerate.sh [build folder] [--pictures-only | --samples-only]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
build=${1:-$source/build-assets}
shift || true
[ -f "$build/build.ninja" ] || [ -f "$build/Makefile" ] ||
  cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build "$build" --target trovik_assetgen -j 2
"$build/bin/trovik_assetgen" "$source/assets" --overlays "$here/overlays" "$@"
