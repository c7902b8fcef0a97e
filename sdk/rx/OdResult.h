// Result codes. Operations that can fail either return one of these or throw an
// OdError carrying it. The numbers are part of the interface: callers compare them.
#pragma once

enum OdResult : int {
  eOk = 0,
  eNotImplementedYet = 1,
  eNotApplicable = 2,
  eInvalidInput = 3,
  eOutOfMemory = 4,
  eNotThatKindOfClass = 5,
  eInvalidIndex = 6,
  eKeyNotFound = 7,
  eDuplicateKey = 8,
  eNullObjectId = 9,
  eWrongObjectType = 10,
  eWasErased = 11,
  eInvalidOpenState = 12,
  eCantOpenFile = 13,
  eFileReadError = 14,
  eFileWriteError = 15,
  eEndOfFile = 16,
  eUnknownFileFormat = 17,
  eUnsupportedVersion = 18,
  eBadFileData = 19,
  eInvalidSymbolTableName = 20,
  eDuplicateRecordName = 21,
  eNotInDatabase = 22,
  eAlreadyInDatabase = 23,
  eDegenerateGeometry = 24,
  eInvalidExtents = 25,
  eSingularMatrix = 26,
  eDecryptionError = 27,
  eNoPassword = 28,
  eUserBreak = 29,
  eNotOpenForWrite = 30,
  eNoClassSpec = 31,
  eInvalidOwnerObject = 32,
  eNullHandle = 33,
  eNoDatabase = 34,
  eNotInitialized = 35,
  eCodePageConversion = 36,
  eExtendedError = 37,
  eModuleNotFound = 38,
  eEmptySet = 39,
  eNullPtr = 40,
  // Runtime class registration.
  eClassNotRegistered = 117,
  eClassAlreadyRegistered = 144,
};

// A short English text for a result code.
const char* odResultText(OdResult res);
