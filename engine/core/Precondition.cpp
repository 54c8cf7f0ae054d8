#include "engine/core/Precondition.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace Engine::detail {

void PreconditionFailed(const char* condition, const char* function, const char* file, int line, bool firstAtPlace) {
    const std::string message =
        std::string("precondition failed in ") + function + ": " + condition + " (" + file + ":" + std::to_string(line) + ")";
#ifdef NDEBUG
    // Release: the call is refused and the program goes on; the fault is reported once per place.
    if (firstAtPlace) Log::Error(message + "; the call was ignored");
#else
    (void)firstAtPlace;
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
#endif
}

}  // namespace Engine::detail
