/*
 * Feeds a whole document to expat in one call and builds the element tree from the start and end
 * callbacks. The callbacks share a TreeBuilder, whose root owns the tree and whose stack of open
 * elements tells where the next child goes. A callback only records a failure; parseXml frees the
 * parser first and then throws. Text between tags is not kept, since no handler is set for it.
 */
#include "sdk/dwf/DwfXml.h"

#include <expat.h>

#include <climits>

#include "sdk/dwf/DwfError.h"

namespace dwf {
namespace {

// The limit also bounds the recursion when a tree of nested unique_ptr children is destroyed.
constexpr std::size_t kMaxDepth = 200;

std::string localName(const char* qualified) {
  std::string s(qualified);
  const std::size_t colon = s.rfind(':');
  return colon == std::string::npos ? s : s.substr(colon + 1);
}

// The pointers in `open` stay valid while the tree grows: a growing children vector moves its
// unique_ptrs, not the elements they own.
struct TreeBuilder {
  std::unique_ptr<XmlElement> root;
  std::vector<XmlElement*> open;
  bool tooDeep = false;
  XML_Parser parser = nullptr;
};

void XMLCALL startElement(void* data, const char* name, const char** attrs) {
  auto* b = static_cast<TreeBuilder*>(data);
  // With 200 elements open, the next nested one stops the parse. XML_Parse then reports an error
  // as it does for malformed XML, so the flag is what tells the two apart.
  if (b->open.size() >= kMaxDepth) {
    b->tooDeep = true;
    XML_StopParser(b->parser, XML_FALSE);
    return;
  }
  auto element = std::make_unique<XmlElement>();
  element->name = localName(name);
  for (const char** a = attrs; a && a[0] && a[1]; a += 2) element->attributes.emplace_back(localName(a[0]), a[1]);
  XmlElement* raw = element.get();
  if (b->open.empty()) {
    if (!b->root) b->root = std::move(element);
  } else {
    b->open.back()->children.push_back(std::move(element));
  }
  b->open.push_back(raw);
}

void XMLCALL endElement(void* data, const char*) {
  auto* b = static_cast<TreeBuilder*>(data);
  if (!b->open.empty()) b->open.pop_back();
}

}  // namespace

std::string XmlElement::attribute(const std::string& key, const std::string& fallback) const {
  for (const auto& [k, v] : attributes)
    if (k == key) return v;
  return fallback;
}

bool XmlElement::hasAttribute(const std::string& key) const {
  for (const auto& a : attributes)
    if (a.first == key) return true;
  return false;
}

const XmlElement* XmlElement::child(const std::string& childName) const {
  for (const auto& c : children)
    if (c->name == childName) return c.get();
  return nullptr;
}

std::vector<const XmlElement*> XmlElement::descendants(const std::string& elementName) const {
  std::vector<const XmlElement*> out;
  // Children are pushed in reverse so that the first is popped first: for a(b(c), d) the visit
  // order is a, b, c, d.
  std::vector<const XmlElement*> stack{this};
  while (!stack.empty()) {
    const XmlElement* e = stack.back();
    stack.pop_back();
    if (e != this && e->name == elementName) out.push_back(e);
    for (auto it = e->children.rbegin(); it != e->children.rend(); ++it) stack.push_back(it->get());
  }
  return out;
}

std::unique_ptr<XmlElement> parseXml(const std::vector<std::uint8_t>& text, const std::string& what) {
  // XML_Parse takes the length as an int.
  if (text.size() > INT_MAX) refuse(what + " is too large");
  XML_Parser parser = XML_ParserCreate(nullptr);
  if (!parser) refuse("cannot start the XML parser");
  TreeBuilder builder;
  builder.parser = parser;
  XML_SetUserData(parser, &builder);
  XML_SetElementHandler(parser, &startElement, &endElement);
  const auto status = XML_Parse(parser, reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size()), XML_TRUE);
  // The message is built while the parser still exists, because the line number and error code
  // come from it.
  std::string error;
  if (builder.tooDeep) {
    error = what + " nests too deeply";
  } else if (status != XML_STATUS_OK) {
    error = what + " is not well-formed XML (line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ": " +
            XML_ErrorString(XML_GetErrorCode(parser)) + ")";
  } else if (!builder.root) {
    error = what + " is empty";
  }
  XML_ParserFree(parser);
  if (!error.empty()) refuse(error);
  return std::move(builder.root);
}

}  // namespace dwf
