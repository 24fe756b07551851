# Helpers for the end-to-end tests of the application: an installed-like layout of the real
# executable, launching it, finding its windows, reading pixels and the settings file.
# Sourced by e2e.sh inside run-in-session.sh (own display, window manager, bus and XDG folders).

work=$(mktemp -d "${AMBER_SESSION_DIR:-${TMPDIR:-/tmp}}/app-layout-XXXXXX")
app_pid=""
defaults_file="$XDG_CONFIG_HOME/amber-lantern/defaults"

# The worked example: {v 1, month 3, day 8, who 小雪, note 生日快乐}.
readonly example_code="KQ1.eyJ2IjoxLCJtb250aCI6MywiZGF5Ijo4LCJ3aG8iOiLlsI_pm6oiLCJub3RlIjoi55Sf5pel5b-r5LmQIiwiZW50cmFuY2UiOiJzZWVkIn0"
readonly example_json='{"v":1,"month":3,"day":8,"who":"小雪","note":"生日快乐","entrance":"seed"}'

# Colours the probe page shows (see probe.html).
readonly grey="808080" blue="0000FF" red="FF0000" green="00FF00" example_letter="3C4050"

fail() {
    echo "FAIL: $*" >&2
    mkdir -p "$build_dir/screenshots"
    import -window root "$build_dir/screenshots/failed-$scenario.png" 2>/dev/null || true
    echo "screen: $build_dir/screenshots/failed-$scenario.png" >&2
    if [[ -s "$work/app.log" ]]; then
        echo "--- application output" >&2
        tail -n 40 "$work/app.log" >&2
    fi
    exit 1
}

cleanup() {
    if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A copy of the executable at <layout>/bin with the given page at <layout>/share/amber-lantern:
# the application finds its page beside its own executable, as once installed.
#   make_layout FOLDER PAGE|none
make_layout() {
    local layout=$1 page=$2
    mkdir -p "$layout/bin" "$layout/share/amber-lantern"
    cp "$build_dir/bin/amber-lantern" "$layout/bin/"
    [[ "$page" == none ]] || cp "$page" "$layout/share/amber-lantern/garden.html"
    cp -r "$build_dir/share/icons" "$layout/share/" 2>/dev/null || true
    app="$layout/bin/amber-lantern"
}

# Starts the application (the first instance) in the background.
launch() {
    "$app" "$@" >>"$work/app.log" 2>&1 &
    app_pid=$!
}

# Runs a later instance to its end; its exit status is returned.
launch_again() {
    timeout 20 "$app" "$@" >>"$work/app.log" 2>&1
}

# Waits until a condition command succeeds.
#   wait_for SECONDS DESCRIPTION COMMAND...
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local end=$((SECONDS + seconds))
    until "$@" >/dev/null; do
        ((SECONDS < end)) || fail "timed out waiting for $what"
        kill -0 "$app_pid" 2>/dev/null || fail "the application ended while waiting for $what"
        sleep 0.1
    done
}

# The X window of the application with the given title and client width.
window_id() {
    local name=$1 width=$2 id
    for id in $(xdotool search --name "^$name\$" 2>/dev/null); do
        if xwininfo -id "$id" 2>/dev/null | grep -q "Width: $width\$"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}
editor_id() { window_id "琥珀灯笺" 790; }
pendant_id() { window_id "生日花圣诞树" 258; }

is_viewable() { local id; id=$("$1") && xwininfo -id "$id" | grep -q "Map State: IsViewable"; }
is_hidden() { local id; ! id=$("$1") || xwininfo -id "$id" | grep -q "Map State: IsUnMapped"; }

# The absolute position of a window's inside: "X Y".
position() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}

# The colour of one screen pixel as RRGGBB.
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n1 | tr -d '#'
}

# The colour inside a window at an offset from its inside's top-left corner.
window_pixel() {
    local x y
    read -r x y < <(position "$1")
    pixel $((x + $2)) $((y + $3))
}

# The probe page's colours: whole page, letter and frame blocks of the pendant or the editor.
page_colour() { local id; id=$("$1") && window_pixel "$id" 120 120; }
letter_colour() { local id; id=$("$1") && window_pixel "$id" "$2" "$3"; }
shows() { [[ "$(page_colour "$1")" == "$2" ]]; }

# Right-clicks the pendant and waits for its menu to come up.
open_pendant_menu() {
    local before
    before=$(xdotool search --onlyvisible --class amber-lantern | wc -l)
    xdotool mousemove 1290 700 click 3
    wait_for 10 "the pendant's menu" test "$(xdotool search --onlyvisible --class amber-lantern | wc -l)" -gt "$before"
    sleep 0.3
}

# A settings file as the application writes it.
write_defaults() {
    mkdir -p "$(dirname "$defaults_file")"
    printf '%s\n' "$1" >"$defaults_file"
}
kept_letter_defaults() {
    local data
    data=$(printf '%s' "$example_json" | base64 -w0)
    write_defaults "{\"keptFlower\": {\"data\": \"$data\"}, \"showOnLaunch\": {\"bool\": true}${1:+, $1}}"
}

# The probe page with the example letter kept: launched, the pendant up and showing it.
start_on_the_pendant() {
    make_layout "$work/app" "$probe_page"
    kept_letter_defaults
    launch
    wait_for 30 "the pendant" is_viewable pendant_id
    wait_for 30 "the letter" shows pendant_id "$green"
}

# One value of the settings file, as the JSON text it is stored as.
stored() {
    node -e '
      const fs = require("fs");
      const store = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
      const entry = store[process.argv[2]];
      if (!entry) process.exit(1);
      if (entry.data !== undefined) console.log(Buffer.from(entry.data, "base64").toString("utf8"));
      else console.log(JSON.stringify(entry.bool !== undefined ? entry.bool : entry.string));
    ' "$defaults_file" "$1" 2>/dev/null
}

expect_equal() {
    [[ "$2" == "$3" ]] || fail "$1: expected '$3', got '$2'"
}

screenshot() {
    mkdir -p "$build_dir/screenshots"
    import -window "$1" "$build_dir/screenshots/$2.png" 2>/dev/null || true
}

# Waits for the first instance to end; its exit status is returned.
wait_for_exit() {
    local end=$((SECONDS + $1))
    while kill -0 "$app_pid" 2>/dev/null; do
        ((SECONDS < end)) || fail "the application did not end"
        sleep 0.1
    done
    local status=0
    wait "$app_pid" || status=$?
    app_pid=""
    return "$status"
}
