/*
 * Takes the shared references from the controller once, so the controller must outlive the part.
 */
#include "editing/ToolPart.h"

#include "editing/ToolController.h"

namespace zorvil::editing {

ToolPart::ToolPart(ToolController& tools)
    : m_tools(tools), m_res(tools.Resources()), m_host(tools.Host()), m_box(tools.Box()), m_state(tools.State()) {}

}  // namespace zorvil::editing
