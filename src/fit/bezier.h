// The Bezier curve whose control points are the points of a data set.
#pragma once

// c[0] + c[1]·t + ... + c[n]·t^n by Horner's rule; c[0] for n <= 0.
double polyval(const double* c, int n, double t);
// Replaces data set ndsnew by 100 points of the Bezier curve of data set nds
// (which must hold points), at t = 0, 0.01, ..., 0.99. The label and plot
// style of ndsnew stay as they were; ndsnew may be nds itself.
void bplot(int ndsnew);
