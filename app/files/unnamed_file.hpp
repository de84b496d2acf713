#pragma once
// A temporary file without a name, in the temporary folder ($TMPDIR, else /tmp): the
// system removes it when it is closed, however the run ends, so no signal and no crash
// can leave it behind.

namespace varn {

// Open for reading and writing, or -1 with errno set. Where the file system has no
// unnamed files, a named one is made and its name removed at once.
[[nodiscard]] int unnamed_file();

}  // namespace varn
