// One load of the views: the program's start-up, or a Refresh. What the platform learns of the
// share within a load holds until the next load begins, which learns it afresh:
//   - the folders listed and the shares resolved (the path cache, paths.h);
//   - the servers found unreachable (smb.h), so that an outage costs a load one wait;
//   - whether each file held open from an earlier load is still the file at its path
//     (ReadOnlyFile::Revalidate, file.h), asked once a load.
#pragma once

#include <cstdint>

namespace dv::platform {

// Starts a load: the path cache and the servers found unreachable are forgotten, and the load
// number moves on. An engine created outside a load (a test's, a detail form's) starts one too.
void BeginLoad();

// The load under way: a number that tells one load from the next.
uint64_t CurrentLoad();

}  // namespace dv::platform
