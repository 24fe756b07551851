#!/usr/bin/env bash
# End-to-end tests of the real application, one scenario per run:
#   run-in-session.sh e2e.sh BUILD_DIR SCENARIO
set -euo pipefail

build_dir=$(cd "$1" && pwd)
scenario=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

real_page="$build_dir/share/amber-lantern/garden.html"
probe_page="$here/probe.html"

# Pendant: 258 x 366 at the default corner of a 1440 x 900 screen without panels:
# 16 points from the right edge, 12 from the bottom.
readonly default_x=1166 default_y=522

first_launch_shows_the_editor() {
    make_layout "$work/app" "$real_page"
    launch
    wait_for 30 "the editor" is_viewable editor_id
    is_hidden pendant_id || fail "the pendant shows on a first launch"
    sleep 3
    screenshot "$(editor_id)" editor
    [[ ! -e "$defaults_file" ]] || fail "a first launch wrote settings"
}

a_gift_link_keeps_the_letter_on_the_pendant() {
    make_layout "$work/app" "$real_page"
    launch
    wait_for 30 "the editor" is_viewable editor_id
    launch_again "quillmoor://keep?gift=$example_code" || fail "the second launch failed"
    wait_for 30 "the pendant" is_viewable pendant_id
    wait_for 5 "the editor to go" is_hidden editor_id
    expect_equal "pendant position" "$(position "$(pendant_id)")" "$default_x $default_y"
    expect_equal "kept letter" "$(stored keptFlower)" "$example_json"
    expect_equal "showOnLaunch" "$(stored showOnLaunch)" true
    sleep 3
    screenshot "$(pendant_id)" pendant
    # One instance: the link went to the running application.
    expect_equal "instances" "$(pgrep -c -f "$app\$")" 1
}

a_link_given_to_the_first_launch_opens_on_the_pendant() {
    make_layout "$work/app" "$probe_page"
    launch "quillmoor://keep?gift=$example_code"
    wait_for 30 "the pendant" is_viewable pendant_id
    is_hidden editor_id || fail "the editor shows as well"
    wait_for 30 "the letter on the pendant" shows pendant_id "$green"
    expect_equal "letter shown" "$(letter_colour pendant_id 228 336)" "$example_letter"
    expect_equal "kept letter" "$(stored keptFlower)" "$example_json"
}

links_that_are_not_gift_links_change_nothing() {
    make_layout "$work/app" "$probe_page"
    launch
    wait_for 30 "the editor" is_viewable editor_id
    launch_again "QUILLMOOR://keep?gift=$example_code" "quillmoor://KEEP?gift=$example_code" \
        "quillmoor://keep?gift=${example_code%?}" "file:///etc/passwd" "--help" || fail "the second launch failed"
    sleep 1
    is_viewable editor_id || fail "the editor went"
    is_hidden pendant_id || fail "the pendant shows"
    [[ ! -e "$defaults_file" ]] || fail "settings were written: $(cat "$defaults_file")"
}

dragging_the_pendant_is_kept_for_the_next_launch() {
    start_on_the_pendant
    expect_equal "pendant position" "$(position "$(pendant_id)")" "$default_x $default_y"
    # The placement's own move is never saved.
    ! stored glimmetPosition >/dev/null || fail "the placement was saved: $(stored glimmetPosition)"

    xdotool mousemove 1290 700 mousedown 1 sleep 0.3 mousemove 1200 650 sleep 0.3 mousemove 900 400 sleep 0.3 mouseup 1
    wait_for 5 "the drag" test "$(position "$(pendant_id)")" != "$default_x $default_y"
    local x y
    read -r x y < <(position "$(pendant_id)")
    expect_equal "moved by" "$x $y" "$((default_x - 390)) $((default_y - 300))"
    wait_for 5 "the position to be saved" stored glimmetPosition
    expect_equal "saved position" "$(stored glimmetPosition)" "\"{$x, $((900 - y - 366))}\""

    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    launch
    wait_for 30 "the pendant again" is_viewable pendant_id
    wait_for 5 "the saved place" test "$(position "$(pendant_id)")" == "$x $y"
    wait_for 30 "the letter" shows pendant_id "$green"
}

