// zorvil-tool frm info | png: what an FRM sprite file holds, and its atlas as a
// picture, decoded exactly as the editor decodes it. FRM is a plain file path.
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

#include "Command.h"
#include "sprites/Frame.h"

namespace zorvil::tool {

namespace {

constexpr const char* kInfoUsage = "frm info FRM";
constexpr const char* kPngUsage =
    "frm png FRM -o OUT.png [--palette color.pal]   (without --palette: a grey ramp, index i grey i)";

// Gives nullopt only when the file cannot be opened; an empty file gives an empty vector and is
// left to the decoder to judge.
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

sprites::ColourTable GreyRamp() {
  sprites::ColourTable colours{};
  // The multiplication copies i into the red, green and blue bytes: 128 (0x80) becomes 0x808080,
  // 255 becomes 0xFFFFFF.
  for (uint32_t i = 0; i < 256; ++i) colours[i] = i * 0x010101u;
  return colours;
}

// The colours the editor makes of "color.pal": the first 768 bytes, red, green
// and blue per entry, each intensity times 5 limited to 255; entry 0 black;
// bytes missing from a short file read as 0.
sprites::ColourTable PaletteColours(const std::vector<uint8_t>& raw) {
  sprites::ColourTable colours{};
  // Starts at 1 because entry 0 keeps the zero, black, from the initialisation, whatever the
  // file's first three bytes hold.
  for (size_t i = 1; i < 256; ++i) {
    uint32_t colour = 0;
    for (size_t channel = 0; channel < 3; ++channel) {
      const size_t at = 3 * i + channel;
      // A raw 20 gives 100, while 60 gives 300 and is limited to 255. The index check lets a short
      // file through without reading past its end.
      const uint32_t value = at < raw.size() ? std::min<uint32_t>(5u * raw[at], 255u) : 0u;
      // Red goes in first and ends in the highest of the three bytes: raw 10, 20, 60 become 50,
      // 100, 255 and the colour 0x3264FF.
      colour = (colour << 8) | value;
    }
    colours[i] = colour;
  }
  return colours;
}

// Decodes the file; on failure writes the reason to err.
bool LoadFrm(const std::string& path, const sprites::ColourTable& colours, sprites::CFrame& frame, std::ostream& err) {
  const std::optional<std::vector<uint8_t>> bytes = ReadBytes(path);
  if (!bytes) {
    err << "frm: cannot read \"" << path << "\"\n";
    return false;
  }
  // Load returns the reason when it refuses the data, so a filled optional is the failure and an
  // empty one the success.
  if (const std::optional<std::string> error = frame.Load(*bytes, colours)) {
    err << "frm: \"" << path << "\" refused: " << *error << "\n";
    return false;
  }
  return true;
}

int RunFrmInfo(const Args& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 1) {
    err << "usage: zorvil-tool " << kInfoUsage << "\n";
    return 2;
  }
  sprites::CFrame frame;
  // Only sizes and offsets are printed, so the colours do not matter here; the ramp is passed
  // because Load needs a table.
  if (!LoadFrm(arguments[0], GreyRamp(), frame, err)) return 1;
  const int directions = frame.Directions();
  const int frames = frame.FramesPerDirection();
  QJsonArray shifts;
  QJsonArray frameSizes;
  for (int d = 0; d < directions; ++d) {
    shifts.append(QJsonArray{frame.ShiftX(d), frame.ShiftY(d)});
    // A new array for each direction keeps the output nested: frames[d][f] is frame f of direction
    // d, and shifts[d] belongs to the same d.
    QJsonArray direction;
    for (int f = 0; f < frames; ++f) {
      direction.append(QJsonObject{{"width", frame.FrameWidth(d, f)},
                                   {"height", frame.FrameHeight(d, f)},
                                   {"offsetX", frame.FrameOffsetX(d, f)},
                                   {"offsetY", frame.FrameOffsetY(d, f)}});
    }
    frameSizes.append(direction);
  }
  WriteJson(
      out, QJsonObject{
               {"directions", directions}, {"framesPerDirection", frames}, {"shifts", shifts}, {"frames", frameSizes}});
  return 0;
}

int RunFrmPng(const Args& arguments, std::ostream&, std::ostream& err) {
  Args args = arguments;
  // Both options are taken out before the count is checked, so that just the FRM path remains. A
  // missing -o gives an empty string, which the check refuses.
  const std::string output = TakeOutput(args);
  const std::string palette = TakeOption(args, "palette");
  if (args.size() != 1 || output.empty()) {
    err << "usage: zorvil-tool " << kPngUsage << "\n";
    return 2;
  }
  sprites::ColourTable colours = GreyRamp();
  // An empty palette value counts as no palette and keeps the grey ramp.
  if (!palette.empty()) {
    const std::optional<std::vector<uint8_t>> raw = ReadBytes(palette);
    if (!raw) {
      err << "frm: cannot read the palette \"" << palette << "\"\n";
      return 1;
    }
    // The table must be final before LoadFrm, because the colours are handed over while the sprite
    // is decoded.
    colours = PaletteColours(*raw);
  }
  sprites::CFrame frame;
  if (!LoadFrm(args[0], colours, frame, err)) return 1;
  // The format is named, so the picture is a PNG whatever the output file's extension says.
  if (!frame.Surface()->ToQImage().save(QString::fromStdString(output), "PNG")) {
    err << "frm: cannot write \"" << output << "\"\n";
    return 1;
  }
  return 0;
}

}  // namespace

ZORVIL_COMMAND("frm info", kInfoUsage, RunFrmInfo);
ZORVIL_COMMAND("frm png", kPngUsage, RunFrmPng);

}  // namespace zorvil::tool
