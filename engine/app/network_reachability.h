#pragma once

namespace engine {

// How the device reaches the internet, as the platform reports it.
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

}  // namespace engine
