#!/usr/bin/env bash
# Pictures of the model lists at step 3 as a user sees them, to look at after a change to the
# catalogue: the first rows of Samsung's list, its Galaxy Z flips and folds (each screen an entry
# of its own), Tecno's list and Google's Pixel folds, the longest names. The wizard is installed from the package and driven by keys.
#
#   TROVIK_SOURCE_DIR=. TROVIK_BINARY_DIR=build bash tests/e2e/catalogue_lists.sh
#   TROVIK_SCREENSHOTS=1 ...   keeps the pictures as docs/screenshots/catalogue-*.png
name=catalogue
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wizard.sh"

need_package
start_x

keep() {
  await_still "$1"
  grab "$1" "$work/catalogue-$2.png"
  [ "${TROVIK_SCREENSHOTS:-0}" = 1 ] || return 0
  mkdir -p "$src/docs/screenshots"
  cp "$work/catalogue-$2.png" "$src/docs/screenshots/catalogue-$2.png"
}

launch install "$dist/Install"
inst=$(await_window Install "$INSTALL_SIZE")
key "$inst" Tab Tab Return
install_dir="$drive_c/Program Files/Korvel Software/Trovik"
wait_for 20 test -f "$install_dir/MobilePhone.txt" || fail "the installer did not copy the catalogue"
expect_asset "$inst" install/done.png # LET'S START!
key "$inst" Return
await_gone Install "$INSTALL_SIZE"

main=$(await_window "$MAIN_TITLE" "$MAIN_SIZE" 60)
expect_step "$main" 1
key "$main" Return
expect_step "$main" 2

# Picks the brand at a place of the sorted brand list (0-based) and goes on to step 3.
choose_brand() {
  key "$main" Down Home # the first Down gives a list with no current row one
  [ "$1" -gt 0 ] && xdotool key --delay 40 --repeat "$1" Down
  key "$main" Return
  expect_step "$main" 3
}

# The brand list as the wizard sorts it (letter case ignored): Samsung is the 23rd, Tecno the
# 29th, after TCL.
choose_brand 22
key "$main" Home
keep "$main" samsung
# The sixteen GT- and SGH- models and the brand's own line come after the Galaxy Z entries.
key "$main" End
xdotool key --delay 20 --repeat 29 Up
keep "$main" samsung-folds
xdotool key --delay 20 --repeat 12 Up
keep "$main" samsung-flips
click_area "$main" "${BACK[@]}"
expect_step "$main" 2
choose_brand 28
key "$main" Down Home
keep "$main" tecno
# The longest names of the catalogue, Google's Pixel folds, must fit the list's width too.
click_area "$main" "${BACK[@]}"
expect_step "$main" 2
choose_brand 5
key "$main" Down Home
xdotool key --delay 20 --repeat 16 Down
keep "$main" google
note "pictures in $work"
