#!/usr/bin/env bash
# Runs one test program with a prefix folder of its own, removed afterwards.
set -u
tmp=$(mktemp -d /tmp/trovik-test.XXXXXX)
export KORVEL_PREFIX="$tmp/prefix"
export HOME="$tmp/home"
mkdir -p "$HOME"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"

xvfb_pid=
stop_x() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}

# A test that asks for real windows gets an X server of its own, so that tests running side by
# side never click into each other's windows. The server picks a free display number itself
# (-displayfd), which cannot race with another test's server starting at the same moment, and
# it is waited for at the end, so that no later server finds its display half shut down.
if [ "${QT_QPA_PLATFORM:-}" = xcb ] && [ -z "${TROVIK_KEEP_DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >"$tmp/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 300); do
    [ -s "$tmp/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -s "$tmp/display" ]; then
    echo "run-isolated: no X server could be started" >&2
    cat "$tmp/xvfb.log" >&2
    stop_x
    rm -rf "$tmp"
    exit 1
  fi
  export DISPLAY=":$(head -1 "$tmp/display")"
fi

"$@"
rc=$?
stop_x
rm -rf "$tmp"
exit $rc
