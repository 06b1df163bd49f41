#pragma once
// ToolPart: what each editing class of the tool controller works with: the
// controller (to reach the other parts), the resources, the window, the tool
// box and the editing state the tools share.

#include "editing/EditState.h"
#include "editing/ToolHost.h"
#include "editing/ToolResources.h"

namespace zorvil::editing {

class ToolBox;
class ToolController;

class ToolPart {
 protected:
  explicit ToolPart(ToolController& tools);

  ToolController& m_tools;
  const ToolResources& m_res;
  ToolHost& m_host;
  ToolBox& m_box;
  EditState& m_state;
};

}  // namespace zorvil::editing
