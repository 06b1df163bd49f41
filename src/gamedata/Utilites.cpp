/*
 * Reads and writes the editor's settings in one INI file laid out like registry keys, and fills
 * the public directory, flag and code page fields from it. Each of the four store operations makes
 * its own QSettings on m_settingsFile, so they share no group state. ReadSettings carries stored
 * values into the fields, so it has to run before code relies on DataDir or the stored code pages.
 * Failed reads fall back to defaults; failed writes are shown through m_messages and return false.
 */
#include "gamedata/Utilites.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <cstdlib>
#include <system_error>

#include "gamedata/TextCodePage.h"

namespace zorvil::gamedata {

namespace {

// "\SOFTWARE\Vesk\zorvil" -> "HKEY_LOCAL_MACHINE/SOFTWARE/Vesk/zorvil": the store's
// groups spell the whole key path under the root the editor always used.
QString GroupOf(const std::string& key) {
  QString path = QString::fromStdString(key);
  // QSettings separates groups with '/', so the backslashes must go first; the trimming below then
  // leaves exactly one slash after the root.
  path.replace('\\', '/');
  while (path.startsWith('/')) path.remove(0, 1);
  while (path.endsWith('/')) path.chop(1);
  return QStringLiteral("HKEY_LOCAL_MACHINE/") + path;
}

QString StorePath(const std::filesystem::path& file) { return QString::fromStdString(file.string()); }

// A key exists when the store holds any value under its group.
bool KeyExists(QSettings& store, const QString& group) {
  store.beginGroup(group);
  // allKeys also lists values in nested groups, so a key with nothing but subkeys still counts as
  // existing.
  const bool exists = !store.allKeys().isEmpty();
  store.endGroup();
  return exists;
}

}  // namespace

CUtilites::CUtilites(UserMessages& messages, std::filesystem::path settingsFile)
    : m_messages(messages), m_settingsFile(std::move(settingsFile)) {
  std::error_code ec;
  // The error_code overload does not throw; if the current folder cannot be read, StartDir is left
  // empty.
  StartDir = std::filesystem::current_path(ec).string();
}

CUtilites::~CUtilites() { CloseGameFiles(); }

std::filesystem::path CUtilites::DefaultSettingsFile() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("ZORVIL_SETTINGS"); env != nullptr && *env != '\0') return env;
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::filesystem::path(config.toStdString()) / "zorvil" / "zorvil.ini";
}

void CUtilites::ReadSettings() {
  // A GameDir set before the call wins over both stored paths. DataDir, in contrast, is read anew
  // on every call, and its fallback needs GameDir settled first: "/games/c2" without a DataPath
  // gives "/games/c2/data".
  if (GameDir.empty()) GameDir = RegReadString(kEditorKey, "GamePath");
  if (GameDir.empty()) GameDir = RegReadString(kGameKey, "DestPath");
  DataDir = RegReadString(kEditorKey, "DataPath");
  if (DataDir.empty()) DataDir = GameDir + "/data";
  ConvertStrings = RegReadBool(kEditorKey, "ConvertStrings");
  // The code pages are optional values of the editor's key: no message when absent.
  if (std::string oem = RegReadString(kEditorKey, "OemCodePage"); !oem.empty()) OemCodePage = oem;
  // An absent value leaves the field as it was, at its initial value or the one read earlier. This
  // must precede the call below, which passes the page on.
  if (std::string ansi = RegReadString(kEditorKey, "AnsiCodePage"); !ansi.empty()) AnsiCodePage = ansi;
  // Game texts are shown by the ANSI code page.
  SetGameTextCodePage(AnsiCodePage);
}

std::string CUtilites::RegReadString(const std::string& key, const std::string& name) {
  QSettings store(StorePath(m_settingsFile), QSettings::IniFormat);
  const QString group = GroupOf(key);
  // Callers get the same empty string for an unreadable store, an absent key, an absent value and
  // a stored empty text.
  if (store.status() != QSettings::NoError || !KeyExists(store, group)) return {};
  store.beginGroup(group);
  const QVariant value = store.value(QString::fromStdString(name));
  store.endGroup();
  if (!value.isValid()) return {};
  if (value.userType() == QMetaType::QStringList) {
    // The INI reader splits unquoted commas into a list; a path may hold commas.
    return value.toStringList().join(QStringLiteral(", ")).toStdString();
  }
  return value.toString().toStdString();
}

bool CUtilites::RegReadBool(const std::string& key, const std::string& name) {
  QSettings store(StorePath(m_settingsFile), QSettings::IniFormat);
  const QString group = GroupOf(key);
  if (store.status() != QSettings::NoError || !KeyExists(store, group)) return true;
  store.beginGroup(group);
  const QVariant value = store.value(QString::fromStdString(name));
  store.endGroup();
  if (!value.isValid()) {
    m_messages.Show("Error", "Value '" + name + "' is missing from key '" + key + "'.");
    return true;
  }
  bool ok = false;
  // "0" gives false and " 1 " gives true after trimming, while "yes" and "2147483648" fail the
  // conversion and are reported.
  const int number = value.toString().trimmed().toInt(&ok);
  if (!ok) {
    m_messages.Show("Error", "Value '" + name + "' of key '" + key + "' is not a 32-bit integer.");
    return true;
  }
  return number != 0;
}

bool CUtilites::RegWriteString(const std::string& key, const std::string& name, const std::string& value) {
  QSettings store(StorePath(m_settingsFile), QSettings::IniFormat);
  store.setValue(GroupOf(key) + '/' + QString::fromStdString(name), QString::fromStdString(value));
  // setValue may only change memory; sync writes the file, so the status is meaningful as the
  // outcome of the write only after it.
  store.sync();
  if (store.status() != QSettings::NoError) {
    m_messages.Show("Error", "Cannot write value '" + name + "' to the settings file " + m_settingsFile.string() + ".");
    return false;
  }
  return true;
}

bool CUtilites::RegWriteBool(const std::string& key, const std::string& name, bool value) {
  QSettings store(StorePath(m_settingsFile), QSettings::IniFormat);
  // Stored as a number because RegReadBool parses an integer: a bool would be written as "true" or
  // "false" and rejected there.
  store.setValue(GroupOf(key) + '/' + QString::fromStdString(name), value ? 1 : 0);
  store.sync();
  if (store.status() != QSettings::NoError) {
    m_messages.Show("Error", "Cannot write value '" + name + "' to the settings file " + m_settingsFile.string() + ".");
    return false;
  }
  return true;
}

std::string CUtilites::BrowseForFolder(const std::string& title) {
  return m_folderPicker != nullptr ? m_folderPicker->BrowseForFolder(title) : std::string();
}


}  // namespace zorvil::gamedata
