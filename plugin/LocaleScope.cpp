#include "plugin/LocaleScope.h"

#include <clocale>

const char* LocaleScope::set(int category, const char* value) {
  bool known = false;
  for (const auto& [savedCategory, setting] : saved_) known = known || savedCategory == category;
  if (!known) {
    const char* before = std::setlocale(category, nullptr);
    if (before) saved_.emplace_back(category, before);
  }
  return std::setlocale(category, value);
}

LocaleScope::~LocaleScope() {
  // Latest first: LC_ALL saved after single categories must not undo their restoring.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
    std::setlocale(it->first, it->second.c_str());
}
