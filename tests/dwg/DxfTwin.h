/*
 * Reads an ASCII DXF file as pairs of lines, a group code and its value, and keeps the few facts a
 * test compares. load first collects the pairs, then walks them once, remembering the current
 * section, entity and header variable to decide where a value belongs. Tests call load first and
 * then look into the maps directly or through value.
 */
#pragma once
// Just enough of an ASCII DXF file to check a DWG twin against it: header
// variables, layer handles by name, class names. Test use only.

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace dwgtest {

struct DxfTwin {
  std::map<std::string, std::vector<std::pair<int, std::string>>> header;
  std::map<std::string, std::string> layerHandleByName;  // upper-case name -> hex handle
  std::vector<std::string> classNames;                   // DXF record names in file order

  // Returns false if the file does not open, a group code does not start with a number, or no
  // header variable was found.
  bool load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::pair<int, std::string>> pairs;
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
      trim(code);
      trimRight(value);
      try {
        pairs.emplace_back(std::stoi(code), value);
      } catch (...) {
        return false;
      }
    }
    std::string section, var, entity;
    std::string layerName, layerHandle;
    for (auto& [c, v] : pairs) {
      std::string tv = v;
      trim(tv);
      if (c == 0) {
        // A layer is stored when the next code 0 group arrives, since only then are both its name
        // and its handle known.
        if (entity == "LAYER" && !layerName.empty())
          layerHandleByName[upper(layerName)] = upper(layerHandle);
        entity = tv;
        layerName.clear();
        layerHandle.clear();
        if (tv == "ENDSEC") section.clear();
        continue;
      }
      if (c == 2 && entity == "SECTION") {
        section = tv;
        continue;
      }
      if (section == "HEADER") {
        if (c == 9)
          var = tv;
        else if (!var.empty())
          header[var].emplace_back(c, tv);
      } else if (section == "CLASSES" && entity == "CLASS" && c == 1) {
        classNames.push_back(tv);
      } else if (section == "TABLES" && entity == "LAYER") {
        if (c == 2)
          layerName = tv;
        else if (c == 5)
          layerHandle = tv;
      }
    }
    return !header.empty();
  }

  // Returns the first value with that code, or null. The pointer leads into header, so it lasts
  // only as long as that entry is unchanged.
  const std::string* value(const std::string& name, int code) const {
    auto it = header.find(name);
    if (it == header.end()) return nullptr;
    for (auto& [c, v] : it->second)
      if (c == code) return &v;
    return nullptr;
  }

  static std::string upper(std::string s) {
    // toupper is undefined for negative values, hence the cast to unsigned char.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
  }

 private:
  static void trimRight(std::string& s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
  }
  static void trim(std::string& s) {
    trimRight(s);
    std::size_t a = s.find_first_not_of(" \t");
    std::size_t b = s.find_last_not_of(" \t");
    s = a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  }
};

}  // namespace dwgtest
