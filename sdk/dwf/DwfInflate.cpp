/*
 * Inflates deflate data with zlib under fixed output limits. inflateRaw fills a buffer of known
 * size and insists on exactly that many bytes, while inflateZlib grows its result block by block
 * until the stream ends and reports how much input it took. Both keep the zlib state in an
 * Inflater, so it is released when an error is thrown, and both set the input pointer and count
 * afresh from their own offsets each round.
 */
#include "sdk/dwf/DwfInflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "sdk/dwf/DwfError.h"

namespace dwf {
namespace {

[[noreturn]] void damaged(const char* what) { refuse(what); }

// zlib takes at most UINT_MAX bytes per call; feed it in chunks.
uInt chunk(std::size_t n) { return static_cast<uInt>(std::min<std::size_t>(n, UINT_MAX)); }

class Inflater {
 public:
  explicit Inflater(int windowBits) {
    m_stream.zalloc = Z_NULL;
    m_stream.zfree = Z_NULL;
    m_stream.opaque = Z_NULL;
    if (inflateInit2(&m_stream, windowBits) != Z_OK) damaged("cannot start decompression");
  }
  ~Inflater() { inflateEnd(&m_stream); }
  // A copy would share zlib's internal state, which both destructors would then free.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream& stream() { return m_stream; }

 private:
  z_stream m_stream{};
};

}  // namespace

std::vector<std::uint8_t> inflateRaw(const std::uint8_t* data, std::size_t size, std::size_t expected) {
  // Tested before the buffer is allocated, since expected decides its size.
  if (expected > kMaxInflated) damaged("a package entry is too large");
  std::vector<std::uint8_t> out(expected);
  // Negative window bits tell zlib to expect raw deflate data without the zlib header and
  // checksum.
  Inflater inflater(-MAX_WBITS);
  z_stream& z = inflater.stream();
  std::size_t inPos = 0;
  std::size_t outPos = 0;
  for (;;) {
    z.next_in = const_cast<Bytef*>(data + inPos);
    z.avail_in = chunk(size - inPos);
    // One spare byte of room shows a stream longer than announced.
    std::uint8_t spare = 0;
    // Even with all the output in place, zlib may need another call to reach the end mark, and
    // that call needs some room. With expected 0 this holds from the first round.
    const bool full = outPos == expected;
    z.next_out = full ? &spare : out.data() + outPos;
    z.avail_out = full ? 1 : chunk(expected - outPos);
    const uInt inBefore = z.avail_in;
    const uInt outBefore = z.avail_out;
    const int rc = inflate(&z, Z_NO_FLUSH);
    inPos += inBefore - z.avail_in;
    if (full && z.avail_out == 0) damaged("a package entry is longer than its directory says");
    if (!full) outPos += outBefore - z.avail_out;
    if (rc == Z_STREAM_END) break;
    if (rc != Z_OK) damaged("a package entry is damaged (deflate data)");
    if (inBefore == z.avail_in && outBefore == z.avail_out) damaged("a package entry ends early");
  }
  if (outPos != expected) damaged("a package entry is shorter than its directory says");
  return out;
}

std::vector<std::uint8_t> inflateZlib(const std::uint8_t* data, std::size_t size,
                                      const std::vector<std::uint8_t>& dictionary,
                                      std::size_t limit, std::size_t& consumed) {
  limit = std::min(limit, kMaxInflated);
  std::vector<std::uint8_t> out;
  Inflater inflater(MAX_WBITS);
  z_stream& z = inflater.stream();
  std::size_t inPos = 0;
  std::uint8_t buffer[16384];
  for (;;) {
    z.next_in = const_cast<Bytef*>(data + inPos);
    z.avail_in = chunk(size - inPos);
    z.next_out = buffer;
    z.avail_out = sizeof buffer;
    const uInt inBefore = z.avail_in;
    int rc = inflate(&z, Z_NO_FLUSH);
    // zlib stops here with the checksum of the wanted dictionary in z.adler. Once the dictionary
    // is set, rc becomes Z_OK so that the loop goes on to the compressed data.
    if (rc == Z_NEED_DICT) {
      if (dictionary.empty() || z.adler != adler32(1L, dictionary.data(), static_cast<uInt>(dictionary.size())))
        damaged("compressed graphics need an unknown dictionary");
      if (inflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size())) != Z_OK)
        damaged("compressed graphics need an unknown dictionary");
      rc = Z_OK;
    }
    inPos += inBefore - z.avail_in;
    const std::size_t produced = sizeof buffer - z.avail_out;
    // Tested before the insert, so the result never grows past the limit.
    if (out.size() + produced > limit) damaged("compressed graphics expand beyond the limit");
    out.insert(out.end(), buffer, buffer + produced);
    if (rc == Z_STREAM_END) break;
    // Z_BUF_ERROR only means that no progress was possible, so it is left to the next test, which
    // reports the early end.
    if (rc != Z_OK && rc != Z_BUF_ERROR) damaged("compressed graphics are damaged");
    if (inBefore == z.avail_in && produced == 0) damaged("compressed graphics end early");
  }
  // Set only on success; on an error the caller's value is untouched.
  consumed = inPos;
  return out;
}

}  // namespace dwf
