// The keys of the listing's markers (listing.cpp): each tells the kind of
// step and, where the kind is reported from more than one line, which line.
// The listing's test and the mistakes' library both give the markers a
// meaning, from these keys.
#pragma once

enum class ListingKey {
  triFusionLine,
  rangeStarted,
  rangeSorted,
  sousTriFusionLine,
  mergeStarted,
  mallocLine,
  copyLine,
  leftUsedUp,
  rightUsedUp,
  leftLess,
  rightNotGreater,
  mergeDone,
  keyTaken,
  keyCompared,
  keyMoved,
  keyStored,
  keyInserted
};
