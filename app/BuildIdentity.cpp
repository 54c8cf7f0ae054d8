/*
 * Joins build-time macros into one line of text; commit and build type have placeholders here,
 * while DUSTWAIN_VERSION has none.
 */
#include "app/BuildIdentity.h"

#ifndef DUSTWAIN_BUILD_COMMIT
#define DUSTWAIN_BUILD_COMMIT "unknown-commit"
#endif
#ifndef DUSTWAIN_BUILD_TYPE
#define DUSTWAIN_BUILD_TYPE "unknown-type"
#endif

namespace Dustwain::App {

std::string BuildIdentity() {
    return std::string("dustwain ") + DUSTWAIN_VERSION + " " + DUSTWAIN_BUILD_COMMIT + " g++" + __VERSION__ + " " + DUSTWAIN_BUILD_TYPE;
}

}  // namespace Dustwain::App
