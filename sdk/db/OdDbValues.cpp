// Handles, field values, result chains, dates and release names.
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "sdk/db/OdDbDate.h"
#include "sdk/db/OdDbFieldValue.h"
#include "sdk/db/OdDbHandle.h"
#include "sdk/db/OdDbTypes.h"
#include "sdk/db/OdResBuf.h"
#include "sdk/rx/OdRxClass.h"

// --- handles ---------------------------------------------------------------

bool OdDbHandle::parse(const char* text, std::size_t length, OdDbHandle& out) {
  // The text is bounded by its length and need not end in a null character, so the length is
  // tested before each read.
  while (length > 0 && (*text == ' ' || *text == '\t')) {
    ++text;
    --length;
  }
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\t' || text[length - 1] == '\r')) --length;
  // Blank input fails here. As on the other failing paths, out keeps its old value, because it is
  // assigned only after the last digit has been accepted.
  if (length == 0) return false;
  // Leading zeros do not count against the 16 digits.
  while (length > 1 && *text == '0') {
    ++text;
    --length;
  }
  // Sixteen hex digits fill exactly 64 bits, so the shifts below cannot lose any. The
  // zero-skipping loop keeps the last character, which lets "0" parse as zero.
  if (length > 16) return false;
  OdUInt64 v = 0;
  for (std::size_t i = 0; i < length; ++i) {
    char c = text[i];
    int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    // Each digit takes four bits: "1F" gives 1, then (1 << 4) | 15 = 31.
    v = (v << 4) | static_cast<OdUInt64>(d);
  }
  out = OdDbHandle(v);
  return true;
}

// The result of parse() is dropped, so null or malformed text leaves the initial value and reports
// nothing. Call parse() directly where bad input must be noticed.
OdDbHandle::OdDbHandle(const char* hex) {
  if (hex) parse(hex, std::strlen(hex), *this);
}
OdDbHandle::OdDbHandle(const OdString& hex) {
  std::string s = hex.toUtf8();
  parse(s.data(), s.size(), *this);
}

OdString OdDbHandle::ascii() const {
  // Room for 16 digits and the terminator. The output is upper case without leading zeros, so 31
  // gives "1F", which parse() reads back.
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(m_value));
  return OdString(buf);
}

// --- field values ----------------------------------------------------------

