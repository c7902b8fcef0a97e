#pragma once

// A note's text for showing in UTF-8: the host code page (936), except the host's own
// symbol bytes, which depend on the note's font kind.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// font: the note's host font number (stroke fonts below TRUETYPE_FONT). A symbol byte
// of that font kind (degree, plus-minus, diameter) becomes its symbol where it does not
// open a character of the code page together with the byte after it; everything else
// converts as host_ansi_to_utf8 does.
std::string host_note_to_utf8(const char* text, int font);

// A note text item's bytes [base, base + bytes.size()) in UTF-8: the bytes at the item's
// symbol marks (mTableSetSymbolMarks, offsets into the item) become their symbols,
// whatever bytes follow them; everything else converts as host_ansi_to_utf8 does.
std::string host_marked_text_to_utf8(std::string_view bytes, size_t base,
                                     const std::vector<uint32_t>& marks);
