// The polymorphic root of plain records, and the link through which lists
// refer to objects that they do not own.
#pragma once

class CTsObject {
 public:
  virtual ~CTsObject() = default;
};

// Destroying a link never touches its target: the lists that hold links
// (event connections, owner lists, redraw lists) are emptied while the
// targets live on elsewhere.
class CTsLink : public CTsObject {
 public:
  CTsLink() = default;
  explicit CTsLink(CTsObject* target) : m_target(target) {}
  ~CTsLink() override { m_target = nullptr; }

  CTsObject* m_target = nullptr;
};
