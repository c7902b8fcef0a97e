#pragma once

// The host's unit system and font list: stroke fonts by number and name, TrueType fonts
// with face, weight and flags.

#include <cstddef>
#include <cstdint>

int host_is_metric();

int first_truetype_font();
// One past the last host font number.
int font_number_end();
// Name of a stroke font ("Stick" for numbers without a name), cut to size bytes with
// its NUL. The output must hold at least 12 bytes when size is left at its default.
void stroke_font_name(int font, char* out, size_t size = 12);
// Index of the font's record in ttfontlist, or -1.
int truetype_font_index(short font);
// False (outputs untouched) unless font is a TrueType font of the list. face receives
// the face name cut to faceSize bytes with its NUL.
bool truetype_font_info(int font, char* face, uint8_t* bold, uint8_t* italic, int* charset,
                        uint8_t* vertical, size_t faceSize = 32);
