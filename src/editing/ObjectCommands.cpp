// The commands on the selection: switching between selecting and moving,
// picking an object to draw, opening and closing, rotating, deleting with its
// deletion snapshot, copy and cut, the item list, the selection report and
// the edit history.
#include "editing/ObjectCommands.h"

#include <algorithm>

#include "editing/Commands.h"
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "editing/Undo.h"
#include "gamedata/Log.h"
#include "gamedata/MapTypes.h"
#include "gamedata/ProSet.h"
#include "mapdoc/ItemList.h"
#include "mapdoc/MapDocument.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {

namespace {

// Record words the commands change.
using mapdoc::kFlagsField;
using mapdoc::kFrameField;
using mapdoc::kOffsetXField;
using mapdoc::kOffsetYField;
using mapdoc::kPortalOpenField;
// An open portal lets everything through: "No Block", "LightThru" and "ShootThru".
constexpr uint32_t kOpenPortalFlags = mapdoc::kNoBlockFlag | mapdoc::kLightThruFlag | mapdoc::kShootThruFlag;
constexpr int kPortalRecord = int{mapdoc::CObjSet::kSceneryRecords} + int{gamedata::kPortal};

// One rotation step among n directions; a direction beyond them is first brought into range.
uint32_t TurnDirection(uint32_t d, int n, bool left) {
  if (n <= 0) return d;
  const uint32_t count = uint32_t(n);
  d %= count;
  if (left) return d == 0 ? count - 1 : d - 1;
  return d + 1 == count ? 0 : d + 1;
}

bool TileTool(ToolMode tool) { return tool == kToolSelectFloor || tool == kToolSelectRoof; }

}  // namespace

ObjectCommands::ObjectCommands(ToolController& tools) : ToolPart(tools) {}

// ---- Predicates -------------------------------------------------------------------

bool ObjectCommands::CanChangeMode() const {
  return m_res.doc.HasMap() && m_res.doc.Objects().SelectedCount() > 0 &&
         (m_box.Tool() == kToolSelectObjects || m_box.Tool() == kToolMoveObjects);
}

bool ObjectCommands::CanPickObjectToDraw() const {
  return m_res.doc.HasMap() && m_res.doc.Objects().SelectedCount() == 1 && m_state.lastSelectedType != kNoObjectType;
}

bool ObjectCommands::CanShowTileInPalette() const { return m_state.paletteTab == view::kTabTiles; }

bool ObjectCommands::CanShowProperties() const {
  return m_res.doc.HasMap() && m_res.doc.Objects().SelectedCount() == 1;
}

bool ObjectCommands::CanDelete() const {
  return m_res.doc.HasMap() && (m_res.doc.Tiles().SelectionKind() != mapdoc::CTileSet::kNoSelection ||
                                m_res.doc.Objects().SelectedCount() > 0);
}

bool ObjectCommands::CanRestoreDeleteSnapshot() const { return m_res.doc.HasMap() && m_res.doc.DeleteSnapshotKept(); }
bool ObjectCommands::CanUndo() const { return editing::CanUndo(&m_res.doc); }
bool ObjectCommands::CanRedo() const { return editing::CanRedo(&m_res.doc); }

// ---- Commands ------------------------------------------------------------------------

void ObjectCommands::ChangeMode() {
  if (m_box.Tool() == kToolSelectObjects) {
    m_box.Show(kToolMoveObjects);
  } else if (m_box.Tool() == kToolMoveObjects) {
    m_box.Show(kToolSelectObjects);
  }
}

void ObjectCommands::PickObjectToDraw() {
  if (!CanPickObjectToDraw()) return;
  if (m_box.State().blocker >= 0 || m_state.presetIndex != -1) {
    // The picked object replaces a blocker's or random drawing's pick: their buttons go up.
    m_box.ReleasePaintGroup();
    m_state.presetIndex = -1;
  }
  m_state.pick = {m_state.lastSelectedType, int32_t(m_state.lastSelectedProto)};
  m_box.Switch(kToolDrawObjects);
  m_host.PaletteChanged(PaletteChange::kPick);
}

