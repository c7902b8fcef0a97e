/*
 * Encodes one DwgRecord as the bytes of an object in the file. Data, strings and handles go into
 * three separate bit writers: the type, handle, extended data and common data first, then the
 * fields as the recipe of the class drives DwgFieldWriter. The streams are joined in the order
 * data, strings, handles, padded to a byte, and framed with a size in front and a CRC behind.
 * Flags in the data stream tell which handles follow, so the two sides have to be changed
 * together.
 */
#include "sdk/dwg/write/DwgObjectEncoder.h"

#include "sdk/dwg/DwgBitWriter.h"
#include "sdk/dwg/DwgCodePage.h"
#include "sdk/dwg/DwgCrc.h"
#include "sdk/dwg/objects/DwgFieldWriter.h"
#include "sdk/dwg/objects/DwgRecipes.h"
#include "sdk/rx/OdError.h"

#include <cstring>
#include <string>

namespace dwg {
namespace {

using V = DwgVersion;

// Extended data, as DwgObjectParser reads it: per application a BS byte
// count, the APPID handle and the byte-aligned items; a BS 0 ends it.
class EedEncoder {
public:
  EedEncoder(V version, int codePage, const std::vector<std::uint16_t>& storedCodePages)
      : m_version(version), m_codePage(codePage), m_storedCodePages(storedCodePages) {}

  void write(DwgBitWriter& out, const std::vector<DwgGroup>& eed) {
    // Each 1001 group opens an application, its handle in i, and the items up to the next 1001
    // form its area. The groups 1001, 1070, 1001, 1040 give two areas of 3 and 9 bytes: a code
    // byte plus a 2-byte integer, and a code byte plus a double.
    for (std::size_t i = 0; i < eed.size();) {
      if (eed[i].code != 1001) { // items without an application cannot be stored
        ++i;
        continue;
      }
      std::uint64_t app = static_cast<std::uint64_t>(eed[i].i);
      m_area.clear();
      for (++i; i < eed.size() && eed[i].code != 1001; ++i)
        item(eed[i]);
      // An application without items has nothing DWG can store: its size
      // would be 0, which ends the extended data.
      if (m_area.empty())
        continue;
      // 0x7FFF is the largest size the signed 16-bit cast below keeps positive. A larger area is
      // not written; the stream is marked instead.
      if (m_area.size() > 0x7FFF) {
        out.markOverflow();
        return;
      }
      out.writeBS(static_cast<std::int16_t>(m_area.size()));
      out.writeHandle(5, app);
      out.writeBytes(m_area);
    }
    out.writeBS(0);
  }

private:
  // Copies memory as it lies, so numbers passed through it take the byte order of the host.
  void raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    m_area.insert(m_area.end(), b, b + n);
  }
  void byte(int v) { m_area.push_back(static_cast<std::uint8_t>(v)); }
  // A value its length field cannot say is refused: cut short it would be another value.
  static void tooLong(bool refused, const char* what) {
    // The code is eInvalidInput, not eBadFileData, so writeDwgDatabase does not drop the object
    // but lets the error end the write.
    if (refused)
      throw OdError(eInvalidInput, OdString(what) + " is longer than DWG extended data can hold");
  }

