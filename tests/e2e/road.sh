#!/usr/bin/env bash
# One wallpaper's whole road through the real programs, driven as a user drives them: the
# package is installed through the installer's window, the wizard's six steps are clicked
# through, the wallpaper reaches a loopback FTP server, the wizard is started again as its
# shortcut starts it, and the uninstaller's two runs remove the installation.
#
#   TROVIK_SOURCE_DIR=. TROVIK_BINARY_DIR=build bash tests/e2e/road.sh
#   TROVIK_SCREENSHOTS=1 ...   also keeps a picture of every step in docs/screenshots/
name=road
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/wizard.sh"

need_package

start_x
start_servers

# The user's own pictures, in a folder on drive C, and a file of the user's own on the desktop.
pictures="$drive_c/Road pictures"
mkdir -p "$pictures"
cp "$src"/assets/samples/{beach,forest,aurora}.jpg "$pictures"/
(cd "$pictures" && sha256sum ./*) >"$work/pictures.sum"

# ---- Installing: GO!, then LET'S START! --------------------------------------------------
note "Installing: GO!, then LET'S START!"
launch install "$dist/Install"
inst=$(await_window Install "$INSTALL_SIZE")
shot "$inst" installer
click_area "$inst" "${INSTALL_GO[@]}"
install_dir="$drive_c/Program Files/Korvel Software/Trovik"
for f in Trovik.exe Uninstall.exe MobilePhone.txt TrovikSND.mp3; do
  wait_for 20 test -f "$install_dir/$f" || fail "the installer did not copy $f"
done
cmp -s "$dist/Data/Trovik.Exe" "$install_dir/Trovik.exe" || fail "Trovik.exe differs from the package's"
links=("$drive_c/users/$(id -un)/Desktop/Trovik.lnk"
  "$drive_c/users/$(id -un)/Start Menu/Programs/Korvel software/Trovik/Trovik.lnk"
  "$drive_c/users/$(id -un)/Start Menu/Programs/Korvel software/Trovik/Uninstall.lnk")
for l in "${links[@]}"; do wait_for 10 test -f "$l" || fail "no shortcut $l"; done
lnkinfo "${links[0]}" | grep -i 'Working directory.*Korvel Software\\Trovik' >/dev/null ||
  fail "the desktop shortcut does not start in the install folder"
expect_asset "$inst" install/done.png                  # LET'S START!
shot "$inst" installed
click_area "$inst" "${INSTALL_START[@]}"
await_gone Install "$INSTALL_SIZE"

# ---- The wizard, started by the installer ---------------------------------------------------
note "The wizard, started by the installer"
main=$(await_window "$MAIN_TITLE" "$MAIN_SIZE" 60)
expect_step "$main" 1
shot "$main" start
click "$main" 325 300                              # the start picture
expect_step "$main" 2
brand_row=9                                        # Huawei, with a few screenfuls of models
grab "$main" "$work/before.png"
click "$main" "$BRAND_X" "$(list_row_y $brand_row)"
await_change "$main" "$work/before.png"            # the row is highlighted
grab "$main" "$work/brand-chosen.png"
shot "$main" brand
click_area "$main" "${NEXT[@]}"
expect_step "$main" 3
model_row=4                                        # past the brand's own line, which has no size
grab "$main" "$work/before.png"
click "$main" "$MODEL_X" "$(list_row_y $model_row)"
await_change "$main" "$work/before.png"
grab "$main" "$work/model-chosen.png"
shot "$main" model
click_area "$main" "${NEXT[@]}"
expect_step "$main" 4

# The pane opens on C:\ at the first run; the folder tree's row of the pictures' folder.
await_still "$main"
grab "$main" "$work/before.png"
click "$main" 175 279
xdotool click --repeat 2 --delay 80 1
# Cards of the three pictures in two columns; the first row's cards decode at their first paint.
await_change "$main" "$work/before.png"
await_still "$main"
grab "$main" "$work/pane-first.png"
shot "$main" picture
preview_beach "$main"
export_jpg=
wait_for 20 find_export || fail "step 5 made no JPEG in the install folder"
[[ "$(basename "$export_jpg")" =~ ^[0-9]{12}beach\.jpg$ ]] || fail "export name $(basename "$export_jpg")"
test -f "${export_jpg%.jpg}.bmp" || fail "step 5 made no BMP beside the JPEG"
shot "$main" preview

# ---- Send it!: the FTP store and the push page ----------------------------------------------
note "Send it!: the FTP store and the push page"
click_area "$main" "${NEXT[@]}"
push=$(await_window 'Get my mobile wallpaper' "$PUSH_SIZE" 60)
remote="$ftp_root/$(basename "$export_jpg")"
test -f "$remote" || fail "the FTP server has no $(basename "$export_jpg")"
cmp "$remote" "$export_jpg" || fail "the uploaded JPEG differs from the export"
grep -q "^STOR $(basename "$export_jpg")\$" "$work/out/ftp.log" || fail "no STOR of the file name alone"
wait_for 30 grep -q "^/wallpaper/" "$work/out/push.log" || fail "the push page did not load the wallpaper"
grep -q "^/buy/?.*picName=$(basename "$export_jpg")" "$work/out/push.log" || fail "push page address"
shot "$push" pushpage
key "$push" Escape
await_gone 'Get my mobile wallpaper' "$PUSH_SIZE"
expect_step "$main" 6
shot "$main" done
test -f "$export_jpg" || fail "the export went away at step 6"

# ---- Do it Again!, Back, Next, Exit -----------------------------------------------------
note "Do it Again!, Back, Next, Exit"
click_area "$main" "${DO_IT_AGAIN[@]}"
expect_step "$main" 2
click_area "$main" "${NEXT[@]}"                  # the brand is still chosen
expect_step "$main" 3
click_area "$main" "${BACK[@]}"
expect_step "$main" 2
click_area "$main" "${NEXT[@]}"
expect_step "$main" 3
click_area "$main" "${NEXT[@]}"                  # the model is still chosen
expect_step "$main" 4
test -f "$export_jpg" && fail "entering step 4 kept the last export"
click_area "$main" "${NEXT[@]}"                  # the card is still selected
expect_step "$main" 5
wait_for 20 find_export || fail "the second visit of step 5 made no export"
click_area "$main" "${EXIT[@]}"
await_gone "$MAIN_TITLE" "$MAIN_SIZE"
ls "$install_dir" | grep -iE '\.(bmp|jpg)$' >/dev/null && fail "closing left export files: $(ls "$install_dir")"

ini="$install_dir/trovik.ini"
test -f "$ini" || fail "closing wrote no trovik.ini"
ini_value() { tr -d '\r' <"$ini" | awk -F= -v k="$1" 'tolower($1) == k { print $2; exit }'; }
[ "$(ini_value brand)" = "$brand_row" ] || fail "trovik.ini brand=$(ini_value brand), want $brand_row"
[ "$(ini_value phone)" = "$model_row" ] || fail "trovik.ini phone=$(ini_value phone), want $model_row"
[ "$(ini_value path)" = 'C:\Road pictures\' ] || fail "trovik.ini path=$(ini_value path)"

# ---- Started again as its shortcut starts it: the choices are preselected -------------------
# The list of $1 (at x $2, $3 wide) shows as its top row what was clicked at row $4 before:
# the row in $1-chosen.png against the top row now.
top_row_is() {
  local what=$1 x=$2 width=$3 row=$4
  grab "$main" "$work/$what-again.png"
  convert "$work/$what-chosen.png" -crop "${width}x16+$x+$(($(list_row_y "$row") - 8))" +repage "$work/row-a.png"
  convert "$work/$what-again.png" -crop "${width}x16+$x+$(($(list_row_y 0) - 8))" +repage "$work/row-b.png"
  [ "$(differ_percent "$work/row-a.png" "$work/row-b.png")" -le 5 ]
}
expect_top_row() {
  wait_for 15 top_row_is "$@" || fail "the remembered $1 is not the highlighted top row"
}

note "Started again as its shortcut starts it: the choices are preselected"
launch_in "$install_dir" trovik2 ./Trovik.exe
main=$(await_window "$MAIN_TITLE" "$MAIN_SIZE" 60)
expect_step "$main" 1
click_area "$main" "${NEXT[@]}"
expect_step "$main" 2
# The preselected brand opens as the list's top row, drawn as it was when it was clicked.
expect_top_row brand 232 185 "$brand_row"
shot "$main" brand-remembered
click_area "$main" "${NEXT[@]}"
expect_step "$main" 3
expect_top_row model 209 222 "$model_row"
click_area "$main" "${NEXT[@]}"
expect_step "$main" 4
# The pane opens on the remembered folder and shows the same cards as before.
same_pane() {
  grab "$main" "$work/pane-again.png"
  convert "$work/pane-first.png" -crop 440x289+105+206 +repage "$work/pane-a.png"
  convert "$work/pane-again.png" -crop 440x289+105+206 +repage "$work/pane-b.png"
  [ "$(differ_percent "$work/pane-a.png" "$work/pane-b.png")" -le 2 ]
}
wait_for 15 same_pane || fail "the pane does not show the remembered folder"
shot "$main" folder-remembered
click_area "$main" "${EXIT[@]}"
await_gone "$MAIN_TITLE" "$MAIN_SIZE"

# ---- Uninstalling: the first run hands over to C:\TEMP, the second asks -----------------
note "Uninstalling: the first run hands over to C:\TEMP, the second asks"
launch_in "$install_dir" uninstall ./Uninstall.exe
un=$(await_window UnInstall "$UNINSTALL_SIZE" 60)
test -f "$drive_c/TEMP/UNINSTALL.EXE" || fail "no C:\\TEMP\\UNINSTALL.EXE"
tr -d '\r' <"$drive_c/TEMP/Uninstall.ini" | grep -i '^path=C:\\Program Files\\Korvel Software\\Trovik\\$' >/dev/null ||
  fail "the hand-off file does not name the install folder"
shot "$un" uninstall-question
click_area "$un" "${UNINSTALL_YES[@]}"
wait_for 20 test ! -e "$install_dir" || fail "the install folder is still there: $(ls "$install_dir")"
shot "$un" uninstall-farewell
click_area "$un" "${UNINSTALL_EXIT[@]}"
await_gone UnInstall "$UNINSTALL_SIZE"

# ---- What remains -------------------------------------------------------------------------
note "What remains"
for l in "${links[@]}"; do test ! -e "$l" || fail "the shortcut $l is still there"; done
test ! -e "$drive_c/users/$(id -un)/Start Menu/Programs/Korvel software" || fail "the program group is still there"
test ! -e "$drive_c/TEMP/Uninstall.ini" || fail "the hand-off file is still there"
test -f "$drive_c/TEMP/UNINSTALL.EXE" || fail "C:\\TEMP\\UNINSTALL.EXE went away"
for ext in bmp jpg gif; do
  grep -qi "^\[HKEY_CLASSES_ROOT\\\\.$ext\\\\Shell\\\\SendToMobile\\\\Command\]" "$KORVEL_PREFIX/registry.reg" ||
    fail "the SendToMobile verb of .$ext is gone from the registry"
done
(cd "$pictures" && sha256sum -c --quiet "$work/pictures.sum") || fail "the user's pictures changed"
echo "road: all steps passed"
