/*
 * Checks the picture's size, unpacks its pixels to RGB bytes and writes them through libpng's
 * simplified API.
 */
#include "host/qvhost/PngFile.h"

#include <png.h>

#include <cstring>

namespace qvhost {

bool write_png(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& pixels, std::string& error) {
  // The signs are tested first, since a negative size would turn into a huge size_t; the product
  // is taken in size_t so that it cannot overflow int.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    error = "no picture to write to " + path;
    return false;
  }
  std::vector<png_byte> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // The casts keep the low eight bits: 0x00FF8040 becomes FF, 80, 40.
    rgb[3 * i] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[3 * i + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[3 * i + 2] = static_cast<png_byte>(pixels[i]);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  image.flags = PNG_IMAGE_FLAG_FAST;  // pictures for a person to look at: speed over size
  // A row stride of 0 tells libpng that the rows follow each other without padding.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    error = "cannot write " + path + (image.message[0] ? std::string(": ") + image.message : "");
    return false;
  }
  return true;
}

}  // namespace qvhost
