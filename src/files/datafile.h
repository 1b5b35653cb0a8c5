// The data file: the field readers, the loader and the writer.
#pragma once

#include <cstdint>
#include <cstdio>

// Loads the data file fnam into the workspace; "" does nothing.
void getfile(const char* fnam);
// Reads the next field of fil into iwrd (which holds leng + 2 characters).
void fbreads(char* iwrd, FILE* fil, int leng);
// A field of bound 35 as a 16-bit integer / as a float.
int16_t fbreadi(FILE* fil);
float fbreadf(FILE* fil);

// The main-menu command w: asks for a name and writes the workspace.
// Returns false when nothing was saved (the caller may stay in the program).
bool writefile();
