// A check of a graphic's undo chain, for the tests that change chains and
// for debugging: each link has its partner back (a newer version names the
// older one as its previous, and the older names it as its next), action
// numbers do not fall from older to newer, and no version comes twice.
#pragma once

#include <string>

class KelGraphic;

// Empty when the chain through g is sound; otherwise what is wrong first.
std::string KelUndoChainFault(const KelGraphic& g);
