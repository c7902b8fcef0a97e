/*
 * Turns the bytes of a DWF file into sheets, models and warnings. readDwfDocument tells the format
 * from the first bytes: a header followed by a zip goes to readPackage, which walks the manifest's
 * sections and hands them to readSheet or readModel by type, while a bare stream becomes one sheet
 * holding the whole input. Trouble with the package itself throws, whereas an OdError raised while
 * reading one sheet's or model's parts is caught there and becomes a warning, so the other
 * sections still load. Graphics bytes are passed on undecoded.
 */
#include "sdk/dwf/DwfDocument.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "sdk/dwf/DwfError.h"
#include "sdk/dwf/DwfXml.h"
#include "sdk/dwf/DwfZip.h"
#include "sdk/rx/OdError.h"

namespace dwf {
namespace {

// The size test must come first, because the subtraction would wrap round for a string shorter
// than the suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The white-space separated reals of an attribute; false when one is not a finite number.
bool reals(const std::string& text, double* out, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < n; ++i) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    double v = 0.0;
    // from_chars does not skip leading white space, hence the loop above, and it stops at the
    // first character that is not part of the number. Text after the nth number is not looked at.
    const auto r = std::from_chars(text.data() + pos, text.data() + text.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    out[i] = v;
    pos = static_cast<std::size_t>(r.ptr - text.data());
  }
  return true;
}

struct Resource {
  std::string role;
  std::string href;
};

std::vector<Resource> tocResources(const XmlElement& section) {
  std::vector<Resource> out;
  for (const XmlElement* r : section.descendants("Resource")) out.push_back({r->attribute("role"), r->attribute("href")});
  return out;
}

// The first match wins. An empty result means there is none, which is what the callers test for.
std::string hrefOfRole(const std::vector<Resource>& resources, const std::string& role) {
  for (const Resource& r : resources)
    if (r.role == role) return r.href;
  return {};
}

// Reads a sheet section; false (with a warning) when it has no readable graphics.
bool readSheet(const ZipArchive& zip, const XmlElement& section, DwfSheet& sheet, std::vector<std::string>& warnings) {
  const std::string sectionName = section.attribute("name");
  const std::vector<Resource> resources = tocResources(section);
  std::string graphicsHref = hrefOfRole(resources, "2d streaming graphics");
  std::string title = section.attribute("title");
  const std::string descriptorHref = hrefOfRole(resources, "descriptor");
  if (!descriptorHref.empty()) {
    // A descriptor that cannot be read costs only what it would have added: the title and graphics
    // reference from the manifest stay in use and the sheet is still tried.
    try {
      const std::unique_ptr<XmlElement> page = parseXml(zip.read(descriptorHref), "the descriptor of sheet " + sectionName);
      if (page->hasAttribute("name")) title = page->attribute("name");
      double order = 1.0;
      if (reals(page->attribute("plotOrder", "1"), &order, 1)) sheet.plotOrder = order;
      if (const XmlElement* paper = page->child("Paper")) sheet.paperUnits = paper->attribute("units", "in");
      for (const XmlElement* g : page->descendants("GraphicResource")) {
        if (g->attribute("role") != "2d streaming graphics") continue;
        if (g->hasAttribute("href")) graphicsHref = g->attribute("href");
        // A failed read may leave some of the 16 values written, so paperTransform counts only
        // when this flag is true.
        sheet.hasPaperTransform = reals(g->attribute("transform"), sheet.paperTransform, 16);
        break;
      }
    } catch (const OdError& e) {
      warnings.push_back(e.description().toUtf8());
    }
  }
  // A name in the descriptor beats the section's title, and the section's own name is the last
  // resort.
  if (title.empty()) title = sectionName;
  sheet.name = OdString(title.c_str());
  if (graphicsHref.empty()) {
    warnings.push_back("sheet " + title + " has no 2-D graphics");
    return false;
  }
  try {
    sheet.graphics = zip.read(graphicsHref);
  } catch (const OdError& e) {
    warnings.push_back("sheet " + title + " is left out: " + e.description().toUtf8());
    return false;
  }
  return true;
}

DwfModel readModel(const ZipArchive& zip, const XmlElement& section, std::vector<std::string>& warnings) {
  DwfModel model;
  std::string name = section.attribute("title");
  const std::string descriptorHref = hrefOfRole(tocResources(section), "descriptor");
  if (!descriptorHref.empty()) {
    try {
      const std::unique_ptr<XmlElement> space = parseXml(zip.read(descriptorHref), "a model descriptor");
      // Here the section's title goes first and the descriptor only fills a gap, the reverse of
      // the order in readSheet.
      if (name.empty()) name = space->attribute("name");
      if (const XmlElement* units = space->child("Units")) model.units = units->attribute("type");
    } catch (const OdError& e) {
      warnings.push_back(e.description().toUtf8());
    }
  }
  if (name.empty()) name = section.attribute("name");
  model.name = OdString(name.c_str());
  warnings.push_back("3-D model " + name + (model.units.empty() ? "" : " (" + model.units + ")") +
                     " is not imported: only 2-D sheets are read");
  return model;
}

DwfDocument readPackage(const std::uint8_t* data, std::size_t size) {
  DwfDocument doc;
  const ZipArchive zip(data, size);
  const std::unique_ptr<XmlElement> manifest = parseXml(zip.read("manifest.xml"), "the package manifest");
  if (manifest->name != "Manifest") refuse("the package manifest is not a DWF manifest");
  for (const XmlElement* section : manifest->descendants("Section")) {
    const std::string type = section->attribute("type");
    // Only the end of the type is compared, so any prefix is accepted. Sections of other types are
    // skipped without a warning.
    if (endsWith(type, ".dwf.ePlot")) {
      DwfSheet sheet;
      if (readSheet(zip, *section, sheet, doc.warnings)) doc.sheets.push_back(std::move(sheet));
    } else if (endsWith(type, ".dwf.eModel")) {
      doc.models.push_back(readModel(zip, *section, doc.warnings));
    }
  }
  // Stable, so sheets with equal plotOrder, such as those left at the default 1.0, keep their
  // manifest order. The comparison needs values that are not NaN, which reals ensures.
  std::stable_sort(doc.sheets.begin(), doc.sheets.end(),
                   [](const DwfSheet& a, const DwfSheet& b) { return a.plotOrder < b.plotOrder; });
  return doc;
}

}  // namespace

