// zorvil-tool dat list | cat | extract: look into a game archive of either layout.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

#include "Command.h"
#include "gamedata/DatFile.h"
#include "gamedata/GamePath.h"

namespace zorvil::tool {

namespace {

using gamedata::DatEntry;
using gamedata::TDatFile;

// The archive, or an error on stderr when it cannot be read as one.
std::unique_ptr<TDatFile> OpenArchive(const std::string& path, std::ostream& err) {
  auto dat = std::make_unique<TDatFile>(path);
  // Tested before IsUsable so that a file that cannot be opened and a file that is no archive get
  // different messages.
  if (dat->Handle() == -1) {
    err << "zorvil-tool: " << path << ": cannot open the archive\n";
    return nullptr;
  }
  if (!dat->IsUsable()) {
    err << "zorvil-tool: " << path << ": not a readable game archive\n";
    return nullptr;
  }
  return dat;
}

// The open member's bytes; `complete` tells whether all of its size arrived.
std::vector<uint8_t> ReadMember(TDatFile& dat, bool& complete) {
  // Works on the member that is open in dat, so FindFile or OpenEntry must have succeeded just
  // before the call.
  std::vector<uint8_t> bytes(dat.GetEntrySize());
  uint32_t got = 0;
  // An empty member skips the read; got stays 0, equals the size, and the member counts as
  // complete.
  if (!bytes.empty()) dat.Read(bytes.data(), static_cast<uint32_t>(bytes.size()), got);
  // Must be compared before the resize below, which makes the two sizes equal. A member of 100
  // bytes of which 60 arrive gives complete = false and a vector of 60 bytes.
  complete = got == bytes.size();
  bytes.resize(got);
  return bytes;
}

int RunDatList(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 1) {
    err << "usage: zorvil-tool dat list ARCHIVE\n";
    return 2;
  }
  const std::unique_ptr<TDatFile> dat = OpenArchive(args[0], err);
  if (!dat) return 1;
  for (size_t i = 0; i < dat->EntryCount(); ++i) {
    const DatEntry e = dat->Entry(i);
    // One line per entry with five tab-separated columns: name, storage, real size, packed size,
    // offset.
    out << e.name << '\t' << (e.type == 0 ? "stored" : "compressed") << '\t' << e.realSize << '\t' << e.packedSize
        << '\t' << e.offset << '\n';
  }
  return 0;
}

int RunDatCat(const Args& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: zorvil-tool dat cat ARCHIVE PATH\n";
    return 2;
  }
  const std::unique_ptr<TDatFile> dat = OpenArchive(args[0], err);
  if (!dat) return 1;
  // The lookup also opens the member that ReadMember reads below, so no other lookup may come
  // between them.
  if (dat->FindFile(args[1]) == TDatFile::kNotFound) {
    err << "zorvil-tool: " << args[1] << ": not found\n";
    return 1;
  }
  bool complete = false;
  const std::vector<uint8_t> bytes = ReadMember(*dat, complete);
  // Whatever arrived is written even when the member is incomplete; the exit code 1 and the
  // message on stderr tell the difference.
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  if (!complete) {
    err << "zorvil-tool: " << args[1] << ": the member's data is broken\n";
    return 1;
  }
  return 0;
}

// Creates the folders of `components` (all but the last) under `root`, reusing
// a folder already there in another case, and gives the file's path.
std::filesystem::path PrepareTarget(const std::filesystem::path& root, const std::vector<std::string>& components) {
  // With a folder ART already under root, {"art", "x.frm"} gives root/ART/x.frm. Only folders are
  // matched without regard to case; the file name is used as it stands. components must not be
  // empty, as the last one is taken with back(). File system errors are thrown here and reported
  // by the caller for that member.
  std::filesystem::path current = root;
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    std::filesystem::path next = current / components[i];
    // The exact spelling wins; the folder is searched for another case only when that spelling is
    // missing.
    if (!std::filesystem::is_directory(next)) {
      for (const auto& entry : std::filesystem::directory_iterator(current)) {
        if (entry.is_directory() &&
            gamedata::AnsiUpper(entry.path().filename().string()) == gamedata::AnsiUpper(components[i])) {
          next = entry.path();
          break;
        }
      }
    }
    // Does nothing when the folder was found, in either case.
    std::filesystem::create_directories(next);
    current = next;
  }
  return current / components.back();
}

