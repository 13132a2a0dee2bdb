#!/usr/bin/env bash
# The whole road by keyboard alone, and what a screen reader reads on it. xdotool types keys
# and never moves or clicks the mouse: the installer's GO! and LET'S START!, a brand and a
# model from their lists, the third card of a folder, step 5 (where Enter sends nothing), Send
# it! on the hand-off road (the phone's download is the export), step 6, Exit and the
# uninstaller's Yes and Exit. At every stop the accessibility tree, read through AT-SPI as a
# screen reader reads it, is checked against a11y_table.txt.
#
#   TROVIK_SOURCE_DIR=. TROVIK_BINARY_DIR=build bash tests/e2e/keyboard.sh
#   TROVIK_SCREENSHOTS=1 ...   keeps the focus mark on a drawn button, the brand list, a card
#                              and the message window in docs/screenshots/
# A session bus of its own, with the accessibility bus on it, as a desktop session has.
if [ -z "${TROVIK_KEYBOARD_BUS:-}" ]; then
  TROVIK_KEYBOARD_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi
name=keyboard
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wizard.sh"

need_package

start_x
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/out/at-spi.out" 2>&1 &
bg_pids+=("$!")
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Checks what the screen reader reads at one stop of the road.
reads() {
  local program=$1 stop=$2
  note "the screen reader at $stop"
  /usr/bin/python3 "$here/a11y_check.py" "$program" "$here/a11y_table.txt" "$stop" \
    >"$work/out/a11y-$stop.txt" 2>&1 || { cat "$work/out/a11y-$stop.txt" >&2; fail "what the screen reader reads at $stop"; }
}

# The control at $2 ("left top width height") of window $1 shows a focus mark: with the focus
# on it, its place differs clearly from its place with the focus on the next control (Tab),
# whether or not an entry is selected. The focus goes back to the control, and its place looks
# as before. The window's picture is settled first: what the last input did is drawn.
place_differs() {
  grab "$1" "$work/list-now.png"
  convert "$work/list-now.png" -crop "$2" +repage "$work/list-now-part.png"
  d=$(differ_percent "$work/list-focused-part.png" "$work/list-now-part.png")
  [ "$d" "$3" 2 ]
}
shows_focus() {
  local w=$1 place="$4x$5+$2+$3" d
  await_still "$w"
  grab "$w" "$work/list-focused.png"
  convert "$work/list-focused.png" -crop "$place" +repage "$work/list-focused-part.png"
  key "$w" Tab
  wait_for 10 place_differs "$w" "$place" -ge || true
  note "the control's place with and without the focus: $d% differ"
  [ "$d" -ge 2 ] || fail "the control at $place shows no focus mark ($d% differ)"
  key "$w" shift+Tab
  wait_for 10 place_differs "$w" "$place" -lt || fail "the focus did not come back to $place"
}
BRAND_LIST=(232 244 185 217)
MODEL_LIST=(209 244 222 217)
FOLDER_TREE=(105 239 207 256)
DRIVE_BOX=(303 210 153 22)

# Keeps a picture of the window as docs/screenshots/keyboard-<what>.png when asked to.
keep() { keep_screenshot "keyboard" "$@"; }

# No FTP server: Send it! hands the wallpaper off on the local network.
hand_off_with_road_pictures

# ---- Installing: Tab to GO!, Enter; then Enter on LET'S START! ----------------------------
launch install "$dist/Install"
inst=$(await_window Install "$INSTALL_SIZE")
reads install install-start
key "$inst" Tab Tab Return
install_dir="$drive_c/Program Files/Korvel Software/Trovik"
for f in Trovik.exe Uninstall.exe MobilePhone.txt TrovikSND.mp3; do
  wait_for 20 test -f "$install_dir/$f" || fail "the installer did not copy $f"
done
expect_asset "$inst" install/done.png
reads install install-done
key "$inst" Return
await_gone Install "$INSTALL_SIZE"

# ---- The wizard: the start picture, a brand and a model ----------------------------------
main=$(await_window "$MAIN_TITLE" "$MAIN_SIZE" 60)
expect_step "$main" 1
reads trovik step1
key "$main" Return
expect_step "$main" 2
reads trovik step2
shows_focus "$main" "${BRAND_LIST[@]}"       # a first run: no brand selected yet
keep "$main" list
key "$main" Return                               # nothing chosen: the brand message
msg=$(await_window "$MESSAGE_TITLE" "$MESSAGE_SIZE" 30)
[ "$(which_message "$msg")" = brand ] || fail "not the brand message"
reads trovik message-brand
keep "$msg" message
key "$msg" Return
await_gone "$MESSAGE_TITLE" "$MESSAGE_SIZE"
key "$main" Down                                 # the first brand
xdotool key --delay 60 --repeat 16 Down          # down to Nokia, the seventeenth
key "$main" Return
expect_step "$main" 3
reads trovik step3
shows_focus "$main" "${MODEL_LIST[@]}"
key "$main" Down Down Down Down Return           # the fourth model
expect_step "$main" 4