a_double_click_on_the_pendant_reads_the_letter_in_the_editor() {
    start_on_the_pendant
    xdotool mousemove 1290 700 click --repeat 2 --delay 100 1
    wait_for 5 "the editor" is_viewable editor_id
    wait_for 5 "the pendant to go" is_hidden pendant_id
    wait_for 5 "the letter read" shows editor_id "$red"
    expect_equal "position unchanged" "$(position "$(pendant_id)")" "$default_x $default_y"
    ! stored glimmetPosition >/dev/null || fail "a double click saved a position"
}

a_right_click_opens_the_menu_whose_items_work() {
    start_on_the_pendant
    open_pendant_menu
    screenshot root pendant-menu
    # The first entry: 制作一份花信.
    xdotool key Down Return
    wait_for 5 "the editor" is_viewable editor_id
    wait_for 5 "a new letter" shows editor_id "$blue"
    is_hidden pendant_id || fail "the pendant still shows"
}

a_relaunch_without_a_link_reopens() {
    start_on_the_pendant
    launch_again || fail "the second launch failed"
    wait_for 5 "the editor" is_viewable editor_id
    wait_for 5 "the letter read" shows editor_id "$red"
    is_hidden pendant_id || fail "the pendant still shows"
}

the_page_comes_back_with_the_letter_after_its_process_ends() {
    start_on_the_pendant
    local web_process
    web_process=$(pgrep -P "$app_pid" -f WebKitWebProcess) || fail "no web process"
    kill -9 "$web_process"
    wait_for 10 "a new web process" test "$(pgrep -P "$app_pid" -f WebKitWebProcess || true)" != "$web_process" -a \
        -n "$(pgrep -P "$app_pid" -f WebKitWebProcess || true)"
    wait_for 30 "the letter again" shows pendant_id "$green"
    expect_equal "letter shown" "$(letter_colour pendant_id 228 336)" "$example_letter"
    # The frame pump runs again: the frame block keeps changing.
    local first
    first=$(letter_colour pendant_id 30 336)
    wait_for 5 "frames" test "$(letter_colour pendant_id 30 336)" != "$first"
    is_hidden editor_id || fail "the editor came up"
}

unreadable_settings_are_survived() {
    make_layout "$work/app" "$probe_page"
    local content
    for content in $'\x00\xff garbage {' '{"keptFlower": {"data": "not base64!"}, "showOnLaunch": {"bool": "yes"}}'; do
        rm -rf "$XDG_CONFIG_HOME/amber-lantern"
        write_defaults "$content"
        launch
        wait_for 30 "the editor" is_viewable editor_id
        launch_again "quillmoor://keep?gift=$example_code" || fail "the second launch failed"
        wait_for 30 "the pendant" is_viewable pendant_id
        wait_for 5 "the letter to be kept" stored keptFlower
        expect_equal "kept letter" "$(stored keptFlower)" "$example_json"
        kill "$app_pid"
        wait "$app_pid" 2>/dev/null || true
    done
    # A folder where the file should be: nothing can be saved, and the application still works.
    rm -rf "$XDG_CONFIG_HOME/amber-lantern"
    mkdir -p "$defaults_file"
    launch
    wait_for 30 "the editor" is_viewable editor_id
    launch_again "quillmoor://keep?gift=$example_code" || fail "the second launch failed"
    wait_for 30 "the pendant" is_viewable pendant_id
    wait_for 30 "the letter" shows pendant_id "$green"
}

closing_the_editor_without_a_kept_letter_quits() {
    make_layout "$work/app" "$probe_page"
    launch
    wait_for 30 "the editor" is_viewable editor_id
    wait_for 30 "the page" shows editor_id "$grey"
    # The window manager's close (openbox: Alt+F4) asks the application, as the close button does.
    xdotool windowactivate --sync "$(editor_id)" key alt+F4
    local status=0
    wait_for_exit 10 || status=$?
    expect_equal "exit status" "$status" 0
}

closing_the_editor_returns_to_the_pendant_and_keeps_the_window() {
    start_on_the_pendant
    local round
    for round in 1 2; do
        xdotool mousemove 1290 700 click --repeat 2 --delay 100 1
        wait_for 10 "the editor ($round)" is_viewable editor_id
        wait_for 10 "the letter read ($round)" shows editor_id "$red"
        xdotool windowactivate --sync "$(editor_id)" key alt+F4
        wait_for 10 "the pendant back ($round)" is_viewable pendant_id
        wait_for 10 "the editor to go ($round)" is_hidden editor_id
        wait_for 10 "the letter on the pendant ($round)" shows pendant_id "$green"
    done
}

