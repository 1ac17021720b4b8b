#include "platform/machine/Processors.h"

#include <unistd.h>

namespace platform::machine {

int activeProcessorCount() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}

}  // namespace platform::machine
