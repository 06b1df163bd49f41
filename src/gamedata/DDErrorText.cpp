/*
 * Maps a 32-bit DirectDraw result code to a fixed English text. The data is one constant array of
 * code and text pairs, and two compile-time checks guard its length and its order before the
 * lookup, a binary search, relies on them. The search narrows the array to a single candidate, and
 * either that candidate's text or a general fallback comes out as a new string. Nothing is built
 * at start-up and no state changes between calls, so no call order is required. A change to the
 * array must keep both checks true, or the build stops.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "gamedata/Utilites.h"

namespace zorvil::gamedata {

namespace {

// Pairs a result code with its text. It is a plain aggregate, so the table fills it by position:
// the code first, the text second. Both members can be made at compile time, which lets the whole
// array be constexpr and be examined by static_assert. A member that needs the heap, such as a
// std::string holding a long text, would prevent that.
struct DDError {
  // The full 32 bits of the result, not just the small number given to DD(). For example DD(450)
  // is stored as 0x88760000 + 0x1C2 = 0x887601C2. It is unsigned because these values have the top
  // bit set: in a signed 32-bit member, braces around 0x80004001u would be a narrowing error. A
  // signed HRESULT converts to this type with its bits unchanged, so -2147467263 becomes
  // 0x80004001.
  uint32_t code;
  // Refers to a string literal, which lives as long as the program, so the view can't dangle and
  // nothing has to be freed. Texts aren't unique: 0x8007000E and DD(380) carry the same sentence
  // about memory, so a code can't be recovered from its text. Long texts are written as several
  // adjacent literals that the compiler joins without adding anything, which is why the pieces
  // carry their own space at the break.
  std::string_view text;
};

// Codes of the drawing device's own facility: 0x88760000 plus a small number.
constexpr uint32_t DD(uint32_t n) { return 0x88760000u + n; }

// Result codes of the drawing device and the texts its SDK gives beside their
// definitions, kept word for word (odd spellings and missing full stops
// included) so the log reads like the device's own documentation. Sorted by
// code for the binary search below.
constexpr std::array kDDErrors{
    DDError{0x80004001u, "Action not supported."},  // DDERR_UNSUPPORTED (E_NOTIMPL)
    DDError{0x80004005u, "Generic failure."},       // DDERR_GENERIC (E_FAIL)
    DDError{0x800401F0u,
            "An attempt was made to invoke an interface member of a DirectDraw object created by CoCreateInstance() "
            "before it was initialized."},  // DDERR_NOTINITIALIZED (CO_E_NOTINITIALIZED)
    DDError{0x8007000Eu, "DirectDraw does not have enough memory to perform the operation."},  // DDERR_OUTOFMEMORY
    DDError{0x80070057u,
            "One or more of the parameters passed to the callback function are incorrect."},  // DDERR_INVALIDPARAMS
    DDError{DD(5), "This object is already initialized"},                             // DDERR_ALREADYINITIALIZED
    DDError{DD(10), "This surface can not be attached to the requested surface."},    // DDERR_CANNOTATTACHSURFACE
    DDError{DD(20), "This surface can not be detached from the requested surface."},  // DDERR_CANNOTDETACHSURFACE
    DDError{DD(40), "Support is currently not available."},                           // DDERR_CURRENTLYNOTAVAIL
    DDError{DD(55), "An exception was encountered while performing the requested operation"},  // DDERR_EXCEPTION
    DDError{DD(90), "Height of rectangle provided is not a multiple of reqd alignment"},       // DDERR_HEIGHTALIGN
    DDError{
        DD(95),
        "Unable to match primary surface creation request with existing primary surface."},  // DDERR_INCOMPATIBLEPRIMARY
    DDError{DD(100), "One or more of the caps bits passed to the callback are incorrect."},    // DDERR_INVALIDCAPS
    DDError{DD(110), "DirectDraw does not support provided Cliplist."},                        // DDERR_INVALIDCLIPLIST
    DDError{DD(120), "DirectDraw does not support the requested mode"},                        // DDERR_INVALIDMODE
    DDError{DD(130), "DirectDraw received a pointer that was an invalid DIRECTDRAW object."},  // DDERR_INVALIDOBJECT
    DDError{DD(145), "pixel format was invalid as specified"},  // DDERR_INVALIDPIXELFORMAT
    DDError{DD(150), "Rectangle provided was invalid."},        // DDERR_INVALIDRECT
    DDError{DD(160),
            "Operation could not be carried out because one or more surfaces are locked"},  // DDERR_LOCKEDSURFACES
    DDError{DD(170), "There is no 3D present."},                                            // DDERR_NO3D
    DDError{DD(180),
            "Operation could not be carried out because there is no alpha accleration hardware present or "
            "available."},  // DDERR_NOALPHAHW
    DDError{DD(181),
            "Operation could not be carried out because there is no stereo hardware present or "
            "available."},  // DDERR_NOSTEREOHARDWARE
    DDError{DD(182),
            "Operation could not be carried out because there is no hardware present which supports stereo "
            "surfaces"},                         // DDERR_NOSURFACELEFT
    DDError{DD(205), "no clip list available"},  // DDERR_NOCLIPLIST
    DDError{DD(210),
            "Operation could not be carried out because there is no color conversion hardware present or "
            "available."},  // DDERR_NOCOLORCONVHW
    DDError{DD(212),
            "Create function called without DirectDraw object method SetCooperativeLevel being "
            "called."},                                              // DDERR_NOCOOPERATIVELEVELSET
    DDError{DD(215), "Surface doesn't currently have a color key"},  // DDERR_NOCOLORKEY
    DDError{DD(220),
            "Operation could not be carried out because there is no hardware support of the dest color "
            "key."},                                                                 // DDERR_NOCOLORKEYHW
    DDError{DD(222), "No DirectDraw support possible with current display driver"},  // DDERR_NODIRECTDRAWSUPPORT
    DDError{DD(225),
            "Operation requires the application to have exclusive mode but the application does not have "
            "exclusive mode."},                                       // DDERR_NOEXCLUSIVEMODE
    DDError{DD(230), "Flipping visible surfaces is not supported."},  // DDERR_NOFLIPHW
    DDError{DD(240), "There is no GDI present."},                     // DDERR_NOGDI
    DDError{
        DD(250),
        "Operation could not be carried out because there is no hardware present or available."},  // DDERR_NOMIRRORHW
    DDError{DD(255), "Requested item was not found"},                                              // DDERR_NOTFOUND
    DDError{DD(260),
            "Operation could not be carried out because there is no overlay hardware present or "
            "available."},  // DDERR_NOOVERLAYHW
    DDError{DD(270),
            "Operation could not be carried out because the source and destination rectangles are on the "
            "same surface and overlap each other."},  // DDERR_OVERLAPPINGRECTS
    DDError{DD(280),
            "Operation could not be carried out because there is no appropriate raster op hardware present "
            "or available."},  // DDERR_NORASTEROPHW
    DDError{DD(290),
            "Operation could not be carried out because there is no rotation hardware present or "
            "available."},  // DDERR_NOROTATIONHW
    DDError{
        DD(310),
        "Operation could not be carried out because there is no hardware support for stretching"},  // DDERR_NOSTRETCHHW
    DDError{DD(316),
            "DirectDrawSurface is not in 4 bit color palette and the requested operation requires 4 bit "
            "color palette."},  // DDERR_NOT4BITCOLOR
    DDError{DD(317),
            "DirectDrawSurface is not in 4 bit color index palette and the requested operation requires 4 "
            "bit color index palette."},  // DDERR_NOT4BITCOLORINDEX
    DDError{DD(320),
            "DirectDraw Surface is not in 8 bit color mode and the requested operation requires 8 bit "
            "color."},  // DDERR_NOT8BITCOLOR
    DDError{DD(330),
            "Operation could not be carried out because there is no texture mapping hardware present or "
            "available."},  // DDERR_NOTEXTUREHW
    DDError{DD(335),
            "Operation could not be carried out because there is no hardware support for vertical blank "
            "synchronized operations."},  // DDERR_NOVSYNCHW
    DDError{DD(340),
            "Operation could not be carried out because there is no hardware support for zbuffer "
            "blting."},  // DDERR_NOZBUFFERHW
    DDError{DD(350),
            "Overlay surfaces could not be z layered based on their BltOrder because the hardware does not "
            "support z layering of overlays."},  // DDERR_NOZOVERLAYHW
    DDError{DD(360), "The hardware needed for the requested operation has already been allocated."},  // DDERR_OUTOFCAPS
    DDError{DD(380), "DirectDraw does not have enough memory to perform the operation."},  // DDERR_OUTOFVIDEOMEMORY
    DDError{DD(382), "hardware does not support clipped overlays"},                        // DDERR_OVERLAYCANTCLIP
    DDError{DD(384),
            "Can only have ony color key active at one time for overlays"},  // DDERR_OVERLAYCOLORKEYONLYONEACTIVE
    DDError{DD(387),
            "Access to this palette is being refused because the palette is already locked by another "
            "thread."},                                                  // DDERR_PALETTEBUSY
    DDError{DD(400), "No src color key specified for this operation."},  // DDERR_COLORKEYNOTSET
    DDError{DD(410),
            "This surface is already attached to the surface it is being attached "
            "to."},  // DDERR_SURFACEALREADYATTACHED
    DDError{DD(420),
            "This surface is already a dependency of the surface it is being made a dependency "
            "of."},  // DDERR_SURFACEALREADYDEPENDENT
    DDError{DD(430),
            "Access to this surface is being refused because the surface is already locked by another "
            "thread."},  // DDERR_SURFACEBUSY
    DDError{DD(435),
            "Access to this surface is being refused because no driver exists which can supply a pointer to "
            "the surface. This is most likely to happen when attempting to lock the primary surface when no "
            "DCI provider is present. Will also happen on attempts to lock an optimized "
            "surface."},                                                         // DDERR_CANTLOCKSURFACE
    DDError{DD(440), "Access to Surface refused because Surface is obscured."},  // DDERR_SURFACEISOBSCURED
    DDError{DD(450),
            "Access to this surface is being refused because the surface is gone. The DIRECTDRAWSURFACE "
            "object representing this surface should have Restore called on it."},  // DDERR_SURFACELOST
    DDError{DD(460), "The requested surface is not attached."},                     // DDERR_SURFACENOTATTACHED
    DDError{DD(470), "Height requested by DirectDraw is too large."},               // DDERR_TOOBIGHEIGHT
    DDError{DD(480),
            "Size requested by DirectDraw is too large --  The individual height and width are "
            "OK."},                                                                          // DDERR_TOOBIGSIZE
    DDError{DD(490), "Width requested by DirectDraw is too large."},                         // DDERR_TOOBIGWIDTH
    DDError{DD(510), "Pixel format requested is unsupported by DirectDraw"},                 // DDERR_UNSUPPORTEDFORMAT
    DDError{DD(520), "Bitmask in the pixel format requested is unsupported by DirectDraw"},  // DDERR_UNSUPPORTEDMASK
    DDError{DD(521), "The specified stream contains invalid data"},                          // DDERR_INVALIDSTREAM
    DDError{DD(537), "vertical blank is in progress"},  // DDERR_VERTICALBLANKINPROGRESS
    DDError{DD(540),
            "Informs DirectDraw that the previous Blt which is transfering information to or from this "
            "Surface is incomplete."},  // DDERR_WASSTILLDRAWING
    DDError{DD(542),
            "The specified surface type requires the COMPLEX flag to be given"},  // DDERR_DDSCAPSCOMPLEXREQUIRED
    DDError{DD(560), "Rectangle provided was not horizontally aligned on reqd. boundary"},  // DDERR_XALIGN
    DDError{DD(561),
            "The GUID passed to DirectDrawCreate is not a valid DirectDraw driver "
            "identifier."},  // DDERR_INVALIDDIRECTDRAWGUID
    DDError{DD(562),
            "A DirectDraw object representing this driver has already been created for this "
            "process."},  // DDERR_DIRECTDRAWALREADYCREATED
    DDError{DD(563),
            "A hardware only DirectDraw object creation was attempted but the driver did not support any "
            "hardware."},                                                     // DDERR_NODIRECTDRAWHW
    DDError{DD(564), "this process already has created a primary surface"},   // DDERR_PRIMARYSURFACEALREADYEXISTS
    DDError{DD(565), "software emulation not available."},                    // DDERR_NOEMULATION
    DDError{DD(566), "region passed to Clipper::GetClipList is too small."},  // DDERR_REGIONTOOSMALL
    DDError{DD(567),
            "an attempt was made to set a clip list for a clipper objec that is already monitoring an "
            "hwnd."},                                                  // DDERR_CLIPPERISUSINGHWND
    DDError{DD(568), "No clipper object attached to surface object"},  // DDERR_NOCLIPPERATTACHED
    DDError{DD(569),
            "Clipper notification requires an HWND or no HWND has previously been set as the "
            "CooperativeLevel HWND."},  // DDERR_NOHWND
    DDError{DD(570),
            "HWND used by DirectDraw CooperativeLevel has been subclassed, this prevents DirectDraw from "
            "restoring state."},  // DDERR_HWNDSUBCLASSED
    DDError{DD(571),
            "The CooperativeLevel HWND has already been set. It can not be reset while the process has "
            "surfaces or palettes created."},                               // DDERR_HWNDALREADYSET
    DDError{DD(572), "No palette object attached to this surface."},        // DDERR_NOPALETTEATTACHED
    DDError{DD(573), "No hardware support for 16 or 256 color palettes."},  // DDERR_NOPALETTEHW
    DDError{
        DD(574),
        "If a clipper object is attached to the source surface passed into a BltFast call."},  // DDERR_BLTFASTCANTCLIP
    DDError{DD(575), "No blter."},                                                             // DDERR_NOBLTHW
    DDError{DD(576), "No DirectDraw ROP hardware."},                                           // DDERR_NODDROPSHW
    DDError{DD(577), "returned when GetOverlayPosition is called on a hidden overlay"},  // DDERR_OVERLAYNOTVISIBLE
    DDError{DD(578),
            "returned when GetOverlayPosition is called on a overlay that UpdateOverlay has never been "
            "called on to establish a destionation."},  // DDERR_NOOVERLAYDEST
    DDError{DD(579),
            "returned when the position of the overlay on the destionation is no longer legal for that "
            "destionation."},  // DDERR_INVALIDPOSITION
    DDError{DD(580),
            "returned when an overlay member is called for a non-overlay surface"},  // DDERR_NOTAOVERLAYSURFACE
    DDError{DD(581),
            "An attempt was made to set the cooperative level when it was already set to "
            "exclusive."},  // DDERR_EXCLUSIVEMODEALREADYSET
    DDError{DD(582), "An attempt has been made to flip a surface that is not flippable."},  // DDERR_NOTFLIPPABLE
    DDError{DD(583),
            "Can't duplicate primary & 3D surfaces, or surfaces that are implicitly "
            "created."},  // DDERR_CANTDUPLICATE
    DDError{DD(584),
            "Surface was not locked.  An attempt to unlock a surface that was not locked at all, or by this "
            "process, has been attempted."},  // DDERR_NOTLOCKED
    DDError{DD(585),
            "Windows can not create any more DCs, or a DC was requested for a paltte-indexed surface when "
            "the surface had no palette AND the display mode was not palette-indexed (in this case "
            "DirectDraw cannot select a proper palette into the DC)"},  // DDERR_CANTCREATEDC
    DDError{DD(586), "No DC was ever created for this surface."},       // DDERR_NODC
    DDError{DD(587),
            "This surface can not be restored because it was created in a different mode."},  // DDERR_WRONGMODE
    DDError{DD(588),
            "This surface can not be restored because it is an implicitly created "
            "surface."},                                                        // DDERR_IMPLICITLYCREATED
    DDError{DD(589), "The surface being used is not a palette-based surface"},  // DDERR_NOTPALETTIZED
    DDError{DD(590), "The display is currently in an unsupported mode"},        // DDERR_UNSUPPORTEDMODE
    DDError{DD(591),
            "Operation could not be carried out because there is no mip-map texture mapping hardware "
            "present or available."},  // DDERR_NOMIPMAPHW
    DDError{DD(592),
            "The requested action could not be performed because the surface was of the wrong "
            "type."},  // DDERR_INVALIDSURFACETYPE
    DDError{DD(600),
            "Device does not support optimized surfaces, therefore no video memory optimized "
            "surfaces"},  // DDERR_NOOPTIMIZEHW
    DDError{DD(601), "Surface is an optimized surface, but has not yet been allocated any memory"},  // DDERR_NOTLOADED
    DDError{DD(602),
            "Attempt was made to create or set a device window without first setting the focus "
            "window"},                                                           // DDERR_NOFOCUSWINDOW
    DDError{DD(603), "Attempt was made to set a palette on a mipmap sublevel"},  // DDERR_NOTONMIPMAPSUBLEVEL
    DDError{DD(620),
            "A DC has already been returned for this surface. Only one DC can be retrieved per "
            "surface."},  // DDERR_DCALREADYCREATED
    DDError{DD(630),
            "An attempt was made to allocate non-local video memory from a device that does not support "
            "non-local video memory."},                                // DDERR_NONONLOCALVIDMEM
    DDError{DD(640), "The attempt to page lock a surface failed."},    // DDERR_CANTPAGELOCK
    DDError{DD(660), "The attempt to page unlock a surface failed."},  // DDERR_CANTPAGEUNLOCK
    DDError{DD(680),
            "An attempt was made to page unlock a surface with no outstanding page locks."},     // DDERR_NOTPAGELOCKED
    DDError{DD(690), "There is more data available than the specified buffer size could hold"},  // DDERR_MOREDATA
    DDError{DD(691), "The data has expired and is therefore no longer valid."},                  // DDERR_EXPIRED
    DDError{DD(692), "The mode test has finished executing."},                                   // DDERR_TESTFINISHED
    DDError{DD(693), "The mode test has switched to a new mode."},                               // DDERR_NEWMODE
    DDError{DD(694), "D3D has not yet been initialized."},                          // DDERR_D3DNOTINITIALIZED
    DDError{DD(695), "The video port is not active"},                               // DDERR_VIDEONOTACTIVE
    DDError{DD(696), "The monitor does not have EDID data."},                       // DDERR_NOMONITORINFORMATION
    DDError{DD(697), "The driver does not enumerate display mode refresh rates."},  // DDERR_NODRIVERSUPPORT
    DDError{DD(699),
            "Surfaces created by one direct draw device cannot be used directly by another direct draw "
            "device."},  // DDERR_DEVICEDOESNTOWNSURFACE
};

// The array's size is deduced from its initialisers, so a lost entry would otherwise just make the
// table shorter and still compile. 119 is 5 entries with codes below 0x88760000 plus 114 built
// with DD(). Whoever adds or removes a code has to change this number, and the counts in the
// message, in the same step. The check sees only the total: one entry dropped and another added
// would pass it.
static_assert(kDDErrors.size() == 119, "five general codes and 114 of the device's own facility");

// Compares neighbours only, which is enough: if each code is below its successor, the whole array
// is ascending and free of duplicates. It is constexpr so that the static_assert after it can run
// it during compilation, which also means the definition has to stand before that assertion. It
// returns true for a table of no or one entry, as there is then no pair to compare.
constexpr bool IsStrictlyAscending() {
  // Starts at 1 because the body looks back at i - 1; from 0 the subtraction would wrap around to
  // the largest size_t and index outside the array. With 119 entries i runs from 1 to 118, which
  // makes 118 pairs.
  for (size_t i = 1; i < kDDErrors.size(); ++i) {
    // Equality counts as failure as well as a drop. Two entries with one code would leave the
    // second unreachable, since the search settles on the first. The pair 0x80070057 and
    // 0x88760005, where the general codes meet the device's own, passes; DD(382) placed ahead of
    // DD(380) would give 0x8876017E >= 0x8876017C and end the check with false.
    if (kDDErrors[i - 1].code >= kDDErrors[i].code) return false;
  }
  return true;
}
// Turns a misplaced entry into a build error. Without it the program would still compile, and the
// search could step to the wrong side of that entry and report a code that is in the table as
// unknown. Codes are compared as full values, so a general code such as 0x8007000E belongs ahead
// of the DD() entries, whatever its low digits are.
static_assert(IsStrictlyAscending(), "the binary search needs the codes in ascending order");

}  // namespace

// Returns the text for an exact match of all 32 bits, and the fallback for anything else. The
// small number alone isn't accepted: 450 is unknown, while 0x887601C2 gives the text about a lost
// surface. Success isn't listed either, so 0, the value of DD_OK, also comes back as the fallback;
// a caller that wants to tell success from failure has to test the code itself. The result is a
// string of the caller's own, and building it can throw std::bad_alloc when memory runs out.
std::string CUtilites::DDErrorText(uint32_t code) {
  // lower_bound finds the first entry whose code isn't less than the one asked for, halving the
  // range as it goes, so 119 entries take about seven comparisons. Its comparison gets the entry
  // first and the key second, which lets the key be a bare number without a DDError around it;
  // std::upper_bound passes them the other way round, so the lambda wouldn't fit there. It has to
  // be a strict less-than: with <= an entry equal to the key would be passed over and a known code
  // would be missed.
  const auto it = std::lower_bound(kDDErrors.begin(), kDDErrors.end(), code,
                                   [](const DDError& entry, uint32_t key) { return entry.code < key; });
  // A lower bound is only a candidate, so two tests follow. Codes above the last entry, DD(699) or
  // 0x887602BB, yield end, and that test has to come first because end must not be dereferenced. A
  // code in a gap yields its next larger neighbour: 0x887602BA, which is DD(698), lands on the
  // entry for DD(699), the codes differ and the fallback is returned. Code 0 lands on the first
  // entry, 0x80004001, and fails in the same way.
  if (it == kDDErrors.end() || it->code != code) return "Unknown error.";
  // The conversion is spelt out because std::string has no implicit constructor from a
  // string_view. It copies the characters, so a caller may alter or keep the result without
  // touching the table.
  return std::string(it->text);
}

}  // namespace zorvil::gamedata
