/*
 * Builds small FRM sprites in memory and checks how CFrame lays them out in one atlas surface,
 * answers queries by direction and frame, and refuses malformed bytes. Typically a test describes
 * an FrmSprite, WriteFrm turns it into bytes, Load parses those against a colour table, and the
 * getters are compared with values worked out by hand. Load returns an optional error text, so an
 * empty result means success and EXPECT_FALSE around it expects a good load. Many malformed cases
 * are a valid file with a field overwritten at its byte position. The last test loads real files
 * from a temporary folder and compares the whole log.
 */
#include "sprites/Frame.h"

#include <gtest/gtest.h>

#include "gamedata/Bytes.h"
#include "gamedata/Log.h"
#include "gamedata/Utilites.h"
#include "gamekit/FrmWriter.h"
#include "support/TestSupport.h"

namespace zorvil::sprites {
namespace {

using gamekit::FrmFrame;
using gamekit::FrmSprite;
using gamekit::SolidFrame;
using gamekit::WriteFrm;

// Index i is the grey (i, i, i); index 0 is black.
ColourTable Greys() {
  ColourTable t{};
  // Multiplying by 0x010101 copies the index into all three colour bytes: 5 becomes 0x050505.
  for (uint32_t i = 0; i < 256; ++i) t[i] = i * 0x010101u;
  return t;
}

// A frame whose pixel at (x, y) is 1 + x + w * y (mod 255, never 0), so every pixel tells where it came from.
FrmFrame Numbered(uint16_t w, uint16_t h, int16_t offsetX = 0, int16_t offsetY = 0) {
  FrmFrame f = SolidFrame(w, h, 0, offsetX, offsetY);
  // Values wrap after 255 pixels: pixel 254 holds 255 and pixel 255 holds 1 again. Zero is left
  // out because PixelAt answers 0 outside a frame, so a 0 can't be mistaken for a real pixel.
  for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = static_cast<uint8_t>(1 + i % 255);
  return f;
}

FrmSprite OneDirection(std::vector<FrmFrame> frames) {
  FrmSprite s;
  s.directions = {std::move(frames)};
  return s;
}

CFrame Loaded(const std::vector<uint8_t>& bytes, const ColourTable& colours = Greys()) {
  CFrame frame;
  const std::optional<std::string> error = frame.Load(bytes, colours);
  // The streamed text is evaluated only when the expectation fails, which is when error holds a
  // value to dereference. The failure is not fatal, so the caller still gets the unloaded frame
  // and goes on.
  EXPECT_FALSE(error) << *error;
  return frame;
}

TEST(FrameTest, RowsArePaddedToFourBytes) {
  CFrame frame;
  ASSERT_FALSE(
      frame.Load(WriteFrm(OneDirection({Numbered(81, 2), Numbered(80, 1), Numbered(1, 1), Numbered(2, 3)})), Greys()));
  // Padding fills the width up to the next multiple of four: 81 needs 3 to reach 84, 80 needs
  // none, 1 needs 3 and 2 needs 2. The height plays no part.
  EXPECT_EQ(frame.RowPadding(0, 0), 3);
  EXPECT_EQ(frame.RowPadding(0, 1), 0);
  EXPECT_EQ(frame.RowPadding(0, 2), 3);
  EXPECT_EQ(frame.RowPadding(0, 3), 2);
}

TEST(FrameTest, OneDirectionFileAnswersOtherDirectionsWithDirectionZero) {
  FrmSprite s = OneDirection({Numbered(10, 20, 3, -4), Numbered(12, 22)});
  s.shiftX = {5, 50, 51, 52, 53, 54};
  s.shiftY = {-7, 60, 61, 62, 63, 64};
  const CFrame frame = Loaded(WriteFrm(s));
  EXPECT_EQ(frame.Directions(), 1);
  EXPECT_EQ(frame.FramesPerDirection(), 2);
  EXPECT_EQ(frame.ShiftX(3), 5);
  EXPECT_EQ(frame.ShiftY(3), -7);
  // A missing direction resets the frame number too. Keeping frame 1 would give 12 here.
  EXPECT_EQ(frame.FrameWidth(3, 1), 10) << "direction 3 does not exist: direction 0, frame 0";
  EXPECT_EQ(frame.FrameWidth(0, 1), 12);
  EXPECT_EQ(frame.FrameOffsetX(0, 0), 3);
  EXPECT_EQ(frame.FrameOffsetY(0, 0), -4);
  // Frames beyond the count and negative numbers fall back as well.
  for (const auto& [d, f] : {std::pair{0, 2}, {0, 100}, {-1, 1}, {0, -1}, {6, 0}}) {
    // Frame 0 is 10 wide and starts at atlas column 0, while frame 1 is 12 wide and starts at 10,
    // so these values show which frame answered. The pair {-1, 1} has a valid frame number and
    // still gets frame 0.
    EXPECT_EQ(frame.FrameWidth(d, f), 10) << d << "," << f;
    EXPECT_EQ(frame.FrameHeight(d, f), 20) << d << "," << f;
    EXPECT_EQ(frame.AtlasX(d, f), 0) << d << "," << f;
  }
}

TEST(FrameTest, DirectionCountIsOnePlusTheNonzeroOffsets) {
  FrmSprite six;
  // Each direction is filled with its own index, 10 + d, so a single pixel tells which direction
  // was read.
  for (int d = 0; d < 6; ++d) six.directions.push_back({SolidFrame(4, 4, static_cast<uint8_t>(10 + d))});
  const std::vector<uint8_t> bytes = WriteFrm(six);
  EXPECT_EQ(Loaded(bytes).Directions(), 6);

  // Offsets of directions 3 to 5 cleared: three directions.
  std::vector<uint8_t> three = bytes;
  // The offsets are consecutive 32-bit big-endian words, hence the step of 4 per direction.
  for (size_t d = 3; d < 6; ++d) gamedata::WriteBE32(three.data() + gamekit::kFrmDirectionOffsetsAt + 4 * d, 0);
  const CFrame frame = Loaded(three);
  EXPECT_EQ(frame.Directions(), 3);
  EXPECT_EQ(frame.PixelAt(0, 0, 2, 0), 12);
  EXPECT_EQ(frame.PixelAt(0, 0, 4, 0), 10) << "direction 4 is not there: direction 0";
}

TEST(FrameTest, AtlasHasOneRowPerDirection) {
  // 6 directions of 8 frames of 40 x 60, one 45 x 70 frame in direction 2.
  FrmSprite s;
  for (int d = 0; d < 6; ++d) {
    std::vector<FrmFrame> frames;
    // Only one frame differs in size, so the atlas positions after it show whether its extra 5
    // columns and 10 rows were counted in the right places.
    for (int f = 0; f < 8; ++f) frames.push_back(d == 2 && f == 5 ? SolidFrame(45, 70, 9) : SolidFrame(40, 60, 3));
    s.directions.push_back(frames);
  }
  const CFrame frame = Loaded(WriteFrm(s));
  // The atlas is as wide as its widest row, direction 2: seven frames of 40 and one of 45 make
  // 325. The heights of the rows add up: five of 60 and one of 70 make 370.
  EXPECT_EQ(frame.AtlasWidth(), 8 * 40 + 5);
  EXPECT_EQ(frame.AtlasHeight(), 5 * 60 + 70);
  ASSERT_NE(frame.Surface(), nullptr);
  EXPECT_EQ(frame.Surface()->Width(), 325);
  EXPECT_EQ(frame.Surface()->Height(), 370);
  EXPECT_EQ(frame.AtlasX(2, 5), 5 * 40);
  EXPECT_EQ(frame.AtlasY(2, 5), 2 * 60);
  // Frames are packed by their real widths, so frame 6 starts at 245, not at 6 * 40.
  EXPECT_EQ(frame.AtlasX(2, 6), 5 * 40 + 45);
  EXPECT_EQ(frame.AtlasY(3, 0), 2 * 60 + 70) << "the row of direction 2 is as tall as its tallest frame";
  EXPECT_EQ(frame.AtlasX(5, 7), 7 * 40);
  EXPECT_EQ(frame.AtlasY(5, 7), 4 * 60 + 70);
}

TEST(FrameTest, PixelsKeepTheFileOrderSeenFromTheTop) {
  const FrmFrame file = Numbered(5, 3);
  // The frame under test comes second, so it starts at atlas column 2, and a lookup that left out
  // the frame's atlas position would read wrong pixels.
  const CFrame frame = Loaded(WriteFrm(OneDirection({SolidFrame(2, 2, 1), file})));
  EXPECT_EQ(frame.PixelAt(0, 0, 0, 1), file.pixels[0]) << "top-left pixel as stored in the file";
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(frame.PixelAt(x, y, 0, 1), file.pixels[static_cast<size_t>(y * 5 + x)]);
  }
  EXPECT_EQ(frame.PixelAt(5, 0, 0, 1), 0) << "outside the frame";
  EXPECT_EQ(frame.PixelAt(0, -1, 0, 1), 0);
  EXPECT_EQ(frame.PixelAt(0, 3, 0, 1), 0);
}

TEST(FrameTest, CentrePixelCountsRowsFromTheBottom) {
  // Width 5, height 4: column 2 of row 2 from the bottom, which is file row 1.
  const FrmFrame file = Numbered(5, 4);
  const CFrame frame = Loaded(WriteFrm(OneDirection({file})));
  // The column is 5 / 2 = 2 and the row from the bottom is 4 / 2 = 2, which is file row 4 - 1 - 2
  // = 1, pixel value 8. Counting from the top would give row 2 and value 13.
  EXPECT_EQ(frame.CentrePixel(0, 0), file.pixels[1 * 5 + 2]);
  const CFrame odd = Loaded(WriteFrm(OneDirection({Numbered(3, 3)})));
  // With an odd height both ways of counting meet in the middle row: index 4, value 5.
  EXPECT_EQ(odd.CentrePixel(0, 0), Numbered(3, 3).pixels[1 * 3 + 1]);
}

TEST(FrameTest, AtlasHoldsThePaletteColoursAndKeysIndexZeroAndBlackColours) {
  FrmFrame file = Numbered(6, 3);
  file.pixels[0] = 0;  // index 0: transparent whatever its colour
  file.pixels[1] = 7;  // a colour that is black in this table: transparent as well
  file.pixels[2] = 8;  // a colour given with a top byte: kept without it
  ColourTable colours = Greys();
  colours[0] = 0x00FF00;
  colours[7] = 0;
  colours[8] = 0xFF123456;
  const CFrame frame = Loaded(WriteFrm(OneDirection({SolidFrame(3, 1, 1), file})), colours);
  const drawing::Surface& atlas = *frame.Surface();
  // The 3 pixel wide frame in front puts this one at column 3, so atlas reads need ax and ay
  // added.
  const int ax = frame.AtlasX(0, 1), ay = frame.AtlasY(0, 1);
  EXPECT_EQ(atlas.Pixel(ax + 0, ay), 0u);
  EXPECT_EQ(atlas.Pixel(ax + 1, ay), 0u);
  EXPECT_EQ(atlas.Pixel(ax + 2, ay), 0x123456u);
  for (int y = 0; y < 3; ++y) {
    // Columns 0 and 1 are left out because Numbered puts 7 and 8 there in row 1, whose colours
    // were changed above. Columns 3 to 5 hold 4 to 6, 10 to 12 and 16 to 18, which are plain
    // greys.
    for (int x = 3; x < 6; ++x) EXPECT_EQ(atlas.Pixel(ax + x, ay + y), colours[frame.PixelAt(x, y, 0, 1)]);
  }
  // A keyed blit of the frame leaves those pixels transparent.
  drawing::Surface target(6, 3);
  target.FillRect(target.Bounds(), 0x0000AA);
  // The blit skips atlas pixels of colour 0, so the first two pixels keep the blue fill. This is
  // why black palette colours end up transparent as well as index 0.
  target.BltKeyed(0, 0, atlas, {ax, ay, 6, 3});
  EXPECT_EQ(target.Pixel(0, 0), 0x0000AAu);
  EXPECT_EQ(target.Pixel(1, 0), 0x0000AAu);
  EXPECT_EQ(target.Pixel(2, 0), 0x123456u);
}

TEST(FrameTest, SelectionOverlayIsAnAquaFrameWithAHatchedInnerFrame) {
  const CFrame frame = Loaded(WriteFrm(OneDirection({SolidFrame(4, 4, 1)})));
  const drawing::Surface* overlay = frame.SelectionOverlay(20, 12);
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->Width(), 20);
  ASSERT_EQ(overlay->Height(), 12);
  int hatch = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool outer = x == 0 || y == 0 || x == 19 || y == 11;
      const bool inner = !outer && (x == 1 || y == 1 || x == 18 || y == 10);
      // The outer ring is solid. The ring one pixel further in is lit only where x + y is a
      // multiple of 8, such as (7, 1), and the rest is 0.
      const uint32_t expected = outer || (inner && (x + y) % 8 == 0) ? drawing::kAqua : 0u;
      EXPECT_EQ(overlay->Pixel(x, y), expected) << x << "," << y;
      hatch += inner && expected != 0;
    }
  }
  // Makes sure the loop met lit inner pixels at all.
  EXPECT_GT(hatch, 0);
  // Compares pointers, not contents: a repeated request for the same size must return the surface
  // already made.
  EXPECT_EQ(frame.SelectionOverlay(20, 12), overlay) << "kept while the size stays";
  const drawing::Surface* other = frame.SelectionOverlay(7, 30);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->Width(), 7);
  // A width or height that is zero or negative gives no overlay.
  EXPECT_EQ(frame.SelectionOverlay(0, 5), nullptr);
  EXPECT_EQ(frame.SelectionOverlay(5, -1), nullptr);
}

