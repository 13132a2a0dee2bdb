# A private X server for one test run, sourced by tests/run-isolated.sh and tests/e2e/lib.sh.
#
#   start_private_x FOLDER [WxH]  starts Xvfb (1280x1024 unless told), exports DISPLAY; its log
#                                 goes to FOLDER/xvfb.log
#   stop_private_x           stops it and waits for it to end
#
# The server picks a free display number itself (-displayfd). It never resets (-noreset): an X
# server whose last client has left starts afresh, and a program connecting in that moment is
# turned away ("could not connect to display"). That is exactly when the installer starts the
# wizard and quits.

private_x_pid=

start_private_x() {
  local folder=$1 size=${2:-1280x1024} tries
  Xvfb -displayfd 3 -noreset -screen 0 "${size}x24" -nolisten tcp 3>"$folder/display" \
    >"$folder/xvfb.log" 2>&1 &
  private_x_pid=$!
  for tries in $(seq 300); do
    [ -s "$folder/display" ] && break
    kill -0 "$private_x_pid" 2>/dev/null || break
    sleep 0.1
  done
  if ! [ -s "$folder/display" ]; then
    stop_private_x
    return 1
  fi
  export DISPLAY=":$(head -1 "$folder/display")"
}

stop_private_x() {
  [ -n "$private_x_pid" ] || return 0
  kill "$private_x_pid" 2>/dev/null || true
  wait "$private_x_pid" 2>/dev/null || true
  private_x_pid=
}
