// The one write policy of every output file (data file, HP-GL, PNG):
//
// - A regular file with one link, in a directory the user can write, is
//   replaced by a new file made in the same directory and renamed over it
//   once every byte is on disk. The new file is unnamed (O_TMPFILE) until it
//   is complete, so that a program killed meanwhile leaves nothing behind;
//   where the file system has no unnamed files, it is a hidden temporary
//   file, which the handlers of the signals that end the program remove. It gets the old file's owner, group, mode and
//   extended attributes (ACLs among them; one the file system refuses is left out).
// - A new file that cannot be made for any other reason than the rights of
//   its directory (no inode or space left, too many open files) fails the
//   save with that reason; the old file is not touched.
// - A file the user may not write fails as a plain open for writing would.
// - The file of the program's standard output or error is written through
//   that descriptor, from its position and in its mode (appending to a >>
//   redirection), as a stream.
// - A device, a FIFO, the program's standard input, a file with
//   several links, or a file whose directory (or owner) rules the new file
//   out is written in place. A regular file is never emptied first: its
//   space is reserved, the part beyond its old end is written first (a full
//   disk or a size limit shows there, and the file is cut back to its old
//   length), then the rest over the old bytes, and the file is cut to the new
//   length last.
// - Symbolic links are followed, so the link stays and its target changes.
// - No temporary file survives a failure. One that a process killed
//   outright left (its ID is in the name) is removed by the next save in its
//   directory.
//
// Nothing waits: a FIFO without a reader fails at once instead of blocking.
#pragma once

#include <string>

namespace base::outfile {

enum class Result { Written, OpenFailed, WriteFailed };

// Writes bytes as the file path under the policy above. On a failure errno
// tells why.
Result save(const std::string& path, const std::string& bytes);
// The same, for callers that only need to know whether it worked.
bool write(const std::string& path, const std::string& bytes);
// Removes the temporary file of a write in progress; async-signal-safe, for
// the handlers of the signals that end the program.
void discard_pending();

}  // namespace base::outfile
