#pragma once
// PasteTool: a clip following the pointer until a click drops it. While a
// clip is pasted the mouse goes to this tool whatever tool is in force: the
// pointer's moves draw the clip under it (in the warning tint, with the
// reason, where a click would be refused), a left click drops it, a right
// click or Esc gives it up.

#include <memory>
#include <optional>
#include <string>

#include "editing/Clipboard.h"
#include "editing/tools/Tool.h"

namespace zorvil::editing {

class PasteTool : public Tool {
 public:
  using Tool::Tool;
  // The tool in force, which the paste works over.
  ToolMode Mode() const override;
  // A left press belongs to the drop: its click drops the clip, its release ends nothing else.
  std::unique_ptr<Drag> Press(const MouseInput& input) override;
  void Hover(const MouseInput& /*input*/) override { Preview(false); }

  // Starts pasting: the clip follows the pointer as a preview until a click
  // drops it (Drop) or Esc or a right click cancels it. Returns why the
  // clip cannot go into this map's shown elevation; nothing starts then.
  std::optional<std::string> StartPaste(MapClip clip);
  void CancelPaste();
  bool Pasting() const { return m_clip != nullptr; }
  // Drops the clip being pasted with its anchor on the hex (objects) or floor
  // tile (tiles) under panel point `at`, on the shown elevation; Ctrl held or
  // the configuration option lifts the occupied-hex rule. One edit; the
  // pasted objects become the selection in the select-objects and move tools.
  // Returns why nothing was placed (the paste goes on then, and the reason is
  // shown in the name panel).
  std::optional<std::string> DropPaste(drawing::Point at, unsigned modifiers = kModNone);
  // The clip drawn under the pointer over the map (not redrawn while the
  // anchor stays on the same hex or tile, unless forced).
  void Preview(bool force);

 private:
  // Where the clip's anchor lands for the pointer (hex or floor tile).
  drawing::Point Anchor(drawing::Point at) const;

  std::shared_ptr<const MapClip> m_clip;
};

}  // namespace zorvil::editing
