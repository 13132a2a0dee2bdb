#!/usr/bin/env bash
# How soon the push page appears after Send it! on the FTP road. The wizard is driven to step 5
# through its window as the whole-road run drives it, against the loopback FTP and push page
# servers; then Send it! is clicked and two times are taken: until the push page window shows,
# and until its page has asked the server for the wallpaper. Every run starts the wizard afresh,
# so every push page is the first of its process, as a user meets it.
#
#   TROVIK_SOURCE_DIR=. TROVIK_BINARY_DIR=build bash bench/startup/bench_pushpage.sh [RUNS [WIZARD]]
#
# WIZARD names another build of the wizard to measure (by default the build's own).
# The last line is: pushpage_window_ms=<median> pushpage_loaded_ms=<median>
name=bench-pushpage
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/e2e/lib.sh"
source "$here/../../tests/e2e/wizard.sh"

runs=${1:-5}
wizard=${2:-$build/bin/Trovik}
[ -x "$wizard" ] || fail "no wizard at $wizard"

now_ms() { echo $(($(date +%s%N) / 1000000)); }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

start_x
start_servers
pictures="$drive_c/Road pictures"
mkdir -p "$pictures"
cp "$src"/assets/samples/{beach,forest,aurora}.jpg "$pictures"/
install_dir=$work/wizard
mkdir -p "$install_dir"
cp "$wizard" "$install_dir/Trovik"
cp "$build/bin/MobilePhone.txt" "$install_dir/"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
windows=() pages=()
for run in $(seq "$runs"); do
  rm -f "$install_dir"/*beach.* "$ftp_root"/*
  : >"$work/out/push.log"
  # Silent, and the pane opening on the pictures' folder.
  printf '[sound]\r\nvolume=0\r\n[image]\r\npath=C:\\Road pictures\\\r\n' >"$install_dir/trovik.ini"
  launch_in "$install_dir" wizard ./Trovik
  wizard_pid=$!
  main=$(await_window "$MAIN_TITLE" "$MAIN_SIZE" 60)
  expect_step "$main" 1
  click "$main" 325 300
  expect_step "$main" 2
  click "$main" "$BRAND_X" "$(list_row_y 11)"
  click_area "$main" "${NEXT[@]}"
  expect_step "$main" 3
  click "$main" "$MODEL_X" "$(list_row_y 3)"
  click_area "$main" "${NEXT[@]}"
  expect_step "$main" 4
  sleep 1.5
  preview_beach "$main"
  wait_until 20 find_export || fail "step 5 made no JPEG"
  # A user looks at the preview before sending it.
  sleep 2

  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove $((X + NEXT[0] + NEXT[2] / 2)) $((Y + NEXT[1] + NEXT[3] / 2))
  sleep 0.1
  start=$(now_ms)
  xdotool click 1
  until window_of 'Get my mobile wallpaper' "$PUSH_SIZE" >/dev/null; do
    [ $(($(now_ms) - start)) -gt 60000 ] && fail "no push page"
    sleep 0.01
  done
  shown=$(now_ms)
  until grep -q "^/wallpaper/" "$work/out/push.log"; do
    [ $(($(now_ms) - start)) -gt 60000 ] && fail "the push page did not load the wallpaper"
    sleep 0.01
  done
  loaded=$(now_ms)
  windows+=($((shown - start)))
  pages+=($((loaded - start)))
  echo "run $run: window $((shown - start)) ms, page $((loaded - start)) ms"
  kill "$wizard_pid"
  wait "$wizard_pid" 2>/dev/null || true
  await_gone "$MAIN_TITLE" "$MAIN_SIZE"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "pushpage_window_ms=$(printf '%s\n' "${windows[@]}" | median)" \
  "pushpage_loaded_ms=$(printf '%s\n' "${pages[@]}" | median)"
