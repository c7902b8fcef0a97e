/*
 * Runs the SDK services against real files and a started SDK: file streams, audit counts,
 * registration of the OdWinNTCrypt class, and drawings created or read through MyServices. The
 * fixture wraps each of its tests in odInitialize and odUninitialize and supplies a scratch
 * directory, while the two Services tests make the same pair of calls around their own MyServices.
 * Tests that need /dev/full or the corpus directory skip themselves when it is absent.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>
#include <string>

#include "sdk/rx/OdError.h"
#include "sdk/rx/OdRxDictionary.h"
#include "sdk/rx/OdRxSystemServices.h"
#include "sdk/services/MyServices.h"
#include "sdk/services/OdDbAuditInfo.h"
#include "sdk/services/OdRdFileBuf.h"
#include "sdk/services/OdWinNTCrypt.h"
#include "sdk/services/OdWrFileBuf.h"

namespace {

// services_ is handed to odInitialize by address, so it has to live until TearDown has run, which
// a fixture member does. The process id keeps parallel runs apart; within one process the tests
// share the directory, since mkdir leaves an existing one as it is.
class ServicesStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&services_);
    dir_ = ::testing::TempDir() + "qv_streams_" + std::to_string(::getpid()) + "/";
    ::mkdir(dir_.c_str(), 0700);
  }
  void TearDown() override { odUninitialize(); }
  OdStaticRxObject<OdRxSystemServices> services_;
  std::string dir_;
};

TEST_F(ServicesStreams, WriteThenReadBack) {
  std::string path = dir_ + "round.bin";
  {
    // The inner scope ends the writer before the same file is opened for reading.
    OdWrFileBuf out(path.c_str());
    out.putBytes("hello", 5);
    out.putByte('!');
    EXPECT_EQ(out.tell(), 6u);
    out.close();
  }
  OdRdFileBuf in(path.c_str());
  EXPECT_EQ(in.length(), 6u);
  char buf[6];
  in.getBytes(buf, 6);
  EXPECT_EQ(std::string(buf, 6), "hello!");
  EXPECT_TRUE(in.isEof());
  EXPECT_THROW(in.getByte(), OdError);  // reading past the end
  // Two bytes before the end of six is index 4, the 'o' of "hello!". Moving beyond the end throws
  // at the seek itself, not at the next read.
  in.seek(-2, OdDb::kSeekFromEnd);
  EXPECT_EQ(in.getByte(), 'o');
  EXPECT_THROW(in.seek(1, OdDb::kSeekFromEnd), OdError);
}

TEST_F(ServicesStreams, OpenFailuresThrowNamingTheFile) {
  // Three causes with one error code: a file that is not there, an output path whose directory is
  // missing, and a directory opened as if it were a file.
  struct Case {
    std::string path;
    bool write;
  } cases[] = {{dir_ + "missing.dxf", false}, {dir_ + "no/such/dir/out.dwg", true}, {dir_, false}};
  for (const auto& c : cases) {
    try {
      if (c.write) OdWrFileBuf out(c.path.c_str());
      else OdRdFileBuf in(c.path.c_str());
      ADD_FAILURE() << "opened " << c.path;
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eCantOpenFile);
      EXPECT_NE(e.description().toUtf8().find(c.path), std::string::npos) << e.description().toUtf8();
    }
  }
}

TEST_F(ServicesStreams, FullDiskIsAnError) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  // /dev/full opens normally but refuses every write for lack of space, so the failure can only
  // show up once data is flushed.
  OdWrFileBuf out("/dev/full", 0x40000000u, 0x40, 3);
  // 131072 bytes. The error may come from putBytes or wait in a buffer until close, so both calls
  // stand inside the EXPECT_THROW.
  std::string block(1 << 17, 'x');
  EXPECT_THROW(
      {
        out.putBytes(block.data(), static_cast<OdUInt32>(block.size()));
        out.close();
      },
      OdError);
}

TEST(AuditInfo, CountsFindingsAndFixesOnlyWhenFixing) {
  for (bool fix : {false, true}) {
    OdDbAuditInfo audit;
    audit.setFixErrors(fix);
    audit.printError("LINE 2A", "layer \"X\" missing", "existing layer", "0");
    audit.printError("INSERT 2B", "block missing", "existing block", "");
    EXPECT_EQ(audit.numErrors(), 2);
    // Both findings are counted either way, but only one of them counts as fixed, and only with
    // fixing switched on.
    EXPECT_EQ(audit.numFixes(), fix ? 1 : 0);
    EXPECT_EQ(audit.messages().size(), 2u);
  }
}

// rxInit and rxUninit must alternate: desc is null outside the pair, a second rxInit throws code
// 144, and an rxUninit without registration throws 117.
TEST_F(ServicesStreams, CryptClassRegistration) {
  EXPECT_EQ(OdWinNTCrypt::desc(), nullptr);
  OdWinNTCrypt::rxInit();
  ASSERT_NE(OdWinNTCrypt::desc(), nullptr);
  try {
    OdWinNTCrypt::rxInit();
    ADD_FAILURE() << "second registration accepted";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 144);
  }
  odrxServiceDictionary()->putAt("OdCrypt", OdWinNTCrypt::desc());
  odrxServiceDictionary()->remove("OdCrypt");
  EXPECT_FALSE(odrxServiceDictionary()->has("OdCrypt"));
  OdWinNTCrypt::rxUninit();
  EXPECT_EQ(OdWinNTCrypt::desc(), nullptr);
  try {
    OdWinNTCrypt::rxUninit();
    ADD_FAILURE() << "removal of an unregistered class accepted";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), 117);
  }
  // Registered when the SDK stops: the next start begins without it.
  OdWinNTCrypt::rxInit();
  // Stops and restarts the SDK inside the test, so that TearDown still finds it running.
  odUninitialize();
  odInitialize(&services_);
  EXPECT_EQ(OdWinNTCrypt::desc(), nullptr);
  // This would throw 144 if the registration had survived the restart. The closing rxUninit leaves
  // the class unregistered for later tests.
  OdWinNTCrypt::rxInit();
  OdWinNTCrypt::rxUninit();
}

}  // namespace

namespace {

// Only start and stop go into events, so one complete read leaves exactly two entries however many
// moves it reports. lastDone begins at -1 so that a first report of 0 is accepted.
struct RecordingSink : OdProgressSink {
  std::vector<std::string> events;
  int lastDone = -1, limit = 0;
  void progressStarted(const OdString& what) override { events.push_back("start " + what.toUtf8()); }
  void progressMoved(int done, int lim) override {
    EXPECT_GE(done, lastDone);  // progress never goes back
    lastDone = done;
    limit = lim;
  }
  void progressStopped() override { events.push_back("stop"); }
};

TEST(Services, NewDrawingsHaveTheDefaultObjects) {
  MyServices svcs;
  odInitialize(&svcs);
  for (OdDb::MeasurementValue m : {OdDb::kEnglish, OdDb::kMetric}) {
    OdDbDatabasePtr db = svcs.createDatabase(true, m);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->appServices(), &svcs);
    EXPECT_EQ(db->getMEASUREMENT(), m);
    EXPECT_FALSE(db->getLayerZeroId().isNull());
    EXPECT_FALSE(db->getLinetypeByLayerId().isNull());
    EXPECT_FALSE(db->getLinetypeByBlockId().isNull());
    EXPECT_FALSE(db->getLinetypeContinuousId().isNull());
    EXPECT_FALSE(db->getTextStyleStandardId().isNull());
    EXPECT_FALSE(db->getModelSpaceId().isNull());
    EXPECT_FALSE(db->getPaperSpaceId().isNull());
    EXPECT_FALSE(db->getLayoutDictionaryId(false).isNull());
  }
  // Starts non-empty, so the later check proves that the call cleared it.
  OdString password("x");
  EXPECT_FALSE(svcs.getPassword("drawing.dwg", false, password));  // at once, no console
  EXPECT_TRUE(password.isEmpty());
  odUninitialize();
}

TEST(Services, ReadingReportsProgressToTheSink) {
  if (!std::filesystem::is_directory(QV_CORPUS_DIR)) GTEST_SKIP() << "no corpus";
  MyServices svcs;
  RecordingSink sink;
  svcs.setProgressSink(&sink);
  odInitialize(&svcs);
  OdDbDatabasePtr db = svcs.readFile((std::string(QV_CORPUS_DIR) + "/example_2000.dxf").c_str());
  ASSERT_TRUE(db);
  ASSERT_EQ(sink.events.size(), 2u);
  EXPECT_EQ(sink.events[0].rfind("start Reading ", 0), 0u);
  EXPECT_EQ(sink.events[1], "stop");
  EXPECT_EQ(sink.lastDone, sink.limit);  // ends at its limit
  odUninitialize();
}

}  // namespace