TEST(FrameTest, DataSizeWordIsNotTrusted) {
  FrmSprite s;
  for (int d = 0; d < 6; ++d) s.directions.push_back({Numbered(7, 5), Numbered(3, 2)});
  for (const uint32_t word : {0u, 1u, 0xFFFFFFFFu}) {
    s.dataSizeField = word;
    const CFrame frame = Loaded(WriteFrm(s));
    EXPECT_EQ(frame.Directions(), 6) << word;
    // This is the last pixel of frame 0 in the last direction, index 34 and value 35. It comes out
    // right whether the size word is far too small or far too large.
    EXPECT_EQ(frame.PixelAt(6, 4, 5, 0), Numbered(7, 5).pixels[4 * 7 + 6]) << word;
  }
}

TEST(FrameTest, PerDirectionFileLoadsAsOneDirection) {
  FrmSprite s;
  s.shiftX = {1, 2, 3, 4, 5, 6};
  s.shiftY = {-1, -2, -3, -4, -5, -6};
  for (int d = 0; d < 6; ++d) {
    s.directions.push_back({Numbered(static_cast<uint16_t>(10 + d), 4), SolidFrame(2, 2, static_cast<uint8_t>(d + 1))});
  }
  const std::vector<uint8_t> fr3 = gamekit::WriteFrmDirection(s, 3);
  // The size word names the whole set, larger than this file holds.
  ASSERT_GT(gamedata::ReadBE32(fr3.data() + gamekit::kFrmDataSizeAt), fr3.size() - gamekit::kFrmHeaderSize);
  const CFrame frame = Loaded(fr3);
  EXPECT_EQ(frame.Directions(), 1);
  EXPECT_EQ(frame.FramesPerDirection(), 2);
  // The values identify direction 3 of the set: width 10 + 3, shifts 4 and -4, and a second frame
  // filled with 3 + 1. They are now found under direction 0.
  EXPECT_EQ(frame.FrameWidth(0, 0), 13);
  EXPECT_EQ(frame.ShiftX(0), 4);
  EXPECT_EQ(frame.ShiftY(0), -4);
  EXPECT_EQ(frame.PixelAt(1, 1, 0, 1), 4);
}

