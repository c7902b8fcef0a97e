#pragma once
// The thumbnail stored in a DWG file, as the preview of a file dialog asks for it.

#include "sdk/rx/OdArray.h"
#include "sdk/rx/OdStreamBuf.h"

class OdThumbnailImage {
 public:
  OdBinaryData header;  // the preview header block as stored
  OdBinaryData bmp;     // a packed device-independent bitmap (info header, colours, pixels)
  OdBinaryData wmf;     // a Windows metafile
  OdBinaryData png;     // 2013 and later files store PNG instead of a bitmap
  bool isEmpty() const { return bmp.isEmpty() && wmf.isEmpty() && png.isEmpty(); }
};

// Fills `image` from the DWG file in `stream` (read from its start). A file
// without a thumbnail leaves it empty. Throws OdError when the stream is not a
// DWG file of a release this reader knows or cannot be read.
void odDbGetPreviewBitmap(OdStreamBuf* stream, OdThumbnailImage* image);
