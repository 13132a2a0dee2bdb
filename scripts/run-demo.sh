#!/usr/bin/env bash
# Builds Trovik and starts the wizard on a working demo setup: a real FTP server and a small
# push page server on 127.0.0.1, the installation settings pointing at them, and the sample
# pictures in the remembered picture folder. Closing the wizard stops the servers.
# With --hand-off there is no FTP server: Send it! hands the wallpaper off on the local network,
# and a phone on the same network gets it by scanning the QR code in the hand-off window.
#
#   bash scripts/run-demo.sh
#   bash scripts/run-demo.sh --hand-off                      # the road without an FTP server
#   KORVEL_PREFIX=$HOME/trovik-try bash scripts/run-demo.sh  # another prefix
#   TROVIK_BUILD_DIR=build-mine bash scripts/run-demo.sh     # another build folder
set -euo pipefail
hand_off=0
case "${1:-}" in
"") ;;
--hand-off) hand_off=1 ;;
*)
  echo "usage: bash scripts/run-demo.sh [--hand-off]" >&2
  exit 2
  ;;
esac
cd "$(dirname "$0")/.."
root=$(pwd)
source tests/support/fixtures/server-port.sh
build="${TROVIK_BUILD_DIR:-build}"

bash scripts/setup.sh
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target Trovik trovik-admin

# The demo keeps its Windows-side state (drives, registry) apart from the user's own.
export KORVEL_PREFIX="${KORVEL_PREFIX:-$root/$build/demo-prefix}"

demo=$(mktemp -d /tmp/trovik-demo.XXXXXX)
server_pids=()
stop_servers() {
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$demo"
}
trap stop_servers EXIT
trap 'exit 130' INT TERM

# Starts one of the test servers in the background and sets the variable named by $2 to the
# port it listens on.
start_server() {
  local name=$1 var=$2 out="$demo/$1.out"
  shift 2
  /usr/bin/python3 "$@" >"$out" 2>"$out.err" &
  server_pids+=("$!")
  read_server_port "$out" "$var" && return 0
  echo "run-demo: the $name server did not start:" >&2
  cat "$out.err" >&2
  return 1
}

# The sample pictures, in a folder of the demo prefix that the wizard opens at step 4 unless
# the user already chose a folder of their own.
put_samples() {
  local samples="$KORVEL_PREFIX/drive_c/Trovik samples" ini="$build/bin/trovik.ini"
  mkdir -p "$samples"
  cp -f assets/samples/*.jpg "$samples"/ 2>/dev/null || true
  if ! grep -qis '^[[:space:]]*path[[:space:]]*=' "$ini"; then
    printf '[image]\r\npath=C:\\Trovik samples\\\r\n' >>"$ini"
  fi
}

if [ "$hand_off" = 1 ]; then
  # No FTP server: the hand-off listens on this machine's local network address.
  "$build/bin/trovik-admin" --clear-ftp --clear-hand-off
  put_samples
  echo "Trovik demo: no FTP server; Send it! shows a QR code for a phone on this network."
  status=0
  "$build/bin/Trovik" || status=$?
  exit "$status"
fi

# A fresh demo account; its password never appears on a command line.
mkdir -p "$demo/ftp"
chmod 700 "$demo"
(umask 077; head -c 18 /dev/urandom | base64 | tr -d '/+=\n' >"$demo/ftp-password")
start_server ftp ftp_port tests/support/fixtures/ftp_server.py \
  --root "$demo/ftp" --user demo --password-file "$demo/ftp-password"
start_server push push_port tests/support/fixtures/pushpage_server.py --ftp-root "$demo/ftp"

# The wizard reads the same password file, which only this account may read; its Windows
# path is on drive Z:, which shows the whole host file system.
winpath() { printf 'Z:%s' "${1//\//\\}"; }
"$build/bin/trovik-admin" \
  --ftp-host 127.0.0.1 --ftp-port "$ftp_port" --ftp-user demo \
  --push-host "127.0.0.1:$push_port" --push-product-id 1001 \
  --maker-page "http://127.0.0.1:$push_port/maker/" \
  --password-file "$(winpath "$demo/ftp-password")"

put_samples

echo "Trovik demo: FTP server on 127.0.0.1:$ftp_port, push page on 127.0.0.1:$push_port"
echo "Walk the six steps; after Send it! the push page shows your wallpaper."
status=0
"$build/bin/Trovik" || status=$?
exit "$status"