TEST(FrameTest, NotLoadedAnswersZeroEverywhere) {
  const CFrame frame;
  EXPECT_FALSE(frame.Loaded());
  EXPECT_EQ(frame.Surface(), nullptr);
  EXPECT_EQ(frame.Directions(), 0);
  EXPECT_EQ(frame.FramesPerDirection(), 0);
  EXPECT_EQ(frame.FrameWidth(0, 0), 0);
  EXPECT_EQ(frame.AtlasY(0, 0), 0);
  EXPECT_EQ(frame.ShiftX(0), 0);
  EXPECT_EQ(frame.PixelAt(0, 0, 0, 0), 0);
  EXPECT_EQ(frame.CentrePixel(0, 0), 0);
  // The size is valid, so the null comes from having no sprite loaded.
  EXPECT_EQ(frame.SelectionOverlay(10, 10), nullptr);
}

TEST(FrameTest, EmptyFramesHaveNoPixelsButTheFileLoads) {
  // One frame with pixels is enough for the file to load. A file with only empty frames is
  // refused, as BrokenFiles shows.
  const CFrame frame = Loaded(WriteFrm(OneDirection({SolidFrame(0, 0, 0), Numbered(4, 4), SolidFrame(3, 0, 0)})));
  EXPECT_EQ(frame.FrameWidth(0, 0), 0);
  EXPECT_EQ(frame.PixelAt(0, 0, 0, 0), 0);
  EXPECT_EQ(frame.CentrePixel(0, 0), 0);
  EXPECT_EQ(frame.CentrePixel(0, 2), 0);
  EXPECT_EQ(frame.AtlasX(0, 1), 0);
  // The 0 x 0 frame takes no columns, so frame 1 also starts at 0 and frame 2 follows its 4
  // columns. Adding the 3 columns of the last frame gives the atlas width of 7.
  EXPECT_EQ(frame.AtlasX(0, 2), 4);
  EXPECT_EQ(frame.AtlasWidth(), 7) << "a frame of no height still takes its width in the row";
}