int RunDatExtract(const Args& args, std::ostream&, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: zorvil-tool dat extract ARCHIVE DIR\n";
    return 2;
  }
  const std::unique_ptr<TDatFile> dat = OpenArchive(args[0], err);
  if (!dat) return 1;
  const std::filesystem::path root = args[1];
  std::error_code ec;
  // The error code is not looked at; the is_directory test decides, so a folder that was already
  // there is accepted as well.
  std::filesystem::create_directories(root, ec);
  if (!std::filesystem::is_directory(root)) {
    err << "zorvil-tool: " << root.string() << ": cannot create the folder\n";
    return 1;
  }
  // Progress uses terminal control codes, so it is shown only when stderr is a terminal and a
  // redirected log stays plain text.
  const bool progress = isatty(STDERR_FILENO) != 0;
  // Names already written, upper-cased: a later entry of the same name is one
  // that lookups never reach, so it does not overwrite the first.
  std::map<std::string, size_t> written;
  int result = 0;
  const size_t count = dat->EntryCount();
  for (size_t i = 0; i < count; ++i) {
    const std::string name(dat->Entry(i).name);
    const std::optional<std::vector<std::string>> parts = gamedata::SplitGamePath(name);
    if (!parts) {
      err << "zorvil-tool: " << name << ": refused: the name leads outside the folder\n";
      // A refused name, like the failures below, sets the exit code but does not stop the
      // remaining entries.
      result = 1;
      continue;
    }
    if (!written.emplace(gamedata::AnsiUpper(gamedata::JoinGamePath(*parts)), i).second) continue;
    // The carriage return goes back to the line's start and ESC [K clears what is left of it, so a
    // short name leaves no tail of a longer one.
    if (progress) err << "\r" << (i + 1) << "/" << count << " " << name << "\x1b[K" << std::flush;
    bool complete = false;
    std::vector<uint8_t> bytes;
    // Opened by index, not by name, so the bytes belong to this very entry. When opening fails,
    // bytes stays empty and complete false: an empty file is written and the member is reported as
    // broken with 0 bytes.
    if (dat->OpenEntry(i) != TDatFile::kNotFound) bytes = ReadMember(*dat, complete);
    try {
      const std::filesystem::path target = PrepareTarget(root, *parts);
      std::ofstream file(target, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      // Thrown so that a failed write takes the same path as the exceptions from PrepareTarget.
      if (!file) throw std::runtime_error("cannot write " + target.string());
    } catch (const std::exception& e) {
      // Leaves the progress line, so the message starts on a line of its own.
      if (progress) err << "\n";
      err << "zorvil-tool: " << name << ": " << e.what() << "\n";
      result = 1;
      continue;
    }
    if (!complete) {
      if (progress) err << "\n";
      err << "zorvil-tool: " << name << ": the member's data is broken; wrote " << bytes.size() << " bytes\n";
      result = 1;
    }
  }
  if (progress) err << "\r" << count << " members extracted\x1b[K\n";
  return result;
}

}  // namespace

// Registration runs during static initialisation. The macro builds its variable's name from the
// line number, so two registrations cannot share a line.
ZORVIL_COMMAND("dat list", "dat list ARCHIVE", RunDatList);
ZORVIL_COMMAND("dat cat", "dat cat ARCHIVE PATH", RunDatCat);
ZORVIL_COMMAND("dat extract", "dat extract ARCHIVE DIR", RunDatExtract);

}  // namespace zorvil::tool
