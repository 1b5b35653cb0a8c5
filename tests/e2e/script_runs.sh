#!/usr/bin/env bash
# Key-script runs of the real binary: "--keys -" reads the script from
# standard input and does what the same script in a file does; a --screen or
# preview (--png) file that cannot be written, in a missing directory or past
# a file-size limit (which binds root too), fails the run with status 1 and a
# message naming it, and an earlier file of that name is kept.
set -u
bin=${XYDRAW:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
cd "$work" || exit 1
cp "${XY_SOURCE_DIR:?}/examples/sample.dat" sample.dat

# 1. The same script from a file and from standard input: the same screen, the same file written.
script='wout.dat<Enter>f'
printf '%s' "$script" >keys
"$bin" --keys keys --screen file-screen.txt sample.dat 2>/dev/null
file_status=$?
mv out.dat file-out.dat || fail "the script in a file wrote no out.dat"
printf '%s' "$script" | "$bin" --keys - --screen stdin-screen.txt sample.dat 2>/dev/null
stdin_status=$?
[ "$stdin_status" = "$file_status" ] || fail "status $stdin_status from standard input, $file_status from a file"
cmp -s out.dat file-out.dat || fail "standard input's script wrote another file"
cmp -s stdin-screen.txt file-screen.txt || fail "standard input's script left another screen"
cmp -s out.dat sample.dat || fail "out.dat is not the data file written out"
grep -qF "version 3" stdin-screen.txt || fail "the screen is not the information screen"
err=$("$bin" --keys - sample.dat 2>&1 </dev/null)
[ $? = 3 ] && [ "$err" = "xydraw: the key script ended before the program did" ] || fail "an empty standard input: $err"
echo "ok   --keys -"

# 2. Writes that fail: what, its option, the keys that make it, the message.
while read -r what option keys message; do
  for how in "missing directory" "file-size limit"; do
    if [ "$how" = "missing directory" ]; then
      target=missing/$what limit=unlimited
    else
      target=$what limit=0
      echo keep >"$target"
    fi
    err=$( (ulimit -f "$limit"; printf '%s' "$keys" | exec "$bin" --keys - "$option" "$target" sample.dat) 2>&1 >/dev/null)
    status=$?
    [ $status = 1 ] || fail "$what, $how: status $status"
    case $err in "xydraw: ${message//_/ } $target"*) ;; *) fail "$what, $how: message: $err" ;; esac
    [ "$how" = "missing directory" ] || [ "$(cat "$target")" = keep ] || fail "$what, $how: the earlier file changed"
  done
  echo "ok   a failed $option write"
done <<'TABLE'
screen.txt --screen en cannot_write_the_screen_to
preview.png --png vxen cannot_write_the_preview_image
TABLE
echo ok