OdInt64 odFieldAsInt(const OdDbFieldValue& v, OdInt64 fallback) {
  if (auto p = std::get_if<OdInt64>(&v)) return *p;
  if (auto p = std::get_if<double>(&v)) {
    // The limit lies just below 2^63 (about 9.22e18), so llround() cannot overflow. NaN and
    // infinities must be caught before it, as they have no integer result. Halves round away from
    // zero: 2.5 gives 3 and -2.5 gives -3.
    if (!std::isfinite(*p) || std::fabs(*p) > 9.2e18) return fallback;
    return static_cast<OdInt64>(std::llround(*p));
  }
  if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
  // A handle with its top bit set comes out negative; odFieldAsHandle() casts the integer back and
  // restores the same bits.
  if (auto p = std::get_if<OdDbHandle>(&v)) return static_cast<OdInt64>(p->value());
  return fallback;
}
// Handles and strings are not converted and yield the fallback. Integers beyond 2^53 may lose
// their low digits.
double odFieldAsDouble(const OdDbFieldValue& v, double fallback) {
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<OdInt64>(&v)) return static_cast<double>(*p);
  if (auto p = std::get_if<bool>(&v)) return *p ? 1.0 : 0.0;
  return fallback;
}
bool odFieldAsBool(const OdDbFieldValue& v, bool fallback) {
  if (auto p = std::get_if<bool>(&v)) return *p;
  if (auto p = std::get_if<OdInt64>(&v)) return *p != 0;
  if (auto p = std::get_if<double>(&v)) return *p != 0.0;
  return fallback;
}
// Numbers are not formatted: a field holding an integer or double yields an empty string, the same
// as an empty text.
OdString odFieldAsString(const OdDbFieldValue& v) {
  if (auto p = std::get_if<OdString>(&v)) return *p;
  if (auto p = std::get_if<OdDbHandle>(&v)) return p->ascii();
  return OdString();
}
OdGePoint3d odFieldAsPoint3d(const OdDbFieldValue& v) {
  if (auto p = std::get_if<OdGePoint3d>(&v)) return *p;
  if (auto p = std::get_if<OdGePoint2d>(&v)) return OdGePoint3d(p->x, p->y, 0.0);
  if (auto p = std::get_if<OdGeVector3d>(&v)) return OdGePoint3d(p->x, p->y, p->z);
  return OdGePoint3d();
}
OdGePoint2d odFieldAsPoint2d(const OdDbFieldValue& v) {
  if (auto p = std::get_if<OdGePoint2d>(&v)) return *p;
  if (auto p = std::get_if<OdGePoint3d>(&v)) return OdGePoint2d(p->x, p->y);
  if (auto p = std::get_if<OdGeVector3d>(&v)) return OdGePoint2d(p->x, p->y);
  return OdGePoint2d();
}
OdGeVector3d odFieldAsVector3d(const OdDbFieldValue& v) {
  if (auto p = std::get_if<OdGeVector3d>(&v)) return *p;
  if (auto p = std::get_if<OdGePoint3d>(&v)) return OdGeVector3d(p->x, p->y, p->z);
  if (auto p = std::get_if<OdGePoint2d>(&v)) return OdGeVector3d(p->x, p->y, 0.0);
  // A zero vector has no direction, so callers that need an axis must test for it before
  // normalizing.
  return OdGeVector3d(0.0, 0.0, 0.0);
}
OdDbObjectId odFieldAsObjectId(const OdDbFieldValue& v) {
  if (auto p = std::get_if<OdDbObjectId>(&v)) return *p;
  return OdDbObjectId();
}
OdDbHandle odFieldAsHandle(const OdDbFieldValue& v) {
  if (auto p = std::get_if<OdDbHandle>(&v)) return *p;
  if (auto p = std::get_if<OdDbObjectId>(&v)) return p->getHandle();
  // Text is read as hexadecimal while an integer is taken by value: the string "10" gives handle
  // 16, the integer 10 gives handle A.
  if (auto p = std::get_if<OdString>(&v)) return OdDbHandle(*p);
  if (auto p = std::get_if<OdInt64>(&v)) return OdDbHandle(static_cast<OdUInt64>(*p));
  return OdDbHandle();
}
OdBinaryData odFieldAsBinary(const OdDbFieldValue& v) {
  if (auto p = std::get_if<OdBinaryData>(&v)) return *p;
  return OdBinaryData();
}

// --- result chains ---------------------------------------------------------

OdRxClass* OdResBuf::desc() {
  static OdRxClass* s_desc = nullptr;
  // The first call registers the class and passes the address of the static pointer; once that is
  // set, later calls return here.
  if (s_desc) return s_desc;
  return qvrx::registerBuiltIn(&s_desc, "OdResBuf", &OdRxObject::desc, nullptr, "", 0, 0, 0, "");
}
OdRxClass* OdResBuf::isA() const { return desc(); }

OdResBufPtr OdResBuf::newRb(int restype) {
  OdResBufPtr rb(new OdResBuf);
  rb->m_type = restype;
  return rb;
}

OdResBufPtr OdResBuf::last() const {
  // Starts at this node, so a single node is its own last one. The chain must end in a null link,
  // or the walk would not stop.
  OdResBufPtr p(this);
  // Iterative: chains from files can be long.
  while (!p->m_next.isNull()) p = p->m_next;
  return p;
}

