// How two proxies differ: what a file keeps of a proxy, field by field.
#pragma once

#include <string>
#include <vector>

#include "sdk/db/OdDbProxy.h"

namespace proxycmp {

// A proxy can be an entity or a plain object, two classes with separate bases, so both casts are
// tried. Null comes back for an object that is neither, and for a null o; the pointer lives as
// long as o does.
inline const OdDbProxyData* proxyOf(const OdDbObject* o) {
  if (auto* e = dynamic_cast<const OdDbProxyEntity*>(o)) return e;
  return dynamic_cast<const OdDbProxyObject*>(o);
}

// Switches off the parts a file format may not carry over. Size in bits, data and referenced ids
// have no switch and are compared whatever is set here.
struct Kept {
  bool names = true;   // class, DXF and application names, proxy flags
  bool format = true;  // data format and whether the data came from DXF
};

// The names of the fields that differ, with both values.
inline std::vector<std::string> differences(const OdDbProxyData& a, const OdDbProxyData& b, Kept kept = {}) {
  std::vector<std::string> out;
  const auto differ = [&](bool same, const std::string& what, const std::string& va, const std::string& vb) {
    if (!same) out.push_back(what + ": " + va + " / " + vb);
  };
  const auto text = [](const OdString& s) { return s.toUtf8(); };
  if (kept.names) {
    differ(a.originalDxfName() == b.originalDxfName(), "dxfName", text(a.originalDxfName()), text(b.originalDxfName()));
    differ(a.originalClassName() == b.originalClassName(), "className", text(a.originalClassName()),
           text(b.originalClassName()));
    differ(a.applicationDescription() == b.applicationDescription(), "appName", text(a.applicationDescription()),
           text(b.applicationDescription()));
    differ(a.proxyFlags() == b.proxyFlags(), "proxyFlags", std::to_string(a.proxyFlags()),
           std::to_string(b.proxyFlags()));
  }
  differ(a.dataSizeInBits() == b.dataSizeInBits(), "bits", std::to_string(a.dataSizeInBits()),
         std::to_string(b.dataSizeInBits()));
  // Just the sizes are printed, so the same size on both sides means the bytes themselves differ.
  differ(a.data() == b.data(), "data", std::to_string(a.data().size()) + " bytes",
         std::to_string(b.data().size()) + " bytes");
  // The counts are compared first, which keeps the index inside both lists. Ids are then matched
  // by handle, place by place, so the same handles in another order count as a difference,
  // reported as two equal counts.
  bool sameIds = a.referencedIds().size() == b.referencedIds().size();
  for (std::size_t i = 0; sameIds && i < a.referencedIds().size(); ++i)
    sameIds = a.referencedIds()[i].getHandle() == b.referencedIds()[i].getHandle();
  differ(sameIds, "ids", std::to_string(a.referencedIds().size()), std::to_string(b.referencedIds().size()));
  if (kept.format) {
    differ(a.dataFormat() == b.dataFormat(), "dataFormat", std::to_string(a.dataFormat()),
           std::to_string(b.dataFormat()));
    differ(a.originalDataIsDxf() == b.originalDataIsDxf(), "originalDataIsDxf", std::to_string(a.originalDataIsDxf()),
           std::to_string(b.originalDataIsDxf()));
  }
  return out;
}

// Each entry starts on a new line, so the result can be appended to a message; an empty list gives
// an empty string.
inline std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& d : v) s += "\n  " + d;
  return s;
}

}  // namespace proxycmp
