# Places of the programs' click areas and live controls (client coordinates, left top width
# height), and helpers that tell which step or message picture a window shows. Sourced after
# lib.sh.

# The package that the whole-program runs install: the installer beside its Data folder.
dist=$build/dist
need_package() {
  [ -x "$dist/Install" ] && [ -f "$dist/Data/Trovik.Exe" ] ||
    fail "the package is not built: cmake --build $build --target dist"
}

MAIN_SIZE=660x685
MESSAGE_SIZE=241x249
INSTALL_SIZE=402x402
UNINSTALL_SIZE=401x409
PUSH_SIZE=311x530
MAIN_TITLE='Trovik'
# Windows without a title of their own carry the program's name.
MESSAGE_TITLE='Trovik(\.exe|\.Exe)?'

NEXT=(232 528 177 57)
BACK=(104 504 60 38)
EXIT=(492 504 45 42)
DO_IT_AGAIN=(64 248 521 177)
MESSAGE_OK=(88 152 65 41)
INSTALL_GO=(232 216 57 65)
INSTALL_START=(96 168 225 65)
UNINSTALL_YES=(232 216 57 33)
UNINSTALL_EXIT=(136 260 49 33)

# The brand and model lists: the centre of row i (0-based) as shown from the top.
LIST_ROW0_Y=252
LIST_ROW_H=16
list_row_y() { echo $((LIST_ROW0_Y + $1 * LIST_ROW_H)); }
BRAND_X=280
MODEL_X=260

# The step picture the main window shows: the best match of its heading band against the six
# step pictures (the live controls lie mostly below the band).
STEP_BAND=460x146+100+90
which_step() {
  local w=$1 best=0 least=101 n d
  for n in 1 2 3 4 5 6; do
    [ -f "$work/step$n-band.png" ] && continue
    convert "$src/assets/wizard/step$n.png" -background black -flatten -crop "$STEP_BAND" \
      +repage "$work/step$n-band.png"
  done
  grab "$w" "$work/which.png"
  convert "$work/which.png" -crop "$STEP_BAND" +repage "$work/which-band.png"
  for n in 1 2 3 4 5 6; do
    d=$(differ_percent "$work/which-band.png" "$work/step$n-band.png")
    if [ "$d" -lt "$least" ]; then least=$d; best=$n; fi
  done
  echo "$best"
}

# The window shows the picture $2 (under assets/) whole: at most 2 per cent of its pixels
# differ by more than a little.
shows_asset() {
  convert "$src/assets/$2" -background black -flatten "$work/asset-want.png"
  grab "$1" "$work/asset-got.png"
  convert "$work/asset-got.png" -crop "$(identify -format '%wx%h' "$work/asset-want.png")+0+0" \
    +repage "$work/asset-got.png"
  [ "$(differ_percent "$work/asset-got.png" "$work/asset-want.png")" -le 2 ]
}
expect_asset() {
  wait_for "${3:-20}" shows_asset "$1" "$2" || fail "the window does not show $2"
}

shows_step() { [ "$(which_step "$1")" = "$2" ]; }
expect_step() {
  local w=$1 want=$2
  wait_for "${3:-30}" shows_step "$w" "$want" ||
    fail "the wizard shows step $(which_step "$w") where step $want was expected"
}

# The message picture on screen (brand, model, image or internet), judged by its text area.
which_message() {
  local w=$1 m d
  grab "$w" "$work/msg.png"
  convert "$work/msg.png" -crop 140x100+50+60 +repage "$work/msg-text.png"
  for m in brand model image internet; do
    convert "$src/assets/wizard/message_$m.png" -crop 140x100+50+60 +repage "$work/msg-want.png"
    d=$(differ_percent "$work/msg-text.png" "$work/msg-want.png")
    if [ "$d" -lt 3 ]; then echo "$m"; return 0; fi
  done
  echo unknown
}

# Waits for the message window, checks which message it shows and answers OK!.
expect_message() {
  local want=$1 shotname=${2:-} w got
  w=$(await_window "$MESSAGE_TITLE" "$MESSAGE_SIZE" 60)
  got=$(which_message "$w")
  [ "$got" = "$want" ] || fail "message \"$got\" shown where \"$want\" was expected"
  [ -n "$shotname" ] && shot "$w" "$shotname"
  click_area "$w" "${MESSAGE_OK[@]}"
  await_gone "$MESSAGE_TITLE" "$MESSAGE_SIZE"
}

no_message() { ! window_of "$MESSAGE_TITLE" "$MESSAGE_SIZE" >/dev/null; }

# At step 4 with C:\Road pictures open: clicks the card beach.jpg and goes on to step 5.
preview_beach() {
  click "$1" 477 296
  click_area "$1" "${NEXT[@]}"
  expect_step "$1" 5
}

# Sets export_jpg to the JPEG of beach.jpg that step 5 exported into the install folder.
find_export() {
  export_jpg=$(find "$install_dir" -maxdepth 1 -name '*beach.jpg' | head -1)
  [ -n "$export_jpg" ]
}

# What a phone does with the hand-off's address: it opens the page, then the wallpaper that the
# page shows, at the address the page gives. $1: the page's address, $2: where the wallpaper goes.
download_like_a_phone() {
  local page picture
  page=$(curl -sS --max-time 20 "$1") || fail "curl could not open the phone's page"
  picture=$(sed -nE 's/.*<img id="wallpaper" src="([^"]+)".*/\1/p' <<<"$page")
  [ -n "$picture" ] || fail "the phone's page shows no wallpaper"
  curl -sS --max-time 20 -o "$2" "$1$picture" || fail "curl could not download the wallpaper"
}
