/*
 * Supplies the text of result codes and the constructors of the SDK's exceptions. The shorter
 * OdError constructors funnel into the one taking a code and a description, which also makes the
 * UTF-8 copy that what() returns. The wrong-class exception builds its sentence from two class
 * descriptors before its base is constructed.
 */
#include "sdk/rx/OdError.h"

#include "sdk/rx/OdRxClass.h"

// Returns string literals, so the pointer stays valid for the life of the program and is not null.
const char* odResultText(OdResult res) {
  // There is no default case, which lets a compiler warn when a new enumerator has no text. A
  // number outside the enum, such as 50, drops out of the switch to "Unknown error".
  switch (res) {
    case eOk: return "No error";
    case eNotImplementedYet: return "Not implemented yet";
    case eNotApplicable: return "Not applicable";
    case eInvalidInput: return "Invalid input";
    case eOutOfMemory: return "Out of memory";
    case eNotThatKindOfClass: return "Object of wrong class";
    case eInvalidIndex: return "Invalid index";
    case eKeyNotFound: return "Key not found";
    case eDuplicateKey: return "Duplicate key";
    case eNullObjectId: return "Null object id";
    case eWrongObjectType: return "Wrong object type";
    case eWasErased: return "Object was erased";
    case eInvalidOpenState: return "Object cannot be opened that way";
    case eCantOpenFile: return "Cannot open file";
    case eFileReadError: return "File read error";
    case eFileWriteError: return "File write error";
    case eEndOfFile: return "Unexpected end of file";
    case eUnknownFileFormat: return "Unknown file format";
    case eUnsupportedVersion: return "Unsupported file version";
    case eBadFileData: return "Bad data in file";
    case eInvalidSymbolTableName: return "Invalid symbol table name";
    case eDuplicateRecordName: return "Duplicate record name";
    case eNotInDatabase: return "Object is not in a database";
    case eAlreadyInDatabase: return "Object is already in a database";
    case eDegenerateGeometry: return "Degenerate geometry";
    case eInvalidExtents: return "Invalid extents";
    case eSingularMatrix: return "Singular matrix";
    case eDecryptionError: return "Decryption error";
    case eNoPassword: return "No password";
    case eUserBreak: return "User break";
    case eNotOpenForWrite: return "Not open for write";
    case eNoClassSpec: return "Class has no field description";
    case eInvalidOwnerObject: return "Invalid owner object";
    case eNullHandle: return "Null handle";
    case eNoDatabase: return "No database";
    case eNotInitialized: return "SDK not initialized";
    case eCodePageConversion: return "Code page conversion failed";
    case eExtendedError: return "Error";
    case eModuleNotFound: return "Module not found";
    case eEmptySet: return "Empty set";
    case eNullPtr: return "Null pointer";
    case eClassNotRegistered: return "Class is not registered";
    case eClassAlreadyRegistered: return "Class is already registered";
  }
  return "Unknown error";
}

OdError::OdError(OdResult code) : OdError(code, OdString(odResultText(code))) {}
// The conversion happens here, once, because what() is noexcept and returns a bare pointer: the
// text must already exist and live as long as the exception.
OdError::OdError(OdResult code, const OdString& description)
    : m_code(code), m_description(description), m_what(description.toUtf8()) {}
OdError::OdError(const OdString& description) : OdError(eExtendedError, description) {}
OdError::~OdError() = default;

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass() : OdError(eNotThatKindOfClass) {}

namespace {
// Either pointer may be null and is then replaced by a placeholder, so reporting a failed cast
// does not itself fail. A typical result is "Object of wrong class: OdDb2dVertex is not
// OdDb2dPolyline".
OdString wrongClassText(const OdRxClass* objectClass, const OdRxClass* wantedClass) {
  OdString s(odResultText(eNotThatKindOfClass));
  s += ": ";
  s += objectClass ? objectClass->name() : OdString("(unknown)");
  s += " is not ";
  s += wantedClass ? wantedClass->name() : OdString("(unregistered class)");
  return s;
}
}  // namespace

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const OdRxClass* objectClass, const OdRxClass* wantedClass)
    : OdError(eNotThatKindOfClass, wrongClassText(objectClass, wantedClass)) {}
