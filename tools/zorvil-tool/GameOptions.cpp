/*
 * Builds the settings object a command works on: the folder options are taken out of the argument
 * list, the stored settings are read, and the given folders are laid over the result.
 */
#include "GameOptions.h"

#include <filesystem>

namespace zorvil::tool {

void RecordingOrStderrMessages::Show(const std::string& caption, const std::string& text) {
  messages.push_back({caption, text});
  if (echo) std::cerr << caption << ": " << text << "\n";
}

std::unique_ptr<ToolGame> OpenToolGame(Args& args) {
  const std::string game = TakeOption(args, "game");
  const std::string data = TakeOption(args, "data");
  const std::string start = TakeOption(args, "start");
  auto tool = std::make_unique<ToolGame>();
  tool->utilites = std::make_unique<gamedata::CUtilites>(tool->messages, gamedata::CUtilites::DefaultSettingsFile());
  gamedata::CUtilites& u = *tool->utilites;
  if (!start.empty()) u.StartDir = start;
  // A game folder from the command line wins over the stored one.
  u.GameDir = game;
  u.ReadSettings();
  if (!game.empty()) {
    // Set once more after the read, so that a folder the read may have put there cannot win.
    u.GameDir = game;
    u.DataDir = data.empty() ? (std::filesystem::path(game) / "data").string() : data;
  } else if (!data.empty()) {
    u.DataDir = data;
  }
  return tool;
}

}  // namespace zorvil::tool
