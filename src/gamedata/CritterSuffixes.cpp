/*
 * Looks up a critter animation file name in a fixed table and gives its one-based place, or 0 when
 * the table lacks it. A binary search that ignores case picks a candidate and the same comparison
 * then confirms it, so ordering and equality can't disagree. Adding or dropping an entry shifts
 * the numbers of those behind it.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "gamedata/Utilites.h"

namespace zorvil::gamedata {

namespace {

// Known critter animation file names: two suffix letters, a point and FRM (all
// directions) or FR0..FR5 (one direction). Kept in ascending order with the
// duplicates the table has always had, so positions match the editor's own.
constexpr std::array<std::string_view, CUtilites::kCritterSuffixCount> kCritterSuffixes{
    "AA.FRM", "AB.FRM", "AE.FRM", "AG.FRM", "AK.FRM", "AL.FRM", "AN.FRM", "AO.FRM", "AP.FRM", "AQ.FRM",
    "AR.FRM", "AS.FRM", "AT.FRM", "AU.FRM", "BA.FR0", "BA.FR1", "BA.FR2", "BA.FR3", "BA.FR4", "BA.FR5",
    "BA.FRM", "BB.FR0", "BB.FR1", "BB.FR1", "BB.FR3", "BB.FR4", "BB.FRM", "BC.FR0", "BC.FR1", "BC.FR2",
    "BC.FR3", "BC.FR4", "BC.FR5", "BD.FR0", "BD.FR1", "BD.FR2", "BD.FR3", "BD.FR4", "BD.FR5", "BD.FRM",
    "BE.FR0", "BE.FR1", "BE.FR2", "BE.FR3", "BE.FR4", "BE.FR5", "BE.FRM", "BF.FR0", "BF.FR1", "BF.FR2",
    "BF.FR3", "BF.FR4", "BF.FR5", "BF.FRM", "BG.FR0", "BG.FR1", "BG.FR2", "BG.FR3", "BG.FR4", "BG.FR5",
    "BG.FRM", "BH.FR0", "BH.FR1", "BH.FR2", "BH.FR3", "BH.FR4", "BH.FR5", "BH.FR5", "BH.FRM", "BI.FR0",
    "BI.FR1", "BI.FR2", "BI.FR3", "BI.FR4", "BI.FR5", "BI.FRM", "BJ.FR0", "BJ.FR1", "BJ.FR2", "BJ.FR3",
    "BJ.FR4", "BJ.FR5", "BJ.FR5", "BK.FR0", "BK.FR1", "BK.FR2", "BK.FR3", "BK.FR4", "BK.FR5", "BK.FRM",
    "BL.FR0", "BL.FR1", "BL.FR2", "BL.FR3", "BL.FR4", "BL.FR5", "BL.FRM", "BM.FR0", "BM.FR2", "BM.FR3",
    "BM.FR4", "BM.FR5", "BM.FRM", "BN.FRM", "BO.FR0", "BO.FR1", "BO.FR2", "BO.FR3", "BO.FR4", "BO.FR5",
    "BO.FRM", "BP.FR0", "BP.FR1", "BP.FR2", "BP.FR3", "BP.FR4", "BP.FR5", "BP.FRM", "CH.FRM", "CJ.FRM",
    "DA.FRM", "DB.FRM", "DC.FRM", "DD.FRM", "DE.FRM", "DF.FRM", "DF.FRM", "DG.FRM", "DM.FRM", "EA.FRM",
    "EB.FRM", "EC.FRM", "ED.FRM", "EE.FRM", "EF.FRM", "EG.FRM", "FA.FRM", "FB.FRM", "FC.FRM", "FD.FRM",
    "FE.FRM", "FG.FRM", "GA.FRM", "GB.FRM", "GC.FRM", "GD.FRM", "GE.FRM", "GF.FRM", "GG.FRM", "GM.FRM",
    "HA.FRM", "HB.FRM", "HC.FRM", "HD.FRM", "HE.FRM", "HH.FRM", "HI.FRM", "HJ.FRM", "IA.FRM", "IC.FRM",
    "ID.FRM", "IE.FRM", "IH.FRM", "II.FRM", "IJ.FRM", "JA.FRM", "JB.FRM", "JC.FRM", "JD.FRM", "JE.FRM",
    "JH.FRM", "JI.FRM", "JJ.FRM", "JK.FRM", "KA.FRM", "KB.FRM", "KC.FRM", "KD.FRM", "KE.FRM", "KH.FRM",
    "KI.FRM", "KJ.FRM", "KK.FRM", "KL.FRM", "LA.FRM", "LB.FRM", "LC.FRM", "LD.FRM", "LE.FRM", "LH.FRM",
    "LI.FRM", "LK.FRM", "MA.FRM", "MC.FRM", "MD.FRM", "ME.FRM", "MH.FRM", "MI.FRM", "MJ.FRM", "NA.FRM",
    "RA.FRM", "RB.FRM", "RC.FRM", "RD.FRM", "RE.FRM", "RF.FRM", "RG.FRM", "RH.FRM", "RI.FRM", "RJ.FRM",
    "RK.FRM", "RL.FRM", "RM.FRM", "RO.FRM", "RP.FRM",
};

int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // toupper needs a value that fits unsigned char, so a negative plain char has to be cast
    // first.
    const int ca = std::toupper(static_cast<unsigned char>(a[i]));
    const int cb = std::toupper(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // With the shared part equal the shorter text sorts first: BA comes before BA.FR0.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int CUtilites::FindCritterSuffix(const std::string& name) {
  // Of equal entries the first is found: BB.FR1 stands at indexes 22 and 23, and the result is 23,
  // never 24.
  const auto it = std::lower_bound(kCritterSuffixes.begin(), kCritterSuffixes.end(), std::string_view(name),
                                   [](std::string_view entry, std::string_view key) { return CompareNoCase(entry, key) < 0; });
  // A name sorting after RP.FRM yields end, which must be ruled out before it is dereferenced. An
  // empty name lands on the first entry and fails the comparison.
  if (it == kCritterSuffixes.end() || CompareNoCase(*it, name) != 0) return 0;
  // The added one keeps 0 free for a miss: AA.FRM at index 0 gives 1.
  return static_cast<int>(it - kCritterSuffixes.begin()) + 1;
}

}  // namespace zorvil::gamedata
