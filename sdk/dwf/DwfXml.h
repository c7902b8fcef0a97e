// A small element tree of an XML document of a DWF package (manifest, descriptors),
// read with expat. Element and attribute names lose their namespace prefix
// ("dwf:Section" is "Section", "dwf:href" is "href"): writers differ in using them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dwf {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<std::unique_ptr<XmlElement>> children;

  // The attribute's value, or `fallback` when it has none.
  std::string attribute(const std::string& key, const std::string& fallback = {}) const;
  bool hasAttribute(const std::string& key) const;
  // The first child of that name, or null.
  const XmlElement* child(const std::string& childName) const;
  // Every element of that name below this one, in document order.
  std::vector<const XmlElement*> descendants(const std::string& elementName) const;
};

// Parses a whole document; throws OdError(eBadFileData) naming `what` when it is not
// well-formed XML or nests too deeply.
std::unique_ptr<XmlElement> parseXml(const std::vector<std::uint8_t>& text, const std::string& what);

}  // namespace dwf
