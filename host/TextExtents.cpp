/*
 * Estimates the box of a text block from fixed character widths, without font metrics: it measures
 * the longest line, places the box around pos by the alignment bits and turns the corners by the
 * text angle. Results go to whichever output pointers are given; 1 means unusable input, 0
 * success.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/Drafting.h"
#include "win/CodePage.h"

int get_ext(const double pos[3], const char* text, const font_attr* fa, double* baseLine,
            double* capLine, double* blockHeight, double* textLength, double corners[4][3]) {
  if (!pos || !text || !*text || !fa || !(fa->height > 0) || !std::isfinite(fa->height)) return 1;
  const double h = fa->height;
  const double wf = fa->widthFactor > 0 && std::isfinite(fa->widthFactor) ? fa->widthFactor : 1.0;
  int lines = 1;
  double width = 0, longest = 0;
  for (const char* p = text; *p; ++p) {
    if (*p == '\n') {
      ++lines;
      longest = std::max(longest, width);
      width = 0;
    } else if (*p == '\r') {
      continue;
    } else if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] && p[1] != '\n') {
      width += 1.0 * h * wf;
      ++p;
    } else {
      width += 0.75 * h * wf;
    }
  }
  longest = std::max(longest, width);
  double spacing = std::isfinite(fa->lineSpacing) && fa->lineSpacing > 0 ? fa->lineSpacing : 0.0;
  // Line spacing is the extra gap as a fraction of the height: 3 lines of height 10 at 0.5 give 10
  // + 2 * 10 * 1.5 = 40.
  double H = h + (lines - 1) * h * (1.0 + spacing);
  int hj = (fa->alignFlags >> 8) & 3, vj = (fa->alignFlags >> 10) & 7;
  double x0 = hj == 1 ? -longest / 2 : hj == 2 ? -longest : 0.0;
  double top; // y of the box top relative to pos
  switch (vj) {
  case 1: top = 0.25 * h; break;
  case 2: top = H / 2; break;
  case 3: top = h; break;
  case 4: top = H; break;
  default: top = 0.0; break;
  }
  if (baseLine) *baseLine = top - h;
  if (capLine) *capLine = top;
  if (blockHeight) *blockHeight = H;
  if (textLength) *textLength = longest;
  if (corners) {
    double c = std::cos(fa->angle), s = std::sin(fa->angle);
    // Corner order: lower left, lower right, upper left, upper right.
    const double local[4][2] = {{x0, top - H}, {x0 + longest, top - H}, {x0, top}, {x0 + longest, top}};
    for (int i = 0; i < 4; ++i) {
      corners[i][0] = pos[0] + local[i][0] * c - local[i][1] * s;
      corners[i][1] = pos[1] + local[i][0] * s + local[i][1] * c;
      corners[i][2] = pos[2];
    }
  }
  return 0;
}