void ObjectCommands::UseObject() {
  if (m_state.lastSelectedType != view::kTabItems && m_state.lastSelectedType != view::kTabScenery) return;
  const std::optional<mapdoc::RecordView> record = m_tools.Selection().LastSelectedRecord();
  if (!record) return;
  const sprites::CFrame* sprite = ObjectSprite(m_res, *record);
  const int n = sprite != nullptr ? sprite->FramesPerDirection() : 0;
  if (n <= 1) return;
  const std::string name = ObjectName(m_res, int(record->GetProtoId().type), record->GetProtoId().index);
  mapdoc::EditScope edit(
      m_res.doc, (record->GetFrameNumber() != 0 ? "Close " : "Open ") + (name.empty() ? std::string("object") : name));
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  const mapdoc::RecordPos pos = record->Pos();
  objects.SetCurrent(pos);
  const bool portal = objects.RecordKind() == kPortalRecord;
  if (record->GetFrameNumber() != 0) {
    // Open: close it.
    objects.WriteField(pos, kFrameField, 0);
    objects.WriteField(pos, kOffsetXField, 0);
    objects.WriteField(pos, kOffsetYField, 0);
    if (portal) {
      const mapdoc::TypedId proto = record->GetProtoId();
      const gamedata::CPro* pro = m_res.sources.protos.Element(proto.type, proto.index);
      objects.WriteField(pos, kFlagsField, pro != nullptr ? pro->Flags() : 0);
      objects.WriteField(pos, kPortalOpenField, 0);
    }
  } else {
    // Closed: the last frame, moved by the frames' offsets summed.
    int32_t x = 0;
    int32_t y = 0;
    for (int f = 0; f < n; ++f) {
      x += sprite->FrameOffsetX(0, f);
      y += sprite->FrameOffsetY(0, f);
    }
    objects.WriteField(pos, kFrameField, uint32_t(n - 1));
    objects.WriteField(pos, kOffsetXField, uint32_t(x));
    objects.WriteField(pos, kOffsetYField, uint32_t(y));
    if (portal) {
      objects.WriteField(pos, kFlagsField, record->GetFlags() | kOpenPortalFlags);
      objects.WriteField(pos, kPortalOpenField, 1);
    }
  }
  m_host.Redraw(true);
  edit.Commit();
}

void ObjectCommands::Rotate(bool left) {
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  const int selected = objects.SelectedCount();
  // Selected objects turn whatever the palette shows; without them a tile pick has no direction.
  if (selected == 0 && m_state.pick.tab == view::kTabTiles) return;
  if (m_state.pick.tab > view::kTabMisc) m_state.pick.tab = view::kTabItems;
  if (selected > 0) {
    // Nothing turned: Save keeps its state, the deletion snapshot is given up all the same.
    mapdoc::EditScope edit(m_res.doc, left ? "Turn left" : "Turn right");
    std::vector<std::pair<mapdoc::RecordPos, uint32_t>> turns;
    int direction = m_state.drawingDirection;
    objects.ForEachObject(m_res.view.elevation, [&](const mapdoc::RecordView& record) {
      if (!record.IsSelected()) return;
      const sprites::CFrame* sprite = ObjectSprite(m_res, record);
      const int n = sprite != nullptr ? sprite->Directions() : 0;
      const uint32_t d = record.GetDirection();
      const uint32_t turned = TurnDirection(d, n, left);
      direction = int(std::min<uint32_t>(turned, INT32_MAX));
      if (turned != d) turns.emplace_back(record.Pos(), turned);
    });
    for (const auto& [pos, d] : turns) objects.SetDirection(pos, d);
    m_state.drawingDirection = direction;
    m_host.Redraw(true);
    edit.Commit();
  } else {
    int n = 6;
    if (m_state.pick.number != -1) {
      n = view::EntrySprite(m_res.sources, ObjectTypeOfPick(m_state.pick.tab), m_state.pick.number).Directions();
    }
    m_state.drawingDirection = int(TurnDirection(uint32_t(m_state.drawingDirection), n, left));
    if (m_box.Tool() == kToolDrawObjects && m_state.pick.number != -1)
      m_tools.Placement().PlacementPreview(true, m_state.pick.number);
  }
  m_host.ShowDirection(selected >= 2 ? "X" : std::to_string(m_state.drawingDirection));
}

void ObjectCommands::Delete() {
  if (!CanDelete()) return;
  mapdoc::EditScope edit(m_res.doc, DeletionLabel("Delete"),
                         mapdoc::kChangeTiles | mapdoc::kChangeRecords | mapdoc::kChangeSelection);
  WriteDeleteSnapshot(m_res, edit);
  m_res.doc.Tiles().FillSelection(mapdoc::CTileSet::kNoTile);
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  if (objects.SelectedCount() > 0) objects.DeleteSelected();
  m_tools.Selection().ForgetLastSelected();
  m_tools.Inventory().ResetInventoryPanel();
  m_host.Redraw(true);
  edit.Commit();
}

std::string ObjectCommands::DeletionLabel(const std::string& verb) const {
  // What Delete and Cut take: the selected objects, and a floor or roof rectangle cleared.
  const size_t objects = size_t(m_res.doc.Objects().SelectedCount());
  const int tiles = m_res.doc.Tiles().SelectionKind();
  const std::string rectangle = tiles == mapdoc::CTileSet::kRoofSelection    ? "roof tiles"
                                : tiles == mapdoc::CTileSet::kFloorSelection ? "floor tiles"
                                                                             : "";
  if (objects == 0) return verb + " " + (rectangle.empty() ? std::string("nothing") : rectangle);
  return mapdoc::CountedLabel(verb, objects) + (rectangle.empty() ? "" : " and " + rectangle);
}

