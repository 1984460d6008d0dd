#pragma once

namespace engine {
class HttpTransport;
}

// The one entry point of the network module (the libcurl transport). The simulator loads it at the
// first request of a run with --network on, so that every other run never maps libcurl's libraries.
// The caller owns the transport; the module stays loaded while it lives.
extern "C" {
using PantrioSimHttpTransportFn = engine::HttpTransport* (*)();
engine::HttpTransport* pantrio_sim_http_transport();
}

namespace pantrio::sim {
inline constexpr const char* kNetModuleFile = "pantrio-sim-net.so";
inline constexpr const char* kNetSymbol = "pantrio_sim_http_transport";
}  // namespace pantrio::sim
