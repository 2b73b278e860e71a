/*
 * Counts loads; each new one also drops the cached paths and unreachable servers.
 */
#include "platform/load.h"

#include "platform/paths.h"
#include "platform/smb.h"

namespace dv::platform {
namespace {

// Zero before the first BeginLoad.
uint64_t g_load = 0;

}  // namespace

void BeginLoad() {
    ++g_load;
    ResetPathCache();
    ForgetUnreachableServers();
}

uint64_t CurrentLoad() {
    return g_load;
}

}  // namespace dv::platform
