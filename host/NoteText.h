#pragma once

// A note's text for showing in UTF-8: the host code page (936), except the host's own
// symbol bytes, which depend on the note's font kind.

#include <string>

// font: the note's host font number (stroke fonts below TRUETYPE_FONT). A symbol byte
// of that font kind (degree, plus-minus, diameter) becomes its symbol where it does not
// open a character of the code page together with the byte after it; everything else
// converts as host_ansi_to_utf8 does.
std::string host_note_to_utf8(const char* text, int font);
