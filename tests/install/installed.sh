# What both install tests do, sourced by them: run an installed game and tool, away from the
# source tree's content, and check that they found the content where it was installed.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Makes the programs' environment: dummy drivers, a home of its own under WORK, and the
# compiled-in source folder out of reach.
#     isolate WORK
isolate() {
    export QUILLMERE_NO_BUILD_TREE_CONTENT=1 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    export HOME=$1/home XDG_DATA_HOME=$1/home/data
    cd "$1"
}

# The game draws its title from CONTENT (its log names the folder) and the tool checks it.
#     run_installed GAME TOOL CONTENT WORK
run_installed() {
    local game=$1 tool=$2 content=$3 work=$4 out
    "$game" --data-dir "$work/data" --scene Main --frames 5 \
        --screenshot "$work/main.png" >"$work/game.log" 2>&1 || {
        cat "$work/game.log" >&2
        fail "the installed game did not run"
    }
    [[ -s $work/main.png ]] || fail "no screenshot"
    grep -qF "内容文件夹：$content" "$work/game.log" || {
        cat "$work/game.log" >&2
        fail "the game's log does not name the content folder $content"
    }
    out=$("$tool" content check) || fail "content check failed: $out"
    [[ $out == ok:* ]] || fail "content check said: $out"
}
