/*
 * Each constructor opens one scope on the document, and either Commit or the destructor closes it.
 */
#include "mapdoc/EditScope.h"

namespace zorvil::mapdoc {

EditScope::EditScope(MapDocument& doc, unsigned changes) : m_doc(doc), m_changes(changes) { m_doc.OpenScope(); }

EditScope::EditScope(MapDocument& doc, std::string label, unsigned changes)
    : m_doc(doc), m_changes(changes), m_label(std::move(label)) {
  m_doc.OpenScope();
}

EditScope::~EditScope() {
  if (!m_closed) m_doc.CloseScope(false, m_changes, false, {});
}

void EditScope::Commit() {
  if (m_closed) return;
  // Set before closing, so that the destructor never closes the scope twice.
  m_closed = true;
  m_doc.CloseScope(true, m_changes, m_keepDeleteSnapshot, m_label);
}

}  // namespace zorvil::mapdoc
