// The drawing's summary information (title, author, comments, ...).
#pragma once
#include <utility>
#include <vector>

#include "sdk/rx/OdRxObject.h"
#include "sdk/rx/OdString.h"

class OdDbDatabase;

// The values are held by copy, so a setter changes this object and not the drawing it was read
// from.
class OdDbDatabaseSummaryInfo : public OdRxObject {
 public:
  static OdRxClass* desc();
  OdRxClass* isA() const override;

  OdString getTitle() const { return m_title; }
  void setTitle(const OdString& s) { m_title = s; }
  OdString getSubject() const { return m_subject; }
  void setSubject(const OdString& s) { m_subject = s; }
  OdString getAuthor() const { return m_author; }
  void setAuthor(const OdString& s) { m_author = s; }
  OdString getKeywords() const { return m_keywords; }
  void setKeywords(const OdString& s) { m_keywords = s; }
  OdString getComments() const { return m_comments; }
  void setComments(const OdString& s) { m_comments = s; }
  OdString getLastSavedBy() const { return m_lastSavedBy; }
  void setLastSavedBy(const OdString& s) { m_lastSavedBy = s; }
  OdString getRevisionNumber() const { return m_revision; }
  void setRevisionNumber(const OdString& s) { m_revision = s; }
  OdString getHyperlinkBase() const { return m_hyperlinkBase; }
  void setHyperlinkBase(const OdString& s) { m_hyperlinkBase = s; }
  int numCustomInfo() const { return static_cast<int>(m_custom.size()); }
  // Appends without looking for the key: adding the same key twice gives two pairs and raises
  // numCustomInfo() by 2.
  void addCustomSummaryInfo(const OdString& key, const OdString& value) { m_custom.emplace_back(key, value); }
  void getCustomSummaryInfo(int index, OdString& key, OdString& value) const;

  OdDbDatabase* database() const { return m_db; }
  // Keeps the bare pointer and takes no ownership.
  void setDatabase(OdDbDatabase* db) { m_db = db; }

 private:
  OdString m_title, m_subject, m_author, m_keywords, m_comments, m_lastSavedBy, m_revision, m_hyperlinkBase;
  // A vector of pairs, not a map, so the pairs stay in the order they were added and equal keys
  // can stand side by side.
  std::vector<std::pair<OdString, OdString>> m_custom;
  // Null until setDatabase() is called. Nothing here resets it when the database goes away, so the
  // database has to outlive its use through this object.
  OdDbDatabase* m_db = nullptr;
};
using OdDbDatabaseSummaryInfoPtr = OdSmartPtr<OdDbDatabaseSummaryInfo>;

// A copy of the database's summary information; oddbPutSummaryInfo stores it
// back into the database it came from.
OdDbDatabaseSummaryInfoPtr oddbGetSummaryInfo(OdDbDatabase* db);
void oddbPutSummaryInfo(const OdDbDatabaseSummaryInfo* info);