// Broken files: each is refused with a reason, leaves nothing loaded and reads nothing outside the bytes.
struct Broken {
  // Printed with a failed check to tell which case it was.
  const char* name;
  std::vector<uint8_t> bytes;
  const char* reason;  // part of the refusal text
};

std::vector<Broken> BrokenFiles() {
  const std::vector<uint8_t> good = WriteFrm(OneDirection({Numbered(4, 3), Numbered(5, 2)}));
  std::vector<Broken> cases;
  cases.push_back({"empty", {}, "file ends inside"});
  cases.push_back({"header cut short", {good.begin(), good.begin() + 40}, "file ends inside"});
  cases.push_back({"header only", {good.begin(), good.begin() + 62}, "count too large for frames per direction"});

  // Starting again from the good bytes before each change keeps the damage of one case out of the
  // next.
  std::vector<uint8_t> b = good;
  gamedata::WriteBE16(b.data() + gamekit::kFrmFramesPerDirectionAt, 0);
  cases.push_back({"no frames per direction", b, "no frames"});

  b = good;
  gamedata::WriteBE16(b.data() + gamekit::kFrmFramesPerDirectionAt, 0xFFFF);
  cases.push_back({"frames per direction beyond the data", b, "count too large"});

  b = good;
  // A count of 3 gets past the "count too large" check, so the refusal comes later, when reading a
  // third frame runs out of bytes.
  gamedata::WriteBE16(b.data() + gamekit::kFrmFramesPerDirectionAt, 3);
  cases.push_back({"one frame more than the data holds", b, "file ends inside"});

  b = good;
  // The second offset word belongs to direction 1. Any nonzero value there announces a second
  // direction, which makes Load look at the offset.
  gamedata::WriteBE32(b.data() + gamekit::kFrmDirectionOffsetsAt + 4, 100000);
  cases.push_back({"direction offset outside the data", b, "offset of direction 1"});

  b = good;
  // The offset itself lies inside the data, but only 5 bytes follow it, fewer than the 8 that a
  // frame's width, height and block size take.
  gamedata::WriteBE32(b.data() + gamekit::kFrmDirectionOffsetsAt + 4, static_cast<uint32_t>(good.size() - 62 - 5));
  cases.push_back({"direction offset into the last bytes", b, "file ends inside"});

  b = good;
  // Added to the 62 header bytes in 32-bit arithmetic, this offset would wrap round to 46 and seem
  // to lie inside the file.
  gamedata::WriteBE32(b.data() + gamekit::kFrmDirectionOffsetsAt, 0xFFFFFFF0u);
  cases.push_back({"direction 0 offset near 4 GiB", b, "offset of direction 0"});

  b = good;
  // Frame 0 starts right after the 62 header bytes, with its width at +0, its height at +2 and its
  // pixel block size at +4.
  gamedata::WriteBE32(b.data() + 62 + 4, 0);
  cases.push_back({"pixel block size 0 for a 4 x 3 frame", b, "pixel block of 0 bytes for 4 x 3"});

  b = good;
  gamedata::WriteBE32(b.data() + 62 + 4, 11);
  cases.push_back({"pixel block one byte short", b, "pixel block of 11 bytes"});

  b = good;
  // The block is large enough for 4 x 3 pixels, so the check against the end of the file has to
  // catch it.
  gamedata::WriteBE32(b.data() + 62 + 4, 0xFFFFFFFFu);
  cases.push_back({"pixel block of 4 GiB", b, "beyond the end of the file"});

  b = good;
  // The product is 4294836225, too large for a signed 32-bit integer, while the block size still
  // says 12.
  gamedata::WriteBE16(b.data() + 62, 0xFFFF);
  gamedata::WriteBE16(b.data() + 62 + 2, 0xFFFF);
  cases.push_back({"frame of 65535 x 65535 in a small file", b, "pixel block of 12 bytes"});

  // The last frame still claims its 10 pixel bytes, but 3 of them are gone.
  cases.push_back({"truncated inside the pixels", {good.begin(), good.end() - 3}, "beyond the end of the file"});
  cases.push_back({"every frame empty", WriteFrm(OneDirection({SolidFrame(0, 0, 0), SolidFrame(5, 0, 0)})),
                   "every frame is empty"});
  cases.push_back(
      {"row wider than an atlas may be", WriteFrm(OneDirection({SolidFrame(40000, 1, 1)})), "frames too large"});
  // The frames hold only 31000 pixels together, but side by side they need an atlas of 30001 x
  // 1000, about 30 million pixels.
  cases.push_back({"atlas area too large", WriteFrm(OneDirection({SolidFrame(30000, 1, 1), SolidFrame(1, 1000, 1)})),
                   "frames too large"});
  return cases;
}