// The search includes this node and returns the first match. To find a further one, start again
// from the node after the match.
OdResBufPtr OdResBuf::find(int restype) const {
  for (OdResBufPtr p(this); !p.isNull(); p = p->m_next)
    if (p->m_type == restype) return p;
  return OdResBufPtr();
}

// --- dates -----------------------------------------------------------------

namespace {
// Julian day number of a Gregorian date.
OdInt32 julianDayOf(int year, int month, int day) {
  // Counts the year from March, so the leap day falls at its end: January and February give a = 1
  // and belong to the year before. Example, 1 January 2000: a = 1, y = 6799, m = 10, result
  // 2451545.
  int a = (14 - month) / 12;
  int y = year + 4800 - a;
  int m = month + 12 * a - 3;
  // (153 * m + 2) / 5 is the number of days before month m, counted from March: 0, 31, 61 and so
  // on.
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}
void dateOf(OdInt32 jd, int& year, int& month, int& day) {
  // Inverse of julianDayOf(): splits off 400-year blocks of 146097 days, then 4-year blocks of
  // 1461. For 2451545, b = 67, d = 99, e = 306 and m = 10, which gives 1 January 2000. The last
  // two lines use m / 10 to move January and February into the next year.
  int a = jd + 32044;
  int b = (4 * a + 3) / 146097;
  int c = a - 146097 * b / 4;
  int d = (4 * c + 3) / 1461;
  int e = c - 1461 * d / 4;
  int m = (5 * e + 2) / 153;
  day = e - (153 * m + 2) / 5 + 1;
  month = m + 3 - 12 * (m / 10);
  year = 100 * b + d - 4800 + m / 10;
}
void fromTm(OdDbDate& date, const std::tm& t, int ms) {
  // std::tm counts months from 0 and years from 1900. The date is set first because setTime() may
  // carry into the next day.
  date.setDate(t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  date.setTime(t.tm_hour, t.tm_min, t.tm_sec, ms);
}
long localOffsetSeconds(std::time_t at) {
  std::tm local{}, utc{};
  localtime_r(&at, &local);
  gmtime_r(&at, &utc);
  // mktime() reads both structures as local time, so their difference is the zone offset. They
  // must share the daylight flag, or the summer hour would be lost from the result.
  utc.tm_isdst = local.tm_isdst;
  return static_cast<long>(std::difftime(std::mktime(&local), std::mktime(&utc)));
}
}  // namespace

void OdDbDate::setDate(int month, int day, int year) { m_julianDay = julianDayOf(year, month, day); }
void OdDbDate::getDate(int& month, int& day, int& year) const { dateOf(m_julianDay, year, month, day); }
// Parts are not range-checked; the excess carries into the date, so 24:00 becomes midnight of the
// next day. Call setDate() before this, since it overwrites the day and would discard the carry.
void OdDbDate::setTime(int hour, int minute, int second, int millisecond) {
  setMsecsPastMidnight(((hour * 60 + minute) * 60 + second) * 1000 + millisecond);
}
void OdDbDate::getTime(int& hour, int& minute, int& second, int& millisecond) const {
  OdInt32 t = m_msecs;
  millisecond = t % 1000;
  t /= 1000;
  second = t % 60;
  t /= 60;
  minute = t % 60;
  // Needs no modulo, because the stored time stays below one day.
  hour = t / 60;
}
int OdDbDate::month() const {
  int m, d, y;
  getDate(m, d, y);
  return m;
}
int OdDbDate::day() const {
  int m, d, y;
  getDate(m, d, y);
  return d;
}
int OdDbDate::year() const {
  int m, d, y;
  getDate(m, d, y);
  return y;
}
int OdDbDate::hour() const { return m_msecs / 3600000; }
int OdDbDate::minute() const { return (m_msecs / 60000) % 60; }
int OdDbDate::second() const { return (m_msecs / 1000) % 60; }
int OdDbDate::millisecond() const { return m_msecs % 1000; }

void OdDbDate::setMsecsPastMidnight(OdInt32 msecs) {
  // Carry whole days so the time of day stays within one day.
  OdInt32 days = msecs >= 0 ? msecs / 86400000 : -((-msecs + 86399999) / 86400000);
  // Relative to the current day. Negative input rounds down: -1 gives days = -1 and a time of
  // 86399999, the last millisecond of the previous day.
  m_julianDay += days;
  m_msecs = msecs - days * 86400000;
}

void OdDbDate::setJulianFraction(double value) {
  if (!std::isfinite(value) || value < 0.0 || value > 1e8) {  // nonsense from a damaged file
    m_julianDay = 0;
    m_msecs = 0;
    return;
  }
  // The fraction counts from midnight, so .5 means noon, unlike the astronomical Julian date,
  // whose day starts at noon.
  m_julianDay = static_cast<OdInt32>(std::floor(value));
  m_msecs = static_cast<OdInt32>(std::llround((value - std::floor(value)) * 86400000.0));
  // Rounding can reach a full day: a fraction of 0.9999999999 gives 86400000, which must become
  // midnight of the next day.
  if (m_msecs >= 86400000) {
    ++m_julianDay;
    m_msecs -= 86400000;
  }
}

void OdDbDate::getUniversalTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  // Taken from the same clock reading as the seconds; a second reading could fall in the next
  // second and not match them.
  int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  fromTm(*this, tm, ms);
}