# ---- The picture: the folder by its name in the tree, then the third card ----------------
shows_focus "$main" "${FOLDER_TREE[@]}"          # the tree has the focus, the drive's root row
key "$main" shift+Tab                            # the drive selector
shows_focus "$main" "${DRIVE_BOX[@]}"
key "$main" Tab
key "$main" R o a d                              # the tree has the focus: its Road pictures row
await_still "$main"
grab "$main" "$work/before.png"
key "$main" Return
await_change "$main" "$work/before.png"           # the pane shows the folder's cards
await_still "$main"
key "$main" Tab                                  # on to the cards
key "$main" Return                               # no card chosen: the image message, as Next
msg=$(await_window "$MESSAGE_TITLE" "$MESSAGE_SIZE" 30)
[ "$(which_message "$msg")" = image ] || fail "Enter with no card chosen did not show the image message"
key "$msg" Return
await_gone "$MESSAGE_TITLE" "$MESSAGE_SIZE"
expect_step "$main" 4
grab "$main" "$work/before.png"
key "$main" Right Right space
await_change "$main" "$work/before.png"           # the third card is selected
await_still "$main"
reads trovik step4
keep "$main" card
key "$main" Return
expect_step "$main" 5
export_jpg=
find_forest() {
  export_jpg=$(find "$install_dir" -maxdepth 1 -name '*forest.jpg' | head -1)
  [ -n "$export_jpg" ]
}
wait_for 20 find_forest || fail "step 5 made no JPEG of the third card, forest.jpg"
reads trovik step5

# ---- The screen reader chooses "Fill the screen": the wallpaper is made again ------------
white_sum=$(md5sum <"$export_jpg")
state=$(/usr/bin/python3 "$here/a11y_check.py" trovik --press "radio button" "Fill the screen")
[ "$state" = checked ] || fail "Fill the screen is not checked after its action: $state"
refilled() {
  find_forest && [ "$(md5sum <"$export_jpg")" != "$white_sum" ]
}
wait_for 20 refilled || fail "choosing Fill the screen made no new wallpaper"

# ---- Enter at step 5 sends nothing; Tab past the three fits and Back reaches Send it! ------
# The Tab after Enter moves the focus to the first fit: once that is drawn, Enter was handled.
await_still "$main"
grab "$main" "$work/before.png"
key "$main" Return Tab
await_change "$main" "$work/before.png"
window_gone 'Get my mobile wallpaper' "$PUSH_SIZE" || fail "Enter at step 5 sent the wallpaper"
expect_step "$main" 5
key "$main" Tab Tab Tab Tab
keep "$main" button
key "$main" Return
handoff=$(await_window 'Get my mobile wallpaper' "$PUSH_SIZE" 60)
reads trovik handoff-waiting
# The address as the screen reader reads it is the one the phone downloads from.
url=$(/usr/bin/python3 "$here/a11y_check.py" trovik --text dialog | sed -n 2p | sed 's/^.*: //')
[[ "$url" =~ ^http://127\.0\.0\.1:[0-9]+/[0-9a-f]{32}/ ]] || fail "the window reads no address: $url"
download_like_a_phone "$url" "$work/download.jpg"
cmp "$work/download.jpg" "$export_jpg" || fail "the download differs from the export"
reads trovik handoff-received
key "$handoff" Escape
await_gone 'Get my mobile wallpaper' "$PUSH_SIZE"
expect_step "$main" 6
reads trovik step6

# ---- Exit: Shift+Tab from Do it Again! ------------------------------------------------
key "$main" shift+Tab Return
await_gone "$MAIN_TITLE" "$MAIN_SIZE"
ls "$install_dir" | grep -iE '\.(bmp|jpg)$' >/dev/null && fail "closing left export files: $(ls "$install_dir")"
tr -d '\r' <"$install_dir/trovik.ini" | grep -i '^path=C:\\Road pictures\\$' >/dev/null ||
  fail "trovik.ini does not remember the folder"

# ---- Uninstalling: Tab to Yes, Enter; then Enter on Exit ----------------------------------
launch_in "$install_dir" uninstall ./Uninstall.exe
un=$(await_window UnInstall "$UNINSTALL_SIZE" 60)
reads uninstall uninstall-question
key "$un" Tab Return
wait_for 20 test ! -e "$install_dir" || fail "the install folder is still there: $(ls "$install_dir")"
reads uninstall uninstall-farewell
key "$un" Return
await_gone UnInstall "$UNINSTALL_SIZE"
test ! -e "$drive_c/users/$(id -un)/Desktop/Trovik.lnk" || fail "the desktop shortcut is still there"
test ! -e "$drive_c/users/$(id -un)/Start Menu/Programs/Korvel software" || fail "the program group is still there"
test ! -e "$drive_c/TEMP/Uninstall.ini" || fail "the hand-off file is still there"
note "passed"
