// How the DWF reader refuses a file: an OdError(eBadFileData) whose text starts "DWF: ".
#pragma once
#include <string>

namespace dwf {

[[noreturn]] void refuse(const std::string& what);

}  // namespace dwf
