#pragma once
// The game a zorvil-tool command reads from: the editor's settings store with
// the folders given on the command line laid over it.

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "gamedata/UserMessages.h"
#include "gamedata/Utilites.h"

namespace zorvil::tool {

// Message boxes of the lower layers become lines on stderr ("Error: text");
// with `echo` off they are only recorded.
class RecordingOrStderrMessages : public gamedata::UserMessages {
 public:
  struct Message {
    std::string caption;
    std::string text;
  };
  void Show(const std::string& caption, const std::string& text) override;

  bool echo = true;
  std::vector<Message> messages;
};

struct ToolGame {
  RecordingOrStderrMessages messages;
  std::unique_ptr<gamedata::CUtilites> utilites;
};

// Takes --game DIR, --data DIR and --start DIR out of args, reads the settings
// store (CUtilites::DefaultSettingsFile, i.e. $ZORVIL_SETTINGS when set) and
// applies the overrides: the start folder defaults to the current folder, and
// --game without --data makes the data folder GAME/data. The tool never
// deletes the editor's undo snapshot.
std::unique_ptr<ToolGame> OpenToolGame(Args& args);

}  // namespace zorvil::tool
