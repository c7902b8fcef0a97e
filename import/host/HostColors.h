#pragma once

// Drawing colour index (ACI 1..255) to host colour numbers and back, by RGB distance
// over the host palette Wd_colors.

#include <cstdint>

// Row n - 1 holds R, G, B of ACI n.
extern const double (&aciRgbTable)[255][3];

// Host colour number nearest to rgb; the first of equally near numbers wins.
short nearest_host_color(const double rgb[3]);
// Host colour of ACI 1..255 (never the background colour). Any other number, as a
// drawing may hold, gives -1: keep the current colour.
short aci_to_host_color(uint32_t aci);
int host_color_to_aci(uint8_t color);
// ACI nearest to (r, g, b); the first of equally near wins, so black gives 7.
int nearest_aci(double r, double g, double b);
