// zorvil-tool frm info | png, run as the real program.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include "gamedata/Bytes.h"
#include "gamekit/FrmWriter.h"
#include "gamekit/PalWriter.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

namespace zorvil {
namespace {

using gamekit::FrmSprite;
using gamekit::SolidFrame;
using gamekit::WriteFrm;
using testing::RunTool;
using testing::TempDir;
using testing::ToolResult;
using testing::WriteFile;

// Writes small sprites into a temporary folder, runs the tool's frm commands on them and checks
// the exit code, both output streams and any PNG left behind. The constructor puts down
// settings.ini before a test body starts, because Run passes that path to the program. A test
// builds a sprite in memory, Put stores its bytes and returns the full path, and that path becomes
// one of the words given to Run. Palette files take the same route.
struct FrmCommandTest : ::testing::Test {
  TempDir dir;

  FrmCommandTest() { WriteFile(dir / "settings.ini", std::string("[HKEY_LOCAL_MACHINE]\n")); }

  ToolResult Run(const std::vector<std::string>& words) const {
    return RunTool(words, dir.Path(), dir.Path(), dir / "settings.ini");
  }

  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) const {
    WriteFile(dir / name, bytes);
    return (dir / name).string();
  }
};

TEST_F(FrmCommandTest, InfoDescribesEveryDirectionAndFrame) {
  FrmSprite s;
  // Six slots are filled but the sprite has three directions, so the expected JSON pairs up just
  // the first three: x 1 and y 4 give [1,4].
  s.shiftX = {1, -2, 3, 0, 0, 0};
  s.shiftY = {4, 5, -6, 0, 0, 0};
  // The arguments are width, height and colour index, then an optional x and y offset: (3, 2, 1,
  // 7, -8) is reported as width 3, height 2, offsets 7 and -8, and frames without offsets report
  // 0.
  s.directions = {{SolidFrame(3, 2, 1, 7, -8), SolidFrame(5, 4, 2)},
                  {SolidFrame(1, 1, 3), SolidFrame(2, 2, 4, -1, 1)},
                  {SolidFrame(6, 1, 5), SolidFrame(1, 6, 6)}};
  const ToolResult r = Run({"frm", "info", Put("three.frm", WriteFrm(s))});
  ASSERT_EQ(r.code, 0) << r.err;
  // Compact JSON with the keys in alphabetical order, as QJsonDocument writes them.
  EXPECT_EQ(r.out,
            "{\"directions\":3,\"frames\":["
            "[{\"height\":2,\"offsetX\":7,\"offsetY\":-8,\"width\":3},{\"height\":4,\"offsetX\":0,\"offsetY\":0,"
            "\"width\":5}],"
            "[{\"height\":1,\"offsetX\":0,\"offsetY\":0,\"width\":1},{\"height\":2,\"offsetX\":-1,\"offsetY\":1,"
            "\"width\":2}],"
            "[{\"height\":1,\"offsetX\":0,\"offsetY\":0,\"width\":6},{\"height\":6,\"offsetX\":0,\"offsetY\":0,"
            "\"width\":1}]],"
            "\"framesPerDirection\":2,\"shifts\":[[1,4],[-2,5],[3,-6]]}\n");
}

TEST_F(FrmCommandTest, RefusedOrMissingFilesExitOneWithTheReason) {
  FrmSprite one;
  one.directions = {{SolidFrame(4, 4, 1)}};
  std::vector<uint8_t> bytes = WriteFrm(one);
  // The sprite has one direction, so this overwrites the second big-endian offset word, four bytes
  // after the first, with a position far past the end of a file holding one 4 by 4 frame.
  gamedata::WriteBE32(bytes.data() + gamekit::kFrmDirectionOffsetsAt + 4, 5000);
  const ToolResult refused = Run({"frm", "info", Put("broken.frm", bytes)});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("offset of direction 1"), std::string::npos) << refused.err;
  EXPECT_EQ(refused.out, "");

  // Exit code 1 stands for a file that fails, while the calls below with too few words give 2.
  const ToolResult missing = Run({"frm", "info", (dir / "none.frm").string()});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;

  EXPECT_EQ(Run({"frm", "info"}).code, 2);
  EXPECT_EQ(Run({"frm", "png", "x.frm"}).code, 2) << "no output named";
  // The arguments are complete here, so the 1 comes from the broken sprite, and no PNG may be left
  // behind.
  EXPECT_EQ(Run({"frm", "png", Put("b.frm", bytes), "-o", (dir / "b.png").string()}).code, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "b.png"));
}

TEST_F(FrmCommandTest, PngIsTheAtlasInGreysOrInThePalettesColours) {
  FrmSprite s;
  // Direction 0 is 3+2 pixels wide and as tall as its taller frame, 3; direction 1 is 4+1 wide and
  // 1 tall. That makes the atlas 5 by 4.
  s.directions = {{SolidFrame(3, 2, 40), SolidFrame(2, 3, 0)}, {SolidFrame(4, 1, 7), SolidFrame(1, 1, 8)}};
  const std::string frm = Put("sprite.frm", WriteFrm(s));

  const ToolResult grey = Run({"frm", "png", frm, "-o", (dir / "grey.png").string()});
  ASSERT_EQ(grey.code, 0) << grey.err;
  const QImage greyImage(QString::fromStdString((dir / "grey.png").string()));
  // The size must hold before pixels are read; an image that failed to load has width 0 and stops
  // the test here.
  ASSERT_EQ(greyImage.width(), 5);
  ASSERT_EQ(greyImage.height(), 4);
  // The mask drops the alpha byte. Index 40 is 0x28, repeated in red, green and blue.
  EXPECT_EQ(greyImage.pixel(0, 0) & 0xFFFFFFu, 0x282828u);  // index 40
  EXPECT_EQ(greyImage.pixel(3, 0) & 0xFFFFFFu, 0u);         // index 0: black
  EXPECT_EQ(greyImage.pixel(0, 3) & 0xFFFFFFu, 0x070707u);  // direction 1 starts below the tallest frame
  EXPECT_EQ(greyImage.pixel(4, 3) & 0xFFFFFFu, 0x080808u);

  gamekit::PalEntries entries{};
  // The expected colours equal each component times five, capped at 255: 10, 20, 30 becomes 0x32,
  // 0x64, 0x96, and 63 becomes 0xFF.
  entries[40] = {63, 0, 32};
  entries[7] = {10, 20, 30};
  const std::string pal = Put("color.pal", gamekit::PalBytes(entries));
  const ToolResult coloured = Run({"frm", "png", frm, "-o", (dir / "colour.png").string(), "--palette", pal});
  ASSERT_EQ(coloured.code, 0) << coloured.err;
  const QImage image(QString::fromStdString((dir / "colour.png").string()));
  EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFFu, 0xFF00A0u);
  EXPECT_EQ(image.pixel(0, 3) & 0xFFFFFFu, 0x326496u);
  // Entry 8 was left at zero by the empty initialiser, so this pixel, 0x080808 in the grey image,
  // shows that the palette replaces the grey.
  EXPECT_EQ(image.pixel(4, 3) & 0xFFFFFFu, 0u) << "a palette colour of black stays black";
}

}  // namespace
}  // namespace zorvil
