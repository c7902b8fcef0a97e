#include "sdk/dxf/DxfReadContext.h"

#include "sdk/dxf/DxfText.h"
#include "sdk/rx/OdError.h"

namespace dxf {

OdString ReadContext::text(std::string_view raw) {
  scratch_.clear();
  decodeText(raw, codePage, scratch_);
  // Writers put control characters of a text (a line feed, a tab) in caret form, "^J". A
  // caret before a blank is left as it stands: in a plain text it is most often just that.
  if (raw.find('^') != std::string_view::npos)
    return OdString(decodeCaretControls(scratch_, false));
  return OdString(scratch_);
}

OdDbObjectId ReadContext::idForHandle(std::string_view hex) {
  while (!hex.empty() && (hex.back() == ' ' || hex.back() == '\t')) hex.remove_suffix(1);
  while (!hex.empty() && (hex.front() == ' ' || hex.front() == '\t')) hex.remove_prefix(1);
  // Runs of entities name the same owner: the last answer is kept.
  if (hex.size() == lastHandleText_.size() && hex == lastHandleText_ && !lastHandleText_.empty())
    return lastHandleId_;
  OdDbHandle h;
  if (!OdDbHandle::parse(hex.data(), hex.size(), h) || h.isNull()) return OdDbObjectId();
  OdDbObjectId id = db_->getOdDbObjectId(h, true);
  lastHandleText_.assign(hex);
  lastHandleId_ = id;
  return id;
}

std::string ReadContext::position(std::size_t where) const {
  return tokenizer ? tokenizer->describePosition(where) : "offset " + std::to_string(where);
}

void ReadContext::problem(std::size_t where, const std::string& what, const std::string& replacement) {
  std::string place = position(where);
  if (!audit_) throw OdError(eBadFileData, OdString((place + ": " + what).c_str()));
  audit_->printError(OdString(place.c_str()), OdString(what.c_str()), OdString(),
                     OdString(replacement.c_str()));
}

ReadContext::ClassInfo& ReadContext::classInfo(const OdRxClass* cls) {
  if (cls == lastInfoClass_ && lastInfo_) return *lastInfo_;
  auto it = infos_.find(cls);
  if (it == infos_.end()) it = infos_.emplace(cls, ClassInfo{oddbClassSpec(cls), nullptr}).first;
  lastInfoClass_ = cls;
  lastInfo_ = &it->second;  // unordered_map keeps its elements in place
  return it->second;
}

bool ReadContext::isDescribedExactly(const OdRxClass* cls, const OdDbClassSpec* spec) {
  auto it = exact_.find(cls);
  if (it != exact_.end()) return it->second;
  bool exact = cls && spec && cls->name() == OdString(spec->className);
  exact_.emplace(cls, exact);
  return exact;
}

void ReadContext::repair(std::size_t where, const std::string& what, const std::string& replacement) {
  if (audit_) problem(where, what, replacement);
}

std::string ReadContext::key(std::string_view rawName) {
  std::string k(rawName);
  while (!k.empty() && k.back() == ' ') k.pop_back();
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

void ReadContext::rememberRecord(OdDbSymbolTableKind kind, std::string_view rawName,
                                 const OdDbObjectId& id) {
  records_[static_cast<int>(kind)].emplace(key(rawName), id);  // the first of a name wins
}

void ReadContext::rememberRecordName(OdDbSymbolTableKind kind, const OdString& name,
                                     const OdDbObjectId& id) {
  std::string bytes = codePage == CP_UTF8 ? name.toUtf8() : name.toCodePage(codePage);
  rememberRecord(kind, bytes, id);
}

OdDbObjectId ReadContext::findRecord(OdDbSymbolTableKind kind, std::string_view rawName) const {
  const auto& map = records_[static_cast<int>(kind)];
  if (map.empty()) return OdDbObjectId();
  // Every entity names its layer: the key is made on the stack for the usual short names.
  while (!rawName.empty() && rawName.back() == ' ') rawName.remove_suffix(1);
  char buffer[128];
  if (rawName.size() > sizeof buffer) {
    auto it = map.find(key(rawName));
    return it == map.end() ? OdDbObjectId() : it->second;
  }
  for (std::size_t i = 0; i < rawName.size(); ++i) {
    const char c = rawName[i];
    buffer[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  auto it = map.find(std::string_view(buffer, rawName.size()));
  return it == map.end() ? OdDbObjectId() : it->second;
}

}  // namespace dxf
