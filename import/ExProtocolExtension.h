#pragma once

class DumperSet;

// Registers the import's entity handlers for one import run and removes them again.
class ExProtocolExtension {
 public:
  ExProtocolExtension() = default;
  ExProtocolExtension(const ExProtocolExtension&) = delete;
  ExProtocolExtension& operator=(const ExProtocolExtension&) = delete;
  // Unregisters what is still registered; never throws.
  virtual ~ExProtocolExtension();

  // Registers the handler class, creates the handler set and attaches every handler.
  void initialize();
  // Detaches the handlers, unregisters the handler class and frees the set.
  void uninitialize();

  bool isInitialized() const { return m_dumpers != nullptr; }
  DumperSet* dumpers() const { return m_dumpers; }

 private:
  DumperSet* m_dumpers = nullptr;
};
