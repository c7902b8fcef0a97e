// The thumbnail of a drawing as the preview reads it.
#pragma once

#include <cstddef>
#include <cstdint>

// The last thumbnail copy GetPreviewBitmap made (malloc), null when none.
extern std::uint8_t* preview_buffer;

// The thumbnail of a DWG (or DXF) file as a packed DIB, also kept in preview_buffer; both
// outputs null / 0 when the file has none the preview can show. A 2013+ file's PNG
// thumbnail is given as a 24-bit DIB; a file with only a metafile thumbnail gives none.
void GetPreviewBitmap(const char* path, std::uint8_t** dib, std::size_t* size);
void FreePreviewBitmap();
