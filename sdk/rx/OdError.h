// The exception type of the SDK: every failure that is not a returned OdResult
// is thrown as an OdError (or a class derived from it).
#pragma once
#include <exception>
#include <string>

#include "sdk/rx/OdResult.h"
#include "sdk/rx/OdString.h"

class OdRxClass;

class OdError : public std::exception {
 public:
  explicit OdError(OdResult code);
  OdError(OdResult code, const OdString& description);
  // An error known only by its text; its code is eExtendedError.
  explicit OdError(const OdString& description);
  OdError(const OdError&) = default;
  OdError& operator=(const OdError&) = default;
  ~OdError() override;

  OdResult code() const { return m_code; }
  OdString description() const { return m_description; }
  const char* what() const noexcept override { return m_what.c_str(); }

 private:
  OdResult m_code;
  OdString m_description;
  std::string m_what;  // UTF-8 copy of the description for what()
};

// Thrown when an object is used as a class it does not belong to (casts, typed
// smart pointers, safeOpenObject of the wrong class).
class OdError_NotThatKindOfClass : public OdError {
 public:
  OdError_NotThatKindOfClass();
  OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass);
};

// Thrown by bounds-checked containers.
class OdError_InvalidIndex : public OdError {
 public:
  OdError_InvalidIndex() : OdError(eInvalidIndex) {}
};

// Throws OdError(code) unless code is eOk.
inline void odThrowIfFailed(OdResult code) {
  if (code != eOk) throw OdError(code);
}
