#pragma once
// EditScope: one edit of a map document. Opening it starts the edit; Commit
// ends it as one step of the edit history, sets the document's modified state
// from it and raises the change notice. A scope dropped without Commit puts
// the bytes back as they were when the step began. Scopes nest: only the
// outermost one ends the step or puts bytes back, so a drag that holds a scope from press to
// release makes one step of every edit done meanwhile.
//
//   EditScope edit(doc, "Move 3 objects");
//   MoveSelection(doc, step);
//   edit.Commit();
//
// The label names the step in the Edit menu and the History panel. An
// outermost scope without one (a drag's) takes the label of the first inner
// scope committed in it.

#include <string>

#include "mapdoc/MapDocument.h"

namespace zorvil::mapdoc {

// A step's name that counts objects: "Move 12 objects", "Delete 1 object".
inline std::string CountedLabel(const std::string& verb, size_t count, const std::string& noun = "object") {
  return verb + " " + std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

class EditScope {
 public:
  // `changes`: what the edit touches (DocChange bits). A scope that touches
  // nothing itself (a drag's, whose edits come in inner scopes) is no edit
  // when nothing committed inside it changed a byte: no step, no notice, and
  // the deletion snapshot stays.
  explicit EditScope(MapDocument& doc, unsigned changes = kChangeRecords);
  EditScope(MapDocument& doc, std::string label, unsigned changes = kChangeRecords);
  ~EditScope();
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;

  // Adds to what the notice will say changed.
  void Touch(unsigned changes) { m_changes |= changes; }
  // The edit is a deletion whose snapshot was written first: the deletion
  // snapshot stays available after the commit (every other edit gives it up).
  void KeepDeleteSnapshot() { m_keepDeleteSnapshot = true; }
  // Names the step; set any time before Commit (a count known only at the end).
  void SetLabel(std::string label) { m_label = std::move(label); }
  const std::string& Label() const { return m_label; }
  // Ends the edit; a second call does nothing.
  void Commit();
  bool Committed() const { return m_closed; }

 private:
  MapDocument& m_doc;
  unsigned m_changes;
  std::string m_label;
  bool m_keepDeleteSnapshot = false;
  bool m_closed = false;
};

}  // namespace zorvil::mapdoc
