#include "src/fit/xysetransform.h"


#include "platform/console/console.h"
#include "src/fit/submenu.h"
#include "src/fit/transform.h"
#include "src/frame/commandbar.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/workspace.h"

namespace {

const char* const ROWS[9] = {
    "TRANSFORM DATA MENU",
    " l(I)near : A*Z + B             |",
    " po(W)er : A*(Z^B) +C           |",
    " e(X)ponential : A*EXP(B*Z) +C  |",
    " (N)atural log : A*LN(Z) + B    |",
    " (B)ase 10 log : A*LOG(Z) +B    |",
    " (T)hree point smoothing        |",
    " (F)ive point smoothing         |",
    " (S)wap x and y                 |",
};

// The coefficient prompts of each function map, in the order they are read.
const char* const PROMPTS[6][3] = {
    {},
    {" \nEnter A from AZ + B : ", " \nEnter B from AZ + B : "},
    {" \nEnter A from AZ^B + C : ", " \nEnter B from AZ^B + C : ", " \nEnter C from AZ^B + C : "},
    {" \nEnter A from A*EXP(B*Z) + C : ", " \nEnter B from A*EXP(B*Z) + C : ", " \nEnter C from A*EXP(B*Z) + C : "},
    {" \nEnter A from A*LN(Z) + B : ", " \nEnter B from A*LN(Z) + B : "},
    {" \nEnter A from A*LOG(Z) + B : ", " \nEnter B from A*LOG(Z) + B : "},
};

// Asks for the operand and the coefficients of function map kind; false when
// Esc or Ctrl-C cancels.
bool askmap(int kind, int& operand, double coef[3]) {
  console::cputs("\n Operate on x,y,b (b=both x and y) :  ");
  if (!askfrom("xyb", operand)) return false;
  for (int k = 0; k < 3 && PROMPTS[kind][k]; ++k)
    if (!asknumber(PROMPTS[kind][k], coef[k])) return false;
  return true;
}

// Runs command 1..8 of the menu. Esc or Ctrl-C at a prompt returns at once,
// before anything is changed; a refused command waits for a key and leaves
// the workspace as the command found it.
void command(int choice) {
  const Workspace before = ws;
  clearwindow();
  int src, ndsnew, operand = 0;
  double coef[3] = {};
  console::cputs("\n Data set to transform :  ");
  if (!askdigit(src)) return;
  console::cputs("\n Data set that transformed data will become :  ");
  if (!askdigit(ndsnew)) return;
  if (choice <= 5 && !askmap(choice, operand, coef)) return;
  ws.nds = src;
  bool done = true;
  if (choice <= 5) {
    done = funmap(choice, ndsnew, operand, coef[0], coef[1], coef[2]);
  } else if (choice <= 7) {
    done = smooth(choice - 5, ndsnew);
  } else {
    exchange(ndsnew);
  }
  if (!done) {
    console::anykey();
    ws = before;
  }
}

}  // namespace

void xysetransform() {
  for (;;) {
    const int choice = submenu(ROWS, 8, "iwxnbtfs vodle", 14);
    if (choice >= 1 && choice <= 8) {
      command(choice);
    } else if (!commandbar(choice, 14)) {
      return;
    }
  }
}
