// zorvil-tool dat list | cat | extract and game cat, run as the real program.
#include <gtest/gtest.h>

#include "gamekit/DatWriter.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

namespace zorvil {
namespace {

using gamekit::Compress;
using gamekit::DatWriter1;
using gamekit::DatWriter2;
using testing::ReadText;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

struct DatCommandTest : ::testing::Test {
  TempDir dir;

  // The test framework builds a new fixture for each test, so every test starts with its own
  // folder and its own settings file.
  DatCommandTest() { WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\n")); }

  // Runs zorvil-tool in `cwd` (the temporary folder by default) with this test's settings store.
  ToolResult Run(const std::vector<std::string>& words, const std::filesystem::path& cwd = {}) const {
    return RunTool(words, dir.Path(), cwd.empty() ? dir.Path() : cwd, dir / "settings.ini");
  }

  // Writes the bytes into the temporary folder and returns the full path as text, ready to be used
  // as a command word.
  std::string Archive(const std::string& name, const std::vector<uint8_t>& bytes) {
    WriteFile(dir / name, bytes);
    return (dir / name).string();
  }
};

TEST_F(DatCommandTest, ListShowsEveryEntryInTreeOrder) {
  const std::string v2 = Archive("v2.dat", DatWriter2{}.Add("ART\\A.FRM", "aaaa").Add("b.txt", "bb").Bytes());
  ToolResult r = Run({"dat", "list", v2});
  EXPECT_EQ(r.code, 0) << r.err;
  // After the name come the storage kind, the unpacked size, the packed size and the offset of the
  // data. b.txt starts at 4 because the four bytes of the first entry lie before it.
  EXPECT_EQ(r.out, "ART\\A.FRM\tstored\t4\t4\t0\nb.txt\tstored\t2\t2\t4\n");

  const std::string v1 =
      Archive("v1.dat", DatWriter1{}.Add("PROTO\\X.PRO", std::string(64, 'x'), Compress::Lzss).Bytes());
  r = Run({"dat", "list", v1});
  EXPECT_EQ(r.code, 0) << r.err;
  // One directory: 16 + 1 + 5 bytes of names, 16 + 17 + 5 of its block.
  EXPECT_EQ(r.out, "PROTO\\X.PRO\tcompressed\t64\t12\t60\n");
}

TEST_F(DatCommandTest, CatWritesTheUnpackedMember) {
  std::string binary(3000, '\0');
  // Stepping by 7 and keeping the low byte runs through all 256 byte values before repeating;
  // index 37, for example, gives 259, stored as 3. Zero bytes and line ends are therefore among
  // the data, and the output must match it byte for byte.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  const std::string v2 = Archive("v2.dat", DatWriter2{}.Add("art\\x.frm", binary, Compress::Zlib).Bytes());
  const std::string v1 = Archive("v1.dat", DatWriter1{}.Add("art\\x.frm", binary, Compress::Lzss).Bytes());
  for (const std::string& archive : {v2, v1}) {
    // The entry was added in lower case and is asked for in upper case, so the lookup has to
    // ignore case in both archive formats.
    const ToolResult r = Run({"dat", "cat", archive, "ART\\X.FRM"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, binary);
  }
  const ToolResult missing = Run({"dat", "cat", v2, "art\\y.frm"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("not found"), std::string::npos);

  // A zlib member that is no zlib stream: nothing to show, and an error.
  const std::string broken =
      Archive("broken.dat", DatWriter2{}.AddRaw("x.frm", {0x78, 0x9C, 0xFF, 0xFF}, 1, 100).Bytes());
  const ToolResult bad = Run({"dat", "cat", broken, "x.frm"});
  EXPECT_EQ(bad.code, 1);
  // A damaged entry and a missing name both exit with 1, so the message is what tells them apart.
  EXPECT_NE(bad.err.find("broken"), std::string::npos);
}

TEST_F(DatCommandTest, ErrorsAndUsage) {
  WriteFile(dir / "junk.dat", std::string("not an archive at all"));
  struct Case {
    std::vector<std::string> words;
    int code;
  };
  // Exit code 1 means that the archive could not be read, 2 that the command words are wrong. The
  // extract case names a junk archive but gives no target folder, and the missing word decides the
  // code.
  const Case cases[] = {
      {{"dat", "list", (dir / "missing.dat").string()}, 1},
      {{"dat", "list", (dir / "junk.dat").string()}, 1},
      {{"dat", "list"}, 2},
      {{"dat", "cat", "only-one"}, 2},
      {{"dat", "extract", (dir / "junk.dat").string()}, 2},
      {{"game", "cat"}, 2},
  };
  for (const Case& c : cases) {
    const ToolResult r = Run(c.words);
    EXPECT_EQ(r.code, c.code) << c.words.back();
    EXPECT_FALSE(r.err.empty());
    // Errors go to stderr only, so whatever reads the command's output receives nothing.
    EXPECT_TRUE(r.out.empty());
  }
}

TEST_F(DatCommandTest, ExtractMakesFoldersAndRefusesNamesLeadingOutside) {
  // The two names that lead outside stand between good entries, so the files after them show that
  // a refused name does not stop the extraction.
  const std::string archive = Archive("a.dat", DatWriter2{}
                                                   .Add("ART\\TILES\\G.FRM", "grass", Compress::Zlib)
                                                   .Add("..\\escaped.txt", "no")
                                                   .Add("/abs.txt", "no")
                                                   .Add("art\\tiles\\h.frm", "hill")
                                                   .Add("color.pal", "pal")
                                                   .Bytes());
  const ToolResult r = Run({"dat", "extract", archive, (dir / "out").string()});
  // One refused entry is enough for exit code 1, even though the other files are written.
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("..\\escaped.txt"), std::string::npos);
  EXPECT_NE(r.err.find("/abs.txt"), std::string::npos);
  EXPECT_EQ(ReadText(dir / "out" / "ART" / "TILES" / "G.FRM"), "grass");
  EXPECT_EQ(ReadText(dir / "out" / "ART" / "TILES" / "h.frm"), "hill");  // the folder spelled first is reused
  EXPECT_EQ(ReadText(dir / "out" / "color.pal"), "pal");
  EXPECT_FALSE(std::filesystem::exists(dir / "escaped.txt"));
  EXPECT_FALSE(std::filesystem::exists("/abs.txt"));

  // A clean archive: exit 0 and, stderr being no terminal, no progress lines.
  const std::string clean = Archive("b.dat", DatWriter1{}.Add("X\\Y\\Z.TXT", "z", Compress::Lzss).Bytes());
  const ToolResult ok = Run({"dat", "extract", clean, (dir / "clean").string()});
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(ok.err, "");
  EXPECT_EQ(ReadText(dir / "clean" / "X" / "Y" / "Z.TXT"), "z");
}

TEST_F(DatCommandTest, GameCatFollowsTheLookupOrder) {
  const std::filesystem::path game = dir / "game";
  const std::filesystem::path start = dir / "start";
  std::filesystem::create_directories(start);
  // Each copy of a file has its own text, so the output shows which source was used.
  WriteFile(game / "MASTER.DAT", DatWriter2{}.Add("color.pal", "master").Add("a.txt", "archive a").Bytes());
  WriteFile(game / "data" / "COLOR.PAL", std::string("loose"));
  WriteFile(start / "a.txt", std::string("start a"));

  struct Case {
    std::vector<std::string> words;
    std::string out;
  };
  // In order: a loose file in the data folder wins over the archive; pointing --data at a folder
  // that does not exist leaves the archive copy; a.txt comes from the archive when the folder the
  // tool runs in has none; and a file in the start folder wins over the archive.
  const Case cases[] = {
      {{"game", "cat", "color.pal", "--game", game.string()}, "loose"},
      {{"game", "cat", "color.pal", "--game", game.string(), "--data", (dir / "none").string()}, "master"},
      {{"game", "cat", "A.TXT", "--game", game.string()}, "archive a"},
      {{"game", "cat", "a.txt", "--game", game.string(), "--start", start.string()}, "start a"},
  };
  for (const Case& c : cases) {
    const ToolResult r = Run(c.words);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // The current folder is the start folder by default.
  EXPECT_EQ(Run({"game", "cat", "a.txt", "--game", game.string()}, start).out, "start a");

  const ToolResult missing = Run({"game", "cat", "nothing.txt", "--game", game.string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("not found"), std::string::npos);
  // Followed from the start folder, this name leads to the game's archive, which does exist, so
  // the exit code shows that a path out of the folder is refused.
  EXPECT_EQ(Run({"game", "cat", "..\\game\\master.dat", "--game", game.string(), "--start", start.string()}).code, 1);
}

TEST_F(DatCommandTest, GameCatLeavesTheEditorsUndoSnapshot) {
  const std::filesystem::path start = dir / "start";
  WriteFile(start / "Undo" / "undo.dat", std::string("snapshot"));
  WriteFile(start / "x.txt", std::string("x"));
  // No game folder is given here, so the start folder alone has to be enough to find the file.
  EXPECT_EQ(Run({"game", "cat", "x.txt", "--start", start.string()}).out, "x");
  // Read after the command has ended, so a cleanup at startup or at exit would show up here.
  EXPECT_EQ(ReadText(start / "Undo" / "undo.dat"), "snapshot");
}

}  // namespace
}  // namespace zorvil
