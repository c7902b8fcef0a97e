/*
 * Turns a drawing file or stream into a database and opens the file streams an application asks
 * for. readFile and recoverFile each obtain the input as one block of bytes and hand it to
 * readBytes, which calls readDrawingBytes and converts database errors into damaged-file errors.
 * readDrawingBytes picks the DWG or DXF reader from the bytes themselves and runs it inside a
 * MeterScope. That scope drives a meter obtained from the services, by default a SinkMeter that
 * forwards each step to the progress sink.
 */
#include "sdk/services/MyServices.h"

#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <vector>

#include "sdk/dxf/DxfFileImage.h"
#include "sdk/dxf/DxfReader.h"
#include "sdk/rx/OdError.h"
#include "sdk/dwg/DwgReader.h"
#include "sdk/services/OdRdFileBuf.h"
#include "sdk/services/OdWrFileBuf.h"

namespace {

// Reports read progress in whole percent through a services meter.
class MeterScope {
 public:
  // newProgressMeter is virtual and may return null, in which case the scope does nothing. The
  // limit is set before start, so the meter knows its range from the first step.
  MeterScope(ExHostAppServices& services, const OdString& what) : m_services(services) {
    m_meter = services.newProgressMeter();
    if (m_meter) {
      m_meter->setLimit(100);
      m_meter->start(what);
    }
  }
  // Running this in the destructor stops the meter even when a reader throws. It goes back to the
  // services that made it, since an override may not allocate with new.
  ~MeterScope() {
    if (m_meter) {
      m_meter->stop();
      m_services.releaseProgressMeter(m_meter);
    }
  }
  void moveTo(std::size_t done, std::size_t total) {
    if (!m_meter || total == 0) return;
    // The meter can only advance one step at a time, so the loop makes up the difference: going
    // from 20 to 50 of 200 bytes, or 10 to 25 percent, takes 15 steps. A smaller value than before
    // does nothing.
    int percent = static_cast<int>(done >= total ? 100 : done * 100 / total);
    while (m_percent < percent) {
      m_meter->meterProgress();
      ++m_percent;
    }
  }

 private:
  ExHostAppServices& m_services;
  OdDbHostAppProgressMeter* m_meter = nullptr;
  int m_percent = 0;
};

// Adapts meter calls to a progress sink. A null sink is valid and makes the meter silent.
class SinkMeter : public OdDbHostAppProgressMeter {
 public:
  explicit SinkMeter(OdProgressSink* sink) : m_sink(sink) {}
  void start(const OdString& what) override {
    m_done = 0;
    if (m_sink) m_sink->progressStarted(what);
  }
  void stop() override {
    if (m_sink) m_sink->progressStopped();
  }
  void meterProgress() override {
    // Capped so that surplus steps do not report more than the limit.
    if (m_done < m_limit) ++m_done;
    if (m_sink && m_limit > 0) m_sink->progressMoved(m_done, m_limit);
  }
  void setLimit(int max) override { m_limit = max > 0 ? max : 0; }

 private:
  OdProgressSink* m_sink;
  int m_limit = 0;
  int m_done = 0;
};

// Errors that already say what is wrong with the file, or that it cannot be read at all.
bool isFileError(OdResult code) {
  // readBytes passes these codes on unchanged and rewraps all others as eBadFileData, so a new
  // code that callers must be able to tell apart has to be listed here.
  switch (code) {
    case eBadFileData:
    case eCantOpenFile:
    case eUnsupportedVersion:
    case eUnknownFileFormat:
    case eDecryptionError:
    case eOutOfMemory:
    case eFileWriteError:
      return true;
    default:
      return false;
  }
}

}  // namespace

OdStreamBufPtr ExSystemServices::createFile(const OdString& fileName,
                                            OdRxSystemServices::FileAccessMode access,
                                            OdRxSystemServices::FileShareMode share,
                                            OdRxSystemServices::FileCreationDisposition creation) {
  // The write bit decides, even when read is requested too. Access and creation modes matter only
  // to the write stream.
  if (access & OdRxSystemServices::kFileWrite)
    return OdStreamBufPtr(new OdWrFileBuf(fileName, access, share, creation));
  return OdStreamBufPtr(new OdRdFileBuf(fileName, share));
}

bool ExSystemServices::accessFile(const OdString& fileName, int accessMode) {
  int mode = 0;
  if (accessMode & OdRxSystemServices::kFileRead) mode |= R_OK;
  if (accessMode & OdRxSystemServices::kFileWrite) mode |= W_OK;
  // With neither flag set, only the existence of the file is tested.
  return ::access(fileName.toUtf8().c_str(), mode ? mode : F_OK) == 0;
}

bool ExHostAppServices::getPassword(const OdString&, bool, OdString& password) {
  // Cleared so that the caller is not left with an earlier password.
  password = OdString::kEmpty;
  return false;
}

