/*
 * Turns a plain message into the OdError that callers catch.
 */
#include "sdk/dwf/DwfError.h"

#include "sdk/rx/OdError.h"

namespace dwf {

void refuse(const std::string& what) { throw OdError(eBadFileData, OdString(("DWF: " + what).c_str())); }

}  // namespace dwf
