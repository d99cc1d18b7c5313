// platform/files: what Install needs of the file system beyond the path
// mapping: a folder's file list as the file list control shows it, and a
// copy that keeps a file's modification time and permission bits and never
// leaves half a file behind. Paths are host paths (map Windows paths with
// HostPath first).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The files of `folder` in name order: regular files (or links to them)
// only, no sub-folders and no hidden files (names starting with '.'). False
// with the reason in *why when the folder does not exist or cannot be read.
bool ListFiles(const std::filesystem::path& folder, std::vector<std::string>* names, std::string* why);

// Copies `source` onto `target`: the bytes go to a temporary file in the
// target's folder, which takes the source's permission bits and
// modification time and is then renamed over the target, so the target is
// either the old file or the whole new one. A target whose permission bits
// allow no writing is read-only and is not replaced, as Windows refuses to
// replace it. False with the reason in *why; the target is then unchanged
// and no temporary file is left.
bool CopyFileKeepingTimes(const std::filesystem::path& source, const std::filesystem::path& target,
                          std::string* why);

// Writes `bytes` as the whole of `file`: a temporary file in its folder,
// given the permission bits `mode`, renamed over it, so whoever reads the
// folder never sees half a file. False with the reason in *why; the file is
// then unchanged and no temporary file is left.
bool WriteWholeFile(const std::filesystem::path& file, std::string_view bytes, unsigned mode, std::string* why);

}  // namespace platform
