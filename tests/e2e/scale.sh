#!/usr/bin/env bash
# The programs on a screen of a pixel density SCALE (Qt's QT_SCALE_FACTOR): every window keeps
# its logical size and round shape, shows the picture drawn for that density (the 2x pictures,
# scaled down between 1 and 2), and its click areas stay under their drawn buttons. At 2 the
# drawn words must carry clearly more detail than the 1x picture blown up; at 1 the windows show
# the 1x pictures unchanged. The road: the installer, steps 1 to 5 by keyboard, a message, Exit,
# the uninstaller.
#
#   TROVIK_SOURCE_DIR=. TROVIK_BINARY_DIR=build bash tests/e2e/scale.sh SCALE
#   TROVIK_SCREENSHOTS=1 ...   keeps the installer and steps 1 and 5 as
#                              docs/screenshots/scale<SCALE>-*.png
scale=${1:?usage: scale.sh SCALE}
name=scale$scale
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wizard.sh"

need_package
start_x 2000x1800
export QT_SCALE_FACTOR=$scale QT_ENABLE_HIGHDPI_SCALING=1
unset QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR

# A logical length, or a size WxH, in the screen's pixels, rounded as Qt rounds them.
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
device_size() { echo "$(px "${1%x*}")x$(px "${1#*x}")"; }

# The picture file $1 (assets/…/name.png) as this screen should show it, over the black of the
# X server's root window, in $2; shown $picture_x logical pixels from the window's left edge.
picture_x=0
expected() {
  local file=$1 out=$2 size
  size=$(identify -format '%wx%h' "$src/$file")
  if [ "$scale" = 1 ]; then
    convert "$src/$file" -background black -flatten "$out"
  else
    convert "${src}/${file%.png}@2x.png" -filter Triangle -resize "$(device_size "$size")!" \
      -background black -flatten "$out"
  fi
  [ "$picture_x" = 0 ] || convert "$out" -background black -splice "$(px "$picture_x")x0" "$out"
}

# Crops a logical place "left top width height" of picture $1 at this scale into $2.
crop_logical() {
  convert "$1" -crop "$(px "$5")x$(px "$6")+$(px "$3")+$(px "$4")" +repage "$2"
}

# The window $1 shows the picture $2 in the logical place $3..$6 (its own coordinates): at most
# 2 per cent of the pixels differ by more than a little.
shows_picture() {
  local w=$1 file=$2 d
  expected "$file" "$work/want.png"
  grab "$w" "$work/got.png"
  crop_logical "$work/want.png" "$work/want-part.png" "${@:3}"
  crop_logical "$work/got.png" "$work/got-part.png" "${@:3}"
  d=$(differ_percent "$work/got-part.png" "$work/want-part.png")
  [ "$d" -le 2 ]
}
expect_picture() {
  wait_for 15 shows_picture "$@" ||
    fail "the window does not show $2 at scale $scale ($(differ_percent "$work/got-part.png" "$work/want-part.png")% differ)"
}

# Detail of a picture: the mean difference between it and a blurred copy of it.
detail() {
  convert "$1" -colorspace Gray \( +clone -blur 0x1.5 \) -compose difference -composite \
    -format '%[fx:mean*10000]' info: | cut -d. -f1
}

# At 2, the drawn words in the logical place $3..$6 of window $1 carry clearly more detail
# (a third more) than the same place of the 1x picture $2 blown up to the screen's pixels.
expect_sharp() {
  local w=$1 file=$2 sharp blurred
  [ "$scale" = 2 ] || return 0
  grab "$w" "$work/got.png"
  crop_logical "$work/got.png" "$work/got-text.png" "${@:3}"
  convert "$src/$file" -background black -flatten -filter Triangle -resize 200% "$work/blown.png"
  crop_logical "$work/blown.png" "$work/blown-text.png" "${@:3}"
  sharp=$(detail "$work/got-text.png")
  blurred=$(detail "$work/blown-text.png")
  note "detail of $file's words: $sharp on screen, $blurred blown up"
  [ "$sharp" -ge $((blurred * 4 / 3)) ] || fail "the words of $file are no sharper than the 1x picture blown up ($sharp against $blurred)"
}

keep() { keep_screenshot "scale$scale" "$@"; }

hand_off_with_road_pictures

# ---- The installer: its size, its picture, its words; GO! clicked where it is drawn -------
launch install "$dist/Install"
inst=$(await_window Install "$(device_size "$INSTALL_SIZE")")
expect_picture "$inst" assets/install/start.png 0 0 400 400
expect_sharp "$inst" assets/install/start.png 60 80 280 40   # the heading
keep "$inst" installer
click "$inst" "$(px $((INSTALL_GO[0] + INSTALL_GO[2] / 2)))" "$(px $((INSTALL_GO[1] + INSTALL_GO[3] / 2)))"
install_dir="$drive_c/Program Files/Korvel Software/Trovik"
wait_for 30 test -f "$install_dir/trovik.ini" -o -f "$install_dir/MobilePhone.txt" ||
  fail "GO! clicked where it is drawn did not install"
expect_picture "$inst" assets/install/done.png 0 0 400 400
key "$inst" Return                                  # LET'S START!
await_gone Install "$(device_size "$INSTALL_SIZE")"

# ---- The wizard: step 1, its click area, then by keyboard to step 5 ------------------------
main=$(await_window "$MAIN_TITLE" "$(device_size "$MAIN_SIZE")" 60)
expect_picture "$main" assets/wizard/step1.png 0 0 650 650
expect_sharp "$main" assets/wizard/step1.png "${NEXT[@]}"
keep "$main" step1
click "$main" "$(px $((NEXT[0] + NEXT[2] / 2)))" "$(px $((NEXT[1] + NEXT[3] / 2)))"
expect_picture "$main" assets/wizard/step2.png 100 90 460 146
key "$main" Return                                  # nothing chosen: the brand message
msg=$(await_window "$MESSAGE_TITLE" "$(device_size "$MESSAGE_SIZE")" 30)
expect_picture "$msg" assets/wizard/message_brand.png 40 30 160 110
expect_sharp "$msg" assets/wizard/message_brand.png 40 66 160 80
key "$msg" Return
await_gone "$MESSAGE_TITLE" "$(device_size "$MESSAGE_SIZE")"
key "$main" Down
xdotool key --delay 60 --repeat 11 Down             # Nokia
key "$main" Return
expect_picture "$main" assets/wizard/step3.png 100 90 460 146
key "$main" Down Down Down Down Return
expect_picture "$main" assets/wizard/step4.png 100 90 460 100
await_still "$main"                                 # the folder tree is filled
key "$main" R o a d
await_still "$main"
grab "$main" "$work/before.png"
key "$main" Return
await_change "$main" "$work/before.png"             # the pane shows the folder's cards
await_still "$main"
key "$main" Tab
grab "$main" "$work/before.png"
key "$main" Right Right space
await_change "$main" "$work/before.png"             # the third card is selected
key "$main" Return
expect_picture "$main" assets/wizard/step5.png 100 40 460 120
expect_sharp "$main" assets/wizard/step5.png "${NEXT[@]}"
keep "$main" step5
click "$main" "$(px $((EXIT[0] + EXIT[2] / 2)))" "$(px $((EXIT[1] + EXIT[3] / 2)))"
await_gone "$MAIN_TITLE" "$(device_size "$MAIN_SIZE")"

# ---- The uninstaller, its picture one logical pixel in from the left -----------------------
launch_in "$install_dir" uninstall ./Uninstall.exe
un=$(await_window UnInstall "$(device_size "$UNINSTALL_SIZE")" 60)
picture_x=1
expect_picture "$un" assets/uninstall/question.png 60 60 280 280
expect_sharp "$un" assets/uninstall/question.png 60 80 280 40
note "passed"
