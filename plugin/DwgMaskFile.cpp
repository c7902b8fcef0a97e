// The mask file is written the way a text-mode stream of the original platform writes
// it (LF as CR LF), and read back folding only that pair.
#include <cstdio>

#include "host/Files.h"
#include "plugin/ImportState.h"

namespace {
constexpr const char* kMaskFile = "DWG.MSK";
constexpr int kMaskBytes = 5;
}  // namespace

void ReadDwgMask(std::uint8_t mask[5]) {
  // Every type on first: a short file then only switches off what it gives.
  init_bit_mask(kMaskBytes, 255, mask);
  if (!file_exists(kMaskFile, 0)) return;
  std::FILE* in = std::fopen(kMaskFile, "rb");
  if (!in) return;
  int got = 0;
  while (got < kMaskBytes) {
    int c = std::fgetc(in);
    if (c == EOF) break;
    if (c == 0x0D) {
      int next = std::fgetc(in);
      if (next == 0x0A)
        c = 0x0A;
      else if (next != EOF)
        std::ungetc(next, in);
    }
    mask[got++] = static_cast<std::uint8_t>(c);
  }
  std::fclose(in);
}

void WriteDwgMask(const std::uint8_t mask[5]) {
  std::FILE* out = std::fopen(kMaskFile, "wb");
  if (!out) return;
  for (int i = 0; i < kMaskBytes; ++i) {
    if (mask[i] == 0x0A) std::fputc(0x0D, out);
    std::fputc(mask[i], out);
  }
  std::fclose(out);
}
