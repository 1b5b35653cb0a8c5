#!/usr/bin/env bash
# A user whose locale writes numbers with a decimal comma (de_DE, made here
# with localedef): in a real terminal the data file written with w is the
# sample byte for byte, and the HP-GL file written with h is the one the
# headless run writes, so no number of a file takes a comma.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux localedef
localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" 2>/dev/null || [ -d "$work/de_DE.UTF-8" ] || missing "the de_DE locale source"
data=$(sample_copy)
"$bin" --hpgl "$work/headless.hpgl" "$data" || fail "no headless HP-GL"
cd "$work" || exit 1
tm -f /dev/null new-session -d -s x -x 80 -y 25 -c "$work" \
  "env LOCPATH=$work LANG=de_DE.UTF-8 LC_ALL= TERM=tmux-256color $bin $data; sleep 5"
wait_for "(E)XIT <="
write_out out.dat
tm send-keys -t x h
wait_for "plot file name?"
tm send-keys -t x out.hpgl Enter
wait_for "(E)XIT <="
tm send-keys -t x e n
for _ in $(seq 50); do [ -s out.hpgl ] && [ -s out.dat ] && break; sleep 0.1; done
cmp -s out.dat "$data" || fail "the data file differs: $(diff <(tr -d '\r' <"$data") <(tr -d '\r' <out.dat) | head -5)"
cmp -s out.hpgl headless.hpgl || fail "the HP-GL file differs: $(diff headless.hpgl out.hpgl | head -5)"
echo ok