void OdDbDate::getLocalTime() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  fromTm(*this, tm, ms);
}

void OdDbDate::localToUniversal() {
  // 2440588 is the Julian day of 1 January 1970. The double factor keeps the product from
  // overflowing int. Local fields are read here as if they were UTC, so the instant serves only to
  // look up the offset.
  std::time_t approx = static_cast<std::time_t>((m_julianDay - 2440588) * 86400.0 + m_msecs / 1000.0);
  // With an offset of +3600 seconds, 00:30 gives -1800000 ms, which carries back to 23:30 of the
  // previous day.
  setMsecsPastMidnight(m_msecs - static_cast<OdInt32>(localOffsetSeconds(approx) * 1000));
}

void OdDbDate::universalToLocal() {
  std::time_t approx = static_cast<std::time_t>((m_julianDay - 2440588) * 86400.0 + m_msecs / 1000.0);
  setMsecsPastMidnight(m_msecs + static_cast<OdInt32>(localOffsetSeconds(approx) * 1000));
}

// --- releases ---------------------------------------------------------------

namespace OdDb {
DwgVersion versionFromAcadVer(const char* v) {
  if (!v) return kDHL_Unknown;
  struct Row {
    const char* name;
    DwgVersion version;
  };
  static const Row rows[] = {{"AC1009", vAC09}, {"AC1012", vAC13}, {"AC1014", vAC14}, {"AC1015", vAC15},
                             {"AC1018", vAC18}, {"AC1021", vAC21}, {"AC1024", vAC24}, {"AC1027", vAC27},
                             {"AC1032", vAC32}};
  // Only the first six characters count, so text after the release name is ignored; a shorter
  // string matches no row.
  for (const Row& r : rows)
    if (std::strncmp(v, r.name, 6) == 0) return r.version;
  return kDHL_Unknown;
}
const char* acadVerOf(DwgVersion version) {
  // vAC12 has the same value as vAC09 and so yields "AC1009"; a case of its own would be a
  // duplicate and not compile.
  switch (version) {
    case vAC09: return "AC1009";
    case vAC13: return "AC1012";
    case vAC14: return "AC1014";
    case vAC15: return "AC1015";
    case vAC18: return "AC1018";
    case vAC21: return "AC1021";
    case vAC24: return "AC1024";
    case vAC27: return "AC1027";
    case vAC32: return "AC1032";
    // An empty string rather than null, so the result can be used as text without a check.
    default: return "";
  }
}
}  // namespace OdDb
