#include "editing/tools/Tool.h"

#include "editing/ToolController.h"

namespace zorvil::editing {

void Tool::Leave() {
  // A preview's warning belongs to the tool that drew it.
  m_tools.Placement().ShowWarning(std::nullopt);
}

}  // namespace zorvil::editing
