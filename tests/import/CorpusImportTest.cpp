// The host program imports every DXF of the corpus: it ends with status 0, and the
// drawing's layers are the host's named levels, the current layer the current level.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>

#include "host/Session.h"
#include "plugin/OdIdBlockReference.h"
#include "sdk/db/OdDbDatabase.h"
#include "sdk/db/OdDbLayerTable.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdDbAuditInfo.h"
#include "sdk/services/OdRdFileBuf.h"
#include "tests/import/TestFiles.h"

namespace {

struct Layers {
  std::set<std::string> names;  // as the host keeps them: ANSI, cut to 80 bytes, shown in UTF-8
  std::string current;
  bool read = false;
};

// The cut comes before the conversion because the limit counts ANSI bytes: 41 Chinese characters
// take 82 bytes in a two-byte code page and lose one, whereas in UTF-8 they would take 123 and
// lose far more.
std::string asHostName(const OdString& name) {
  std::string ansi = name.toAnsi();
  if (ansi.size() > 80) ansi.resize(80);
  return host_ansi_to_utf8(ansi.c_str());
}

// The drawing's layers as the drawing SDK reads it, through its recovery when it must.
Layers drawingLayers(const std::string& file) {
  Layers layers;
  MyServices services;
  odInitialize(&services);
  OdIdBlockReference::rxInit();
  try {
    // Declared inside the try block so that the database is released before the SDK is shut down
    // below.
    OdDbDatabasePtr db;
    try {
      db = services.readFile(file.c_str());
    } catch (const OdError&) {
    }
    // A failed read is swallowed above and leaves db null, which leads to the recovery.
    if (db.isNull()) {
      OdDbAuditInfo audit;
      audit.setFixErrors(true);
      OdRdFileBufPtr stream = OdRdFileBuf::createObject();
      stream->open(file.c_str());
      db = services.recoverFile(stream.get(), &audit);
    }
    if (!db.isNull()) {
      OdSmartPtr<OdDbLayerTable> table(db->getLayerTableId().safeOpenObject());
      for (auto it = table->newIterator(); !it->done(); it->step())
        layers.names.insert(asHostName(OdSmartPtr<OdDbLayerTableRecord>(it->getRecordId().safeOpenObject())->getName()));
      if (!db->getCLAYER().isNull())
        layers.current = asHostName(OdSmartPtr<OdDbLayerTableRecord>(db->getCLAYER().safeOpenObject())->getName());
      // Set last: if anything throws earlier, read stays false and the test skips the comparison
      // instead of using a partial list.
      layers.read = true;
    }
  } catch (const OdError&) {
  }
  OdIdBlockReference::rxUninit();
  odUninitialize();
  return layers;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
    } else if (s[i + 1] == 'u' && i + 5 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 2, 4), nullptr, 16));
      // Together with the loop's own step this passes the six characters of the escape.
      i += 5;
    } else {
      out += s[++i];
    }
  }
  return out;
}

// The set merges equal names, so namedCount is kept beside it to reveal two levels that share one
// name.
struct HostLevels {
  std::set<std::string> named;
  int namedCount = 0;
  std::string current;
};

HostLevels levelsOfJson(const std::string& json) {
  HostLevels levels;
  const size_t begin = json.find("\"levels\":[");
  const size_t end = json.find(']', begin);
  const std::string list = json.substr(begin, end - begin);
  // A backslash and the character after it match as a pair, so an escaped quote does not end the
  // name.
  static const std::regex level(R"re(\{"number":(\d+),"name":"((?:[^"\\]|\\.)*)")re");
  // No level has the number -1, so current stays empty when the JSON names no current level.
  int currentNumber = -1;
  std::smatch m;
  if (std::regex_search(json, m, std::regex(R"re("currentLevel":(\d+))re"))) currentNumber = std::stoi(m[1]);
  for (std::sregex_iterator it(list.begin(), list.end(), level), stop; it != stop; ++it) {
    const std::string name = unescape((*it)[2]);
    if (std::stoi((*it)[1]) == currentNumber) levels.current = name;
    if (name.empty()) continue;
    levels.named.insert(name);
    ++levels.namedCount;
  }
  return levels;
}

TEST(CorpusImport, EveryDxfImportsWithItsLayersAsLevels) {
  const auto files = qvtest::corpusDxfFiles();
  // Without a corpus the test is skipped, not failed.
  if (files.empty()) GTEST_SKIP() << "no corpus";
  const std::string json = qvtest::freshFolder("corpus-import") + "out.json";
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    // The quotes keep paths with spaces whole, and the empty standard input keeps the program from
    // waiting for an answer.
    const std::string command = std::string("'") + QV_BIN_DIR + "/qvhost' import '" + file +
                                "' --json '" + json + "' >/dev/null 2>&1 </dev/null";
    const int status = std::system(command.c_str());
    // The exit status below means something only if the process ended normally.
    ASSERT_TRUE(WIFEXITED(status));
    // A plain value dump under a DXF name holds no drawing: the host is told so.
    if (file.ends_with("r1.4/entities.dxf")) {
      EXPECT_EQ(WEXITSTATUS(status), 2);
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);

    const Layers layers = drawingLayers(file);
    if (!layers.read) continue;
    const HostLevels levels = levelsOfJson(qvtest::readFile(json));
    EXPECT_EQ(levels.named, layers.names);
    EXPECT_EQ(levels.namedCount, static_cast<int>(layers.names.size()));  // one level each
    // A drawing without a current layer sets no expectation for the current level.
    if (!layers.current.empty()) {
      EXPECT_EQ(levels.current, layers.current);
    }
  }
}

}  // namespace
