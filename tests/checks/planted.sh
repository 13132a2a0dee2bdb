#!/usr/bin/env bash
# The layer checks catch what they claim: in a scratch copy of the tree (no git checkout), each
# planted line fails the check named, with its file and line; the copy as it is passes; a copy
# missing a folder fails loudly.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/trovik-planted.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
tar -C "$src" --exclude='./.*' --exclude='./build*' -cf - . | tar -C "$scratch" -xf -
failed=0

bash "$scratch/scripts/check-layers.sh" >/dev/null || { echo "the unplanted copy fails" >&2; exit 1; }

# Each case: the file (relative to the tree), the line planted at its end, the check.
cases=(
  'main/UMain_Keyboard.cpp|void P() { QFile::remove("x"); }|check-layers.sh'
  'main/UMain_Keyboard.cpp|void P() { std::remove("x"); }|check-layers.sh'
  'main/UMain_Keyboard.cpp|void P() { ::unlink("x"); }|check-layers.sh'
  'main/UMain_Keyboard.cpp|namespace stdfs = std::filesystem; void P() { stdfs::remove_all("x"); }|check-layers.sh'
  'main/UMain_Keyboard.cpp|using namespace std::filesystem; void P() { remove_all("x"); }|check-layers.sh'
  'main/UMain_Keyboard.cpp|void P() { QDir("x").removeRecursively(); }|check-layers.sh'
  'main/UMain_Keyboard.cpp|void P() { QSaveFile file("x"); }|check-layers.sh'
  'main/Planted.cc|int P() { return ::open("x", 0); }|check-layers.sh'
  'main/Planted.hpp|#include <QTcpServer>|check-layers.sh'
  'tools/catalogue/main.cpp|void P() { std::rename("a", "b"); }|check-layers.sh'
  'settings/InstallationSettings.cpp|void P() { QUdpSocket socket; }|check-layers.sh'
  'picture/CMakeLists.txt|target_link_libraries(trovik_picture PUBLIC trovik_browser)|check-link-layers.py'
  'settings/CMakeLists.txt|target_link_libraries(trovik_settings PRIVATE Qt6::Widgets)|check-link-layers.py'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line check <<<"$c"
  target=$scratch/$file
  existed=0
  [ -e "$target" ] && existed=1 && cp "$target" "$target.orig"
  printf '%s\n' "$line" >>"$target"
  at="$file:$(wc -l <"$target")"
  if out=$(cd "$scratch" && if [[ $check == *.py ]]; then python3 "scripts/$check"; else bash "scripts/$check"; fi 2>&1); then
    echo "not caught by $check: $line" >&2
    failed=1
  elif ! grep -F "$at" <<<"$out" >/dev/null; then
    echo "caught by $check but not at $at: $line" >&2
    echo "$out" >&2
    failed=1
  fi
  if [ "$existed" = 1 ]; then mv "$target.orig" "$target"; else rm "$target"; fi
done

rm -rf "$scratch/tools"
if bash "$scratch/scripts/check-layers.sh" 2>/dev/null; then
  echo "a tree without tools/ passes" >&2
  failed=1
fi
exit "$failed"