TEST(FrameTest, BrokenFilesAreRefused) {
  for (const Broken& c : BrokenFiles()) {
    CFrame frame;
    // A previous successful load must not survive a refused one.
    ASSERT_FALSE(frame.Load(WriteFrm(OneDirection({Numbered(2, 2)})), Greys()));
    // The bytes live in a buffer of their exact size, so a read past the end is caught by the sanitizers.
    const std::vector<uint8_t> exact(c.bytes);
    const std::optional<std::string> error = frame.Load(exact, Greys());
    // Fatal, because the next lines dereference error.
    ASSERT_TRUE(error) << c.name;
    EXPECT_NE(error->find(c.reason), std::string::npos) << c.name << ": " << *error;
    // The returned text is also kept in the object, so callers can ask for the reason later.
    EXPECT_EQ(frame.LoadError(), *error);
    EXPECT_FALSE(frame.Loaded()) << c.name;
    EXPECT_EQ(frame.Surface(), nullptr) << c.name;
    EXPECT_EQ(frame.Directions(), 0) << c.name;
    EXPECT_EQ(frame.FrameWidth(0, 0), 0) << c.name;
    EXPECT_EQ(frame.PixelAt(0, 0, 0, 0), 0) << c.name;
  }
}

TEST(FrameTest, EveryTruncationOfAGoodFileIsRefusedOrLoadsWithinIt) {
  FrmSprite s;
  for (int d = 0; d < 6; ++d) s.directions.push_back({Numbered(3, 2), Numbered(2, 5)});
  const std::vector<uint8_t> good = WriteFrm(s);
  // Tries each shorter length from 0 up to one byte less than the whole file. An error text
  // converts to true, so each of these cuts must be refused.
  for (size_t n = 0; n < good.size(); ++n) {
    const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    CFrame frame;
    EXPECT_TRUE(frame.Load(cut, Greys())) << n << " bytes";
  }
}

