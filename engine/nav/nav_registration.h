#pragma once
// Registers the navigation components and their enums; once at start-up.
namespace engine {

void RegisterNavTypes();

}  // namespace engine
