// Filling the host database from JSON in the form write_database_json gives, so that a host
// database can be written by hand for tests and bug reports.
#pragma once

#include <string>

namespace qvhost {

// Adds the levels, entities and groups of the file to the host database. Entities of kinds
// the JSON does not describe fully (dimensions, surfaces, solids, segment lists) are left out
// with a note on standard error. False with a reason when the file is no such JSON.
bool load_database_json(const std::string& path, std::string& error);

}  // namespace qvhost