struct GameFolder {
  // Members are built in this order and destroyed in reverse, so dir must stay first: the others
  // take paths inside it. For the same reason messages has to come before utilites.
  testing::TempDir dir;
  testing::ScopedCurrentDir cwd{dir.Path()};
  testing::RecordingMessages messages;
  gamedata::CUtilites utilites{messages, dir / "settings.ini"};
  gamedata::CLog log{dir / "zorvil.log"};

  GameFolder() {
    std::filesystem::create_directories(dir / "data");
    std::filesystem::create_directories(dir / "game");
    // The start folder is the temporary folder itself, and the data and game folders are empty
    // subfolders. Files that a test writes below dir are therefore found relative to the start
    // folder.
    utilites.StartDir = dir.Path().string();
    utilites.DataDir = (dir / "data").string();
    utilites.GameDir = (dir / "game").string();
  }
};

TEST(FrameTest, LoadGameFileLogsEachOutcome) {
  GameFolder game;
  std::filesystem::create_directories(game.dir / "art" / "misc");
  testing::WriteFile(game.dir / "art" / "misc" / "ok.frm", WriteFrm(OneDirection({Numbered(4, 4), Numbered(2, 2)})));
  // Thirty bytes are fewer than the 62 of the header, so the file is found but refused. That
  // separates Refused from NotFound.
  testing::WriteFile(game.dir / "art" / "misc" / "bad.frm", std::vector<uint8_t>(30, 0));
  std::filesystem::create_directories(game.dir / "fallback");
  testing::WriteFile(game.dir / "fallback" / "HEX.frm", WriteFrm(OneDirection({Numbered(3, 3)})));

  CFrame ok, bad, missing, fallback;
  EXPECT_EQ(ok.LoadGameFile(game.utilites, "art\\misc\\ok.frm", Greys(), game.log), CFrame::LoadResult::Loaded);
  // The name keeps only the part after the last backslash.
  EXPECT_EQ(ok.Name(), "ok.frm");
  EXPECT_EQ(bad.LoadGameFile(game.utilites, "art\\misc\\bad.frm", Greys(), game.log), CFrame::LoadResult::Refused);
  EXPECT_FALSE(bad.Loaded());
  EXPECT_FALSE(bad.LoadError().empty());
  EXPECT_EQ(missing.LoadGameFile(game.utilites, "art\\misc\\none.frm", Greys(), game.log),
            CFrame::LoadResult::NotFound);
  // HEX.frm exists only in the folder given as the last argument, so this load succeeds through
  // the fallback.
  EXPECT_EQ(fallback.LoadGameFile(game.utilites, "HEX.frm", Greys(), game.log, game.dir / "fallback"),
            CFrame::LoadResult::Loaded);
  EXPECT_EQ(fallback.FrameWidth(0, 0), 3);
  // The fallback folder is only asked for the bare file name.
  CFrame escaped;
  EXPECT_EQ(escaped.LoadGameFile(game.utilites, "..\\fallback\\..", Greys(), game.log, game.dir / "fallback"),
            CFrame::LoadResult::NotFound);

  // The whole file is compared, so each of the five calls must add exactly one line, in call
  // order. The lines quote the path as it was passed in, also when the fallback folder supplied
  // the file.
  EXPECT_EQ(testing::ReadText(game.dir / "zorvil.log"),
            "Load FRM file \"art\\misc\\ok.frm\" directions: 1 frames: 2\n"
            "Failed to init FRM file \"art\\misc\\bad.frm\"\n"
            "Cannot open file \"art\\misc\\none.frm\"\n"
            "Load FRM file \"HEX.frm\" directions: 1 frames: 1\n"
            "Cannot open file \"..\\fallback\\..\"\n");
}

}  // namespace
}  // namespace zorvil::sprites