a_card_exported_from_the_pendant_menu_carries_the_letter() {
    start_on_the_pendant
    open_pendant_menu
    # The seventh entry, past one separator: 导出送给朋友的网页….
    xdotool key Down Down Down Down Down Down Return
    wait_for 10 "the save panel" xdotool search --onlyvisible --name '^导出送给朋友的网页$'
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^导出送给朋友的网页$' | head -n1)"
    sleep 0.3
    screenshot root save-panel
    # The panel opens in the (empty) home folder: a bare name, which the panel does not complete.
    xdotool key ctrl+a
    xdotool type --delay 20 "card-for-xiaoxue"
    xdotool key Return
    local card="$HOME/card-for-xiaoxue.html"
    wait_for 10 "the card" test -s "$card"
    grep -qF "<meta name=\"brevin-gift\" content=\"$example_code\">" "$card" ||
        fail "the card does not carry the letter: $(grep -o '<meta name="brevin-gift"[^>]*>' "$card")"
}

# Where a compositor runs, the desktop shows through the pendant around the tree.
the_pendant_is_transparent_under_a_compositor() {
    command -v xcompmgr >/dev/null || fail "xcompmgr is missing (scripts/install-deps.sh test installs it)"
    xcompmgr >/dev/null 2>&1 &
    local compositor=$!
    sleep 1
    make_layout "$work/app" "$real_page"
    kept_letter_defaults
    launch
    wait_for 30 "the pendant" is_viewable pendant_id
    sleep 4
    local desktop corner
    desktop=$(pixel 1000 300)
    corner=$(window_pixel "$(pendant_id)" 4 4)
    screenshot root pendant-composited
    kill "$compositor"
    expect_equal "the pendant's corner shows the desktop" "$corner" "$desktop"
}

# Ctrl+N starts a letter from the editor's menu; Ctrl+Q quits.
menu_shortcuts_reach_the_application() {
    make_layout "$work/app" "$probe_page"
    launch
    wait_for 30 "the editor" is_viewable editor_id
    wait_for 30 "the page" shows editor_id "$grey"
    xdotool windowactivate --sync "$(editor_id)" key ctrl+n
    wait_for 5 "a new letter" shows editor_id "$blue"
    xdotool key ctrl+q
    local status=0
    wait_for_exit 10 || status=$?
    expect_equal "exit status" "$status" 0
}

a_missing_page_stops_with_a_message() {
    make_layout "$work/app" none
    launch
    wait_for 10 "the message" xdotool search --onlyvisible --name '^琥珀灯笺$'
    is_hidden editor_id || fail "the editor was built"
    xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^琥珀灯笺$' | head -n1)" key Return
    local status=0
    wait_for_exit 10 || status=$?
    [[ "$status" != 0 ]] || fail "a missing page ended with status 0"
    grep -q "garden.html" "$work/app.log" || fail "no message on standard error"
}

# Installed with its desktop file, the application is where quillmoor:// links go.
an_installed_application_receives_gift_links_from_xdg_open() {
    local prefix="$work/prefix"
    cmake --install "$build_dir" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
    local file
    for file in bin/amber-lantern share/amber-lantern/garden.html share/applications/io.github.amberlantern.desktop \
        share/metainfo/io.github.amberlantern.metainfo.xml share/icons/hicolor/scalable/apps/amber-lantern.svg \
        share/icons/hicolor/scalable/status/amber-lantern-sparkles.svg; do
        [[ -f "$prefix/$file" ]] || fail "not installed: $file"
    done
    grep -qx 'MimeType=x-scheme-handler/quillmoor;' "$prefix/share/applications/io.github.amberlantern.desktop" ||
        fail "the desktop file does not claim quillmoor links"

    export PATH="$prefix/bin:$PATH" XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
    xdg-mime default io.github.amberlantern.desktop x-scheme-handler/quillmoor
    expect_equal "handler" "$(xdg-mime query default x-scheme-handler/quillmoor)" io.github.amberlantern.desktop

    app="$prefix/bin/amber-lantern"
    launch
    wait_for 30 "the editor" is_viewable editor_id
    xdg-open "quillmoor://keep?gift=$example_code" >>"$work/app.log" 2>&1 || fail "xdg-open failed"
    wait_for 30 "the pendant" is_viewable pendant_id
    expect_equal "kept letter" "$(stored keptFlower)" "$example_json"
    expect_equal "instances" "$(pgrep -c -f "$app\$")" 1
}

"$scenario"
echo "PASS: $scenario"