  void item(const DwgGroup& g) {
    // Group codes 1000 to 1071 become the item codes 0 to 71. Code 1001 never arrives here, since
    // write uses it as the separator.
    int code = g.code - 1000;
    switch (code) {
    case 0:
      byte(0);
      // From R2007 a text is a 16-bit count, low byte first, and its UTF-16 units: "AB" gives 0,
      // 2, 0, 0x41, 0, 0x42, 0. Before that it is a one-byte length, the code page and the encoded
      // bytes: with page 30, "AB" gives 0, 2, 0, 30, 0x41, 0x42.
      if (m_version >= V::R2007) {
        const std::size_t n = g.utf16().size();
        tooLong(n > 0xFFFF, "an extended-data text");
        byte(static_cast<int>(n & 0xFF));
        byte(static_cast<int>(n >> 8));
        for (std::size_t k = 0; k < n; ++k) {
          byte(g.utf16()[k] & 0xFF);
          byte(g.utf16()[k] >> 8);
        }
      } else {
        std::string bytes = dwgEncodeText(g.utf16(), m_codePage);
        // The limit applies to encoded bytes, not characters, so a text in a multi-byte code page
        // reaches it sooner.
        tooLong(bytes.size() > 0xFF, "an extended-data text");
        // The code page, big-endian: as the string was read, else the drawing's.
        int codePage = m_nextString < m_storedCodePages.size() ? m_storedCodePages[m_nextString] : m_codePage;
        // Counts the strings of the whole record, not of one application, to stay in step with the
        // stored code pages.
        ++m_nextString;
        byte(static_cast<int>(bytes.size()));
        byte((codePage >> 8) & 0xFF);
        byte(codePage & 0xFF);
        raw(bytes.data(), bytes.size());
      }
      break;
    case 2:
      byte(2);
      // A closing brace is stored as 1; any other text counts as an opening one and gives 0.
      byte(g.utf16() == u"}" ? 1 : 0);
      break;
    case 3:
    case 5:
      byte(code);
      // Written high byte first, unlike the other numbers: handle 0x1F becomes seven zero bytes
      // and then 0x1F.
      for (int k = 7; k >= 0; --k)
        byte(static_cast<int>((static_cast<std::uint64_t>(g.i) >> (8 * k)) & 0xFF));
      break;
    case 4: {
      const std::size_t n = g.bytes().size();
      tooLong(n > 0xFF, "an extended-data binary chunk");
      byte(4);
      byte(static_cast<int>(n));
      raw(g.bytes().data(), n);
      break;
    }
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      byte(code);
      raw(&g.p.x, 8);
      raw(&g.p.y, 8);
      raw(&g.p.z, 8);
      break;
    case 40:
    case 41:
    case 42:
      byte(code);
      raw(&g.p.x, 8);
      break;
    case 70: {
      byte(70);
      auto v = static_cast<std::int16_t>(g.i);
      raw(&v, 2);
      break;
    }
    case 71: {
      byte(71);
      auto v = static_cast<std::int32_t>(g.i);
      raw(&v, 4);
      break;
    }
    default:
      break; // not an item the format stores
    }
  }

