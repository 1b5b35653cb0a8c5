// The data file: the field readers, the loader and the writer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Loads the data file fnam into the workspace; "" does nothing. A file that
// cannot be read leaves the workspace as it was, after a message and a key.
void getfile(const char* fnam);
// Loads without the screen: nullptr when loaded, else why not (the workspace
// is then as it was). Only regular files are read.
const char* loadfile(const char* fnam);
// The workspace as the data file writefile would write.
std::string datafile_text();
// Reads the next field of fil into iwrd (which holds leng + 2 characters).
void fbreads(char* iwrd, FILE* fil, int leng);
// A field of bound 35 as a 16-bit integer / as a float.
int16_t fbreadi(FILE* fil);
float fbreadf(FILE* fil);

// The main-menu command w: asks for a name and writes the workspace.
// Returns false when nothing was saved (the caller may stay in the program).
bool writefile();
