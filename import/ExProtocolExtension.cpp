#include "import/ExProtocolExtension.h"

#include <memory>

#include "import/DumperSet.h"
#include "import/EntityDumper.h"
#include "plugin/ErrorTrace.h"
#include "sdk/rx/OdError.h"

ExProtocolExtension::~ExProtocolExtension() {
  if (!m_dumpers) return;
  try {
    uninitialize();
  } catch (const OdError& e) {
    LogOdError(e);
  } catch (...) {
    LogUnknownException();
  }
}

void ExProtocolExtension::initialize() {
  OdDbEntity_Dumper::rxInit();
  try {
    m_dumpers = new DumperSet;
    m_dumpers->registerAll();
  } catch (...) {
    // A half-made registration is taken back at once, so the next run can register again.
    if (m_dumpers) {
      m_dumpers->unregisterAll();
      delete m_dumpers;
      m_dumpers = nullptr;
    }
    OdDbEntity_Dumper::rxUninit();
    throw;
  }
}

void ExProtocolExtension::uninitialize() {
  std::unique_ptr<DumperSet> dumpers(m_dumpers);
  m_dumpers = nullptr;
  if (dumpers) dumpers->unregisterAll();
  OdDbEntity_Dumper::rxUninit();
  // the set is freed last, after its class is gone
}