  V m_version;
  int m_codePage;
  const std::vector<std::uint16_t>& m_storedCodePages;
  std::size_t m_nextString = 0;
  std::vector<std::uint8_t> m_area;
};

// Common entity data in the data stream; `bitSizeAt` receives the place of
// the R13/R14 bit size, which sits inside it.
void writeEntityCommon(DwgBitWriter& d, const DwgRecord& rec, std::uint64_t& bitSizeAt) {
  const DwgEntityCommon& e = rec.ent;
  V v = d.version();
  d.writeB(e.hasGraphics);
  if (e.hasGraphics) {
    if (v >= V::R2010)
      d.writeBLL(e.graphics.size());
    else
      d.writeRL(static_cast<std::int32_t>(e.graphics.size()));
    d.writeBytes(e.graphics);
  }
  // A placeholder: the size is known only once the fields are written, and dwgEncodeObject then
  // overwrites it at this position.
  if (v < V::R2000) {
    bitSizeAt = d.position();
    d.writeRL(0);
  }
  d.writeBB(static_cast<std::uint8_t>(e.entityMode));
  d.writeBL(static_cast<std::int32_t>(rec.reactors.size()));
  // The bit says that there is no dictionary, and writeEntityHandles omits the handle under the
  // same condition. Before R2004 there is no such bit, so the handle is written even when it is 0.
  if (v >= V::R2004)
    d.writeB(rec.xdictionary == 0);
  if (v >= V::R2013)
    d.writeB(e.hasDataStoreData);
  if (v < V::R2000)
    d.writeB(e.linetypeFlags == 0);
  if (v < V::R2004)
    d.writeB(e.noLinks);
  d.writeENC(e.color);
  d.writeBD(e.linetypeScale);
  if (v >= V::R2000)
    d.writeBB(static_cast<std::uint8_t>(e.linetypeFlags));
  if (v >= V::R2007) {
    d.writeBB(static_cast<std::uint8_t>(e.materialFlags));
    d.writeRC(static_cast<std::uint8_t>(e.shadowFlags));
  }
  if (v >= V::R2000)
    d.writeBB(static_cast<std::uint8_t>(e.plotStyleFlags));
  // One bit per style, lowest first: visualStyleBits of 5 writes 1, 0, 1, and two style handles
  // follow in the handle stream.
  if (v >= V::R2010)
    for (int bit = 1; bit <= 4; bit <<= 1)
      d.writeB((e.visualStyleBits & bit) != 0);
  d.writeBS(static_cast<std::int16_t>(e.invisibility));
  if (v >= V::R2000)
    d.writeRC(static_cast<std::uint8_t>(e.lineweightCode));
}

// Handles carry no labels, so a reader finds each by its place. Every optional one must be written
// under exactly the condition its flag states in writeEntityCommon, or those after it are taken
// for something else.
void writeEntityHandles(DwgHandleFormWriter& h, const DwgRecord& rec, V v) {
  const DwgEntityCommon& e = rec.ent;
  if (e.entityMode == 0)
    h.write(rec.owner, 4);
  for (std::uint64_t reactor : rec.reactors)
    h.write(reactor, 4);
  if (v < V::R2004 || rec.xdictionary)
    h.write(rec.xdictionary, 3);
  // Layer and linetype stand before the entity links in R13 and R14, but after them from R2000 on,
  // hence the two separate places.
  if (v < V::R2000) {
    h.write(e.layer, 5);
    if (e.linetypeFlags == 3)
      h.write(e.linetype, 5);
  }
  if (v < V::R2004 && !e.noLinks) {
    h.write(e.prevEntity, 4);
    h.write(e.nextEntity, 4);
  }
  if (v >= V::R2004 && e.color.hasColorHandle)
    h.write(e.colorBook, 5);
  if (v >= V::R2000) {
    h.write(e.layer, 5);
    if (e.linetypeFlags == 3)
      h.write(e.linetype, 5);
  }
  if (v >= V::R2007 && e.materialFlags == 3)
    h.write(e.material, 5);
  if (v >= V::R2000 && e.plotStyleFlags == 3)
    h.write(e.plotStyle, 5);
  if (v >= V::R2010) {
    std::vector<std::uint64_t> styles; // full, face, edge: the ones stored
    for (const DwgNamedValue& k : rec.kept)
      if (k.name == "visualStyle")
        styles.push_back(static_cast<std::uint64_t>(k.value.i));
    // Stored styles are dealt out to the set bits in turn. If fewer were kept than bits are set, 0
    // fills the gap, so the number of handles still matches the bits.
    std::size_t next = 0;
    for (int bit = 1; bit <= 4; bit <<= 1)
      if (e.visualStyleBits & bit)
        h.write(next < styles.size() ? styles[next++] : 0, 5);
  }
}

} // namespace

// The base carries the full message, while the bare variant name is kept for writeDwgDatabase to
// put in its report.
DwgVariantDeclined::DwgVariantDeclined(const char* what)
    : OdError(eNotImplementedYet, "no DWG writing for " + std::string(what)), m_variant(what) {}

