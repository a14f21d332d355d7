#pragma once
// An SQLite file layer over the usual one that can play a full disk: while it is full, every
// write that would grow a file, and every growth of the shared-memory index, answers "full", as
// the disk itself would. Reads, and writes inside a file's present size, go through.
//
// While a FullDiskVfs lives it is SQLite's default file layer, so a store opened in that time
// uses it without knowing. Close such stores before it goes.

namespace engine::prefs_test {

class FullDiskVfs {
 public:
  FullDiskVfs();
  ~FullDiskVfs();
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

  void SetFull(bool full);
  // How many writes were refused since the layer was made.
  static int refusals();
};

}  // namespace engine::prefs_test
