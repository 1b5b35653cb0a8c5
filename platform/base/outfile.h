// The one write policy of every output file (data file, HP-GL, PNG):
//
// - A regular file with one link, in a directory the user can write, is
//   replaced through a temporary file in the same directory that is renamed
//   over it once every byte is on disk, keeping the file's mode, owner and
//   group; a failed write leaves the earlier file as it was.
// - A file the user may not write fails as a plain open for writing would.
// - A device, a FIFO, one of the program's own standard streams, a file with
//   several links, or a file whose directory (or owner) rules the temporary
//   out is written in place: truncated where it is a file, then written with
//   every write checked.
// - Symbolic links are followed, so the link stays and its target changes.
// - No temporary file survives a failure.
//
// Nothing waits: a FIFO without a reader fails at once instead of blocking.
#pragma once

#include <string>

namespace outfile {

enum class Result { Written, OpenFailed, WriteFailed };

// Writes bytes as the file path under the policy above. On a failure errno
// tells why.
Result save(const std::string& path, const std::string& bytes);
// The same, for callers that only need to know whether it worked.
bool write(const std::string& path, const std::string& bytes);
// Removes the temporary file of a write in progress; async-signal-safe, for
// the handlers of the signals that end the program.
void discard_pending();

}  // namespace outfile