DwfDocument readDwfDocument(const std::uint8_t* data, std::size_t size) {
  const char* head = reinterpret_cast<const char*>(data);
  if (size >= 2 && head[0] == 'P' && head[1] == 'K')
    refuse("the file is a DWFx package (XPS), which is not read");
  // The header takes 12 bytes, as in "(DWF V06.00)", with V at index 5 and the closing bracket at
  // 11. The size test stands first so that the indexes after it exist.
  if (size < 12 || head[0] != '(' || head[5] != 'V' || head[11] != ')')
    refuse("the file does not start with a DWF header");
  if (std::memcmp(head, "(DWF V", 6) == 0 && size >= 16 && std::memcmp(head + 12, "PK\x03\x04", 4) == 0)
    return readPackage(data, size);
  // These files have no package round them, so the sheet keeps the whole input, header included,
  // and its name stays empty.
  if (std::memcmp(head, "(DWF V00.", 9) == 0 || std::memcmp(head, "(W2D V", 6) == 0) {
    DwfDocument doc;
    DwfSheet sheet;
    sheet.graphics.assign(data, data + size);
    doc.sheets.push_back(std::move(sheet));
    return doc;
  }
  if (std::memcmp(head, "(DWF V06.", 9) == 0) refuse("the DWF package is damaged: no zip archive after its header");
  // The five characters from index 6 are the version, for example "07.00" out of "(DWF V07.00)".
  refuse("DWF version " + std::string(head + 6, 5) + " is not supported");
}

}  // namespace dwf
