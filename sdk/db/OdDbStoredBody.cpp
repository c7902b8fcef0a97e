/*
 * Tells by its opening or closing words whether a stored text is a modeler body, and sets it on an
 * entity that lacks one.
 */
#include "sdk/db/OdDbStoredBody.h"

#include "sdk/db/OdDbModelerEntities.h"

namespace {

bool isModelerBinary(const std::string& d) {
  return d.rfind("ACIS BinaryFile", 0) == 0 || d.rfind("ASM BinaryFile", 0) == 0;
}

bool isModelerText(const std::string& d) {
  // A SAT text opens with its version number, hence the leading digit; without an end marker it is
  // refused.
  return !d.empty() && d[0] >= '1' && d[0] <= '9' &&
         (d.find("End-of-ACIS-data") != std::string::npos ||
          d.find("End-of-ASM-data") != std::string::npos);
}

}  // namespace

bool oddbAttachStoredBody(OdDbObject* object, const std::string& data) {
  auto* body = dynamic_cast<OdDbModelerData*>(object);
  if (!body || !body->isNull()) return false;  // a body of its own wins
  if (isModelerBinary(data))
    body->setSatData(data, true);
  else if (isModelerText(data))
    body->setSatData(data, false);
  else
    return false;
  return true;
}
