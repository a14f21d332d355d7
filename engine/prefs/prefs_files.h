#pragma once
// File housekeeping for the settings store: making the data directory, flushing directory entries,
// and setting a damaged store file aside. Nothing here ever deletes or overwrites a file.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Creates `dir` with its parents when missing. On failure returns false with `error` filled.
bool MakePrefsDirectory(const std::filesystem::path& dir, std::string& error);

// Flushes a directory's entries to disk, so a file created or renamed in it survives a power
// loss. Best effort: some file systems refuse to sync a directory.
void SyncDirectory(const std::filesystem::path& dir);

// The directory holding `file` ("." for a bare file name).
std::filesystem::path DirectoryOf(const std::filesystem::path& file);

// True when something (even a dangling link) exists at `p`, or when it cannot be told.
bool PathTaken(const std::filesystem::path& p);

// Renames `file` and its -wal, -shm and -journal companions to <file>.corrupt-<N>, N being the
// smallest number none of whose names is taken. Returns the new name; on failure returns nothing
// with `error` filled, and everything is back where it was.
std::optional<std::filesystem::path> SetAsideDamagedFile(const std::filesystem::path& file,
                                                         std::string& error);

}  // namespace engine
