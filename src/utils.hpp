// Display of tables of long values.
#pragma once

#include "api.hpp"

// Writes T[0], ..., T[s - 1] to stdout, one per line as the signed decimal
// value followed by a space; writes nothing when s <= 0.
TRIS_API void affichertab(const long T[], int s) noexcept;
