// OdDbDate: a calendar date and time of day, as drawings keep them (Julian day
// number with the fraction of the day).
#pragma once
#include "sdk/rx/OdTypes.h"

class OdDbDate {
 public:
  OdDbDate() = default;

  // month 1..12, day 1..31, year (four digits).
  void setDate(int month, int day, int year);
  void getDate(int& month, int& day, int& year) const;
  void setTime(int hour, int minute, int second, int millisecond);
  void getTime(int& hour, int& minute, int& second, int& millisecond) const;
  int month() const;
  int day() const;
  int year() const;
  int hour() const;
  int minute() const;
  int second() const;
  int millisecond() const;

  // The current time: in universal time, or local time.
  void getUniversalTime();
  void getLocalTime();
  // Shifts by the local time zone's offset at that date.
  void localToUniversal();
  void universalToLocal();

  // Julian day number and the fraction of the day ("2453737.5" = 1 Jan 2006 12:00).
  double julianFraction() const { return static_cast<double>(m_julianDay) + m_msecs / 86400000.0; }
  void setJulianFraction(double value);
  OdInt32 julianDay() const { return m_julianDay; }
  OdInt32 msecsPastMidnight() const { return m_msecs; }
  void setJulianDay(OdInt32 day) { m_julianDay = day; }
  void setMsecsPastMidnight(OdInt32 msecs);

  bool operator==(const OdDbDate& o) const { return m_julianDay == o.m_julianDay && m_msecs == o.m_msecs; }

 private:
  OdInt32 m_julianDay = 0;
  OdInt32 m_msecs = 0;
};
