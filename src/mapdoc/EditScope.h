#pragma once
// EditScope: one edit of a map document. Opening it starts the edit; Commit
// ends it as one step of the edit history, sets the document's modified state
// from it and raises the change notice. A scope dropped without Commit puts
// the bytes back as they were when the step began. Scopes nest: only the
// outermost one ends the step or puts bytes back, so a drag that holds a scope from press to
// release makes one step of every edit done meanwhile.
//
//   EditScope edit(doc, kChangeRecords);
//   MoveSelection(doc, step);
//   edit.Commit();

#include "mapdoc/MapDocument.h"

namespace zorvil::mapdoc {

class EditScope {
 public:
  // `changes`: what the edit touches (DocChange bits). A scope that touches
  // nothing itself (a drag's, whose edits come in inner scopes) is no edit
  // when nothing committed inside it changed a byte: no step, no notice, and
  // the deletion snapshot stays.
  explicit EditScope(MapDocument& doc, unsigned changes = kChangeRecords);
  ~EditScope();
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;

  // Adds to what the notice will say changed.
  void Touch(unsigned changes) { m_changes |= changes; }
  // The edit is a deletion whose snapshot was written first: the deletion
  // snapshot stays available after the commit (every other edit gives it up).
  void KeepDeleteSnapshot() { m_keepDeleteSnapshot = true; }
  // Ends the edit; a second call does nothing.
  void Commit();
  bool Committed() const { return m_closed; }

 private:
  MapDocument& m_doc;
  unsigned m_changes;
  bool m_keepDeleteSnapshot = false;
  bool m_closed = false;
};

}  // namespace zorvil::mapdoc
