#!/usr/bin/env bash
# The terminal's and the vector renderer's libraries are opened only when
# used: --version, the headless PNG, SVG, PDF and HP-GL jobs and key scripts
# open none of ncursesw, cairo, fontconfig and libsixel, and only the PDF
# opens the font subsetter, libharfbuzz-subset (the dynamic loader
# lists every library it opens under LD_DEBUG=files); the terminal opens its
# own. A program without its modules runs everything else and names what is
# missing; an installed program finds its modules.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
build=${XY_BUILD_DIR:?}
data=$(sample_copy)
heavy='lib(ncursesw|tinfo|cairo|fontconfig|freetype|sixel|X11|xcb)'

# The libraries a run opens.
opened() { LD_DEBUG=files "$@" 2>&1 >/dev/null | grep -o 'file=[^ ]*' | sort -u; }

# 1. Runs that need none of them open none.
printf 'vxen' >"$work/keys"
for run in "--version" "--png $work/p.png $data" "--hpgl $work/p.hpgl $data" \
           "--svg $work/p.svg --pdf $work/p.pdf $data" \
           "--keys $work/keys --png $work/k%d.png $data"; do
  # shellcheck disable=SC2086
  libs=$(opened "$bin" $run)
  [ -n "$libs" ] || fail "LD_DEBUG lists nothing for $run"
  # The PDF's font subset needs libharfbuzz-subset, which brings FreeType.
  case $run in *--pdf*) ok_here='libfreetype' ;; *) ok_here='^$' ;; esac
  echo "$libs" | grep -vE "$ok_here" | grep -E "$heavy" && fail "xydraw $run opens the libraries above"
  case $run in *--pdf*) ;; *) echo "$libs" | grep -E 'harfbuzz' && fail "xydraw $run opens the font subsetter" ;; esac
done
[ -s "$work/p.png" ] && [ -s "$work/k1.png" ] || fail "the headless or key-script PNG is missing"

# 2. Without its modules: the PNG and the SVG as before, the terminal says
# what is missing.
mkdir "$work/bare"
cp "$bin" "$work/bare/xydraw"
"$work/bare/xydraw" --png "$work/bare.png" "$data" || fail "no PNG without the modules"
cmp -s "$work/p.png" "$work/bare.png" || fail "the PNG differs without the modules"
"$work/bare/xydraw" --svg "$work/bare.svg" "$data" || fail "no SVG without the modules"
cmp -s "$work/p.svg" "$work/bare.svg" || fail "the SVG differs without the modules"
tm -f /dev/null new-session -d -s x -x 80 -y 25 "$work/bare/xydraw $data; echo EXITED=\$?; sleep 5"
wait_for "EXITED="
grep -qF "the terminal needs xydraw-terminal.so" "$work/pane" || fail "the terminal run does not name its module"
grep -qF "EXITED=0" "$work/pane" && fail "the terminal run without its module ends with status 0"

# 3. Installed: the program finds its modules in the installation.
cmake --install "$build" --prefix "$work/inst" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install failed"; }
"$work/inst/bin/xydraw" --svg "$work/inst.svg" "$data" || fail "the installed program writes no SVG"
cmp -s "$work/p.svg" "$work/inst.svg" || fail "the installed program's SVG differs"
bin="$work/inst/bin/xydraw"
next_server
start_program "$data"
tm send-keys -t x e
wait_for "write out file?"
echo ok
