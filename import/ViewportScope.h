#pragma once

// The state under which model space is shown through a paper-space viewport: the
// viewport's matrix in the view-matrix table, its clip window on paper and the viewport
// transform, set when the viewport can show anything and put back, with the paper-space
// flag, when the scope ends (an error included).

#include <cstdint>

class OdDbViewport;

class ViewportScope {
 public:
  // Qualifies the viewport (on, not erased, extents with area, a finite positive view
  // height and size) and, when it qualifies, sets its state; `paperSpace` also raises
  // the paper-space flag for what is converted meanwhile.
  ViewportScope(const OdDbViewport* viewport, bool paperSpace);
  ~ViewportScope();
  ViewportScope(const ViewportScope&) = delete;
  ViewportScope& operator=(const ViewportScope&) = delete;

  bool active() const { return m_active; }

 private:
  bool m_active = false;
  std::uint8_t m_oldInPaperSpace = 0;
};

// A layout's overall viewport: the sheet's own view, the first viewport of its layout.
// It shows model space at sheet scale over the whole sheet, so it is not walked.
bool IsOverallViewport(const OdDbViewport* viewport);
