#!/usr/bin/env bash
# In a real terminal (tmux): a cubic fit of the sample's measurements shows
# its coefficients and R², the preview draws the new curve with its label,
# the same cubic typed as a formula gives the same coefficients, a letter at
# a data-set prompt is not taken, and a transform refusal shows its message
# until a key.
set -u
source "${XY_SOURCE_DIR:?}/tests/support/e2e.sh"
needs tmux
data=$(sample_copy)

start_program "$data"
tm send-keys -t x c
wait_for "CURVE FIT MENU"
tm send-keys -t x y 0 4 3
for text in "a(0) = 91.9413" "a(3) = -0.000220583" " R^2 = 0.999951" "hit any key when ready"; do
  wait_for "$text"
done
tm send-keys -t x Space
wait_for "(M)ultiple linear regression"
tm send-keys -t x v
wait_for "polynomial 3"
tm send-keys -t x x
wait_for "(M)ultiple linear regression"
tm send-keys -t x f q 0 5
wait_for "formula of x and the parameters a to h"
tm send-keys -t x -l 'a + b*x + c*x^2 + d*x^3'
tm send-keys -t x Enter
wait_for "starting values"
tm send-keys -t x Enter
for text in "curve fit of the form y = a + b*x + c*x^2 + d*x^3" "a = 91.9413" "d = -0.000220583"; do
  wait_for "$text"
done
tm send-keys -t x Space
wait_for "(F)ormula, least squares in y"
tm send-keys -t x v
wait_for "formula"
tm send-keys -t x x
wait_for "(F)ormula, least squares in y"
tm send-keys -t x e t
wait_for "TRANSFORM DATA MENU"
tm send-keys -t x n 0 5 x 1 Enter 0 Enter
wait_for " point 1: no logarithm of 0"
tm send-keys -t x Space
wait_for "(S)wap x and y"
echo ok
