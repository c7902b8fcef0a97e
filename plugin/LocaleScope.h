// The drawing SDK reads and writes numbers with the C runtime's locale. A run sets the
// categories it needs through this scope, which gives the host its own settings back on
// every way out.
#pragma once

#include <string>
#include <vector>

class LocaleScope {
 public:
  LocaleScope() = default;
  ~LocaleScope();
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;

  // setlocale(category, value), remembering the category's setting before the first change.
  // Returns setlocale's result.
  const char* set(int category, const char* value);

 private:
  std::vector<std::pair<int, std::string>> saved_;
};
