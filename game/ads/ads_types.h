#pragma once
namespace game {
// Registers the ad components and their enumerations for data.
void RegisterAdsTypes();
}  // namespace game
