// zorvil-tool render: draws a map as the editor's map view shows it and writes
// the picture as a PNG. The map and its art are loaded as the editor loads
// them (prototypes, markers, every tile's and object's sprite), then one full
// redraw of the chosen elevation with the chosen layers.
#include <QImage>
#include <QString>
#include <algorithm>
#include <charconv>
#include <ostream>

#include "Command.h"
#include "GameOptions.h"
#include "drawing/Geometry.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Pal.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapDocument.h"
#include "mapdoc/MapPrototypes.h"
#include "sprites/FrmSet.h"
#include "view/MapRenderer.h"

namespace zorvil::tool {

namespace {

const std::string kRenderUsage =
    "render MAP -o OUT.png [--game DIR] [--data DIR] [--start DIR] [--elevation E] [--size WxH] "
    "[--scroll X,Y|tile:X,Y] [--hide LIST] [--show LIST]";

constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 1024;
// Bounds what --size can ask for, checked before a surface is created: at most 16384 by 16384, or
// 268435456 pixels.
constexpr int kMaxSide = 16384;

// Layer names of --hide and --show, with the visibility flag each names.
struct LayerName {
  const char* name;
  // An index into VisibilityFlags, not a bit mask.
  int flag;
};
// ApplyLayers looks names up here and Usage lists them from here, so a new layer needs only a new
// row.
constexpr LayerName kLayerNames[] = {
    {"items", view::kShowItems},
    {"critters", view::kShowCritters},
    {"scenery", view::kShowScenery},
    {"walls", view::kShowWalls},
    {"floor", view::kShowFloor},
    {"misc", view::kShowMisc},
    {"roof", view::kShowRoof},
    {"eg", view::kShowExitGrids},
    {"sai", view::kShowSaiBlockers},
    {"wallblock", view::kShowWallBlockers},
    {"objblock", view::kShowSceneryBlockers},
    {"light", view::kShowLights},
    {"scroll", view::kShowScrollBlockers},
    {"selfblock", view::kShowSelfBlockZones},
    {"hex", view::kShowHexGrid},
    {"blocktop", view::kBlockersOnTop},
    {"placeholders", view::kShowPlaceholders},
};

// Accepts the text only when the number fills it: from_chars skips no leading spaces, takes no
// plus sign and reports overflow as an error. A refused text may still have changed value ("12x"
// leaves 12), so callers must give up on false.
bool ParseInt(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc{} && ptr == end;
}

// "A<sep>B" as two integers.
bool ParsePair(std::string_view text, char separator, int& a, int& b) {
  // Cuts at the first separator; "800x600" gives 800 and 600, while "1x2x3" fails because "2x3" is
  // not a number. Negative numbers pass, so callers check the range.
  const size_t cut = text.find(separator);
  return cut != std::string_view::npos && ParseInt(text.substr(0, cut), a) && ParseInt(text.substr(cut + 1), b);
}

// Sets the flags named in a comma-separated list ("all" names every layer); false for an unknown name.
bool ApplyLayers(const std::string& list, bool on, view::VisibilityFlags& flags, std::string& unknown) {
  // The condition is <= so that the text after the last comma gets its turn; start then becomes
  // size + 1 and the loop ends. An empty list makes one pass with an empty name, which is skipped.
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = std::min(list.find(',', start), list.size());
    const std::string name = list.substr(start, comma - start);
    start = comma + 1;
    if (name.empty()) continue;
    if (name == "all") {
      for (const LayerName& layer : kLayerNames) flags[size_t(layer.flag)] = on;
      continue;
    }
    const auto it = std::find_if(std::begin(kLayerNames), std::end(kLayerNames),
                                 [&](const LayerName& layer) { return name == layer.name; });
    if (it == std::end(kLayerNames)) {
      // Layers named before the unknown one are already changed by now, so the caller must not go
      // on with these flags.
      unknown = name;
      return false;
    }
    flags[size_t(it->flag)] = on;
  }
  return true;
}

// Returns the exit code 2, so that a caller can print and leave in one statement. An empty problem
// prints only the usage and the layer names.
int Usage(std::ostream& err, const std::string& problem) {
  if (!problem.empty()) err << "render: " << problem << "\n";
  err << "usage: zorvil-tool " << kRenderUsage << "\n";
  std::string names;
  for (const LayerName& layer : kLayerNames) names += std::string(names.empty() ? "" : ", ") + layer.name;
  err << "layers: " << names << ", all\n";
  return 2;
}

// Exits 2 for bad arguments and 1 when the game, the map or the picture fails. All option values
// are checked before the palette, prototypes and sprites are read, so a typing mistake is reported
// without that wait.
int RunRender(const Args& arguments, std::ostream& /*out*/, std::ostream& err) {
  Args args = arguments;
  const std::string output = TakeOutput(args);
  const std::string elevationText = TakeOption(args, "elevation", "");
  const std::string sizeText = TakeOption(args, "size");
  const std::string scrollText = TakeOption(args, "scroll");
  const std::string hideText = TakeOption(args, "hide");
  const std::string showText = TakeOption(args, "show");
  // Takes the game options out of args, so it has to come before the check that only the map is
  // left.
  std::unique_ptr<ToolGame> game = OpenToolGame(args);
  if (output.empty()) return Usage(err, "no output file (-o OUT.png)");
  // A leftover beginning with a dash is an option that nothing above took, not a map name.
  if (args.size() != 1 || args[0].rfind("-", 0) == 0) return Usage(err, args.empty() ? "no map file" : "");

  int elevation = -1;  // the map's first present elevation unless given
  // A typed "-1" is refused, so -1 further down can only mean that no elevation was given.
  if (!elevationText.empty() && (!ParseInt(elevationText, elevation) || elevation < 0 || elevation > 2)) {
    return Usage(err, "elevation must be 0, 1 or 2");
  }
  int width = kDefaultWidth, height = kDefaultHeight;
  if (!sizeText.empty() &&
      (!ParsePair(sizeText, 'x', width, height) || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)) {
    return Usage(err, "size must be WxH, each 1 to " + std::to_string(kMaxSide));
  }
  view::VisibilityFlags flags = view::InitialVisibility();
  std::string unknown;
  // Hiding comes first and showing second, so "--hide all --show floor" leaves the floor alone,
  // and a layer named in both lists is shown.
  if (!ApplyLayers(hideText, false, flags, unknown) || !ApplyLayers(showText, true, flags, unknown)) {
    return Usage(err, "unknown layer \"" + unknown + "\"");
  }
  int scrollX = view::kInitialScrollX, scrollY = view::kInitialScrollY;
  if (!scrollText.empty()) {
    constexpr std::string_view kTilePrefix = "tile:";
    if (scrollText.rfind(kTilePrefix, 0) == 0) {
      int tx = 0, ty = 0;
      if (!ParsePair(std::string_view(scrollText).substr(kTilePrefix.size()), ',', tx, ty) || tx < 0 || ty < 0 ||
          tx > 99 || ty > 99) {
        return Usage(err, "tile must be tile:X,Y with X and Y from 0 to 99");
      }
      // The tile image's centre in the middle of the drawing area.
      const drawing::Point at = drawing::TileToScreen(tx, ty);
      // The scroll position is the map point at the top left corner of the picture, so half the
      // picture is subtracted: 640 across and 512 down at the default size.
      scrollX = at.x + drawing::kTileImageWidth / 2 - width / 2;
      scrollY = at.y + drawing::kTileImageHeight / 2 - height / 2;
    } else if (!ParsePair(scrollText, ',', scrollX, scrollY)) {
      return Usage(err, "scroll must be X,Y or tile:X,Y");
    }
  }

  // The shared resources in the editor's order: palette, name lists, prototypes, sprite cache.
  gamedata::CUtilites& utilites = *game->utilites;
  const gamedata::CLog log{std::filesystem::path()};  // the tool keeps no log
  // The sprite cache below is built with these colours, so the palette is loaded and checked
  // before it.
  const gamedata::CPal pal(utilites);
  if (pal.Failed()) {
    err << "render: cannot find the palette \"color.pal\" in the game\n";
    return 1;
  }
  const gamedata::CListFiles lists(utilites);
  gamedata::CProSet prototypes(utilites, lists, log);
  sprites::CFrmSet frames(utilites, log, lists, pal.Colors());
  if (lists.Failed() || prototypes.Failed() || frames.Failed()) {
    err << "render: out of memory while reading the game\n";
    return 1;
  }

  // Reading a map needs the prototypes, so the document is given access to them before Load.
  mapdoc::MapDocument document(mapdoc::PrototypesOf(prototypes));
  if (const std::optional<std::string> error = document.Load(args[0])) {
    err << *error << "\n";
    return 1;
  }
  // Which elevation is the first present one is known only once the map is loaded, so the default
  // is settled here; one given on the command line is checked against the map right after.
  if (elevation < 0) elevation = document.Map().Elevations().First();
  if (!document.Map().HasElevation(elevation)) {
    err << "render: elevation " << elevation << " is not in the map (it has "
        << mapdoc::ElevationListText(document.Map().Elevations()) << ")\n";
    return 1;
  }
  // Prototypes and art are loaded for the whole map, not only for the elevation drawn.
  prototypes.ResetProUsage();
  mapdoc::LoadMapPrototypes(document, prototypes, log, {});
  frames.ResetUsage();
  frames.LoadMapArt(document.Tiles(), document.Objects());

  view::ViewState state;
  // The renderer is built on state, whose fields are filled in further down. They must all be set
  // before FullRedraw, and state must outlive the renderer, which its earlier declaration ensures.
  view::CMapRenderer renderer(frames, lists, state);
  renderer.SetMapArea(width, height);
  renderer.CreateSurface(width, height);
  renderer.SetDocument(&document.Tiles(), &document.Objects());
  state.scrollX = scrollX;
  state.scrollY = scrollY;
  state.elevation = elevation;
  state.visible = flags;
  renderer.FullRedraw();

  const QImage image = renderer.MapSurface().ToQImage();
  // Naming the format makes the file a PNG whatever the extension of the output name.
  if (image.isNull() || !image.save(QString::fromStdString(output), "PNG")) {
    err << "render: cannot write \"" << output << "\"\n";
    return 1;
  }
  return 0;
}

}  // namespace

ZORVIL_COMMAND("render", kRenderUsage, RunRender);

}  // namespace zorvil::tool
