// Running a piece of a test in a forked child, for process limits and
// privileges that must not touch the test process itself.
#pragma once

#include <sys/resource.h>

#include <functional>
#include <string>

namespace child {

// Runs body in a forked child and returns the text it reported, with
// "|child failed" added when the child did not exit with status 0.
std::string report(const std::function<std::string()>& body);
// In a child: gives up root (which ignores permission bits) for uid and gid 65534.
void drop_root();
// In a child: limits the size of files written to the given bytes; writes past
// it fail instead of raising SIGXFSZ.
void limit_file_size(rlim_t bytes);

}  // namespace child
