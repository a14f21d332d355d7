#pragma once
// Screenshots of the last drawn frame.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Reads back the last frame the windowed renderer drew and writes it as a PNG file at
// `pngPath`. False, with an error in the log, when nothing was drawn (headless runs) or the
// file cannot be written.
bool SaveScreenshot(const std::string& pngPath);

// Writes RGBA rows (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
