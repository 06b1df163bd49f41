#include "editing/Undo.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace zorvil::editing {

std::optional<std::string> WriteUndoSnapshot(const mapdoc::MapDocument& doc, const std::filesystem::path& path,
                                             mapdoc::SafeFileOps& ops) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::optional<std::string> error = mapdoc::WriteFileReplacing(path, doc.Snapshot(), ops);
  if (error) std::filesystem::remove(path, ignored);
  return error;
}

std::optional<std::vector<uint8_t>> ReadUndoSnapshot(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace zorvil::editing