// The sink is taken when the meter is made, so setProgressSink does not affect a read already
// running.
OdDbHostAppProgressMeter* ExHostAppServices::newProgressMeter() { return new SinkMeter(m_sink); }

// Matches the new in newProgressMeter; a class that overrides one with another way of allocating
// must override both.
void ExHostAppServices::releaseProgressMeter(OdDbHostAppProgressMeter* meter) { delete meter; }

OdDbDatabasePtr ExHostAppServices::readBytes(const char* data, std::size_t size, void* image,
                                             const OdString& name, OdDbAuditInfo* audit,
                                             const OdString& password) {
  try {
    return readDrawingBytes(data, size, image, name, audit, password);
  } catch (const OdError& e) {
    // Rethrows the original error with its own code and text.
    if (isFileError(e.code())) throw;
    // An error of the database itself (a duplicate record name, a wrong kind of object
    // where a block belongs) is what the file holds: the drawing is damaged.
    throw OdError(eBadFileData, OdString("damaged drawing: ") + e.description());
  }
}

OdDbDatabasePtr ExHostAppServices::readDrawingBytes(const char* data, std::size_t size, void* image,
                                                    const OdString& name, OdDbAuditInfo* audit,
                                                    const OdString& password) {
  OdDbDatabasePtr db;
  // Checked before the format is detected, so an empty input gets its own message.
  if (size == 0) throw OdError(eBadFileData, OdString("the file is empty"));
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  if (dwg::looksLikeDwg(bytes, size)) {
    (void)password;  // protected drawings are not decrypted here: the DWG reader refuses them
    MeterScope meter(*this, OdString("Reading ") + name);
    // Created without default contents because the reader fills it from the file.
    db = oddbCreateDatabase(false);
    db->setAppServices(this);
    dwg::readDwgDatabase(bytes, size, *db, audit);
    // readDwgDatabase is given no progress callback, so the meter goes from 0 to 100 in one go
    // once the read succeeds.
    meter.moveTo(size, size);
  } else {
    MeterScope meter(*this, OdString("Reading ") + name);
    dxf::ReadRequest req;
    req.data = data;
    req.size = size;
    // image must be null or point to a dxf::FileImage, because the cast from void* cannot check
    // it. readFile passes its image, recoverFile passes null.
    req.image = static_cast<dxf::FileImage*>(image);
    req.services = this;
    req.audit = audit;
    // Holds meter by reference, which is valid because readDxf runs while the scope is still
    // alive.
    req.progress = [&meter](std::size_t done, std::size_t total) { meter.moveTo(done, total); };
    db = dxf::readDxf(req);
  }
  if (db) db->setFilename(name);
  return db;
}

OdDbDatabasePtr ExHostAppServices::readFile(const OdString& fileName, bool, bool, int,
                                            const OdString& password) {
  dxf::FileImage image;
  if (!image.load(fileName.toUtf8())) {
    // Saved at once, since building the message could overwrite errno.
    int err = errno;
    throw OdError(eCantOpenFile, OdString("cannot open \"") + fileName + "\": " +
                                     OdString(std::strerror(err)));
  }
  return readBytes(image.data(), image.size(), &image, fileName, nullptr, password);
}

OdDbDatabasePtr ExHostAppServices::recoverFile(OdStreamBuf* stream, OdDbAuditInfo* audit,
                                               const OdString& password) {
  if (!stream) throw OdError(eInvalidInput, OdString("recoverFile without a stream"));
  OdDbAuditInfo ownAudit;
  // Recovery hands the readers an audit in every case, whereas readFile passes null.
  if (!audit) audit = &ownAudit;
  // A file stream already exposes its bytes, so they are read in place instead of being copied.
  if (auto* file = dynamic_cast<OdRdFileBuf*>(stream)) {
    return readBytes(reinterpret_cast<const char*>(file->data()), file->size(), nullptr,
                     file->fileName(), audit, password);
  }
  std::vector<char> bytes;
  // The whole stream is read, wherever the caller left its position.
  stream->rewind();
  OdUInt64 length = stream->length();
  bytes.resize(static_cast<std::size_t>(length));
  // Streams read at most 4 GB at a time.
  for (OdUInt64 done = 0; done < length;) {
    // getBytes takes a 32-bit count, so longer streams are read in pieces of at most 1 GiB: 2.5
    // GiB takes three calls.
    OdUInt32 chunk = static_cast<OdUInt32>(std::min<OdUInt64>(length - done, 1u << 30));
    stream->getBytes(bytes.data() + done, chunk);
    done += chunk;
  }
  return readBytes(bytes.data(), bytes.size(), nullptr, stream->fileName(), audit, password);
}

OdDbDatabasePtr ExHostAppServices::createDatabase(bool defaultContents,
                                                  OdDb::MeasurementValue measurement) {
  OdDbDatabasePtr db = oddbCreateDatabase(defaultContents, measurement);
  db->setAppServices(this);
  return db;
}
