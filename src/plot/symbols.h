// The ten plot symbols of the screen preview.
#pragma once

// Draws symbol symtype (1..10) centred on (xpoint, ypoint); other codes draw nothing.
void screensym(double xpoint, double ypoint, int symtype);
