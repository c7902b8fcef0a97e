#pragma once

#include <string>
#include <vector>

namespace qvtest {

// The shipped sample drawing (a small DXF of release 2000).
std::string sampleDrawing();
// A fresh folder for one test, under the host's temporary folder.
std::string freshFolder(const std::string& name);
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// Every DXF of the corpus, sorted; empty when there is no corpus.
std::vector<std::string> corpusDxfFiles();

}  // namespace qvtest
