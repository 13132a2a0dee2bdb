#!/usr/bin/env bash
# Runs one test program with a prefix folder of its own, removed afterwards.
set -u
tmp=$(mktemp -d /tmp/trovik-test.XXXXXX)
export KORVEL_PREFIX="$tmp/prefix"
export HOME="$tmp/home"
mkdir -p "$HOME"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
"$@"
rc=$?
rm -rf "$tmp"
exit $rc