std::vector<std::uint8_t> dwgEncodeObject(const DwgRecord& rec, DwgVersion v, int codePage, std::size_t* writerSteps) {
  // A record may name a recipe other than its DXF name; the DXF name serves when it does not.
  DwgWriteRecipe recipe = dwgWriteRecipeFor(rec.recipeName.empty() ? rec.dxfName : rec.recipeName, v);
  if (!recipe)
    throw OdError(eNotImplementedYet, "no DWG writing for " + rec.dxfName);

  DwgBitWriter d(v, codePage), strings(v, codePage), handles(v, codePage);
  d.writeObjectType(static_cast<std::uint16_t>(rec.type));
  std::uint64_t bitSizeAt = 0;
  // In R2000 to R2007 the bit size follows the type directly. R13 and R14 hold it further on,
  // within the common data, and from R2010 on the size of the handle part is written in front of
  // the object instead.
  if (v >= V::R2000 && v < V::R2010) {
    bitSizeAt = d.position();
    d.writeRL(0);
  }
  d.writeHandle(0, rec.handle);
  // Static, so that the reference below stays valid for a record without stored forms.
  static const DwgStoredForms kNone;
  const DwgStoredForms& forms = rec.forms ? *rec.forms : kNone;
  EedEncoder(v, codePage, forms.eedCodePages).write(d, rec.eed);

  DwgHandleFormWriter h(handles, rec);
  if (rec.isEntity) {
    writeEntityCommon(d, rec, bitSizeAt);
    writeEntityHandles(h, rec, v);
  } else {
    if (v < V::R2000) {
      bitSizeAt = d.position();
      d.writeRL(0);
    }
    d.writeBL(static_cast<std::int32_t>(rec.reactors.size()));
    if (v >= V::R2004)
      d.writeB(rec.xdictionary == 0);
    if (v >= V::R2013)
      d.writeB(rec.ent.hasDataStoreData);
    h.write(rec.owner, 4);
    for (std::uint64_t reactor : rec.reactors)
      h.write(reactor, 4);
    if (v < V::R2004 || rec.xdictionary)
      h.write(rec.xdictionary, 3);
  }

  // Text goes to the string stream only while the recipe runs. The extended data above is already
  // in the data stream, with its texts inline.
  if (v >= V::R2007)
    d.setStringStream(&strings);
  DwgFieldWriter fields(d, h, rec);
  // Reports the step count from its destructor, so the caller gets it even when the recipe throws.
  // It must be declared after fields, which it reads while being destroyed.
  struct StepReport {
    const DwgFieldWriter& fields;
    std::size_t* to;
    ~StepReport() {
      if (to)
        *to = fields.steps();
    }
  } report{fields, writerSteps};
  recipe(fields);
  // The recipe runs to its end before the refusal is seen; what it wrote is discarded with the
  // local writers.
  if (const char* what = fields.cannotWriteReason())
    throw DwgVariantDeclined(what);
  if (v >= V::R2007) {
    // The string stream is detached first, so that what follows goes to the data stream itself.
    d.setStringStream(nullptr);
    if (!rec.dataEndsInStrings || strings.position() != 0)
      dwgAppendStringStream(d, strings);
  }
  // The writers remember a value that did not fit, so one test here covers every field written
  // above.
  if (!d.ok() || !strings.ok() || !handles.ok())
    throw OdError(eInvalidInput, "a value of " + rec.dxfName + " does not fit its DWG field");

  // Measured after the strings and before the handles, because it marks where the handle stream
  // begins.
  std::uint64_t bitSize = d.position();
  if (v < V::R2010)
    d.overwriteRL(bitSizeAt, static_cast<std::int32_t>(bitSize));
  d.writeBitsOf(handles);
  // Padding as the record was read; only where it fills the last byte.
  if (forms.tailBitCount > 0 && (d.position() + forms.tailBitCount) % 8 == 0)
    d.writeBits(forms.tailBits, static_cast<unsigned>(forms.tailBitCount));
  d.alignToByte();
  std::vector<std::uint8_t> body = d.takeData();

  DwgBitWriter out(v, codePage);
  // Counts the body alone, without this prefix, the handle size or the CRC.
  out.writeMS(static_cast<std::uint32_t>(body.size()));
  // The size of the handle part in bits, padding included: a body of 40 bytes with a bit size of
  // 290 gives 320 - 290 = 30.
  if (v >= V::R2010)
    out.writeUMC(body.size() * 8 - bitSize);
  out.writeBytes(body);
  std::vector<std::uint8_t> bytes = out.takeData();
  // Computed over the size prefix as well as the body, then appended low byte first: 0x1234 is
  // stored as 0x34, 0x12.
  std::uint16_t crc = dwgCrc16(kDwgCrc16Seed, bytes.data(), bytes.size());
  bytes.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
  return bytes;
}

} // namespace dwg