void ObjectCommands::RestoreDeleteSnapshot() {
  if (!CanRestoreDeleteSnapshot()) return;
  m_tools.CancelDrag();
  // The restore is an edit like any other: it gives the snapshot up, read or not.
  mapdoc::EditScope edit(m_res.doc, "Restore deleted", mapdoc::kChangeAll);
  const std::optional<std::vector<uint8_t>> bytes = ReadUndoSnapshot(m_res.undoFile);
  if (!bytes) {
    if (m_res.log != nullptr) m_res.log->Write("Cannot open undofile.");
    edit.Commit();
    return;
  }
  m_res.renderer.SetDocument(nullptr, nullptr);
  if (const std::optional<std::string> error = m_res.doc.RestoreBytes(*bytes, m_res.undoFile.string())) {
    if (m_res.log != nullptr) m_res.log->Write(*error);
  }
  m_res.renderer.SetDocument(&m_res.doc.Tiles(), &m_res.doc.Objects());
  // Nothing is selected in the map read back. The restore is a step of the
  // edit history, after which the map is modified unless that leads back to
  // the saved state.
  m_res.doc.Objects().DeselectAll();
  m_tools.Selection().ForgetLastSelected();
  m_tools.Inventory().ResetInventoryPanel();
  m_host.Redraw(true);
  edit.Commit();
}

void ObjectCommands::ItemList() {
  if (!m_res.doc.HasMap() || m_res.messages == nullptr) return;
  m_host.ShowItemList(mapdoc::ItemListText(m_res.doc, m_res.sources.protos, *m_res.messages));
}

void ObjectCommands::SelectionReport() {
  if (m_res.log == nullptr) return;
  m_res.doc.Objects().ForEachRecord([&](const mapdoc::RecordView& record) {
    if (!record.IsSelected()) return;
    const uint32_t pid = record.Word(mapdoc::kProtoField);
    const int32_t hex = record.RawHex();
    m_res.log->Write("Object type=" + std::to_string(int(pid >> 24)) + ", ID=" + std::to_string(pid & 0xFFFF) + "[" +
                     std::to_string(uint16_t(gamedata::HexColumn(hex))) + ", " +
                     std::to_string(uint16_t(gamedata::HexRow(hex))) + "]");
  });
}

// ---- Copy and cut --------------------------------------------------------------------

std::optional<MapClip> ObjectCommands::Copy() const {
  if (!m_res.doc.HasMap()) return std::nullopt;
  if (TileTool(m_box.Tool())) {
    if (std::optional<MapClip> clip = CopyTiles(m_res.doc)) return clip;
  }
  if (std::optional<MapClip> clip = CopyObjects(m_res.doc, m_res.view.elevation)) return clip;
  return CopyTiles(m_res.doc);
}

std::optional<MapClip> ObjectCommands::Cut() {
  std::optional<MapClip> clip = Copy();
  if (!clip) return std::nullopt;
  // A cut is a deletion whose objects also went to the clipboard: it writes
  // the deletion snapshot as Delete does, so "Undo last delete operation"
  // brings them back even when they are never pasted.
  mapdoc::EditScope edit(m_res.doc, mapdoc::kChangeTiles | mapdoc::kChangeRecords | mapdoc::kChangeSelection);
  edit.SetLabel(clip->kind == ClipKind::Objects ? mapdoc::CountedLabel("Cut", clip->objects.size())
                                                : DeletionLabel("Cut"));
  WriteDeleteSnapshot(m_res, edit);
  mapdoc::CObjSet& objects = m_res.doc.Objects();
  if (clip->kind == ClipKind::Objects) {
    // Only what was copied goes: objects selected on other elevations (or off
    // the grid) stay, and stay selected; so does a tile rectangle.
    const int elevation = m_res.view.elevation;
    std::vector<mapdoc::RecordKey> kept;
    objects.ForEachRecord([&](const mapdoc::RecordView& r) {
      if (r.IsInventoryEntry() || !r.IsSelected()) return;
      const int32_t hex = r.RawHex();
      if (r.Elevation() != elevation || !gamedata::HexNumberOnGrid(hex)) kept.push_back(r.Key());
    });
    for (const mapdoc::RecordKey key : kept) objects.Deselect(objects.Find(key)->Pos());
    objects.DeleteSelected();
    for (const mapdoc::RecordKey key : kept) {
      if (const std::optional<mapdoc::RecordView> r = objects.Find(key)) objects.Select(r->Pos());
    }
    m_tools.Selection().ForgetLastSelected();
  } else {
    m_res.doc.Tiles().FillSelection(mapdoc::CTileSet::kNoTile);
  }
  m_tools.Inventory().ResetInventoryPanel();
  m_host.Redraw(true);
  edit.Commit();
  return clip;
}

// ---- The edit history -------------------------------------------------------------

void ObjectCommands::Undo() {
  m_tools.CancelDrag();
  StepTaken(m_res.doc.Undo());
}

void ObjectCommands::Redo() {
  m_tools.CancelDrag();
  StepTaken(m_res.doc.Redo());
}

void ObjectCommands::GoToStep(size_t position) {
  m_tools.CancelDrag();
  StepTaken(m_res.doc.GoToStep(position));
}

void ObjectCommands::StepTaken(bool taken) {
  if (!taken) return;
  // The selection is what the step put back; the last picked object is no longer known.
  m_tools.Selection().ForgetLastSelected();
  m_tools.Inventory().ResetInventoryPanel();
  m_host.Redraw(true);
}

}  // namespace zorvil::editing
