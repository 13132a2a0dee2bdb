#!/usr/bin/env bash
# Runs one test program with a prefix folder of its own, removed afterwards.
set -u
tmp=$(mktemp -d /tmp/trovik-test.XXXXXX)
export KORVEL_PREFIX="$tmp/prefix"
export HOME="$tmp/home"
mkdir -p "$HOME"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

source "$(dirname "$0")/private-x.sh"

# A test that asks for real windows gets an X server of its own, so that tests running side by
# side never click into each other's windows.
if [ "${QT_QPA_PLATFORM:-}" = xcb ] && [ -z "${TROVIK_KEEP_DISPLAY:-}" ]; then
  if ! start_private_x "$tmp"; then
    echo "run-isolated: no X server could be started" >&2
    cat "$tmp/xvfb.log" >&2
    rm -rf "$tmp"
    exit 1
  fi
fi

"$@"
rc=$?
stop_private_x
rm -rf "$tmp"
exit $rc
