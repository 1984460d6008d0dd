/*
 * Gives the caller a new libcurl transport through an unmangled C symbol.
 */
#include "apps/pantrio-sim/modules/NetModule.h"

#include "engine/net/curl/CurlTransport.h"

extern "C" engine::HttpTransport* pantrio_sim_http_transport() {
    return new engine::CurlTransport();
}
