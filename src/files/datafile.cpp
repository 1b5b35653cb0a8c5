// The data file: the field readers, the loader that fills the workspace from a
// file field by field, and the writer that saves the whole workspace.
#include "src/files/datafile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/console/console.h"
#include "src/frame/convert.h"
#include "src/frame/frame.h"
#include "src/frame/input.h"
#include "src/files/rescue.h"
#include "src/files/textfile.h"
#include "src/workspace.h"

namespace {

bool skipped(int c) { return c == '\n' || c == '\r' || c == ' ' || c == ',' || c == ';' || c == 8; }
// The end of the file ends a field like a terminator, so a short file gives
// empty fields instead of a reader that never stops.
bool ends_field(int c) { return c == '\n' || c == '\r' || c == ',' || c == ';' || c == EOF; }

// Why the last read of a data file failed.
int read_error = 0;

// The next character; after a read error the file counts as ended, so that a
// file whose reads keep failing cannot keep the reader going.
int next(FILE* fil) {
  if (ferror_unlocked(fil)) return EOF;
  const int c = getc_unlocked(fil);
  if (c == EOF && ferror_unlocked(fil)) read_error = errno;
  return c;
}

// After a field came out empty at the end of the file, nothing is left to read.
bool exhausted(const char* field, FILE* fil) { return field[0] == '\0' && (std::feof(fil) || std::ferror(fil)); }

// The pen, line type, plot mode and symbol of every data set.
void read_formats(FILE* fil) {
  char symbol[12];
  for (ws.nds = 0; ws.nds < 10; ++ws.nds) {
    for (int k = 1; k <= 3; ++k) ws.pf[ws.nds][k] = fbreadi(fil);
    fbreads(symbol, fil, 10);
    ws.ps[ws.nds] = symbol[0];
  }
}

// The pairs of data set nds up to its end marker. Pairs beyond the hundredth
// are read and dropped, so that the next data set starts at its label.
void read_points(FILE* fil) {
  char xfield[32];
  char yfield[32];
  int16_t count = 0;
  for (;;) {
    fbreads(xfield, fil, 30);
    fbreads(yfield, fil, 30);
    if (xfield[0] == 'e' || xfield[0] == 'E' || exhausted(xfield, fil)) break;
    if (count == 100) continue;
    ++count;
    ws.x[count][ws.nds] = text_to_float(xfield);
    ws.y[count][ws.nds] = text_to_float(yfield);
  }
  ws.nxy[ws.nds] = count;
}

void read_workspace(FILE* fil) {
  char heading[52];
  fbreads(ws.title, fil, 45);
  fbreads(heading, fil, 45);
  ws.xmin = fbreadi(fil);
  ws.xmax = fbreadi(fil);
  ws.xint = fbreadf(fil);
  fbreads(ws.xlabel, fil, 45);
  fbreads(heading, fil, 50);
  ws.ymin = fbreadi(fil);
  ws.ymax = fbreadi(fil);
  ws.yint = fbreadf(fil);
  fbreads(ws.ylabel, fil, 45);
  read_formats(fil);
  ws.legpos[0] = fbreadf(fil);
  ws.legpos[1] = fbreadf(fil);
  for (ws.nds = 0; ws.nds < 10; ++ws.nds) {
    fbreads(ws.plbl[ws.nds], fil, 45);
    fbreadi(fil);
    read_points(fil);
  }
}

// Opens a data file for reading; nullptr with the reason in why. Only a
// regular file is read: a directory, FIFO or device is refused before it is
// opened, and the open cannot block (O_NONBLOCK) should the name change into
// a FIFO in between.
FILE* open_for_reading(const char* fnam, const char*& why) {
  struct stat info;
  if (stat(fnam, &info) != 0) return why = std::strerror(errno), nullptr;
  if (!S_ISREG(info.st_mode)) return why = "not a regular file", nullptr;
  const int fd = open(fnam, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return why = std::strerror(errno), nullptr;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    close(fd);
    return why = "not a regular file", nullptr;
  }
  FILE* fil = fdopen(fd, "r");
  if (!fil) {
    why = std::strerror(errno);
    close(fd);
  }
  return fil;
}

void write_workspace(TextFile& out) {
  out.printf("%s\n", ws.title);
  out.printf("x-axis-- limits- interval- label\n");
  out.printf("%d , %d\n", ws.xmin, ws.xmax);
  out.printf("%g , %s\n", static_cast<double>(ws.xint), ws.xlabel);
  out.printf("y-axis-- limits- interval- label\n");
  out.printf("%d , %d\n", ws.ymin, ws.ymax);
  out.printf("%g , %s\n", static_cast<double>(ws.yint), ws.ylabel);
  for (ws.nds = 0; ws.nds < 10; ++ws.nds) {
    const int16_t* codes = ws.pf[ws.nds];
    out.printf("%d,%d,%d,%c; ", codes[1], codes[2], codes[3], ws.ps[ws.nds]);
    if (ws.nds == 4 || ws.nds == 9) out.printf("\n");
  }
  out.printf("%g , %g\n", static_cast<double>(ws.legpos[0]), static_cast<double>(ws.legpos[1]));
  for (ws.nds = 0; ws.nds < 10; ++ws.nds) {
    out.printf("%s,%d\n", ws.plbl[ws.nds], ws.nds);
    for (int i = 1; i <= ws.nxy[ws.nds]; ++i) {
      out.printf("%g , %g\n", static_cast<double>(ws.x[i][ws.nds]), static_cast<double>(ws.y[i][ws.nds]));
    }
    out.printf("e , e\n");
  }
  out.printf("%c\n", 0x1A);
}

}  // namespace

void fbreads(char* iwrd, FILE* fil, int leng) {
  int c = next(fil);
  while (skipped(c)) c = next(fil);
  int stored = 0;
  for (int k = 0; !ends_field(c) && k <= leng; ++k) {
    if (c == 8) {
      if (stored > 0) --stored;
    } else {
      iwrd[stored++] = static_cast<char>(c);
    }
    c = next(fil);
  }
  iwrd[stored] = '\0';
}

int16_t fbreadi(FILE* fil) {
  char field[37];
  fbreads(field, fil, 35);
  return text_to_int16(field);
}

float fbreadf(FILE* fil) {
  char field[37];
  fbreads(field, fil, 35);
  return text_to_float(field);
}

const char* loadfile(const char* fnam) {
  const char* why = nullptr;
  FILE* fil = open_for_reading(fnam, why);
  if (!fil) return why;
  const Workspace before = ws;
  setfilnam(fnam);
  read_workspace(fil);
  const bool failed = std::ferror(fil);
  std::fclose(fil);
  if (failed) {
    ws = before;
    return std::strerror(read_error);
  }
  rescue::loaded(fnam);
  return nullptr;
}

void getfile(const char* fnam) {
  if (fnam[0] == '\0') return;
  if (loadfile(fnam)) {
    con::cprintf(" \nerror in file open!!!\n");
    con::anykey();
    return;
  }
  setupwindow();
}

std::string datafile_text() {
  const int16_t nds = ws.nds;
  TextFile out;
  write_workspace(out);
  ws.nds = nds;
  return out.text();
}

bool writefile() {
  char name[NAME_LENG + 2];
  clearwindow();
  con::cprintf("\nfile name : ");
  breads(name, NAME_LENG);
  TextFile out;
  write_workspace(out);
  if (const char* failure = out.commit(name)) {
    con::cprintf("%s", failure);
    con::anykey();
    return false;
  }
  rescue::saved(name, out.text());
  setfilnam(name);
  setupwindow();
  return true;
}
